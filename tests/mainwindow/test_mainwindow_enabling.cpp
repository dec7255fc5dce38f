// The idle-time enabling of the actions, the page-change rule, the move
// commands and the keys of the lists.
#include "widgetlookup.h"
#include "test_mainwindow_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Which control a row puts the keyboard focus on; the two list values also switch to the tab page
// that holds that list.
enum class Focus { AuthorName, EntryText, PostEdit, Friends, Messages, Button };

// One step of the table: where the focus goes, which selections are made next, and the six
// expected action states, each 1 for enabled, 0 for disabled or -1.
struct EnablingRow {
    const char *label;
    Focus focus;
    // Only read for the three text controls; on a list or the button no text selection is made.
    bool textSelected;
    bool friendSelected;
    bool messageSelected;
    // Expected; -1 = keeps the state it had before this row.
    int copy, selectAll, reply, directMessage, friendHome, find;
};

// Rows run in order on one window, so the "keeps its state" cells follow
// the row above them.
const EnablingRow EnablingTable[] = {
    {"friends list, row selected", Focus::Friends, false, true, false, 0, 0, 1, 1, 1, 1},
    {"input, no selection", Focus::PostEdit, false, true, false, 0, 1, 1, -1, 1, -1},
    {"input, text selected", Focus::PostEdit, true, false, false, 1, 1, 0, -1, 0, -1},
    {"friends list, nothing selected", Focus::Friends, false, false, false, 0, 0, 0, 0, 0, 0},
    {"name field, text selected", Focus::AuthorName, true, false, false, 1, 1, 0, -1, 0, -1},
    {"detail text, no selection", Focus::EntryText, false, true, false, 0, 1, 1, -1, 1, -1},
    {"detail text, text selected", Focus::EntryText, true, true, false, 1, 1, 1, -1, 1, -1},
    {"message list, row selected", Focus::Messages, false, false, true, 0, 0, 1, 1, 1, 1},
    {"message list, nothing selected, friend selected", Focus::Messages, false, true, false, 0, 0, 0, 0, 0, 0},
    {"a button", Focus::Button, false, true, true, 0, 0, 1, -1, 1, -1},
    {"message list, row selected again", Focus::Messages, false, false, true, 0, 0, 1, 1, 1, 1},
    {"name field, no selection", Focus::AuthorName, false, false, true, 0, 1, 0, -1, 0, -1},
};

} // namespace

// The rule runs by itself on focus and selection changes: no test calls it.
TEST_F(MainWindowTest, ActionsFollowFocusAndSelection)
{
    MainWindow &form = startForm();
    // Three timeline rows and two message rows give selectRow(1) and selectRow(0) a row to pick.
    giveRows(widget<EntryListView>(form, "timelineView"), 3);
    giveRows(widget<EntryListView>(form, "messagesView"), 2);
    // Each text control needs text so that a two-character selection can be made in whichever one
    // holds the focus.
    widget<QLineEdit>(form, "authorName")->setText(QStringLiteral("名前 name"));
    widget<EntryTextEdit>(form, "entryText")->setPlainText(QStringLiteral("本文 http://example.invalid/"));
    widget<QLineEdit>(form, "postEdit")->setText(QStringLiteral("入力 text"));

    // Kept in the same order as the six expected columns of EnablingRow, so actions[i] is checked
    // against expected[i].
    QAction *actions[] = {widget<QAction>(form, "copyAction"), widget<QAction>(form, "selectAllAction"), widget<QAction>(form, "replyAction"),
                          widget<QAction>(form, "directMessageAction"), widget<QAction>(form, "openAuthorHomeAction"), widget<QAction>(form, "findAction")};
    for (const EnablingRow &row : EnablingTable) {
        SCOPED_TRACE(row.label);
        QWidget *focus = nullptr;
        switch (row.focus) {
        case Focus::AuthorName: focus = widget<QLineEdit>(form, "authorName"); break;
        case Focus::EntryText: focus = widget<EntryTextEdit>(form, "entryText"); break;
        case Focus::PostEdit: focus = widget<QLineEdit>(form, "postEdit"); break;
        case Focus::Friends:
            // Switching the page runs the page-change rule, which may select row 0 of a list that
            // has rows and none selected. The selection steps below therefore set or clear both
            // lists after the focus move.
            widget<QTabWidget>(form, "listTabs")->setCurrentWidget(widget<QWidget>(form, "timelinePage"));
            focus = widget<EntryListView>(form, "timelineView");
            break;
        case Focus::Messages:
            widget<QTabWidget>(form, "listTabs")->setCurrentWidget(widget<QWidget>(form, "messagesPage"));
            focus = widget<EntryListView>(form, "messagesView");
            break;
        case Focus::Button: focus = widget<QPushButton>(form, "sendButton"); break;
        }
        focus->setFocus();
        // Focus arrives through the event loop, so the test waits for it. The snapshot that
        // follows must be taken after the focus move has run the rule.
        WAIT_TRUE(focus->hasFocus());

        // What the focus move left; the cells marked -1 must keep it.
        bool before[6];
        // Records all six states before any selection change, for the -1 cells to compare against.
        for (int i = 0; i < 6; ++i)
            before[i] = actions[i]->isEnabled();

        // Both lists are set on every row, not only the focused one. Outside the lists, reply and
        // friendHome follow the timeline's selection: compare the two input rows, where they
        // switch with friendSelected.
        if (row.friendSelected)
            widget<EntryListView>(form, "timelineView")->selectRow(1);
        else
            widget<EntryListView>(form, "timelineView")->clearSelection();
        if (row.messageSelected)
            widget<EntryListView>(form, "messagesView")->selectRow(0);
        else
            widget<EntryListView>(form, "messagesView")->clearSelection();

        // setSelection(0, 2) marks the first two characters, enough for copy to turn on. deselect
        // removes a selection an earlier row left, so copy goes off.
        if (row.focus == Focus::AuthorName)
            row.textSelected ? widget<QLineEdit>(form, "authorName")->setSelection(0, 2) : widget<QLineEdit>(form, "authorName")->deselect();
        if (row.focus == Focus::PostEdit)
            row.textSelected ? widget<QLineEdit>(form, "postEdit")->setSelection(0, 2) : widget<QLineEdit>(form, "postEdit")->deselect();
        // The cursor is rebuilt each time: setPosition(0) collapses any earlier selection, and
        // moving on to 2 with KeepAnchor selects two characters.
        if (row.focus == Focus::EntryText) {
            QTextCursor cursor = widget<EntryTextEdit>(form, "entryText")->textCursor();
            cursor.setPosition(0);
            if (row.textSelected)
                cursor.setPosition(2, QTextCursor::KeepAnchor);
            widget<EntryTextEdit>(form, "entryText")->setTextCursor(cursor);
        }

        // The states are read at once, with no wait, so the rule must have followed the selection
        // changes directly.
        const int expected[] = {row.copy, row.selectAll, row.reply, row.directMessage, row.friendHome, row.find};
        for (int i = 0; i < 6; ++i) {
            // Example: the row "input, no selection" has directMessage -1. The row above left it
            // enabled with a timeline row selected, and moving the focus to the input keeps it, so
            // want is true.
            const bool want = expected[i] < 0 ? before[i] : expected[i] == 1;
            EXPECT_EQ(actions[i]->isEnabled(), want) << actions[i]->objectName().toStdString();
        }
        // Open site is checked apart from the table because it stays enabled in every row,
        // whatever the focus or selection.
        EXPECT_TRUE(widget<QAction>(form, "openSiteAction")->isEnabled());
    }
}

TEST(IdleActionStatesRule, OpenSiteAndUnrelatedStatesAreLeftAlone)
{
    // Only directMessage and find are set in previous, and to opposite values, so the result shows
    // each one kept from previous.
    ActionStates previous;
    previous.directMessage = false;
    previous.find = true;
    // With the focus on neither a list nor a text control, copy, selectAll, reply and friendHome
    // all come out false here. The two list-only states come back as previous had them.
    const ActionStates states =
        idleActionStates(FocusedControl::Other, false, false, true, previous);
    EXPECT_FALSE(states.copy);
    EXPECT_FALSE(states.selectAll);
    EXPECT_FALSE(states.reply);
    EXPECT_FALSE(states.friendHome);
    EXPECT_FALSE(states.directMessage);
    EXPECT_TRUE(states.find);
}

TEST_F(MainWindowTest, CtrlCInTheInputWithoutSelectionCopiesNothingAndCtrlASelectsAll)
{
    MainWindow &form = startForm();
    widget<QLineEdit>(form, "postEdit")->setText(QStringLiteral("こんにちは world"));
    widget<QLineEdit>(form, "postEdit")->setFocus();
    WAIT_TRUE(widget<QLineEdit>(form, "postEdit")->hasFocus());
    widget<QLineEdit>(form, "postEdit")->deselect();
    // With no text selected the rule has already turned copy off, so the Ctrl+C below cannot reach
    // copyAction.
    EXPECT_FALSE(widget<QAction>(form, "copyAction")->isEnabled());

    QSignalSpy copy(widget<QAction>(form, "copyAction"), &QAction::triggered);
    QTest::keySequence(widget<QLineEdit>(form, "postEdit"), QKeySequence(QStringLiteral("Ctrl+C")));
    // The spy stays at zero because a disabled action's shortcut does not trigger it.
    EXPECT_EQ(copy.count(), 0);

    // Ctrl+A selects the whole mixed-script text. That selection change alone, with no focus
    // change, turns copy back on.
    QTest::keySequence(widget<QLineEdit>(form, "postEdit"), QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->selectedText(), QStringLiteral("こんにちは world"));
    EXPECT_TRUE(widget<QAction>(form, "copyAction")->isEnabled());
}

TEST_F(MainWindowTest, CopyAndSelectAllAreDisabledOnAList)
{
    MainWindow &form = startForm();
    giveRows(widget<EntryListView>(form, "timelineView"), 2);
    widget<EntryListView>(form, "timelineView")->setFocus();
    WAIT_TRUE(widget<EntryListView>(form, "timelineView")->hasFocus());
    // With a row selected on a list, copy and selectAll are both off, so neither shortcut may
    // fire.
    widget<EntryListView>(form, "timelineView")->selectRow(0);
    QSignalSpy copy(widget<QAction>(form, "copyAction"), &QAction::triggered);
    QSignalSpy selectAll(widget<QAction>(form, "selectAllAction"), &QAction::triggered);
    QTest::keySequence(widget<EntryListView>(form, "timelineView"), QKeySequence(QStringLiteral("Ctrl+C")));
    QTest::keySequence(widget<EntryListView>(form, "timelineView"), QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(copy.count(), 0);
    EXPECT_EQ(selectAll.count(), 0);
    EXPECT_EQ(widget<EntryListView>(form, "timelineView")->selectedRow(), 0);
}

TEST_F(MainWindowTest, PageChangeSelectsTheFirstRowOnlyWhenThereAreRows)
{
    MainWindow &form = startForm();
    EXPECT_EQ(widget<QTabWidget>(form, "listTabs")->currentWidget(), widget<QWidget>(form, "timelinePage"));

    // Empty message list: nothing happens.
    trigger(form, "goMessagesAction");
    // The command switches the page and focuses the list even when the list has no rows; only the
    // row selection is skipped.
    EXPECT_EQ(widget<QTabWidget>(form, "listTabs")->currentWidget(), widget<QWidget>(form, "messagesPage"));
    EXPECT_EQ(widget<EntryListView>(form, "messagesView")->selectedRow(), -1);
    WAIT_TRUE(widget<EntryListView>(form, "messagesView")->hasFocus());

    // Timeline with rows, none selected: row 0 becomes selected.
    giveRows(widget<EntryListView>(form, "timelineView"), 3);
    trigger(form, "goTimelineAction");
    EXPECT_EQ(widget<QTabWidget>(form, "listTabs")->currentWidget(), widget<QWidget>(form, "timelinePage"));
    // Row 0 is chosen because the timeline now has three rows and none was selected when the page
    // came up.
    EXPECT_EQ(widget<EntryListView>(form, "timelineView")->selectedRow(), 0);
    WAIT_TRUE(widget<EntryListView>(form, "timelineView")->hasFocus());

    // A selected row stays selected.
    widget<EntryListView>(form, "timelineView")->selectRow(2);
    trigger(form, "goMessagesAction");
    // A round trip through the other page leaves row 2 alone, because the rule picks row 0 only
    // when nothing is selected.
    trigger(form, "goTimelineAction");
    EXPECT_EQ(widget<EntryListView>(form, "timelineView")->selectedRow(), 2);

    // The user's own page switch runs the same rule.
    giveRows(widget<EntryListView>(form, "messagesView"), 2);
    // Switching the tab directly, as a click on it would, selects row 0 of the two message rows
    // with no command involved.
    widget<QTabWidget>(form, "listTabs")->setCurrentWidget(widget<QWidget>(form, "messagesPage"));
    EXPECT_EQ(widget<EntryListView>(form, "messagesView")->selectedRow(), 0);

    trigger(form, "goPostEditAction");
    WAIT_TRUE(widget<QLineEdit>(form, "postEdit")->hasFocus());
}

TEST_F(MainWindowTest, EnterInAListIsItsDoubleClickOtherKeysStayOrdinary)
{
    MainWindow &form = startForm();
    giveRows(widget<EntryListView>(form, "timelineView"), 3);
    widget<EntryListView>(form, "timelineView")->setFocus();
    WAIT_TRUE(widget<EntryListView>(form, "timelineView")->hasFocus());
    widget<EntryListView>(form, "timelineView")->selectRow(0);

    // Return and Enter run the list's double-click command; other keys do not.
    QSignalSpy timelineActivated(widget<EntryListView>(form, "timelineView"), &EntryListView::entryActivated);
    QSignalSpy messagesActivated(widget<EntryListView>(form, "messagesView"), &EntryListView::entryActivated);
    QTest::keyClick(widget<EntryListView>(form, "timelineView"), Qt::Key_Return);
    // The message list is sent Enter even though it was given no rows and does not hold the focus,
    // and it still reports one activation.
    QTest::keyClick(widget<EntryListView>(form, "messagesView"), Qt::Key_Enter);
    EXPECT_EQ(timelineActivated.count(), 1);
    EXPECT_EQ(messagesActivated.count(), 1);
    QTest::keyClick(widget<EntryListView>(form, "timelineView"), Qt::Key_Down);
    EXPECT_EQ(timelineActivated.count(), 1);
    // Down moved the selection to row 1, so row 0 is selected again before the last check.
    widget<EntryListView>(form, "timelineView")->selectRow(0);

    // Enter is taken by the window (the view's own "activated" never comes).
    QSignalSpy activated(widget<EntryListView>(form, "timelineView"), &QAbstractItemView::activated);
    QTest::keyClick(widget<EntryListView>(form, "timelineView"), Qt::Key_Return);
    EXPECT_EQ(activated.count(), 0);
    // Down still reaches the view and moves the selection from row 0 to row 1, so Return is
    // intercepted and Down is not.
    QTest::keyClick(widget<EntryListView>(form, "timelineView"), Qt::Key_Down);
    EXPECT_EQ(widget<EntryListView>(form, "timelineView")->selectedRow(), 1);
}
