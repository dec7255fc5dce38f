// The main window's panes, controls, menus, context menu and actions: names,
// captions, shortcuts, order, and that every command is reachable.
#include "test_mainwindow_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>

namespace {

struct TActionRow {
    const char *Name;
    const char *Caption;
    const char *Shortcut;
};

const TActionRow ActionTable[] = {
    {"ActionCopy", "コピー(&C)", "Ctrl+C"},
    {"ActionSelectAll", "すべて選択(&A)", "Ctrl+A"},
    {"ActionReply", "返信(&T)", "Ctrl+T"},
    {"ActionDirectMessage", "ダイレクトメッセージ(&D)", "Ctrl+D"},
    {"ActionFriendHome", "友達のホーム(&H)", "Ctrl+H"},
    {"ActionRaderad", "Timelogサイト(&W)", "Ctrl+Alt+T"},
    {"ActionFind", "検索(&S)...", "Ctrl+F"},
};

// One menu entry: a separator (Caption null), an item bound to an action
// (Action set), or an item of its own.
struct TMenuRow {
    const char *Name;
    const char *Caption;
    const char *Shortcut;
    const char *Action;
};

struct TMenuTable {
    const char *Menu;
    const char *Caption;
    std::vector<TMenuRow> Items;
};

const std::vector<TMenuTable> MainMenuTable = {
    {"MenuFile", "ファイル(&F)", {{"MenuFileExit", "終了(&X)", "", nullptr}}},
    {"MenuEdit", "編集(&E)",
     {{"MenuEditCopy", "コピー(&C)", "Ctrl+C", "ActionCopy"},
      {"MenuEditSelectAll", "すべて選択(&A)", "Ctrl+A", "ActionSelectAll"},
      {"MenuEditN1", nullptr, "", nullptr},
      {"MenuEditFind", "検索(&S)...", "Ctrl+F", "ActionFind"}}},
    {"MenuExecute", "操作(&D)",
     {{"MenuExecuteReply", "返信(&T)", "Ctrl+T", "ActionReply"},
      {"MenuExecuteDirectMessage", "ダイレクトメッセージ(&D)", "Ctrl+D", "ActionDirectMessage"},
      {"MenuExecuteFriendHome", "友達のホーム(&H)", "Ctrl+H", "ActionFriendHome"},
      {"MenuExecuteRaderad", "Timelogサイト(&W)", "Ctrl+Alt+T", "ActionRaderad"},
      {"MenuExecuteN1", nullptr, "", nullptr},
      {"MenuExecuteReload", "リスト取得(&R)", "Ctrl+R", nullptr},
      {"MenuExecuteMessage", "ダイレクトメッセージ取得(&M)", "Ctrl+M", nullptr},
      {"MenuExecuteTags", "タグ取得", "Ctrl+G", nullptr},
      {"MenuExecuteSort", "取得時に並べ替えを行う(&N)", "Ctrl+Alt+S", nullptr},
      {"MenuExecuteClearUnread", "Nマークをクリア(&C)", "Ctrl+Alt+C", nullptr},
      {"MenuExecuteN2", nullptr, "", nullptr},
      {"MenuExecutePrefs", "設定(&S)...", "Ctrl+P", nullptr}}},
    {"MenuMove", "移動(&M)",
     {{"MenuMoveTimeline", "タイムライン(&T)", "Ctrl+Shift+T", nullptr},
      {"MenuMoveMessage", "メッセージ(&M)", "Ctrl+Shift+M", nullptr},
      {"MenuMoveStatus", "入力エリア(&S)", "Ctrl+Shift+S", nullptr}}},
    {"MenuHelp", "ヘルプ(&H)", {{"MenuHelpAbout", "バージョン情報(&A)...", "", nullptr}}},
};

const std::vector<TMenuRow> PopupTable = {
    {"PopupMenuCopy", "コピー(&C)", "Ctrl+C", "ActionCopy"},
    {"PopupMenuSelectAll", "すべて選択(&A)", "Ctrl+A", "ActionSelectAll"},
    {"PopupMenuN1", nullptr, "", nullptr},
    {"PopupMenuReply", "返信(&T)", "Ctrl+T", "ActionReply"},
    {"PopupMenuDirectMessage", "ダイレクトメッセージ(&D)", "Ctrl+D", "ActionDirectMessage"},
    {"PopupMenuFriendHome", "友達のホーム(&H)", "Ctrl+H", "ActionFriendHome"},
};

// The caption and the shortcut a menu entry shows.
void ExpectEntry(const QAction *item, const TMenuRow &row)
{
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(item->objectName(), QString::fromLatin1(row.Name));
    if (!row.Caption) {
        EXPECT_TRUE(item->isSeparator());
        return;
    }
    EXPECT_FALSE(item->isSeparator());
    const QString caption = QString::fromUtf8(row.Caption);
    const QKeySequence shortcut(QString::fromLatin1(row.Shortcut));
    if (row.Action) {
        // Shows the action's caption and shortcut; the key is the action's.
        EXPECT_EQ(item->property("boundAction").toString(), QString::fromLatin1(row.Action));
        EXPECT_EQ(item->text().section(QLatin1Char('\t'), 0, 0), caption);
        EXPECT_EQ(QKeySequence(item->text().section(QLatin1Char('\t'), 1), QKeySequence::NativeText), shortcut);
        EXPECT_TRUE(item->shortcut().isEmpty());
    } else {
        EXPECT_EQ(item->text(), caption);
        EXPECT_EQ(item->shortcut(), shortcut);
    }
}

} // namespace

TEST_F(MainWindowTest, ActionListHoldsEveryActionWithCaptionAndShortcut)
{
    TFormMain &form = NewForm();
    QObject *list = form.findChild<QObject *>(QStringLiteral("ActionListMain"));
    ASSERT_NE(list, nullptr);
    const QList<QAction *> actions = list->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(actions.size(), qsizetype(std::size(ActionTable)));
    for (size_t i = 0; i < std::size(ActionTable); ++i) {
        const TActionRow &row = ActionTable[i];
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(actions[qsizetype(i)]->objectName(), QString::fromLatin1(row.Name));
        EXPECT_EQ(actions[qsizetype(i)]->text(), QString::fromUtf8(row.Caption));
        EXPECT_EQ(actions[qsizetype(i)]->shortcut(), QKeySequence(QString::fromLatin1(row.Shortcut)));
        // The shortcut works wherever the focus is in the window.
        EXPECT_TRUE(form.actions().contains(actions[qsizetype(i)]));
    }
}

TEST_F(MainWindowTest, MainMenuHasEveryMenuAndItemInOrder)
{
    TFormMain &form = NewForm();
    auto *bar = form.findChild<QMenuBar *>(QStringLiteral("MainMenuMain"));
    ASSERT_NE(bar, nullptr);
    const QList<QAction *> menus = bar->actions();
    ASSERT_EQ(menus.size(), qsizetype(MainMenuTable.size()));
    for (size_t m = 0; m < MainMenuTable.size(); ++m) {
        const TMenuTable &table = MainMenuTable[m];
        SCOPED_TRACE(table.Menu);
        QMenu *menu = menus[qsizetype(m)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(table.Menu));
        EXPECT_EQ(menu->title(), QString::fromUtf8(table.Caption));
        const QList<QAction *> items = menu->actions();
        ASSERT_EQ(items.size(), qsizetype(table.Items.size()));
        for (size_t i = 0; i < table.Items.size(); ++i)
            ExpectEntry(items[qsizetype(i)], table.Items[i]);
    }
    EXPECT_TRUE(form.findChild<QAction *>(QStringLiteral("MenuExecuteSort"))->isCheckable());
}

TEST_F(MainWindowTest, PopupMenuHasItsItemsInOrder)
{
    TFormMain &form = NewForm();
    auto *popup = form.findChild<QMenu *>(QStringLiteral("PopupMenuMain"));
    ASSERT_NE(popup, nullptr);
    const QList<QAction *> items = popup->actions();
    ASSERT_EQ(items.size(), qsizetype(PopupTable.size()));
    for (size_t i = 0; i < PopupTable.size(); ++i)
        ExpectEntry(items[qsizetype(i)], PopupTable[i]);
    for (QWidget *control : {static_cast<QWidget *>(form.EditName), static_cast<QWidget *>(form.RichEditText),
                             static_cast<QWidget *>(form.ListViewFriends),
                             static_cast<QWidget *>(form.ListViewMessage)})
        EXPECT_EQ(control->contextMenuPolicy(), Qt::CustomContextMenu) << control->objectName().toStdString();
}

TEST_F(MainWindowTest, ControlsCarryTheirNamesCaptionsAndHints)
{
    TFormMain &form = NewForm();
    const char *names[] = {"PanelMenu", "PanelTop", "PanelDetail", "WebBrowserIcon", "EditName",
                           "LabelDateTime", "RichEditText", "SplitterMain", "PageControlList",
                           "TabSheetTimeline", "TabSheetMessage", "ListViewFriends", "ListViewMessage",
                           "PanelBottom", "EditStatus", "LabelStatusLength", "ButtonUpdate", "ComboBoxTag",
                           "ButtonAddTag", "StatusBarMain", "TimerMain"};
    for (const char *name : names)
        EXPECT_NE(form.findChild<QObject *>(QString::fromLatin1(name)), nullptr) << name;

    struct TButtonRow {
        const char *Name;
        const char *Caption;
        const char *Hint;
        int X;
    };
    const TButtonRow buttons[] = {
        {"ButtonD", "D", "メッセージ", 8},      {"ButtonB", "B", "ブックマーク", 32},
        {"ButtonT", "T", "TODO", 56},           {"ButtonG", "G", "Goodマーク", 80},
        {"ButtonN", "N", "Newマーク", 104},     {"ButtonP", "P", "パブリック非表示", 128},
    };
    for (const TButtonRow &row : buttons) {
        auto *button = form.findChild<QPushButton *>(QString::fromLatin1(row.Name));
        ASSERT_NE(button, nullptr) << row.Name;
        EXPECT_EQ(button->text(), QString::fromLatin1(row.Caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(row.Hint));
        EXPECT_EQ(button->geometry(), QRect(row.X, 8, 21, 21)) << row.Name;
    }
    EXPECT_EQ(form.ButtonUpdate->text(), QStringLiteral("更新"));
    EXPECT_EQ(form.ButtonAddTag->text(), QStringLiteral("タグ追加"));
    EXPECT_EQ(form.LabelStatusLength->text(), QStringLiteral("0"));
    EXPECT_FALSE(form.ComboBoxTag->isEditable());
    EXPECT_EQ(form.PageControlList->tabText(0), QStringLiteral("タイムライン"));
    EXPECT_EQ(form.PageControlList->tabText(1), QStringLiteral("メッセージ"));
    EXPECT_EQ(form.PageControlList->widget(0), form.TabSheetTimeline);
    EXPECT_EQ(form.PageControlList->widget(1), form.TabSheetMessage);
    EXPECT_TRUE(form.TabSheetTimeline->isAncestorOf(form.ListViewFriends));
    EXPECT_TRUE(form.TabSheetMessage->isAncestorOf(form.ListViewMessage));

    EXPECT_TRUE(form.EditName->isReadOnly());
    EXPECT_FALSE(form.EditName->hasFrame());
    EXPECT_TRUE(form.EditName->font().bold());
    EXPECT_EQ(form.EditName->font().pixelSize(), 15);
    EXPECT_FALSE(form.RichEditText->isReadOnly());
    EXPECT_FALSE(form.RichEditText->acceptRichText());
    EXPECT_EQ(form.WebBrowserIcon->size(), QSize(79, 79));
    EXPECT_EQ(form.WebBrowserIconImage->size(), QSize(75, 75));
    EXPECT_EQ(form.WebBrowserIcon->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(form.LabelDateTime->alignment() & Qt::AlignRight);
    EXPECT_TRUE(form.LabelStatusLength->alignment() & Qt::AlignRight);
    EXPECT_EQ(form.PanelBottom->height(), 95);
    EXPECT_EQ(form.StatusBarMainPanel0->width(), 200);
    EXPECT_FALSE(form.TimerMain->isActive());

    for (TMainListView *list : {form.ListViewFriends, form.ListViewMessage}) {
        EXPECT_TRUE(list->isHeaderHidden());
        EXPECT_TRUE(list->uniformRowHeights());
        EXPECT_FALSE(list->rootIsDecorated());
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
}

TEST_F(MainWindowTest, AnchoredControlsFollowTheWindowSize)
{
    TFormMain &form = StartForm();
    form.resize(360, 480);
    QTest::qWait(20);
    const int updateRight = form.PanelBottom->width() - form.ButtonUpdate->geometry().right();
    const int editRight = form.PanelBottom->width() - form.EditStatus->geometry().right();
    const int dateRight = form.PanelDetail->width() - form.LabelDateTime->geometry().right();
    const int textBottom = form.PanelDetail->height() - form.RichEditText->geometry().bottom();
    const QPoint markButton = form.ButtonD->pos();

    form.resize(600, 700);
    WAIT_EQ(form.width(), 600);
    QTest::qWait(20);
    EXPECT_EQ(form.PanelBottom->width() - form.ButtonUpdate->geometry().right(), updateRight);
    EXPECT_EQ(form.PanelBottom->width() - form.EditStatus->geometry().right(), editRight);
    EXPECT_EQ(form.ButtonUpdate->size(), QSize(45, 53));
    EXPECT_EQ(form.ButtonD->pos(), markButton);
    EXPECT_EQ(form.PanelDetail->width() - form.LabelDateTime->geometry().right(), dateRight);
    EXPECT_EQ(form.PanelDetail->height() - form.RichEditText->geometry().bottom(), textBottom);
    EXPECT_EQ(form.EditStatus->x(), 8);
}

TEST_F(MainWindowTest, TabOrderFollowsTheDesign)
{
    TFormMain &form = NewForm();
    auto next = [](QWidget *w) { return w->nextInFocusChain(); };
    auto reaches = [&](QWidget *from, QWidget *to) {
        for (QWidget *w = next(from); w && w != from; w = next(w)) {
            if (w == to)
                return true;
            if (w->focusPolicy() & Qt::TabFocus)
                return false;
        }
        return false;
    };
    const std::vector<QWidget *> bottom = {form.EditStatus, form.ButtonUpdate, form.ComboBoxTag, form.ButtonAddTag,
                                           form.ButtonD,    form.ButtonB,      form.ButtonT,     form.ButtonG,
                                           form.ButtonN,    form.ButtonP};
    for (size_t i = 1; i < bottom.size(); ++i)
        EXPECT_TRUE(reaches(bottom[i - 1], bottom[i])) << bottom[i]->objectName().toStdString();
    EXPECT_TRUE(reaches(form.RichEditText, form.EditName));
}

TEST_F(MainWindowTest, SplitterKeepsBothPanesAtLeast82Pixels)
{
    TFormMain &form = StartForm();
    EXPECT_FALSE(form.SplitterMain->childrenCollapsible());
    EXPECT_EQ(form.SplitterMain->orientation(), Qt::Vertical);
    EXPECT_EQ(form.SplitterMain->widget(0), form.PanelDetail);

    // Drag the handle far up, then far down.
    QSplitterHandle *handle = form.SplitterMain->handle(1);
    const QPoint middle = handle->rect().center();
    auto drag = [&](int dy) {
        QTest::mousePress(handle, Qt::LeftButton, {}, middle);
        QTest::mouseMove(handle, middle + QPoint(0, dy / 2));
        QTest::mouseMove(handle, middle + QPoint(0, dy));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, middle + QPoint(0, dy));
    };
    drag(-400);
    EXPECT_EQ(form.PanelDetail->height(), 82);
    drag(+800);
    EXPECT_GE(form.PanelDetail->height(), 82);
    EXPECT_EQ(form.PageControlList->height(), 82);
    form.SplitterMain->setSizes({5, 5000});
    EXPECT_GE(form.PanelDetail->height(), 82);
}

// Every command of the menus is reachable by its shortcut (the actions
// enabled for the test by a selected row or a text selection).
TEST_F(MainWindowTest, EveryShortcutReachesItsCommand)
{
    TModalRejecter rejecter;
    TFormMain &form = StartForm();
    GiveRows(form.ListViewFriends, 3);
    form.ListViewFriends->setFocus();
    form.ListViewFriends->SelectRow(1);

    struct TKeyRow {
        const char *Target;   // the action or menu item that must fire
        const char *Keys;
        QWidget *Focus;
    };
    const TKeyRow rows[] = {
        {"ActionReply", "Ctrl+T", form.ListViewFriends},
        {"ActionDirectMessage", "Ctrl+D", form.ListViewFriends},
        {"ActionFriendHome", "Ctrl+H", form.ListViewFriends},
        {"ActionRaderad", "Ctrl+Alt+T", form.ListViewFriends},
        {"ActionFind", "Ctrl+F", form.ListViewFriends},
        {"MenuExecuteReload", "Ctrl+R", form.ListViewFriends},
        {"MenuExecuteMessage", "Ctrl+M", form.ListViewFriends},
        {"MenuExecuteTags", "Ctrl+G", form.ListViewFriends},
        {"MenuExecuteSort", "Ctrl+Alt+S", form.ListViewFriends},
        {"MenuExecuteClearUnread", "Ctrl+Alt+C", form.ListViewFriends},
        {"MenuExecutePrefs", "Ctrl+P", form.ListViewFriends},
        {"MenuMoveTimeline", "Ctrl+Shift+T", form.EditStatus},
        {"MenuMoveMessage", "Ctrl+Shift+M", form.EditStatus},
        {"MenuMoveStatus", "Ctrl+Shift+S", form.ListViewFriends},
    };
    for (const TKeyRow &row : rows) {
        SCOPED_TRACE(row.Target);
        // A dialog of the row before (the preferences) took the activation.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        row.Focus->setFocus();
        WAIT_TRUE(row.Focus->hasFocus());
        auto *target = form.findChild<QAction *>(QString::fromLatin1(row.Target));
        ASSERT_NE(target, nullptr);
        QSignalSpy spy(target, &QAction::triggered);
        const QKeySequence keys(QString::fromLatin1(row.Keys));
        QTest::keySequence(row.Focus, keys);
        WAIT_EQ(spy.count(), 1);
        // Back to the timeline page for the next row.
        form.PageControlList->setCurrentIndex(0);
    }
}

TEST_F(MainWindowTest, MenuItemsBoundToActionsRunTheActionOnlyWhenEnabled)
{
    TFormMain &form = StartForm();
    auto *item = form.findChild<QAction *>(QStringLiteral("MenuExecuteRaderad"));
    QSignalSpy raderad(form.ActionRaderad, &QAction::triggered);
    item->trigger();
    EXPECT_EQ(raderad.count(), 1);

    // No row selected: reply is disabled, and so is its menu item.
    form.ListViewFriends->setFocus();
    WAIT_TRUE(form.ListViewFriends->hasFocus());
    form.ApplicationEventsMainIdle();
    QSignalSpy reply(form.ActionReply, &QAction::triggered);
    auto *replyItem = form.findChild<QAction *>(QStringLiteral("PopupMenuReply"));
    EXPECT_FALSE(replyItem->isEnabled());
    replyItem->trigger();
    QTest::keySequence(form.ListViewFriends, QKeySequence(QStringLiteral("Ctrl+T")));
    EXPECT_EQ(reply.count(), 0);
}
