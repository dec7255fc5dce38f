// The main window's panes, controls, menus, context menu and actions: names,
// captions, shortcuts, order, and that every command is reachable.
#include "widgetlookup.h"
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

// One expected action: its object name, its caption (UTF-8, with an & mnemonic) and its shortcut
// as portable text that QKeySequence parses.
struct ActionRow {
    const char *name;
    const char *caption;
    const char *shortcut;
};

// The test compares these rows index by index against the direct children of the "actions" object.
// The row order must therefore match the order those actions are created in, not just the set of
// names.
const ActionRow ActionTable[] = {
    {"copyAction", "コピー(&C)", "Ctrl+C"},
    {"selectAllAction", "すべて選択(&A)", "Ctrl+A"},
    {"replyAction", "返信(&T)", "Ctrl+T"},
    {"directMessageAction", "ダイレクトメッセージ(&D)", "Ctrl+D"},
    {"openAuthorHomeAction", "友達のホーム(&H)", "Ctrl+H"},
    {"openSiteAction", "Timelogサイト(&W)", "Ctrl+Alt+T"},
    {"findAction", "検索(&S)...", "Ctrl+F"},
};

// One menu entry: a separator (Caption null), an item bound to an action
// (Action set), or an item of its own.
struct MenuRow {
    const char *name;
    const char *caption;
    // For an item bound to an action, the shortcut is expected after a tab in the item's text, not
    // as the item's own shortcut. An empty string parses to an empty QKeySequence, which means no
    // shortcut at all.
    const char *shortcut;
    // Object name that a bound item must carry in its "boundAction" property; null for an item
    // that owns its caption and shortcut.
    const char *action;
};

// One top-level menu of the menu bar: its object name, its title and its entries in display order.
struct MenuTable {
    const char *menu;
    const char *caption;
    std::vector<MenuRow> items;
};

// Menus appear in menu-bar order and entries in menu order; both are checked by position. The edit
// menu, for example, has four entries with its separator at index 2. Bound entries repeat the
// caption and shortcut of the ActionTable row they name, so the two tables must be changed
// together.
const std::vector<MenuTable> mainMenuTable = {
    {"fileMenu", "ファイル(&F)", {{"quitAction", "終了(&X)", "", nullptr}}},
    {"editMenu", "編集(&E)",
     {{"editMenuCopy", "コピー(&C)", "Ctrl+C", "copyAction"},
      {"editMenuSelectAll", "すべて選択(&A)", "Ctrl+A", "selectAllAction"},
      {"editMenuSeparator1", nullptr, "", nullptr},
      {"editMenuFind", "検索(&S)...", "Ctrl+F", "findAction"}}},
    {"actionsMenu", "操作(&D)",
     {{"actionsMenuReply", "返信(&T)", "Ctrl+T", "replyAction"},
      {"actionsMenuDirectMessage", "ダイレクトメッセージ(&D)", "Ctrl+D", "directMessageAction"},
      {"actionsMenuAuthorHome", "友達のホーム(&H)", "Ctrl+H", "openAuthorHomeAction"},
      {"actionsMenuOpenSite", "Timelogサイト(&W)", "Ctrl+Alt+T", "openSiteAction"},
      {"actionsMenuSeparator1", nullptr, "", nullptr},
      {"refreshAction", "リスト取得(&R)", "Ctrl+R", nullptr},
      {"fetchMessagesAction", "ダイレクトメッセージ取得(&M)", "Ctrl+M", nullptr},
      {"fetchTagsAction", "タグ取得", "Ctrl+G", nullptr},
      {"sortAction", "取得時に並べ替えを行う(&N)", "Ctrl+Alt+S", nullptr},
      {"clearUnreadAction", "Nマークをクリア(&C)", "Ctrl+Alt+C", nullptr},
      {"actionsMenuSeparator2", nullptr, "", nullptr},
      {"preferencesAction", "設定(&S)...", "Ctrl+P", nullptr}}},
    {"goMenu", "移動(&M)",
     {{"goTimelineAction", "タイムライン(&T)", "Ctrl+Shift+T", nullptr},
      {"goMessagesAction", "メッセージ(&M)", "Ctrl+Shift+M", nullptr},
      {"goPostEditAction", "入力エリア(&S)", "Ctrl+Shift+S", nullptr}}},
    {"helpMenu", "ヘルプ(&H)", {{"aboutAction", "バージョン情報(&A)...", "", nullptr}}},
};

// The list context menu, checked the same way as a main menu. Its bound entries reuse the same
// actions as the edit and actions menus.
const std::vector<MenuRow> popupTable = {
    {"contextMenuCopy", "コピー(&C)", "Ctrl+C", "copyAction"},
    {"contextMenuSelectAll", "すべて選択(&A)", "Ctrl+A", "selectAllAction"},
    {"contextMenuSeparator1", nullptr, "", nullptr},
    {"contextMenuReply", "返信(&T)", "Ctrl+T", "replyAction"},
    {"contextMenuDirectMessage", "ダイレクトメッセージ(&D)", "Ctrl+D", "directMessageAction"},
    {"contextMenuAuthorHome", "友達のホーム(&H)", "Ctrl+H", "openAuthorHomeAction"},
};

// The caption and the shortcut a menu entry shows.
void expectEntry(const QAction *item, const MenuRow &row)
{
    // Failures in this helper are labelled with the row's name, so a mismatch points at the entry
    // and not only at the calling test.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(item->objectName(), QString::fromLatin1(row.name));
    // A null caption marks a separator. Only its name and its separator flag are checked.
    if (!row.caption) {
        EXPECT_TRUE(item->isSeparator());
        return;
    }
    EXPECT_FALSE(item->isSeparator());
    const QString caption = QString::fromUtf8(row.caption);
    // Rows with "" parse to an empty sequence, so the quit and about entries must have no
    // shortcut.
    const QKeySequence shortcut(QString::fromLatin1(row.shortcut));
    if (row.action) {
        // Shows the action's caption and shortcut; the key is the action's.
        EXPECT_EQ(item->property("boundAction").toString(), QString::fromLatin1(row.action));
        // A bound entry's text is "caption<Tab>shortcut". Section 0 must be the caption alone, and
        // section 1 is compared as a sequence parsed in native form. For example, "Ctrl+Alt+T" may
        // be displayed with platform symbols, yet it still compares equal to the sequence built
        // from the portable text.
        EXPECT_EQ(item->text().section(QLatin1Char('\t'), 0, 0), caption);
        EXPECT_EQ(QKeySequence(item->text().section(QLatin1Char('\t'), 1), QKeySequence::NativeText), shortcut);
        // The entry must not register the key itself. Two actions holding the same shortcut in one
        // window make Qt treat the key as ambiguous, and then neither fires.
        EXPECT_TRUE(item->shortcut().isEmpty());
    } else {
        // An unbound entry shows its caption as the whole text and owns its shortcut.
        EXPECT_EQ(item->text(), caption);
        EXPECT_EQ(item->shortcut(), shortcut);
    }
}

} // namespace

TEST_F(MainWindowTest, ActionListHoldsEveryActionWithCaptionAndShortcut)
{
    MainWindow &form = newForm();
    // Named holder object whose direct children are the window's actions.
    QObject *list = form.findChild<QObject *>(QStringLiteral("actions"));
    ASSERT_NE(list, nullptr);
    // Only direct children are taken, in creation order, so nested objects cannot inflate the
    // count. Exactly seven are expected, one per ActionTable row.
    const QList<QAction *> actions = list->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(actions.size(), qsizetype(std::size(ActionTable)));
    for (size_t i = 0; i < std::size(ActionTable); ++i) {
        const ActionRow &row = ActionTable[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(actions[qsizetype(i)]->objectName(), QString::fromLatin1(row.name));
        EXPECT_EQ(actions[qsizetype(i)]->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(actions[qsizetype(i)]->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
        // The shortcut works wherever the focus is in the window.
        EXPECT_TRUE(form.actions().contains(actions[qsizetype(i)]));
    }
}

TEST_F(MainWindowTest, MainMenuHasEveryMenuAndItemInOrder)
{
    MainWindow &form = newForm();
    auto *bar = form.findChild<QMenuBar *>(QStringLiteral("menuBar"));
    ASSERT_NE(bar, nullptr);
    // Each top-level menu shows up in the bar as its menuAction, and the m-th must belong to the
    // m-th table menu.
    const QList<QAction *> menus = bar->actions();
    ASSERT_EQ(menus.size(), qsizetype(mainMenuTable.size()));
    for (size_t m = 0; m < mainMenuTable.size(); ++m) {
        const MenuTable &table = mainMenuTable[m];
        SCOPED_TRACE(table.menu);
        QMenu *menu = menus[qsizetype(m)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(table.menu));
        EXPECT_EQ(menu->title(), QString::fromUtf8(table.caption));
        const QList<QAction *> items = menu->actions();
        // The count is asserted before the per-entry loop so that indexing stays in range. The
        // ASSERT ends this test on a mismatch instead of reading past the list.
        ASSERT_EQ(items.size(), qsizetype(table.items.size()));
        for (size_t i = 0; i < table.items.size(); ++i)
            expectEntry(items[qsizetype(i)], table.items[i]);
    }
    // The sort entry is a toggle, unlike every other command.
    EXPECT_TRUE(form.findChild<QAction *>(QStringLiteral("sortAction"))->isCheckable());
}

TEST_F(MainWindowTest, PopupMenuHasItsItemsInOrder)
{
    MainWindow &form = newForm();
    // The context menu is looked up by object name, because it is not attached to any menu bar.
    auto *popup = form.findChild<QMenu *>(QStringLiteral("listContextMenu"));
    ASSERT_NE(popup, nullptr);
    const QList<QAction *> items = popup->actions();
    // Same count guard as for the main menu before entries are compared by position.
    ASSERT_EQ(items.size(), qsizetype(popupTable.size()));
    for (size_t i = 0; i < popupTable.size(); ++i)
        expectEntry(items[qsizetype(i)], popupTable[i]);
    // With CustomContextMenu these four controls emit customContextMenuRequested instead of
    // showing their own built-in menus. This is how the window can show its shared popup over
    // them.
    for (QWidget *control : {static_cast<QWidget *>(widget<QLineEdit>(form, "authorName")), static_cast<QWidget *>(widget<EntryTextEdit>(form, "entryText")),
                             static_cast<QWidget *>(widget<EntryListView>(form, "timelineView")),
                             static_cast<QWidget *>(widget<EntryListView>(form, "messagesView"))})
        EXPECT_EQ(control->contextMenuPolicy(), Qt::CustomContextMenu) << control->objectName().toStdString();
}

TEST_F(MainWindowTest, ControlsCarryTheirNamesCaptionsAndHints)
{
    MainWindow &form = newForm();
    // These names only have to exist somewhere under the window; their types and looks are checked
    // below where it matters.
    const char *names[] = {"menuFrame", "topPanel", "detailPane", "authorIconFrame", "authorName",
                           "entryTime", "entryText", "splitter", "listTabs",
                           "timelinePage", "messagesPage", "timelineView", "messagesView",
                           "composeBar", "postEdit", "charCount", "sendButton", "tagCombo",
                           "addTagButton", "statusBar", "refreshTimer"};
    for (const char *name : names)
        EXPECT_NE(form.findChild<QObject *>(QString::fromLatin1(name)), nullptr) << name;

    // X is the expected left edge inside the parent. All six buttons are 21×21 at y = 8, and each
    // starts 24 pixels after the one before (8, 32, … 128).
    struct ButtonRow {
        const char *name;
        const char *caption;
        const char *hint;
        int X;
    };
    const ButtonRow buttons[] = {
        {"markButtonD", "D", "メッセージ", 8},      {"markButtonB", "B", "ブックマーク", 32},
        {"markButtonT", "T", "TODO", 56},           {"markButtonG", "G", "Goodマーク", 80},
        {"markButtonN", "N", "Newマーク", 104},     {"markButtonP", "P", "パブリック非表示", 128},
    };
    for (const ButtonRow &row : buttons) {
        auto *button = form.findChild<QPushButton *>(QString::fromLatin1(row.name));
        ASSERT_NE(button, nullptr) << row.name;
        EXPECT_EQ(button->text(), QString::fromLatin1(row.caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(row.hint));
        // The geometry is relative to the parent, so this pins the layout without depending on
        // where the window sits on screen.
        EXPECT_EQ(button->geometry(), QRect(row.X, 8, 21, 21)) << row.name;
    }
    EXPECT_EQ(widget<QPushButton>(form, "sendButton")->text(), QStringLiteral("更新"));
    EXPECT_EQ(widget<QPushButton>(form, "addTagButton")->text(), QStringLiteral("タグ追加"));
    // The counter reads "0" while the input line is empty.
    EXPECT_EQ(widget<QLabel>(form, "charCount")->text(), QStringLiteral("0"));
    EXPECT_FALSE(widget<QComboBox>(form, "tagCombo")->isEditable());
    EXPECT_EQ(widget<QTabWidget>(form, "listTabs")->tabText(0), QStringLiteral("タイムライン"));
    EXPECT_EQ(widget<QTabWidget>(form, "listTabs")->tabText(1), QStringLiteral("メッセージ"));
    // The tab pages must be the named page widgets, timeline first. Other code depends on index 0
    // being the timeline, for example the shortcut test's return to page 0.
    EXPECT_EQ(widget<QTabWidget>(form, "listTabs")->widget(0), widget<QWidget>(form, "timelinePage"));
    EXPECT_EQ(widget<QTabWidget>(form, "listTabs")->widget(1), widget<QWidget>(form, "messagesPage"));
    EXPECT_TRUE(widget<QWidget>(form, "timelinePage")->isAncestorOf(widget<EntryListView>(form, "timelineView")));
    EXPECT_TRUE(widget<QWidget>(form, "messagesPage")->isAncestorOf(widget<EntryListView>(form, "messagesView")));

    EXPECT_TRUE(widget<QLineEdit>(form, "authorName")->isReadOnly());
    EXPECT_FALSE(widget<QLineEdit>(form, "authorName")->hasFrame());
    EXPECT_TRUE(widget<QLineEdit>(form, "authorName")->font().bold());
    // The size is set in pixels; a font sized in points would report a pixel size of -1 here.
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->font().pixelSize(), 15);
    EXPECT_FALSE(widget<EntryTextEdit>(form, "entryText")->isReadOnly());
    EXPECT_FALSE(widget<EntryTextEdit>(form, "entryText")->acceptRichText());
    // The frame is 4 pixels larger than the icon in each direction, leaving a 2-pixel border
    // around the 75×75 icon.
    EXPECT_EQ(widget<QFrame>(form, "authorIconFrame")->size(), QSize(79, 79));
    EXPECT_EQ(widget<QLabel>(form, "authorIcon")->size(), QSize(75, 75));
    EXPECT_EQ(widget<QFrame>(form, "authorIconFrame")->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(widget<QLabel>(form, "entryTime")->alignment() & Qt::AlignRight);
    EXPECT_TRUE(widget<QLabel>(form, "charCount")->alignment() & Qt::AlignRight);
    EXPECT_EQ(widget<QWidget>(form, "composeBar")->height(), 95);
    EXPECT_EQ(widget<QLabel>(form, "statusLabel")->width(), 200);
    // newForm leaves the automatic refresh stopped; only a started form may run it.
    EXPECT_FALSE(widget<QTimer>(form, "refreshTimer")->isActive());

    // Both lists are set up alike: no header, single whole-row selection and no in-place editing.
    for (EntryListView *list : {widget<EntryListView>(form, "timelineView"), widget<EntryListView>(form, "messagesView")}) {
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
    // A started, shown window is needed so the layout actually runs on resize.
    MainWindow &form = startForm();
    form.resize(360, 480);
    QTest::qWait(20);
    // right() is x + width − 1, so each value is the right margin plus one. Only the before/after
    // equality matters, so that offset cancels out.
    const int updateRight = widget<QWidget>(form, "composeBar")->width() - widget<QPushButton>(form, "sendButton")->geometry().right();
    const int editRight = widget<QWidget>(form, "composeBar")->width() - widget<QLineEdit>(form, "postEdit")->geometry().right();
    const int dateRight = widget<QWidget>(form, "detailPane")->width() - widget<QLabel>(form, "entryTime")->geometry().right();
    const int textBottom = widget<QWidget>(form, "detailPane")->height() - widget<EntryTextEdit>(form, "entryText")->geometry().bottom();
    // The mark buttons are anchored top-left, so their position must not move.
    const QPoint markButton = widget<QPushButton>(form, "markButtonD")->pos();

    form.resize(600, 700);
    // Waits until the resize has actually been applied before the short wait that lets the layout
    // settle.
    WAIT_EQ(form.width(), 600);
    QTest::qWait(20);
    // A right-anchored control keeps its distance to the right edge. If composeBar grows by 240
    // pixels, the send button must move 240 pixels to the right.
    EXPECT_EQ(widget<QWidget>(form, "composeBar")->width() - widget<QPushButton>(form, "sendButton")->geometry().right(), updateRight);
    EXPECT_EQ(widget<QWidget>(form, "composeBar")->width() - widget<QLineEdit>(form, "postEdit")->geometry().right(), editRight);
    // The send button keeps its fixed 45×53 size; only its position follows the window.
    EXPECT_EQ(widget<QPushButton>(form, "sendButton")->size(), QSize(45, 53));
    EXPECT_EQ(widget<QPushButton>(form, "markButtonD")->pos(), markButton);
    EXPECT_EQ(widget<QWidget>(form, "detailPane")->width() - widget<QLabel>(form, "entryTime")->geometry().right(), dateRight);
    EXPECT_EQ(widget<QWidget>(form, "detailPane")->height() - widget<EntryTextEdit>(form, "entryText")->geometry().bottom(), textBottom);
    // The input line stays pinned 8 pixels from the left while it stretches to keep its right
    // margin.
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->x(), 8);
}

TEST_F(MainWindowTest, TabOrderFollowsTheDesign)
{
    MainWindow &form = newForm();
    auto next = [](QWidget *w) { return w->nextInFocusChain(); };
    // Walks the focus chain from `from`, skipping widgets that do not take Tab focus. It returns
    // true only if `to` is the first Tab stop after `from`. It stops on a null link or after a
    // full loop back to `from`.
    auto reaches = [&](QWidget *from, QWidget *to) {
        for (QWidget *w = next(from); w && w != from; w = next(w)) {
            if (w == to)
                return true;
            // Any other Tab stop in between means Tab would land there first, so the pair is not
            // adjacent.
            if (w->focusPolicy() & Qt::TabFocus)
                return false;
        }
        return false;
    };
    // The expected Tab sequence of the compose bar: input, send, tag combo, add-tag, then the
    // marks D, B, T, G, N, P.
    const std::vector<QWidget *> bottom = {widget<QLineEdit>(form, "postEdit"), widget<QPushButton>(form, "sendButton"), widget<QComboBox>(form, "tagCombo"), widget<QPushButton>(form, "addTagButton"),
                                           widget<QPushButton>(form, "markButtonD"),    widget<QPushButton>(form, "markButtonB"),      widget<QPushButton>(form, "markButtonT"),     widget<QPushButton>(form, "markButtonG"),
                                           widget<QPushButton>(form, "markButtonN"),    widget<QPushButton>(form, "markButtonP")};
    for (size_t i = 1; i < bottom.size(); ++i)
        EXPECT_TRUE(reaches(bottom[i - 1], bottom[i])) << bottom[i]->objectName().toStdString();
    // Tab from the entry text goes straight to the author name.
    EXPECT_TRUE(reaches(widget<EntryTextEdit>(form, "entryText"), widget<QLineEdit>(form, "authorName")));
}

TEST_F(MainWindowTest, SplitterKeepsBothPanesAtLeast82Pixels)
{
    MainWindow &form = startForm();
    // Panes cannot collapse to zero. Together with the 82-pixel stop checked below, neither pane
    // can vanish.
    EXPECT_FALSE(widget<QSplitter>(form, "splitter")->childrenCollapsible());
    EXPECT_EQ(widget<QSplitter>(form, "splitter")->orientation(), Qt::Vertical);
    // Pane 0 (above the handle) is the detail pane, so the first drag shrinks it.
    EXPECT_EQ(widget<QSplitter>(form, "splitter")->widget(0), widget<QWidget>(form, "detailPane"));

    // Drag the handle far up, then far down.
    QSplitterHandle *handle = widget<QSplitter>(form, "splitter")->handle(1);
    // Handle 1 lies between panes 0 and 1; a splitter never shows its handle 0.
    const QPoint middle = handle->rect().center();
    // A press, a halfway move, a full move and a release at the target make the splitter follow a
    // real drag. A single jump might not be taken as one.
    auto drag = [&](int dy) {
        QTest::mousePress(handle, Qt::LeftButton, {}, middle);
        QTest::mouseMove(handle, middle + QPoint(0, dy / 2));
        QTest::mouseMove(handle, middle + QPoint(0, dy));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, middle + QPoint(0, dy));
    };
    // Dragging 400 pixels up goes past what the detail pane can give, and the test expects it to
    // stop at exactly 82.
    drag(-400);
    EXPECT_EQ(widget<QWidget>(form, "detailPane")->height(), 82);
    // An 800-pixel drag down squeezes the tab widget instead; it must stop at 82 while the detail
    // pane keeps at least that much.
    drag(+800);
    EXPECT_GE(widget<QWidget>(form, "detailPane")->height(), 82);
    EXPECT_EQ(widget<QTabWidget>(form, "listTabs")->height(), 82);
    // Setting sizes programmatically is held to the same floor: 5 pixels for the detail pane still
    // yields at least 82.
    widget<QSplitter>(form, "splitter")->setSizes({5, 5000});
    EXPECT_GE(widget<QWidget>(form, "detailPane")->height(), 82);
}

// Every command of the menus is reachable by its shortcut (the actions
// enabled for the test by a selected row or a text selection).
TEST_F(MainWindowTest, EveryShortcutReachesItsCommand)
{
    ModalRejecter rejecter;
    MainWindow &form = startForm();
    giveRows(widget<EntryListView>(form, "timelineView"), 3);
    widget<EntryListView>(form, "timelineView")->setFocus();
    widget<EntryListView>(form, "timelineView")->selectRow(1);

    // Each row names the action that must fire, the keys typed and the widget that receives them.
    // The go-to-timeline and go-to-messages rows type from the input line rather than the list.
    struct KeyRow {
        const char *target;   // the action or menu item that must fire
        const char *keys;
        QWidget *focus;
    };
    const KeyRow rows[] = {
        {"replyAction", "Ctrl+T", widget<EntryListView>(form, "timelineView")},
        {"directMessageAction", "Ctrl+D", widget<EntryListView>(form, "timelineView")},
        {"openAuthorHomeAction", "Ctrl+H", widget<EntryListView>(form, "timelineView")},
        {"openSiteAction", "Ctrl+Alt+T", widget<EntryListView>(form, "timelineView")},
        {"findAction", "Ctrl+F", widget<EntryListView>(form, "timelineView")},
        {"refreshAction", "Ctrl+R", widget<EntryListView>(form, "timelineView")},
        {"fetchMessagesAction", "Ctrl+M", widget<EntryListView>(form, "timelineView")},
        {"fetchTagsAction", "Ctrl+G", widget<EntryListView>(form, "timelineView")},
        {"sortAction", "Ctrl+Alt+S", widget<EntryListView>(form, "timelineView")},
        {"clearUnreadAction", "Ctrl+Alt+C", widget<EntryListView>(form, "timelineView")},
        {"preferencesAction", "Ctrl+P", widget<EntryListView>(form, "timelineView")},
        {"goTimelineAction", "Ctrl+Shift+T", widget<QLineEdit>(form, "postEdit")},
        {"goMessagesAction", "Ctrl+Shift+M", widget<QLineEdit>(form, "postEdit")},
        {"goPostEditAction", "Ctrl+Shift+S", widget<EntryListView>(form, "timelineView")},
    };
    for (const KeyRow &row : rows) {
        SCOPED_TRACE(row.target);
        // A dialog of the row before (the preferences) took the activation.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        row.focus->setFocus();
        // Focus can move asynchronously after activation, so the test waits for it before typing.
        WAIT_TRUE(row.focus->hasFocus());
        auto *target = form.findChild<QAction *>(QString::fromLatin1(row.target));
        ASSERT_NE(target, nullptr);
        // The spy is created per row before the keys are sent, so its count covers only this key
        // press. Exactly one trigger is expected, not zero or two.
        QSignalSpy spy(target, &QAction::triggered);
        const QKeySequence keys(QString::fromLatin1(row.keys));
        // The key events go to the focused widget, and the window's shortcut map dispatches them
        // to the action.
        QTest::keySequence(row.focus, keys);
        WAIT_EQ(spy.count(), 1);
        // Back to the timeline page for the next row.
        widget<QTabWidget>(form, "listTabs")->setCurrentIndex(0);
    }
}

TEST_F(MainWindowTest, MenuItemsBoundToActionsRunTheActionOnlyWhenEnabled)
{
    MainWindow &form = startForm();
    // The menu entry bound to the open-site action. Triggering it must trigger the action exactly
    // once.
    auto *item = form.findChild<QAction *>(QStringLiteral("actionsMenuOpenSite"));
    // The spy is named raderad; it counts the open-site action's triggered signal.
    QSignalSpy raderad(widget<QAction>(form, "openSiteAction"), &QAction::triggered);
    item->trigger();
    EXPECT_EQ(raderad.count(), 1);

    // No row selected: reply is disabled, and so is its menu item.
    widget<EntryListView>(form, "timelineView")->setFocus();
    WAIT_TRUE(widget<EntryListView>(form, "timelineView")->hasFocus());
    QSignalSpy reply(widget<QAction>(form, "replyAction"), &QAction::triggered);
    auto *replyItem = form.findChild<QAction *>(QStringLiteral("contextMenuReply"));
    // A bound entry mirrors its action's enabled state. With no row selected, the reply action is
    // off, and so is this entry.
    EXPECT_FALSE(replyItem->isEnabled());
    replyItem->trigger();
    QTest::keySequence(widget<EntryListView>(form, "timelineView"), QKeySequence(QStringLiteral("Ctrl+T")));
    // Neither the disabled entry nor Ctrl+T from the list may reach the reply action.
    EXPECT_EQ(reply.count(), 0);
}
