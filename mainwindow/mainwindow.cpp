// The main window: layout, menus and actions, the idle-time enabling of the
// actions, the page and move commands, start-up and the window's lifecycle.
// The timeline, posting, message and tag commands live in mainwindow_*.cpp
// beside this file.
#include "mainwindow.h"

#include "guiutil.h"
#include "preferencesdialog.h"
#include "servicerequest.h"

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
constexpr QSize windowDesignSize(360, 480);
constexpr QSize detailDesignSize(336, 81);
constexpr QSize bottomDesignSize(352, 95);
constexpr int paneMinimumHeight = 82;
constexpr int defaultRefreshSeconds = 60;

enum Anchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// A panel whose children keep their distances to the anchored edges, the
// way the design places them.
class AnchorPanel : public QWidget {
public:
    AnchorPanel(QSize designSize, QWidget *parent) : QWidget(parent), m_design(designSize)
    {
        resize(designSize);
    }

    void place(QWidget *child, QRect designRect, int anchors)
    {
        child->setParent(this);
        m_children.push_back({child, designRect, anchors});
        arrange(m_children.back());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        for (const Placed &placed : m_children)
            arrange(placed);
    }

private:
    struct Placed {
        QWidget *child;
        QRect design;
        int anchors;
    };

    static void span(int designStart, int designLength, int designTotal, int total, bool nearEdge,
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

    void arrange(const Placed &placed) const
    {
        int x = 0, w = 0, y = 0, h = 0;
        span(placed.design.x(), placed.design.width(), m_design.width(), width(),
             placed.anchors & akLeft, placed.anchors & akRight, x, w);
        span(placed.design.y(), placed.design.height(), m_design.height(), height(),
             placed.anchors & akTop, placed.anchors & akBottom, y, h);
        placed.child->setGeometry(x, y, w, h);
    }

    QSize m_design;
    std::vector<Placed> m_children;
};

QFont windowFont()
{
    QFont font = fontFromSpec(FontSpec::defaultValue());
    font.setPixelSize(12);
    return font;
}

void setButtonFaceBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    const QColor face = palette.color(QPalette::Button);
    palette.setColor(QPalette::Base, face);
    palette.setColor(QPalette::Window, face);
    widget->setPalette(palette);
}

void setFontFamily(QWidget *widget, const QString &family)
{
    QFont font = widget->font();
    font.setFamilies({family});
    widget->setFont(font);
}

} // namespace

ActionStates idleActionStates(FocusedControl focus, bool textSelected, bool friendSelected,
                               bool messageSelected, const ActionStates &previous)
{
    ActionStates states = previous;
    states.copy = false;
    states.selectAll = false;
    states.reply = friendSelected;
    states.friendHome = friendSelected;
    switch (focus) {
    case FocusedControl::AuthorName:
    case FocusedControl::EntryText:
    case FocusedControl::PostEdit:
        states.copy = textSelected;
        states.selectAll = true;
        break;
    case FocusedControl::TimelineView:
        states.directMessage = friendSelected;
        states.find = friendSelected;
        break;
    case FocusedControl::MessagesView:
        states.friendHome = messageSelected;
        states.reply = messageSelected;
        states.directMessage = messageSelected;
        states.find = messageSelected;
        break;
    case FocusedControl::Other:
        break;
    }
    return states;
}

// ---------------------------------------------------------------------------
// EntryListView

EntryListView::EntryListView(QWidget *parent) : QTreeView(parent)
{
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setDefaultSectionSize(100);
    header()->setStretchLastSection(true);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    // The selection stays visible while the list has no focus.
    QPalette palette = this->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    setPalette(palette);
}

int EntryListView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool EntryListView::hasRows() const
{
    return model() && model()->rowCount() > 0;
}

void EntryListView::selectRow(int row)
{
    if (!model() || !selectionModel() || row < 0 || row >= model()->rowCount())
        return;
    selectionModel()->setCurrentIndex(model()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void EntryListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    for (const QModelIndex &index : deselected.indexes())
        if (index.column() == 0)
            emit selectItem(index.row(), false);
    for (const QModelIndex &index : selected.indexes())
        if (index.column() == 0)
            emit selectItem(index.row(), true);
}

void EntryListView::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    emit keyDown(event->key(), &handled);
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

void EntryListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    emit dblClick();
}

// ---------------------------------------------------------------------------
// MainWindow: construction

MainWindow::MainWindow(TrayHostInterface *trayHost, const QString &iniFileName, const QString &ngFileName,
                     QWidget *parent)
    : QMainWindow(parent), m_trayHost(trayHost),
      m_settings(iniFileName.isEmpty() ? std::make_unique<Settings>()
                                      : std::make_unique<Settings>(iniFileName, ngFileName)),
      m_listFont(FontSpec::defaultValue())
{
    setObjectName(QStringLiteral("FormMain"));
    setFont(windowFont());
    resize(windowDesignSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect bounds(QPoint(0, 0), windowDesignSize);
        bounds.moveCenter(screen->availableGeometry().center());
        move(bounds.topLeft());
    }
    m_normalBounds = geometry();

    createControls();
    createActions();
    createMenus();
    wireEvents();
    wireTimeline();
    setupTabOrder();
    m_settings->setListFont(&m_listFont);
}

MainWindow::~MainWindow()
{
    // FormDestroy: no completion may reach a window being destroyed.
    m_closing = true;
    ServiceRequest::stopAll();
    // The children outlive this part of the object while QWidget tears them
    // down (focus and selection changes): nothing of theirs may reach it.
    qApp->removeEventFilter(this);
    qApp->disconnect(this);
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    if (m_settings)
        m_settings->setListFont(nullptr);
}

void MainWindow::createControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_menuFrame = new QFrame(central);
    m_menuFrame->setObjectName(QStringLiteral("menuFrame"));
    m_menuFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_menuFrame->setLineWidth(1);
    m_menuFrame->setFixedHeight(2);
    column->addWidget(m_menuFrame);

    m_topPanel = new QWidget(central);
    m_topPanel->setObjectName(QStringLiteral("topPanel"));
    auto *topLayout = new QVBoxLayout(m_topPanel);
    topLayout->setContentsMargins(8, 8, 8, 8);
    topLayout->setSpacing(0);
    column->addWidget(m_topPanel, 1);

    m_splitter = new QSplitter(Qt::Vertical, m_topPanel);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setHandleWidth(3);
    m_splitter->setChildrenCollapsible(false);
    topLayout->addWidget(m_splitter);

    createDetailPane();
    createLists();
    m_splitter->addWidget(m_detailPane);
    m_splitter->addWidget(m_listTabs);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({paneMinimumHeight, paneMinimumHeight * 4});

    createComposeBar();
    column->addWidget(m_composeBar);
    setCentralWidget(central);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusLabel = new QLabel(m_statusBar);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setFixedWidth(200);
    m_statusBar->addWidget(m_statusLabel);
    setStatusBar(m_statusBar);

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setObjectName(QStringLiteral("refreshTimer"));
}

void MainWindow::createDetailPane()
{
    auto *panel = new AnchorPanel(detailDesignSize, nullptr);
    m_detailPane = panel;
    m_detailPane->setObjectName(QStringLiteral("detailPane"));
    m_detailPane->setMinimumHeight(paneMinimumHeight);

    m_authorIconFrame = new QFrame;
    m_authorIconFrame->setObjectName(QStringLiteral("authorIconFrame"));
    m_authorIconFrame->setFocusPolicy(Qt::NoFocus);
    m_authorIconFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_authorIconFrame->setLineWidth(2);
    m_authorIcon = new QLabel(m_authorIconFrame);
    m_authorIcon->setObjectName(QStringLiteral("authorIcon"));
    m_authorIcon->setGeometry(2, 2, 75, 75);
    m_authorIcon->setAlignment(Qt::AlignCenter);
    m_authorIcon->setFocusPolicy(Qt::NoFocus);
    // The blank page of the icon view is white.
    QPalette blank = m_authorIcon->palette();
    blank.setColor(QPalette::Window, Qt::white);
    m_authorIcon->setPalette(blank);
    m_authorIcon->setAutoFillBackground(true);
    panel->place(m_authorIconFrame, QRect(0, 4, 79, 79), akLeft | akTop);

    m_authorName = new QLineEdit;
    m_authorName->setObjectName(QStringLiteral("authorName"));
    m_authorName->setReadOnly(true);
    m_authorName->setFrame(false);
    setButtonFaceBackground(m_authorName);
    QFont nameFont = font();
    nameFont.setBold(true);
    nameFont.setPixelSize(15);
    m_authorName->setFont(nameFont);
    m_authorName->setContextMenuPolicy(Qt::CustomContextMenu);
    panel->place(m_authorName, QRect(84, 4, 121, 20), akLeft | akTop | akRight);

    m_entryTime = new QLabel;
    m_entryTime->setObjectName(QStringLiteral("entryTime"));
    m_entryTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the locale's longest date and time, growing to the left over
    // the name's free end as a right-justified label does; the name under
    // it stays clickable.
    m_entryTime->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->place(m_entryTime, QRect(148, 12, 185, 12), akTop | akRight);

    m_entryText = new EntryTextEdit;
    m_entryText->setObjectName(QStringLiteral("entryText"));
    m_entryText->setAcceptRichText(false);
    m_entryText->setFrameShape(QFrame::NoFrame);
    setButtonFaceBackground(m_entryText);
    m_entryText->viewport()->setMouseTracking(true);
    m_entryText->setContextMenuPolicy(Qt::CustomContextMenu);
    panel->place(m_entryText, QRect(84, 24, 249, 53), akLeft | akTop | akRight | akBottom);
}

void MainWindow::createLists()
{
    m_listTabs = new QTabWidget;
    m_listTabs->setObjectName(QStringLiteral("listTabs"));
    m_listTabs->setMinimumHeight(paneMinimumHeight);

    auto makePage = [this](const char *pageName, const QString &caption, const char *listName,
                           EntryListView *&list) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(pageName));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        list = new EntryListView(page);
        list->setObjectName(QString::fromLatin1(listName));
        layout->addWidget(list);
        m_listTabs->addTab(page, caption);
        return page;
    };
    m_timelinePage = makePage("timelinePage", QStringLiteral("タイムライン"), "timelineView",
                                m_timelineView);
    m_messagesPage = makePage("messagesPage", QStringLiteral("メッセージ"), "messagesView",
                               m_messagesView);

    m_timelineModel = new TimelineModel(this);
    m_messagesModel = new MessagesModel(this);
    m_timelineView->setModel(m_timelineModel);
    m_messagesView->setModel(m_messagesModel);
    m_timelineDelegate = new ListDelegate(m_timelineView);
    m_messagesDelegate = new ListDelegate(m_messagesView);
    m_timelineView->setItemDelegate(m_timelineDelegate);
    m_messagesView->setItemDelegate(m_messagesDelegate);
    m_iconLoader = new IconLoader(this);
}

void MainWindow::createComposeBar()
{
    auto *panel = new AnchorPanel(bottomDesignSize, nullptr);
    m_composeBar = panel;
    m_composeBar->setObjectName(QStringLiteral("composeBar"));
    m_composeBar->setFixedHeight(bottomDesignSize.height());

    struct MarkButton {
        QPushButton *&button;
        const char *name;
        const char *caption;
        QString hint;
        int X;
    };
    const MarkButton marks[] = {
        {m_markButtonD, "markButtonD", "D", QStringLiteral("メッセージ"), 8},
        {m_markButtonB, "markButtonB", "B", QStringLiteral("ブックマーク"), 32},
        {m_markButtonT, "markButtonT", "T", QStringLiteral("TODO"), 56},
        {m_markButtonG, "markButtonG", "G", QStringLiteral("Goodマーク"), 80},
        {m_markButtonN, "markButtonN", "N", QStringLiteral("Newマーク"), 104},
        {m_markButtonP, "markButtonP", "P", QStringLiteral("パブリック非表示"), 128},
    };
    for (const MarkButton &mark : marks) {
        mark.button = new QPushButton(QString::fromLatin1(mark.caption));
        mark.button->setObjectName(QString::fromLatin1(mark.name));
        mark.button->setToolTip(mark.hint);
        mark.button->setAutoDefault(false);
        panel->place(mark.button, QRect(mark.X, 8, 21, 21), akLeft | akTop);
    }

    m_postEdit = new QLineEdit;
    m_postEdit->setObjectName(QStringLiteral("postEdit"));
    panel->place(m_postEdit, QRect(8, 36, 257, 20), akLeft | akTop | akRight);

    m_charCount = new QLabel(QStringLiteral("0"));
    m_charCount->setObjectName(QStringLiteral("charCount"));
    m_charCount->setAlignment(Qt::AlignRight | Qt::AlignTop);
    panel->place(m_charCount, QRect(266, 39, 25, 13), akTop | akRight);

    m_sendButton = new QPushButton(QStringLiteral("更新"));
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    m_sendButton->setAutoDefault(false);
    panel->place(m_sendButton, QRect(297, 34, 45, 53), akTop | akRight);

    m_tagCombo = new QComboBox;
    m_tagCombo->setObjectName(QStringLiteral("tagCombo"));
    m_tagCombo->setEditable(false);
    panel->place(m_tagCombo, QRect(8, 68, 177, 20), akLeft | akTop | akRight);

    m_addTagButton = new QPushButton(QStringLiteral("タグ追加"));
    m_addTagButton->setObjectName(QStringLiteral("addTagButton"));
    m_addTagButton->setAutoDefault(false);
    panel->place(m_addTagButton, QRect(192, 68, 75, 21), akTop | akRight);
}

QAction *MainWindow::newAction(const char *name, const QString &caption, const QKeySequence &shortcut,
                              void (MainWindow::*handler)())
{
    auto *action = new QAction(caption, m_actions);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    addAction(action);
    return action;
}

void MainWindow::createActions()
{
    m_actions = new QObject(this);
    m_actions->setObjectName(QStringLiteral("actions"));
    m_copyAction = newAction("copyAction", QStringLiteral("コピー(&C)"), QKeySequence(QStringLiteral("Ctrl+C")),
                           &MainWindow::copy);
    m_selectAllAction = newAction("selectAllAction", QStringLiteral("すべて選択(&A)"),
                                QKeySequence(QStringLiteral("Ctrl+A")), &MainWindow::selectAll);
    m_replyAction = newAction("replyAction", QStringLiteral("返信(&T)"), QKeySequence(QStringLiteral("Ctrl+T")),
                            &MainWindow::reply);
    m_directMessageAction = newAction("directMessageAction", QStringLiteral("ダイレクトメッセージ(&D)"),
                                    QKeySequence(QStringLiteral("Ctrl+D")), &MainWindow::directMessage);
    m_openAuthorHomeAction = newAction("openAuthorHomeAction", QStringLiteral("友達のホーム(&H)"),
                                 QKeySequence(QStringLiteral("Ctrl+H")), &MainWindow::openAuthorHome);
    m_openSiteAction = newAction("openSiteAction", QStringLiteral("Timelogサイト(&W)"),
                              QKeySequence(QStringLiteral("Ctrl+Alt+T")), &MainWindow::openSite);
    m_findAction = newAction("findAction", QStringLiteral("検索(&S)..."), QKeySequence(QStringLiteral("Ctrl+F")),
                           &MainWindow::find);
}

QAction *MainWindow::newMenuItem(QMenu *menu, const char *name, const QString &caption,
                                const QKeySequence &shortcut, void (MainWindow::*handler)())
{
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
QAction *MainWindow::newActionItem(QMenu *menu, const char *name, QAction *action)
{
    auto *item = new QAction(menu);
    item->setObjectName(QString::fromLatin1(name));
    item->setProperty("boundAction", action->objectName());
    auto follow = [item, action] {
        QString text = action->text();
        if (!action->shortcut().isEmpty())
            text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
        item->setText(text);
        item->setEnabled(action->isEnabled());
    };
    follow();
    connect(action, &QAction::changed, item, follow);
    connect(item, &QAction::triggered, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    menu->addAction(item);
    return item;
}

QAction *MainWindow::newSeparator(QMenu *menu, const char *name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

void MainWindow::createMenus()
{
    m_menuBar = menuBar();
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    auto newMenu = [this](const char *name, const QString &caption) {
        QMenu *menu = m_menuBar->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateActions);
        return menu;
    };
    const QKeySequence none;

    m_fileMenu = newMenu("fileMenu", QStringLiteral("ファイル(&F)"));
    newMenuItem(m_fileMenu, "quitAction", QStringLiteral("終了(&X)"), none, &MainWindow::quit);

    m_editMenu = newMenu("editMenu", QStringLiteral("編集(&E)"));
    newActionItem(m_editMenu, "editMenuCopy", m_copyAction);
    newActionItem(m_editMenu, "editMenuSelectAll", m_selectAllAction);
    newSeparator(m_editMenu, "editMenuSeparator1");
    newActionItem(m_editMenu, "editMenuFind", m_findAction);

    m_actionsMenu = newMenu("actionsMenu", QStringLiteral("操作(&D)"));
    newActionItem(m_actionsMenu, "actionsMenuReply", m_replyAction);
    newActionItem(m_actionsMenu, "actionsMenuDirectMessage", m_directMessageAction);
    newActionItem(m_actionsMenu, "actionsMenuAuthorHome", m_openAuthorHomeAction);
    newActionItem(m_actionsMenu, "actionsMenuOpenSite", m_openSiteAction);
    newSeparator(m_actionsMenu, "actionsMenuSeparator1");
    newMenuItem(m_actionsMenu, "refreshAction", QStringLiteral("リスト取得(&R)"),
                QKeySequence(QStringLiteral("Ctrl+R")), &MainWindow::reloadTimeline);
    newMenuItem(m_actionsMenu, "fetchMessagesAction", QStringLiteral("ダイレクトメッセージ取得(&M)"),
                QKeySequence(QStringLiteral("Ctrl+M")), &MainWindow::reloadMessages);
    newMenuItem(m_actionsMenu, "fetchTagsAction", QStringLiteral("タグ取得"), QKeySequence(QStringLiteral("Ctrl+G")),
                &MainWindow::fetchTags);
    m_sortAction = newMenuItem(m_actionsMenu, "sortAction", QStringLiteral("取得時に並べ替えを行う(&N)"),
                                  QKeySequence(QStringLiteral("Ctrl+Alt+S")), &MainWindow::toggleSort);
    m_sortAction->setCheckable(true);
    newMenuItem(m_actionsMenu, "clearUnreadAction", QStringLiteral("Nマークをクリア(&C)"),
                QKeySequence(QStringLiteral("Ctrl+Alt+C")), &MainWindow::clearUnread);
    newSeparator(m_actionsMenu, "actionsMenuSeparator2");
    newMenuItem(m_actionsMenu, "preferencesAction", QStringLiteral("設定(&S)..."), QKeySequence(QStringLiteral("Ctrl+P")),
                &MainWindow::showPreferences);

    m_goMenu = newMenu("goMenu", QStringLiteral("移動(&M)"));
    newMenuItem(m_goMenu, "goTimelineAction", QStringLiteral("タイムライン(&T)"),
                QKeySequence(QStringLiteral("Ctrl+Shift+T")), &MainWindow::goToTimeline);
    newMenuItem(m_goMenu, "goMessagesAction", QStringLiteral("メッセージ(&M)"),
                QKeySequence(QStringLiteral("Ctrl+Shift+M")), &MainWindow::goToMessages);
    newMenuItem(m_goMenu, "goPostEditAction", QStringLiteral("入力エリア(&S)"),
                QKeySequence(QStringLiteral("Ctrl+Shift+S")), &MainWindow::goToPostEdit);

    m_helpMenu = newMenu("helpMenu", QStringLiteral("ヘルプ(&H)"));
    newMenuItem(m_helpMenu, "aboutAction", QStringLiteral("バージョン情報(&A)..."), none,
                &MainWindow::showAbout);

    m_listContextMenu = new QMenu(this);
    m_listContextMenu->setObjectName(QStringLiteral("listContextMenu"));
    connect(m_listContextMenu, &QMenu::aboutToShow, this, &MainWindow::updateActions);
    newActionItem(m_listContextMenu, "contextMenuCopy", m_copyAction);
    newActionItem(m_listContextMenu, "contextMenuSelectAll", m_selectAllAction);
    newSeparator(m_listContextMenu, "contextMenuSeparator1");
    newActionItem(m_listContextMenu, "contextMenuReply", m_replyAction);
    newActionItem(m_listContextMenu, "contextMenuDirectMessage", m_directMessageAction);
    newActionItem(m_listContextMenu, "contextMenuAuthorHome", m_openAuthorHomeAction);
}

void MainWindow::wireEvents()
{
    // The enabling rule runs whenever what it reads changes, before a menu
    // opens and before a shortcut is matched, so an action is current
    // whenever the user can invoke it.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateActions(); });
    connect(m_authorName, &QLineEdit::selectionChanged, this, &MainWindow::updateActions);
    connect(m_postEdit, &QLineEdit::selectionChanged, this, &MainWindow::updateActions);
    connect(m_entryText, &QTextEdit::selectionChanged, this, &MainWindow::updateActions);
    qApp->installEventFilter(this);

    connect(m_timelineView, &EntryListView::selectItem, this, [this](int row, bool selected) {
        onTimelineRowSelected(row, selected);
        updateActions();
    });
    connect(m_messagesView, &EntryListView::selectItem, this, [this](int row, bool selected) {
        onMessageRowSelected(row, selected);
        updateActions();
    });
    connect(m_timelineView, &EntryListView::dblClick, this, &MainWindow::onTimelineActivated);
    connect(m_messagesView, &EntryListView::dblClick, this, &MainWindow::onMessageActivated);
    connect(m_timelineView, &EntryListView::keyDown, this,
            [this](int key, bool *handled) { *handled = onTimelineKey(key); });
    connect(m_messagesView, &EntryListView::keyDown, this,
            [this](int key, bool *handled) { *handled = onMessageKey(key); });

    for (QWidget *control : {static_cast<QWidget *>(m_authorName), static_cast<QWidget *>(m_entryText),
                             static_cast<QWidget *>(m_timelineView), static_cast<QWidget *>(m_messagesView)})
        connect(control, &QWidget::customContextMenuRequested, this,
                [this, control](const QPoint &pos) { showPopupMenu(control, pos); });

    connect(m_listTabs, &QTabWidget::currentChanged, this, [this] {
        if (!m_pageChangeSilenced)
            onPageChanged();
    });
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_detailHeight = m_detailPane->height(); });
    m_detailPane->installEventFilter(this);
    m_postEdit->installEventFilter(this);

    connect(m_postEdit, &QLineEdit::textChanged, this, &MainWindow::onPostTextChanged);
    connect(m_sendButton, &QPushButton::clicked, this, &MainWindow::send);
    connect(m_markButtonD, &QPushButton::clicked, this, &MainWindow::insertMarkD);
    connect(m_markButtonB, &QPushButton::clicked, this, &MainWindow::insertMarkB);
    connect(m_markButtonT, &QPushButton::clicked, this, &MainWindow::insertMarkT);
    connect(m_markButtonG, &QPushButton::clicked, this, &MainWindow::insertMarkG);
    connect(m_markButtonN, &QPushButton::clicked, this, &MainWindow::insertMarkN);
    connect(m_markButtonP, &QPushButton::clicked, this, &MainWindow::insertMarkP);
    connect(m_addTagButton, &QPushButton::clicked, this, &MainWindow::addTag);
    connect(m_refreshTimer, &QTimer::timeout, this, &MainWindow::onRefreshTimer);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            onDeactivated();
    });
}

void MainWindow::setupTabOrder()
{
    const std::vector<QWidget *> order = {m_entryText, m_authorName, m_listTabs, m_timelineView,
                                          m_messagesView, m_postEdit, m_sendButton, m_tagCombo,
                                          m_addTagButton, m_markButtonD, m_markButtonB, m_markButtonT, m_markButtonG, m_markButtonN, m_markButtonP};
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::showPopupMenu(QWidget *control, const QPoint &pos)
{
    QWidget *origin = control;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        origin = area->viewport();
    m_listContextMenu->popup(origin->mapToGlobal(pos));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        updateActions();
        break;
    case QEvent::Resize:
        if (watched == m_detailPane && m_detailPane->isVisible())
            m_detailHeight = m_detailPane->height();
        break;
    case QEvent::KeyPress:
        if (watched == m_postEdit) {
            const auto *keyEvent = static_cast<QKeyEvent *>(event);
            QChar key;
            if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)
                key = QLatin1Char('\r');
            else if (!keyEvent->text().isEmpty())
                key = keyEvent->text().at(0);
            if (!key.isNull()) {
                onPostKey(key);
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

void MainWindow::start()
{
    clearAuthorIcon();
    m_listFont = FontSpec::defaultValue();
    m_settings->setListFont(&m_listFont);
    try {
        m_settings->loadSettings();
    } catch (const std::exception &error) {
        // The NG-word file could not be read: start with what was loaded.
        showError(QString::fromUtf8(error.what()));
    }
    m_settings->loadWindowPlacement(*this);

    m_detailHeight = std::max(paneMinimumHeight, int(m_settings->detailPaneHeight()));
    m_splitter->setSizes({m_detailHeight, std::max(paneMinimumHeight, m_splitter->height() - m_detailHeight)});
    applyFonts();
    applyListColors();

    if (!m_settings->hasAccount())
        showPreferences();

    const int seconds = m_settings->interval() > 0 ? m_settings->interval() : defaultRefreshSeconds;
    m_refreshTimer->start(seconds * 1000);
    refreshTimeline(0, true);
    fetchUser();

    if (m_trayHost)
        m_trayHost->showIcon();
    updateTitle();
    setPageSilently(m_timelinePage);
    m_sortAction->setChecked(m_settings->enableSort());

    show();
    if (!isMaximized()) {
        // The splitter has its real height only now.
        m_splitter->setSizes({m_detailHeight, std::max(paneMinimumHeight, m_splitter->height() - m_detailHeight)});
    }
    updateActions();
}

void MainWindow::showError(const QString &text)
{
    if (m_showError) {
        m_showError(text);
        return;
    }
    QMessageBox::critical(isVisible() ? this : nullptr, QGuiApplication::applicationDisplayName(), text);
}

void MainWindow::saveAndQuit()
{
    if (m_closing)
        return;
    m_closing = true;
    m_refreshTimer->stop();

    // The list font is the live one (m_listFont); the settings point at it.
    m_settings->setListFont(&m_listFont);
    m_settings->setDetailPaneHeight(detailPaneHeight());

    QStringList errors;
    auto attempt = [&errors](const std::function<void()> &step) {
        try {
            step();
        } catch (const std::exception &error) {
            const QString text = QString::fromUtf8(error.what());
            if (!errors.contains(text))
                errors << text;
        }
    };
    attempt([this] { m_settings->saveSettings(); });
    attempt([this] { m_settings->saveWindowPlacement(*this); });
    for (const QString &text : std::as_const(errors))
        showError(text);

    ServiceRequest::stopAll();
}

// ---------------------------------------------------------------------------
// Window lifecycle

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    event->ignore();
    onClose();
}

void MainWindow::onClose()
{
    hide();
    const bool tray = m_trayHost && m_trayHost->isTrayAvailable();
    if (tray && m_settings->minimizeOnClose()) {
        // With minimizeInTaskTray only the tray icon remains; otherwise the
        // taskbar entry stays as a minimised window.
        if (!m_settings->minimizeInTaskTray())
            showMinimized();
        return;
    }
    // Without a tray nothing would bring the window back: closing ends the
    // program.
    if (m_trayHost)
        m_trayHost->closeProgram();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    const bool wasMinimized = change->oldState() & Qt::WindowMinimized;
    const bool minimized = windowState() & Qt::WindowMinimized;
    if (!wasMinimized && minimized) {
        m_maximizedBeforeMinimize = change->oldState() & Qt::WindowMaximized;
        onMinimized();
    } else if (wasMinimized && !minimized) {
        onRestored();
    }
}

void MainWindow::onMinimized()
{
    if (m_closing || !m_settings->minimizeInTaskTray() || !m_trayHost || !m_trayHost->isTrayAvailable())
        return;
    // Leave the taskbar: only the tray icon remains. Hiding is deferred out
    // of the state-change notification.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isMinimized())
                hide();
        },
        Qt::QueuedConnection);
}

void MainWindow::onRestored()
{
    // Showing the window again brings its taskbar entry back; nothing else
    // to do on this desktop.
}

void MainWindow::restoreWindow()
{
    Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized) {
        state &= ~Qt::WindowMinimized;
        if (m_maximizedBeforeMinimize)
            state |= Qt::WindowMaximized;
    }
    setWindowState(state);
    show();
    raise();
    activateWindow();
}

void MainWindow::onDeactivated()
{
    applyTopMost();
}

void MainWindow::applyTopMost()
{
    if (m_closing || !m_settings->topMost() || (windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    const bool visible = isVisible();
    const Qt::WindowStates state = windowState();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowState(state);
    if (visible && !isVisible())
        show();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    rememberNormalBounds();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    rememberNormalBounds();
}

// Qt reports the maximised geometry while maximised; the placement keeps
// the last normal bounds.
void MainWindow::rememberNormalBounds()
{
    if (isVisible() && windowState() == Qt::WindowNoState)
        m_normalBounds = geometry();
}

QString MainWindow::placementName() const
{
    return objectName();
}

QRect MainWindow::normalBounds() const
{
    return m_normalBounds;
}

void MainWindow::setNormalBounds(const QRect &bounds)
{
    QRect rect = bounds;
    // Before the first show the layout holds the window to its minimum size
    // itself; asking for the hint here would lay the window out before show.
    if (isVisible()) {
        rect.setWidth(std::max(rect.width(), minimumSizeHint().width()));
        rect.setHeight(std::max(rect.height(), minimumSizeHint().height()));
    }
    // A placement saved on a screen that is gone would leave the window
    // unreachable: bring it onto the primary screen.
    bool onScreen = false;
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(rect);
    if (!onScreen)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            rect.moveTopLeft(screen->availableGeometry().topLeft());
    setGeometry(rect);
    m_normalBounds = rect;
}

int MainWindow::windowStateValue() const
{
    if (isMaximized())
        return 2;
    // A window minimised or in the tray comes back as it was before.
    if (isMinimized())
        return m_maximizedBeforeMinimize ? 2 : 0;
    return 0;
}

void MainWindow::setWindowStateValue(int state)
{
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

int MainWindow::detailPaneHeight() const
{
    return m_detailHeight;
}

// ---------------------------------------------------------------------------
// Settings applied to the window

void MainWindow::updateTitle()
{
    const QString title = mainWindowTitle(m_settings->showUsername(), m_settings->username());
    setWindowTitle(title);
    QGuiApplication::setApplicationDisplayName(title);
    if (m_trayHost)
        m_trayHost->setTip(title);
}

void MainWindow::setRefreshInterval(int seconds)
{
    const int msec = (seconds > 0 ? seconds : defaultRefreshSeconds) * 1000;
    if (m_refreshTimer->interval() != msec || !m_refreshTimer->isActive())
        m_refreshTimer->start(msec);
}

void MainWindow::clearIconView()
{
    // An icon still on its way must not show up afterwards.
    m_iconUrl.clear();
    m_authorIcon->clear();
}

void MainWindow::clearAuthorIcon()
{
    // The icon view is an image widget: its blank page is an empty picture.
    clearIconView();
}

FontSpec MainWindow::currentListFont() const
{
    return m_listFont;
}

void MainWindow::applyFonts()
{
    applyFonts(m_settings->listFont() ? *m_settings->listFont() : m_listFont);
}

void MainWindow::applyFonts(const FontSpec &font)
{
    const FontSpec spec = font;  // `font` may be m_listFont itself
    m_listFont = spec;
    const QFont listFont = fontFromSpec(spec);
    for (EntryListView *list : {m_timelineView, m_messagesView}) {
        list->setFont(listFont);
        QPalette palette = list->palette();
        palette.setColor(QPalette::Text, QColorFromColor(spec.color));
        list->setPalette(palette);
    }
    const QString family = listFont.family();

    QTextCursor cursor(m_entryText->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    cursor.mergeCharFormat(format);
    setFontFamily(m_entryText, family);

    for (QWidget *control : {static_cast<QWidget *>(m_authorName), static_cast<QWidget *>(m_entryTime),
                             static_cast<QWidget *>(m_postEdit), static_cast<QWidget *>(m_charCount)})
        setFontFamily(control, family);
}

void MainWindow::repaintLists()
{
    applyListColors();
    m_timelineView->viewport()->update();
    m_messagesView->viewport()->update();
}

void MainWindow::setStatusText(const QString &text)
{
    m_statusLabel->setText(text);
    emit statusTextChanged(text);
}

QString MainWindow::statusText() const
{
    return m_statusLabel->text();
}

// ---------------------------------------------------------------------------
// Enabling of the actions

void MainWindow::updateActions()
{
    if (m_closing || !m_copyAction)
        return;
    QWidget *focus = focusWidget();
    FocusedControl control = FocusedControl::Other;
    bool textSelected = false;
    if (focus == m_authorName) {
        control = FocusedControl::AuthorName;
        textSelected = m_authorName->hasSelectedText();
    } else if (focus == m_entryText || focus == m_entryText->viewport()) {
        control = FocusedControl::EntryText;
        textSelected = m_entryText->textCursor().hasSelection();
    } else if (focus == m_postEdit) {
        control = FocusedControl::PostEdit;
        textSelected = m_postEdit->hasSelectedText();
    } else if (focus == m_timelineView) {
        control = FocusedControl::TimelineView;
    } else if (focus == m_messagesView) {
        control = FocusedControl::MessagesView;
    }
    m_actionStates = idleActionStates(control, textSelected, m_timelineView->selectedRow() >= 0,
                                     m_messagesView->selectedRow() >= 0, m_actionStates);
    m_copyAction->setEnabled(m_actionStates.copy);
    m_selectAllAction->setEnabled(m_actionStates.selectAll);
    m_replyAction->setEnabled(m_actionStates.reply);
    m_directMessageAction->setEnabled(m_actionStates.directMessage);
    m_openAuthorHomeAction->setEnabled(m_actionStates.friendHome);
    m_findAction->setEnabled(m_actionStates.find);
    m_openSiteAction->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Commands of the window itself

void MainWindow::quit()
{
    if (m_trayHost)
        m_trayHost->closeProgram();
}

void MainWindow::showAbout()
{
    if (m_showAbout)
        m_showAbout(this);
}

void MainWindow::showPreferences()
{
    executePrefsDialog(this, *m_settings, *this);
}

void MainWindow::setPageSilently(QWidget *page)
{
    m_pageChangeSilenced = true;
    m_listTabs->setCurrentWidget(page);
    m_pageChangeSilenced = false;
}

void MainWindow::onPageChanged()
{
    if (m_listTabs->currentWidget() == m_timelinePage) {
        if (!m_timelineView->hasRows())
            return;
        if (m_timelineView->selectedRow() < 0)
            m_timelineView->selectRow(0);
        onTimelineRowSelected(m_timelineView->selectedRow(), true);
    } else if (m_listTabs->currentWidget() == m_messagesPage) {
        if (!m_messagesView->hasRows())
            return;
        if (m_messagesView->selectedRow() < 0)
            m_messagesView->selectRow(0);
        onMessageRowSelected(m_messagesView->selectedRow(), true);
    }
}

void MainWindow::goToTimeline()
{
    setPageSilently(m_timelinePage);
    m_timelineView->setFocus();
    onPageChanged();
}

void MainWindow::goToMessages()
{
    setPageSilently(m_messagesPage);
    m_messagesView->setFocus();
    onPageChanged();
}

void MainWindow::goToPostEdit()
{
    m_postEdit->setFocus();
}

bool MainWindow::onTimelineKey(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    onTimelineActivated();
    return true;
}

bool MainWindow::onMessageKey(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    onMessageActivated();
    return true;
}
