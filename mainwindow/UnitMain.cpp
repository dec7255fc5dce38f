// The main window: layout, menus and actions, the idle-time enabling of the
// actions, the page and move commands, start-up and the window's lifecycle.
// The timeline, posting, message and tag commands live in UnitMain*.cpp
// beside this file.
#include "UnitMain.h"

#include "UnitGuiUtil.h"
#include "UnitPrefs.h"
#include "UnitRaderadWorker.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <vector>

namespace {

// Design metrics (pixels at 96 dpi).
constexpr QSize WindowDesignSize(360, 480);
// The design size of the detail panel; its children are placed in these coordinates.
constexpr QSize DetailDesignSize(336, 81);
constexpr QSize BottomDesignSize(352, 95);
// The minimum height of each splitter pane; FormCreate also uses it as the floor of the saved
// detail height.
constexpr int PaneMinimumHeight = 82;
// Used whenever the interval setting is 0 or negative.
constexpr int DefaultRefreshSeconds = 60;

// Bit flags, combined with | to say which edges of its parent a child keeps its distance to.
enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// A panel whose children keep their distances to the anchored edges, the
// way the design places them.
class TAnchorPanel : public QWidget {
public:
    // The panel starts at its design size, so the first Arrange of each child reproduces its
    // design rectangle exactly.
    TAnchorPanel(QSize designSize, QWidget *parent) : QWidget(parent), FDesign(designSize)
    {
        resize(designSize);
    }

    // Reparents the child and places it at once, then again on every resize.
    void Place(QWidget *child, QRect designRect, int anchors)
    {
        child->setParent(this);
        FChildren.push_back({child, designRect, anchors});
        Arrange(FChildren.back());
    }

protected:
    // Every resize re-places all children from their design rectangles, so placement never drifts.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        for (const TPlaced &placed : FChildren)
            Arrange(placed);
    }

private:
    struct TPlaced {
        QWidget *Child;
        QRect Design;
        int Anchors;
    };

    // Works on one axis. Both edges anchored stretches the child: design total 336, start 84,
    // length 121 gives a far distance of 131, so at total 400 the length is 400 − 84 − 131 = 185,
    // never below 0. Only the far edge keeps the size and moves the start to total − 131 − 121.
    // Otherwise the design position is kept.
    static void Span(int designStart, int designLength, int designTotal, int total, bool nearEdge,
                     bool farEdge, int &start, int &length)
    {
        const int farDistance = designTotal - designStart - designLength;
        if (nearEdge && farEdge) {
            start = designStart;
            length = std::max(0, total - designStart - farDistance);
        } else if (farEdge) {
            start = total - farDistance - designLength;
            length = designLength;
        } else {
            start = designStart;
            length = designLength;
        }
    }

    // The x axis uses the left and right anchors, the y axis the top and bottom anchors.
    void Arrange(const TPlaced &placed) const
    {
        int x = 0, w = 0, y = 0, h = 0;
        Span(placed.Design.x(), placed.Design.width(), FDesign.width(), width(),
             placed.Anchors & akLeft, placed.Anchors & akRight, x, w);
        Span(placed.Design.y(), placed.Design.height(), FDesign.height(), height(),
             placed.Anchors & akTop, placed.Anchors & akBottom, y, h);
        placed.Child->setGeometry(x, y, w, h);
    }

    QSize FDesign;
    std::vector<TPlaced> FChildren;
};

// The default font spec with its size forced to 12 pixels, independent of the screen's dpi.
QFont WindowFont()
{
    QFont font = FontFromSpec(TFontSpec::Default());
    font.setPixelSize(12);
    return font;
}

// Base and Window both take the button face colour, so a read-only edit or text view blends into
// the panel behind it.
void SetButtonFaceBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    const QColor face = palette.color(QPalette::Button);
    palette.setColor(QPalette::Base, face);
    palette.setColor(QPalette::Window, face);
    widget->setPalette(palette);
}

// Only the family changes; size, weight and other attributes of the widget's font stay.
void SetFontFamily(QWidget *widget, const QString &family)
{
    QFont font = widget->font();
    font.setFamilies({family});
    widget->setFont(font);
}

} // namespace

// Starts from the previous states, so DirectMessage and Find keep their last value while neither
// list has focus. Copy and SelectAll are reset on every call and Reply and FriendHome always
// follow the timeline's selection. Example: moving focus from the timeline to EditStatus keeps
// Find as it was and turns SelectAll on.
TActionStates IdleActionStates(TFocusedControl focus, bool textSelected, bool friendSelected,
                               bool messageSelected, const TActionStates &previous)
{
    TActionStates states = previous;
    states.Copy = false;
    states.SelectAll = false;
    states.Reply = friendSelected;
    states.FriendHome = friendSelected;
    switch (focus) {
    case TFocusedControl::EditName:
    case TFocusedControl::RichEditText:
    case TFocusedControl::EditStatus:
        states.Copy = textSelected;
        states.SelectAll = true;
        break;
    case TFocusedControl::ListViewFriends:
        states.DirectMessage = friendSelected;
        states.Find = friendSelected;
        break;
    case TFocusedControl::ListViewMessage:
        // With the message list focused, every list command follows the message list's selection
        // instead of the timeline's.
        states.FriendHome = messageSelected;
        states.Reply = messageSelected;
        states.DirectMessage = messageSelected;
        states.Find = messageSelected;
        break;
    case TFocusedControl::Other:
        break;
    }
    return states;
}

// ---------------------------------------------------------------------------
// TMainListView

TMainListView::TMainListView(QWidget *parent) : QTreeView(parent)
{
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    // One row at a time, selected as a whole row; SelectedRow and SelectRow below rely on this.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    // The view only emits customContextMenuRequested; the window shows its shared popup menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setDefaultSectionSize(100);
    header()->setStretchLastSection(true);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    // The selection stays visible while the list has no focus.
    QPalette palette = this->palette();
    // Copying the Active highlight colours into the Inactive group keeps the selection looking the
    // same without focus.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    setPalette(palette);
}

// selectedRows lists only rows whose every column is selected, which the row selection behaviour
// gives; -1 when none.
int TMainListView::SelectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool TMainListView::HasRows() const
{
    return model() && model()->rowCount() > 0;
}

void TMainListView::SelectRow(int row)
{
    // A missing model, a missing selection model or an out-of-range row is ignored without
    // changing the selection.
    if (!model() || !selectionModel() || row < 0 || row >= model()->rowCount())
        return;
    // Moves the current index too, so keyboard navigation continues from the new row;
    // ClearAndSelect with Rows leaves exactly that row selected.
    selectionModel()->setCurrentIndex(model()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TMainListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // Only column 0 counts, so each row produces one SelectItem; the deselected rows are reported
    // before the newly selected ones.
    for (const QModelIndex &index : deselected.indexes())
        if (index.column() == 0)
            emit SelectItem(index.row(), false);
    for (const QModelIndex &index : selected.indexes())
        if (index.column() == 0)
            emit SelectItem(index.row(), true);
}

void TMainListView::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    // The window's slot runs synchronously and writes *handled; with no slot connected it stays
    // false and the key goes to the view.
    emit KeyDown(event->key(), &handled);
    if (handled) {
        event->accept();
        return;
    }
    // Copying is the window's command (disabled on the lists); the view's
    // own copy of the current cell is not wanted.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TMainListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handling runs first, so the row under the cursor is already selected when DblClick
    // is emitted.
    QTreeView::mouseDoubleClickEvent(event);
    emit DblClick();
}

// ---------------------------------------------------------------------------
// TFormMain: construction

TFormMain::TFormMain(ITrayHost *trayHost, const QString &iniFileName, const QString &ngFileName,
                     QWidget *parent)
    : QMainWindow(parent), FTrayHost(trayHost),
      FSettings(iniFileName.isEmpty() ? std::make_unique<TWrenPrefs>()
                                      : std::make_unique<TWrenPrefs>(iniFileName, ngFileName)),
      FListFont(TFontSpec::Default())
{
    // The object name also serves as the placement name (PlacementName).
    setObjectName(QStringLiteral("FormMain"));
    setFont(WindowFont());
    resize(WindowDesignSize);
    // The window is centred on the primary screen's available area; without a primary screen it
    // keeps the default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect bounds(QPoint(0, 0), WindowDesignSize);
        bounds.moveCenter(screen->availableGeometry().center());
        move(bounds.topLeft());
    }
    // Taken here because RememberNormalBounds ignores a hidden window, so the bounds would
    // otherwise stay empty until the window is first shown.
    FNormalBounds = geometry();

    // The order is needed: menus bind to the actions, and WireEvents and SetTabOrder use the
    // controls created first.
    CreateControls();
    CreateActions();
    CreateMenus();
    WireEvents();
    WireTimeline();
    SetTabOrder();
    // The settings hold a pointer to FListFont; the destructor resets it to null before FListFont
    // is destroyed.
    FSettings->SetListFont(&FListFont);
}

TFormMain::~TFormMain()
{
    // FormDestroy: no completion may reach a window being destroyed.
    FClosing = true;
    // Workers are stopped before any signal is disconnected, so no completion arrives during the
    // teardown below.
    TRaderadWorker::StopAll();
    // The children outlive this part of the object while QWidget tears them
    // down (focus and selection changes): nothing of theirs may reach it.
    qApp->removeEventFilter(this);
    qApp->disconnect(this);
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // FListFont dies with this object, so the settings must not keep pointing at it.
    if (FSettings)
        FSettings->SetListFont(nullptr);
}

void TFormMain::CreateControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormMainClient"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PanelMenu = new QFrame(central);
    PanelMenu->setObjectName(QStringLiteral("PanelMenu"));
    PanelMenu->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelMenu->setLineWidth(1);
    // Only 2 pixels high: a sunken line under the menu bar.
    PanelMenu->setFixedHeight(2);
    column->addWidget(PanelMenu);

    PanelTop = new QWidget(central);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    auto *topLayout = new QVBoxLayout(PanelTop);
    topLayout->setContentsMargins(8, 8, 8, 8);
    topLayout->setSpacing(0);
    // Stretch 1: the splitter area takes all height the menu line and the fixed bottom panel
    // leave.
    column->addWidget(PanelTop, 1);

    SplitterMain = new QSplitter(Qt::Vertical, PanelTop);
    SplitterMain->setObjectName(QStringLiteral("SplitterMain"));
    SplitterMain->setHandleWidth(3);
    // Neither pane can be dragged to nothing; each keeps its PaneMinimumHeight.
    SplitterMain->setChildrenCollapsible(false);
    topLayout->addWidget(SplitterMain);

    CreatePanelDetail();
    CreateLists();
    SplitterMain->addWidget(PanelDetail);
    SplitterMain->addWidget(PageControlList);
    // Only the list pane grows with the window; the detail pane keeps the height it was given.
    SplitterMain->setStretchFactor(0, 0);
    SplitterMain->setStretchFactor(1, 1);
    SplitterMain->setSizes({PaneMinimumHeight, PaneMinimumHeight * 4});

    CreatePanelBottom();
    column->addWidget(PanelBottom);
    setCentralWidget(central);

    StatusBarMain = new QStatusBar(this);
    StatusBarMain->setObjectName(QStringLiteral("StatusBarMain"));
    StatusBarMainPanel0 = new QLabel(StatusBarMain);
    StatusBarMainPanel0->setObjectName(QStringLiteral("StatusBarMainPanel0"));
    StatusBarMainPanel0->setFixedWidth(200);
    StatusBarMain->addWidget(StatusBarMainPanel0);
    setStatusBar(StatusBarMain);

    TimerMain = new QTimer(this);
    TimerMain->setObjectName(QStringLiteral("TimerMain"));
}

void TFormMain::CreatePanelDetail()
{
    // Created without a parent; the splitter's addWidget in CreateControls reparents it.
    auto *panel = new TAnchorPanel(DetailDesignSize, nullptr);
    PanelDetail = panel;
    PanelDetail->setObjectName(QStringLiteral("PanelDetail"));
    PanelDetail->setMinimumHeight(PaneMinimumHeight);

    // A frame of 79 by 79 with a 2-pixel sunken border around a 75 by 75 label at (2, 2).
    WebBrowserIcon = new QFrame;
    WebBrowserIcon->setObjectName(QStringLiteral("WebBrowserIcon"));
    WebBrowserIcon->setFocusPolicy(Qt::NoFocus);
    WebBrowserIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    WebBrowserIcon->setLineWidth(2);
    WebBrowserIconImage = new QLabel(WebBrowserIcon);
    WebBrowserIconImage->setObjectName(QStringLiteral("WebBrowserIconImage"));
    WebBrowserIconImage->setGeometry(2, 2, 75, 75);
    WebBrowserIconImage->setAlignment(Qt::AlignCenter);
    WebBrowserIconImage->setFocusPolicy(Qt::NoFocus);
    // The blank page of the icon view is white.
    QPalette blank = WebBrowserIconImage->palette();
    blank.setColor(QPalette::Window, Qt::white);
    WebBrowserIconImage->setPalette(blank);
    WebBrowserIconImage->setAutoFillBackground(true);
    // Anchored left and top only, so the icon keeps its size and position when the panel grows.
    panel->Place(WebBrowserIcon, QRect(0, 4, 79, 79), akLeft | akTop);

    EditName = new QLineEdit;
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setReadOnly(true);
    EditName->setFrame(false);
    SetButtonFaceBackground(EditName);
    QFont nameFont = font();
    nameFont.setBold(true);
    nameFont.setPixelSize(15);
    EditName->setFont(nameFont);
    EditName->setContextMenuPolicy(Qt::CustomContextMenu);
    // Anchored on both sides, so the name field stretches with the panel's width.
    panel->Place(EditName, QRect(84, 4, 121, 20), akLeft | akTop | akRight);

    LabelDateTime = new QLabel;
    LabelDateTime->setObjectName(QStringLiteral("LabelDateTime"));
    LabelDateTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the locale's longest date and time, growing to the left over
    // the name's free end as a right-justified label does; the name under
    // it stays clickable.
    LabelDateTime->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->Place(LabelDateTime, QRect(148, 12, 185, 12), akTop | akRight);

    RichEditText = new TDetailTextEdit;
    RichEditText->setObjectName(QStringLiteral("RichEditText"));
    RichEditText->setAcceptRichText(false);
    RichEditText->setFrameShape(QFrame::NoFrame);
    SetButtonFaceBackground(RichEditText);
    RichEditText->viewport()->setMouseTracking(true);
    RichEditText->setContextMenuPolicy(Qt::CustomContextMenu);
    // Anchored on all four edges, so the text grows in both directions, keeping the design gaps of
    // 3 px on the right and 4 px at the bottom.
    panel->Place(RichEditText, QRect(84, 24, 249, 53), akLeft | akTop | akRight | akBottom);
}

void TFormMain::CreateLists()
{
    // Created without a parent; the splitter reparents it in CreateControls.
    PageControlList = new QTabWidget;
    PageControlList->setObjectName(QStringLiteral("PageControlList"));
    PageControlList->setMinimumHeight(PaneMinimumHeight);

    // Builds a tab page that holds only a list view and writes the new view into the given member
    // through the reference.
    auto makePage = [this](const char *pageName, const QString &caption, const char *listName,
                           TMainListView *&list) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(pageName));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        list = new TMainListView(page);
        list->setObjectName(QString::fromLatin1(listName));
        layout->addWidget(list);
        PageControlList->addTab(page, caption);
        return page;
    };
    TabSheetTimeline = makePage("TabSheetTimeline", QStringLiteral("タイムライン"), "ListViewFriends",
                                ListViewFriends);
    TabSheetMessage = makePage("TabSheetMessage", QStringLiteral("メッセージ"), "ListViewMessage",
                               ListViewMessage);

    // The models are children of the window; each delegate is a child of its own view.
    FFriendsModel = new TFriendsModel(this);
    FMessagesModel = new TMessagesModel(this);
    ListViewFriends->setModel(FFriendsModel);
    ListViewMessage->setModel(FMessagesModel);
    FFriendsDelegate = new TListDelegate(ListViewFriends);
    FMessagesDelegate = new TListDelegate(ListViewMessage);
    ListViewFriends->setItemDelegate(FFriendsDelegate);
    ListViewMessage->setItemDelegate(FMessagesDelegate);
    FIconLoader = new TIconLoader(this);
}

void TFormMain::CreatePanelBottom()
{
    // Created without a parent; the column layout reparents it in CreateControls.
    auto *panel = new TAnchorPanel(BottomDesignSize, nullptr);
    PanelBottom = panel;
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setFixedHeight(BottomDesignSize.height());

    struct TMarkButton {
        // A reference to the window's member pointer, so assigning through it in the loop below
        // fills ButtonD to ButtonP.
        QPushButton *&Button;
        const char *Name;
        const char *Caption;
        QString Hint;
        int X;
    };
    // The buttons sit 24 px apart from x = 8, each 21 by 21.
    const TMarkButton marks[] = {
        {ButtonD, "ButtonD", "D", QStringLiteral("メッセージ"), 8},
        {ButtonB, "ButtonB", "B", QStringLiteral("ブックマーク"), 32},
        {ButtonT, "ButtonT", "T", QStringLiteral("TODO"), 56},
        {ButtonG, "ButtonG", "G", QStringLiteral("Goodマーク"), 80},
        {ButtonN, "ButtonN", "N", QStringLiteral("Newマーク"), 104},
        {ButtonP, "ButtonP", "P", QStringLiteral("パブリック非表示"), 128},
    };
    for (const TMarkButton &mark : marks) {
        // Created without a parent; Place reparents each button to the panel.
        mark.Button = new QPushButton(QString::fromLatin1(mark.Caption));
        mark.Button->setObjectName(QString::fromLatin1(mark.Name));
        mark.Button->setToolTip(mark.Hint);
        mark.Button->setAutoDefault(false);
        panel->Place(mark.Button, QRect(mark.X, 8, 21, 21), akLeft | akTop);
    }

    EditStatus = new QLineEdit;
    EditStatus->setObjectName(QStringLiteral("EditStatus"));
    panel->Place(EditStatus, QRect(8, 36, 257, 20), akLeft | akTop | akRight);

    LabelStatusLength = new QLabel(QStringLiteral("0"));
    LabelStatusLength->setObjectName(QStringLiteral("LabelStatusLength"));
    LabelStatusLength->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Anchored top and right, so the count stays at the right end of the growing status edit.
    panel->Place(LabelStatusLength, QRect(266, 39, 25, 13), akTop | akRight);

    ButtonUpdate = new QPushButton(QStringLiteral("更新"));
    ButtonUpdate->setObjectName(QStringLiteral("ButtonUpdate"));
    ButtonUpdate->setAutoDefault(false);
    // Anchored top and right only, so the button keeps its size and follows the right edge.
    panel->Place(ButtonUpdate, QRect(297, 34, 45, 53), akTop | akRight);

    ComboBoxTag = new QComboBox;
    ComboBoxTag->setObjectName(QStringLiteral("ComboBoxTag"));
    ComboBoxTag->setEditable(false);
    panel->Place(ComboBoxTag, QRect(8, 68, 177, 20), akLeft | akTop | akRight);

    ButtonAddTag = new QPushButton(QStringLiteral("タグ追加"));
    ButtonAddTag->setObjectName(QStringLiteral("ButtonAddTag"));
    ButtonAddTag->setAutoDefault(false);
    panel->Place(ButtonAddTag, QRect(192, 68, 75, 21), akTop | akRight);
}

QAction *TFormMain::NewAction(const char *name, const QString &caption, const QKeySequence &shortcut,
                              void (TFormMain::*handler)())
{
    // Owned by the plain ActionListMain object but added to the window below, so the shortcut
    // works anywhere in the window.
    auto *action = new QAction(caption, ActionListMain);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    // The member function pointer is called through a lambda because QAction::triggered carries a
    // bool the handlers do not take.
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    addAction(action);
    return action;
}

void TFormMain::CreateActions()
{
    // A plain QObject whose only job is to own the actions.
    ActionListMain = new QObject(this);
    ActionListMain->setObjectName(QStringLiteral("ActionListMain"));
    ActionCopy = NewAction("ActionCopy", QStringLiteral("コピー(&C)"), QKeySequence(QStringLiteral("Ctrl+C")),
                           &TFormMain::ActionCopyExecute);
    ActionSelectAll = NewAction("ActionSelectAll", QStringLiteral("すべて選択(&A)"),
                                QKeySequence(QStringLiteral("Ctrl+A")), &TFormMain::ActionSelectAllExecute);
    ActionReply = NewAction("ActionReply", QStringLiteral("返信(&T)"), QKeySequence(QStringLiteral("Ctrl+T")),
                            &TFormMain::ActionReplyExecute);
    ActionDirectMessage = NewAction("ActionDirectMessage", QStringLiteral("ダイレクトメッセージ(&D)"),
                                    QKeySequence(QStringLiteral("Ctrl+D")), &TFormMain::ActionDirectMessageExecute);
    ActionFriendHome = NewAction("ActionFriendHome", QStringLiteral("友達のホーム(&H)"),
                                 QKeySequence(QStringLiteral("Ctrl+H")), &TFormMain::ActionFriendHomeExecute);
    ActionRaderad = NewAction("ActionRaderad", QStringLiteral("Timelogサイト(&W)"),
                              QKeySequence(QStringLiteral("Ctrl+Alt+T")), &TFormMain::ActionRaderadExecute);
    ActionFind = NewAction("ActionFind", QStringLiteral("検索(&S)..."), QKeySequence(QStringLiteral("Ctrl+F")),
                           &TFormMain::ActionFindExecute);
}

QAction *TFormMain::NewMenuItem(QMenu *menu, const char *name, const QString &caption,
                                const QKeySequence &shortcut, void (TFormMain::*handler)())
{
    // Unlike the action items below, these items own their shortcut, because no action stands
    // behind them.
    auto *item = new QAction(caption, menu);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WindowShortcut);
    connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    menu->addAction(item);
    return item;
}

// A menu item bound to an action: it shows the action's caption and
// shortcut and follows its enabled state. The shortcut itself belongs to the
// action alone, so the key is not claimed twice.
QAction *TFormMain::NewActionItem(QMenu *menu, const char *name, QAction *action)
{
    auto *item = new QAction(menu);
    item->setObjectName(QString::fromLatin1(name));
    // The bound action's name is kept as a property on the item; nothing here reads it.
    item->setProperty("boundAction", action->objectName());
    auto follow = [item, action] {
        QString text = action->text();
        // The text after the tab shows in the menu's shortcut column, but the item itself
        // registers no shortcut.
        if (!action->shortcut().isEmpty())
            text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
        item->setText(text);
        item->setEnabled(action->isEnabled());
    };
    follow();
    // QAction::changed covers text, shortcut and enabled state, so the item copies all three
    // whenever one changes.
    connect(action, &QAction::changed, item, follow);
    connect(item, &QAction::triggered, action, [action] {
        // Checked again at trigger time, so a stale item cannot run a disabled command.
        if (action->isEnabled())
            action->trigger();
    });
    menu->addAction(item);
    return item;
}

QAction *TFormMain::NewSeparator(QMenu *menu, const char *name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

void TFormMain::CreateMenus()
{
    // QMainWindow creates the menu bar on first access.
    MainMenuMain = menuBar();
    MainMenuMain->setObjectName(QStringLiteral("MainMenuMain"));
    auto newMenu = [this](const char *name, const QString &caption) {
        QMenu *menu = MainMenuMain->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        // The enabled states are recomputed right before each menu opens.
        connect(menu, &QMenu::aboutToShow, this, &TFormMain::ApplicationEventsMainIdle);
        return menu;
    };
    // An empty key sequence: the item gets no shortcut.
    const QKeySequence none;

    MenuFile = newMenu("MenuFile", QStringLiteral("ファイル(&F)"));
    NewMenuItem(MenuFile, "MenuFileExit", QStringLiteral("終了(&X)"), none, &TFormMain::MenuFileExitClick);

    MenuEdit = newMenu("MenuEdit", QStringLiteral("編集(&E)"));
    NewActionItem(MenuEdit, "MenuEditCopy", ActionCopy);
    NewActionItem(MenuEdit, "MenuEditSelectAll", ActionSelectAll);
    NewSeparator(MenuEdit, "MenuEditN1");
    NewActionItem(MenuEdit, "MenuEditFind", ActionFind);

    MenuExecute = newMenu("MenuExecute", QStringLiteral("操作(&D)"));
    NewActionItem(MenuExecute, "MenuExecuteReply", ActionReply);
    NewActionItem(MenuExecute, "MenuExecuteDirectMessage", ActionDirectMessage);
    NewActionItem(MenuExecute, "MenuExecuteFriendHome", ActionFriendHome);
    NewActionItem(MenuExecute, "MenuExecuteRaderad", ActionRaderad);
    NewSeparator(MenuExecute, "MenuExecuteN1");
    NewMenuItem(MenuExecute, "MenuExecuteReload", QStringLiteral("リスト取得(&R)"),
                QKeySequence(QStringLiteral("Ctrl+R")), &TFormMain::MenuExecuteReloadClick);
    NewMenuItem(MenuExecute, "MenuExecuteMessage", QStringLiteral("ダイレクトメッセージ取得(&M)"),
                QKeySequence(QStringLiteral("Ctrl+M")), &TFormMain::MenuExecuteMessageClick);
    NewMenuItem(MenuExecute, "MenuExecuteTags", QStringLiteral("タグ取得"), QKeySequence(QStringLiteral("Ctrl+G")),
                &TFormMain::MenuExecuteTagsClick);
    MenuExecuteSort = NewMenuItem(MenuExecute, "MenuExecuteSort", QStringLiteral("取得時に並べ替えを行う(&N)"),
                                  QKeySequence(QStringLiteral("Ctrl+Alt+S")), &TFormMain::MenuExecuteSortClick);
    // Its check state is loaded from the settings in FormCreate.
    MenuExecuteSort->setCheckable(true);
    NewMenuItem(MenuExecute, "MenuExecuteClearUnread", QStringLiteral("Nマークをクリア(&C)"),
                QKeySequence(QStringLiteral("Ctrl+Alt+C")), &TFormMain::MenuExecuteClearUnreadClick);
    NewSeparator(MenuExecute, "MenuExecuteN2");
    NewMenuItem(MenuExecute, "MenuExecutePrefs", QStringLiteral("設定(&S)..."), QKeySequence(QStringLiteral("Ctrl+P")),
                &TFormMain::MenuExecutePrefsClick);

    MenuMove = newMenu("MenuMove", QStringLiteral("移動(&M)"));
    NewMenuItem(MenuMove, "MenuMoveTimeline", QStringLiteral("タイムライン(&T)"),
                QKeySequence(QStringLiteral("Ctrl+Shift+T")), &TFormMain::MenuMoveTimelineClick);
    NewMenuItem(MenuMove, "MenuMoveMessage", QStringLiteral("メッセージ(&M)"),
                QKeySequence(QStringLiteral("Ctrl+Shift+M")), &TFormMain::MenuMoveMessageClick);
    NewMenuItem(MenuMove, "MenuMoveStatus", QStringLiteral("入力エリア(&S)"),
                QKeySequence(QStringLiteral("Ctrl+Shift+S")), &TFormMain::MenuMoveStatusClick);

    MenuHelp = newMenu("MenuHelp", QStringLiteral("ヘルプ(&H)"));
    NewMenuItem(MenuHelp, "MenuHelpAbout", QStringLiteral("バージョン情報(&A)..."), none,
                &TFormMain::MenuHelpAboutClick);

    // One popup menu shared by the name, text and both list views, refreshed each time it opens.
    PopupMenuMain = new QMenu(this);
    PopupMenuMain->setObjectName(QStringLiteral("PopupMenuMain"));
    connect(PopupMenuMain, &QMenu::aboutToShow, this, &TFormMain::ApplicationEventsMainIdle);
    NewActionItem(PopupMenuMain, "PopupMenuCopy", ActionCopy);
    NewActionItem(PopupMenuMain, "PopupMenuSelectAll", ActionSelectAll);
    NewSeparator(PopupMenuMain, "PopupMenuN1");
    NewActionItem(PopupMenuMain, "PopupMenuReply", ActionReply);
    NewActionItem(PopupMenuMain, "PopupMenuDirectMessage", ActionDirectMessage);
    NewActionItem(PopupMenuMain, "PopupMenuFriendHome", ActionFriendHome);
}

void TFormMain::WireEvents()
{
    // The enabling rule runs whenever what it reads changes, before a menu
    // opens and before a shortcut is matched, so an action is current
    // whenever the user can invoke it.
    connect(qApp, &QApplication::focusChanged, this, [this] { ApplicationEventsMainIdle(); });
    connect(EditName, &QLineEdit::selectionChanged, this, &TFormMain::ApplicationEventsMainIdle);
    connect(EditStatus, &QLineEdit::selectionChanged, this, &TFormMain::ApplicationEventsMainIdle);
    connect(RichEditText, &QTextEdit::selectionChanged, this, &TFormMain::ApplicationEventsMainIdle);
    // An application-wide filter, so ShortcutOverride events of any widget pass through
    // eventFilter; the destructor removes it.
    qApp->installEventFilter(this);

    // The window's selection handler runs first, then the action states are recomputed for the new
    // selection.
    connect(ListViewFriends, &TMainListView::SelectItem, this, [this](int row, bool selected) {
        ListViewFriendsSelectItem(row, selected);
        ApplicationEventsMainIdle();
    });
    connect(ListViewMessage, &TMainListView::SelectItem, this, [this](int row, bool selected) {
        ListViewMessageSelectItem(row, selected);
        ApplicationEventsMainIdle();
    });
    connect(ListViewFriends, &TMainListView::DblClick, this, &TFormMain::ListViewFriendsDblClick);
    connect(ListViewMessage, &TMainListView::DblClick, this, &TFormMain::ListViewMessageDblClick);
    // The lambda returns the handler's answer through the handled pointer of the KeyDown signal.
    connect(ListViewFriends, &TMainListView::KeyDown, this,
            [this](int key, bool *handled) { *handled = ListViewFriendsKeyDown(key); });
    connect(ListViewMessage, &TMainListView::KeyDown, this,
            [this](int key, bool *handled) { *handled = ListViewMessageKeyDown(key); });

    // All four controls report their menu position in local coordinates; ShowPopupMenu maps it to
    // the screen.
    for (QWidget *control : {static_cast<QWidget *>(EditName), static_cast<QWidget *>(RichEditText),
                             static_cast<QWidget *>(ListViewFriends), static_cast<QWidget *>(ListViewMessage)})
        connect(control, &QWidget::customContextMenuRequested, this,
                [this, control](const QPoint &pos) { ShowPopupMenu(control, pos); });

    // Page changes made through SetPageSilently skip the handler while FPageChangeSilenced is set.
    connect(PageControlList, &QTabWidget::currentChanged, this, [this] {
        if (!FPageChangeSilenced)
            PageControlListChange();
    });
    // A splitter drag records the detail height directly; resizes of the panel are caught in
    // eventFilter.
    connect(SplitterMain, &QSplitter::splitterMoved, this, [this] { FDetailHeight = PanelDetail->height(); });
    PanelDetail->installEventFilter(this);
    EditStatus->installEventFilter(this);

    connect(EditStatus, &QLineEdit::textChanged, this, &TFormMain::EditStatusChange);
    connect(ButtonUpdate, &QPushButton::clicked, this, &TFormMain::ButtonUpdateClick);
    connect(ButtonD, &QPushButton::clicked, this, &TFormMain::ButtonDClick);
    connect(ButtonB, &QPushButton::clicked, this, &TFormMain::ButtonBClick);
    connect(ButtonT, &QPushButton::clicked, this, &TFormMain::ButtonTClick);
    connect(ButtonG, &QPushButton::clicked, this, &TFormMain::ButtonGClick);
    connect(ButtonN, &QPushButton::clicked, this, &TFormMain::ButtonNClick);
    connect(ButtonP, &QPushButton::clicked, this, &TFormMain::ButtonPClick);
    connect(ButtonAddTag, &QPushButton::clicked, this, &TFormMain::ButtonAddTagClick);
    connect(TimerMain, &QTimer::timeout, this, &TFormMain::TimerMainTimer);
    // Losing the active state runs the deactivate handler, which applies the stay-on-top setting.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            ApplicationEventsMainDeactivate();
    });
}

void TFormMain::SetTabOrder()
{
    const std::vector<QWidget *> order = {RichEditText, EditName, PageControlList, ListViewFriends,
                                          ListViewMessage, EditStatus, ButtonUpdate, ComboBoxTag,
                                          ButtonAddTag, ButtonD, ButtonB, ButtonT, ButtonG, ButtonN, ButtonP};
    // Each widget is linked to the next, so Tab moves through the list in this order.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// For a scroll area, such as the list views and the text view, the position is in its viewport's
// coordinates, so it is mapped from the viewport.
void TFormMain::ShowPopupMenu(QWidget *control, const QPoint &pos)
{
    QWidget *origin = control;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        origin = area->viewport();
    PopupMenuMain->popup(origin->mapToGlobal(pos));
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Sent before Qt matches a shortcut, so the action is enabled or disabled by the time it
        // is looked up.
        ApplicationEventsMainIdle();
        break;
    case QEvent::Resize:
        // Resizes while the panel is hidden would not match the height the user sees, so only a
        // visible panel updates FDetailHeight.
        if (watched == PanelDetail && PanelDetail->isVisible())
            FDetailHeight = PanelDetail->height();
        break;
    case QEvent::KeyPress:
        if (watched == EditStatus) {
            const auto *keyEvent = static_cast<QKeyEvent *>(event);
            QChar key;
            // Return and Enter both become a carriage return; any other key passes the first
            // character of its text, and keys without text are not passed.
            if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)
                key = QLatin1Char('\r');
            else if (!keyEvent->text().isEmpty())
                key = keyEvent->text().at(0);
            if (!key.isNull()) {
                EditStatusKeyPress(key);
                // A key that is null after EditStatusKeyPress is swallowed: returning true keeps
                // the press from reaching the edit.
                if (key.isNull())
                    return true;
            }
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Start-up and shutdown

void TFormMain::FormCreate()
{
    WriteBlankIconPage();
    FListFont = TFontSpec::Default();
    FSettings->SetListFont(&FListFont);
    try {
        // A failure in loading is shown, and start-up continues with what was loaded.
        FSettings->LoadSettings();
    } catch (const std::exception &error) {
        // The NG-word file could not be read: start with what was loaded.
        ShowError(QString::fromUtf8(error.what()));
    }
    // Loaded after the settings and before the splitter sizes are set below.
    FSettings->LoadWindowPlacement(*this);

    FDetailHeight = std::max(PaneMinimumHeight, int(FSettings->StatusDiaplayHeight()));
    // Example: a 400 px splitter and a saved height of 100 give {100, 300}; a saved height of 0
    // gives 82 for the detail pane.
    SplitterMain->setSizes({FDetailHeight, std::max(PaneMinimumHeight, SplitterMain->height() - FDetailHeight)});
    ApplyFonts();
    ApplyListColors();

    // Without an account the preferences dialog opens before the timer and the first fetches
    // start.
    if (!FSettings->HasAccount())
        MenuExecutePrefsClick();

    // The interval is in seconds; 0 or a negative value falls back to 60, so 60000 ms.
    const int seconds = FSettings->Interval() > 0 ? FSettings->Interval() : DefaultRefreshSeconds;
    TimerMain->start(seconds * 1000);
    StartFriendsFetch(0, true);
    StartUserFetch();

    if (FTrayHost)
        FTrayHost->ShowIcon();
    UpdateTitle();
    // Set silently: PageControlListChange does not run for the start page.
    SetPageSilently(TabSheetTimeline);
    MenuExecuteSort->setChecked(FSettings->EnableSort());

    show();
    if (!isMaximized()) {
        // The splitter has its real height only now.
        SplitterMain->setSizes({FDetailHeight, std::max(PaneMinimumHeight, SplitterMain->height() - FDetailHeight)});
    }
    // Computes the action states once the window is shown and focus is set.
    ApplicationEventsMainIdle();
}

void TFormMain::ShowError(const QString &text)
{
    // When FShowError is set it replaces the message box.
    if (FShowError) {
        FShowError(text);
        return;
    }
    // The box is parented to the window only while it is visible; the application display name,
    // which UpdateTitle sets, is its title.
    QMessageBox::critical(isVisible() ? this : nullptr, QGuiApplication::applicationDisplayName(), text);
}

void TFormMain::FormCloseQuery()
{
    if (FClosing)
        return;
    // Set first, so a second call returns at once, closeEvent accepts from now on, and the idle,
    // minimise and top-most handlers stop.
    FClosing = true;
    TimerMain->stop();

    // The list font is the live one (FListFont); the settings point at it.
    FSettings->SetListFont(&FListFont);
    FSettings->SetStatusDiaplayHeight(DetailPaneHeight());

    QStringList errors;
    // Each step runs even when an earlier one threw, and identical messages are collected once:
    // two steps failing with the same text show one box.
    auto attempt = [&errors](const std::function<void()> &step) {
        try {
            step();
        } catch (const std::exception &error) {
            const QString text = QString::fromUtf8(error.what());
            if (!errors.contains(text))
                errors << text;
        }
    };
    attempt([this] { FSettings->SaveSettings(); });
    attempt([this] { FSettings->SaveWindowPlacement(*this); });
    for (const QString &text : std::as_const(errors))
        ShowError(text);

    // Stopped after the settings are saved, as the last step of closing.
    TRaderadWorker::StopAll();
}

// ---------------------------------------------------------------------------
// Window lifecycle

void TFormMain::closeEvent(QCloseEvent *event)
{
    if (FClosing) {
        event->accept();
        return;
    }
    // A close that does not come from FormCloseQuery is ignored here; FormClose decides whether
    // the window hides, is minimised or ends the program.
    event->ignore();
    FormClose();
}

void TFormMain::FormClose()
{
    // Hidden first in every case, so closing always removes the window from the screen.
    hide();
    const bool tray = FTrayHost && FTrayHost->IsTrayAvailable();
    // This branch needs both a tray and the MinimizeOnClose setting; when it is taken the program
    // keeps running.
    if (tray && FSettings->MinimizeOnClose()) {
        // With MinimizeInTaskTray only the tray icon remains; otherwise the
        // taskbar entry stays as a minimised window.
        if (!FSettings->MinimizeInTaskTray())
            showMinimized();
        return;
    }
    // Without a tray nothing would bring the window back: closing ends the
    // program.
    if (FTrayHost)
        FTrayHost->CloseProgram();
}

void TFormMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    // Only the change into and out of the minimised state matters; other state changes pass
    // through untouched.
    const bool wasMinimized = change->oldState() & Qt::WindowMinimized;
    const bool minimized = windowState() & Qt::WindowMinimized;
    if (!wasMinimized && minimized) {
        // Remembered so that restoring and WindowStateValue can bring back the maximised state.
        FMaximizedBeforeMinimize = change->oldState() & Qt::WindowMaximized;
        ApplicationEventsMainMinimize();
    } else if (wasMinimized && !minimized) {
        ApplicationEventsMainRestore();
    }
}

void TFormMain::ApplicationEventsMainMinimize()
{
    // Requires the MinimizeInTaskTray setting and an available tray, and never runs while closing.
    if (FClosing || !FSettings->MinimizeInTaskTray() || !FTrayHost || !FTrayHost->IsTrayAvailable())
        return;
    // Leave the taskbar: only the tray icon remains. Hiding is deferred out
    // of the state-change notification.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again when the queued call runs, because the window may have been restored
            // in between.
            if (isMinimized())
                hide();
        },
        Qt::QueuedConnection);
}

void TFormMain::ApplicationEventsMainRestore()
{
    // Showing the window again brings its taskbar entry back; nothing else
    // to do on this desktop.
}

void TFormMain::RestoreWindow()
{
    // Clears the minimised bit and brings back maximisation if the window was maximised before it
    // was minimised.
    Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized) {
        state &= ~Qt::WindowMinimized;
        if (FMaximizedBeforeMinimize)
            state |= Qt::WindowMaximized;
    }
    setWindowState(state);
    show();
    raise();
    activateWindow();
}

void TFormMain::ApplicationEventsMainDeactivate()
{
    ApplyTopMost();
}

void TFormMain::ApplyTopMost()
{
    // Runs once: the flag is only ever set here, and an already set flag returns early.
    if (FClosing || !FSettings->TopMost() || (windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    const bool visible = isVisible();
    const Qt::WindowStates state = windowState();
    // Changing the window flags hides a visible widget in Qt, so the state is put back and the
    // window shown again if it was visible before.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowState(state);
    if (visible && !isVisible())
        show();
}

void TFormMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    RememberNormalBounds();
}

void TFormMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    RememberNormalBounds();
}

// Qt reports the maximised geometry while maximised; the placement keeps
// the last normal bounds.
void TFormMain::RememberNormalBounds()
{
    // Only a visible window in the normal state records its geometry, so maximised or minimised
    // geometry never becomes the saved placement.
    if (isVisible() && windowState() == Qt::WindowNoState)
        FNormalBounds = geometry();
}

QString TFormMain::PlacementName() const
{
    return objectName();
}

QRect TFormMain::NormalBounds() const
{
    return FNormalBounds;
}

void TFormMain::SetNormalBounds(const QRect &bounds)
{
    QRect rect = bounds;
    // Never smaller than the window's minimum size hint.
    rect.setWidth(std::max(rect.width(), minimumSizeHint().width()));
    rect.setHeight(std::max(rect.height(), minimumSizeHint().height()));
    // A placement saved on a screen that is gone would leave the window
    // unreachable: bring it onto the primary screen.
    bool onScreen = false;
    // The bounds count as reachable when they overlap the available area of any screen; otherwise
    // they move to the primary screen's top-left corner.
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(rect);
    if (!onScreen)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            rect.moveTopLeft(screen->availableGeometry().topLeft());
    setGeometry(rect);
    FNormalBounds = rect;
}

int TFormMain::WindowStateValue() const
{
    // 2 stands for maximised and 0 for normal; this method never returns 1.
    if (isMaximized())
        return 2;
    // A window minimised or in the tray comes back as it was before.
    if (isMinimized())
        return FMaximizedBeforeMinimize ? 2 : 0;
    return 0;
}

void TFormMain::SetWindowStateValue(int state)
{
    // 1 minimises, 2 maximises without the minimised bit, and any other value clears both bits.
    switch (state) {
    case 1:
        setWindowState(windowState() | Qt::WindowMinimized);
        break;
    case 2:
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
}

int TFormMain::DetailPaneHeight() const
{
    return FDetailHeight;
}

// ---------------------------------------------------------------------------
// Settings applied to the window

void TFormMain::UpdateTitle()
{
    // The title also becomes the application display name, which ShowError's message box uses, and
    // the tray tip.
    const QString title = WindowTitle(FSettings->ShowUsername(), FSettings->Username());
    setWindowTitle(title);
    QGuiApplication::setApplicationDisplayName(title);
    if (FTrayHost)
        FTrayHost->SetTip(title);
}

void TFormMain::SetRefreshInterval(int seconds)
{
    // The timer restarts only when the interval differs or the timer is stopped, so an unchanged
    // setting does not reset a running countdown.
    const int msec = (seconds > 0 ? seconds : DefaultRefreshSeconds) * 1000;
    if (TimerMain->interval() != msec || !TimerMain->isActive())
        TimerMain->start(msec);
}

void TFormMain::ClearIconView()
{
    // An icon still on its way must not show up afterwards.
    FIconUrl.clear();
    WebBrowserIconImage->clear();
}

void TFormMain::WriteBlankIconPage()
{
    // The icon view is an image widget: its blank page is an empty picture.
    ClearIconView();
}

TFontSpec TFormMain::CurrentListFont() const
{
    return FListFont;
}

void TFormMain::ApplyFonts()
{
    // The settings' list font wins when the settings point at one; otherwise the current FListFont
    // is applied again.
    ApplyFonts(FSettings->ListFont() ? *FSettings->ListFont() : FListFont);
}

void TFormMain::ApplyFonts(const TFontSpec &font)
{
    const TFontSpec spec = font;  // `font` may be FListFont itself
    FListFont = spec;
    const QFont listFont = FontFromSpec(spec);
    for (TMainListView *list : {ListViewFriends, ListViewMessage}) {
        list->setFont(listFont);
        QPalette palette = list->palette();
        // The list text colour comes from the font spec, not from the colour rule.
        palette.setColor(QPalette::Text, QColorFromColor(spec.Color));
        list->setPalette(palette);
    }
    const QString family = listFont.family();

    QTextCursor cursor(RichEditText->document());
    // The family is merged into all text already in the document; setting the widget's font below
    // also covers text added later.
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    cursor.mergeCharFormat(format);
    SetFontFamily(RichEditText, family);

    for (QWidget *control : {static_cast<QWidget *>(EditName), static_cast<QWidget *>(LabelDateTime),
                             static_cast<QWidget *>(EditStatus), static_cast<QWidget *>(LabelStatusLength)})
        SetFontFamily(control, family);
}

void TFormMain::RepaintLists()
{
    // The colours are applied to the delegates first, then both lists are repainted.
    ApplyListColors();
    ListViewFriends->viewport()->update();
    ListViewMessage->viewport()->update();
}

void TFormMain::SetStatusText(const QString &text)
{
    StatusBarMainPanel0->setText(text);
    // Every status text change is also emitted as a signal for listeners outside the window.
    emit StatusTextChanged(text);
}

QString TFormMain::StatusText() const
{
    return StatusBarMainPanel0->text();
}

// ---------------------------------------------------------------------------
// Enabling of the actions

void TFormMain::ApplicationEventsMainIdle()
{
    // Returns while closing, and before CreateActions, when focus or selection signals could
    // arrive before the actions exist.
    if (FClosing || !ActionCopy)
        return;
    QWidget *focus = focusWidget();
    TFocusedControl control = TFocusedControl::Other;
    bool textSelected = false;
    if (focus == EditName) {
        control = TFocusedControl::EditName;
        textSelected = EditName->hasSelectedText();
    } else if (focus == RichEditText || focus == RichEditText->viewport()) {
        control = TFocusedControl::RichEditText;
        textSelected = RichEditText->textCursor().hasSelection();
    } else if (focus == EditStatus) {
        control = TFocusedControl::EditStatus;
        textSelected = EditStatus->hasSelectedText();
    } else if (focus == ListViewFriends) {
        control = TFocusedControl::ListViewFriends;
    } else if (focus == ListViewMessage) {
        control = TFocusedControl::ListViewMessage;
    }
    FActionStates = IdleActionStates(control, textSelected, ListViewFriends->SelectedRow() >= 0,
                                     ListViewMessage->SelectedRow() >= 0, FActionStates);
    ActionCopy->setEnabled(FActionStates.Copy);
    ActionSelectAll->setEnabled(FActionStates.SelectAll);
    ActionReply->setEnabled(FActionStates.Reply);
    ActionDirectMessage->setEnabled(FActionStates.DirectMessage);
    ActionFriendHome->setEnabled(FActionStates.FriendHome);
    ActionFind->setEnabled(FActionStates.Find);
    // The site command has no precondition and is always enabled.
    ActionRaderad->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Commands of the window itself

void TFormMain::MenuFileExitClick()
{
    // Without a tray host the menu item does nothing.
    if (FTrayHost)
        FTrayHost->CloseProgram();
}

void TFormMain::MenuHelpAboutClick()
{
    // Without an FShowAbout hook the item does nothing.
    if (FShowAbout)
        FShowAbout(this);
}

void TFormMain::MenuExecutePrefsClick()
{
    ExecutePrefsDialog(this, *FSettings, *this);
}

void TFormMain::SetPageSilently(QWidget *page)
{
    // The flag stays set only for the page switch itself, so the currentChanged handler skips it.
    FPageChangeSilenced = true;
    PageControlList->setCurrentWidget(page);
    FPageChangeSilenced = false;
}

void TFormMain::PageControlListChange()
{
    // An empty list does nothing; with no selection the first row is selected, then the selection
    // handler runs for the selected row so the detail pane shows it.
    if (PageControlList->currentWidget() == TabSheetTimeline) {
        if (!ListViewFriends->HasRows())
            return;
        if (ListViewFriends->SelectedRow() < 0)
            ListViewFriends->SelectRow(0);
        ListViewFriendsSelectItem(ListViewFriends->SelectedRow(), true);
    } else if (PageControlList->currentWidget() == TabSheetMessage) {
        if (!ListViewMessage->HasRows())
            return;
        if (ListViewMessage->SelectedRow() < 0)
            ListViewMessage->SelectRow(0);
        ListViewMessageSelectItem(ListViewMessage->SelectedRow(), true);
    }
}

void TFormMain::MenuMoveTimelineClick()
{
    SetPageSilently(TabSheetTimeline);
    ListViewFriends->setFocus();
    // Called directly because switching silently does not run the handler, and switching to the
    // page already shown emits no change at all.
    PageControlListChange();
}

void TFormMain::MenuMoveMessageClick()
{
    SetPageSilently(TabSheetMessage);
    ListViewMessage->setFocus();
    PageControlListChange();
}

void TFormMain::MenuMoveStatusClick()
{
    EditStatus->setFocus();
}

bool TFormMain::ListViewFriendsKeyDown(int key)
{
    // Return and Enter act like a double-click and are consumed; every other key goes on to the
    // view.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    ListViewFriendsDblClick();
    return true;
}

bool TFormMain::ListViewMessageKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    ListViewMessageDblClick();
    return true;
}
