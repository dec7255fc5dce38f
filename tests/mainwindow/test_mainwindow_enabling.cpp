// The idle-time enabling of the actions, the page-change rule, the move
// commands and the keys of the lists.
#include "test_mainwindow_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>

namespace {

enum class TFocus { EditName, RichEditText, EditStatus, Friends, Messages, Button };

struct TEnablingRow {
    const char *Case;
    TFocus Focus;
    bool TextSelected;
    bool FriendSelected;
    bool MessageSelected;
    // Expected; -1 = keeps the state it had before this row.
    int Copy, SelectAll, Reply, DirectMessage, FriendHome, Find;
};

// Rows run in order on one window, so the "keeps its state" cells follow
// the row above them.
const TEnablingRow EnablingTable[] = {
    {"friends list, row selected", TFocus::Friends, false, true, false, 0, 0, 1, 1, 1, 1},
    {"input, no selection", TFocus::EditStatus, false, true, false, 0, 1, 1, -1, 1, -1},
    {"input, text selected", TFocus::EditStatus, true, false, false, 1, 1, 0, -1, 0, -1},
    {"friends list, nothing selected", TFocus::Friends, false, false, false, 0, 0, 0, 0, 0, 0},
    {"name field, text selected", TFocus::EditName, true, false, false, 1, 1, 0, -1, 0, -1},
    {"detail text, no selection", TFocus::RichEditText, false, true, false, 0, 1, 1, -1, 1, -1},
    {"detail text, text selected", TFocus::RichEditText, true, true, false, 1, 1, 1, -1, 1, -1},
    {"message list, row selected", TFocus::Messages, false, false, true, 0, 0, 1, 1, 1, 1},
    {"message list, nothing selected, friend selected", TFocus::Messages, false, true, false, 0, 0, 0, 0, 0, 0},
    {"a button", TFocus::Button, false, true, true, 0, 0, 1, -1, 1, -1},
    {"message list, row selected again", TFocus::Messages, false, false, true, 0, 0, 1, 1, 1, 1},
    {"name field, no selection", TFocus::EditName, false, false, true, 0, 1, 0, -1, 0, -1},
};

} // namespace

// The rule runs by itself on focus and selection changes: no test calls it.
TEST_F(MainWindowTest, ActionsFollowFocusAndSelection)
{
    TFormMain &form = StartForm();
    GiveRows(form.ListViewFriends, 3);
    GiveRows(form.ListViewMessage, 2);
    form.EditName->setText(QStringLiteral("名前 name"));
    form.RichEditText->setPlainText(QStringLiteral("本文 http://example.invalid/"));
    form.EditStatus->setText(QStringLiteral("入力 text"));

    QAction *actions[] = {form.ActionCopy, form.ActionSelectAll, form.ActionReply,
                          form.ActionDirectMessage, form.ActionFriendHome, form.ActionFind};
    for (const TEnablingRow &row : EnablingTable) {
        SCOPED_TRACE(row.Case);
        QWidget *focus = nullptr;
        switch (row.Focus) {
        case TFocus::EditName: focus = form.EditName; break;
        case TFocus::RichEditText: focus = form.RichEditText; break;
        case TFocus::EditStatus: focus = form.EditStatus; break;
        case TFocus::Friends:
            form.PageControlList->setCurrentWidget(form.TabSheetTimeline);
            focus = form.ListViewFriends;
            break;
        case TFocus::Messages:
            form.PageControlList->setCurrentWidget(form.TabSheetMessage);
            focus = form.ListViewMessage;
            break;
        case TFocus::Button: focus = form.ButtonUpdate; break;
        }
        focus->setFocus();
        WAIT_TRUE(focus->hasFocus());

        // What the focus move left; the cells marked -1 must keep it.
        bool before[6];
        for (int i = 0; i < 6; ++i)
            before[i] = actions[i]->isEnabled();

        if (row.FriendSelected)
            form.ListViewFriends->SelectRow(1);
        else
            form.ListViewFriends->clearSelection();
        if (row.MessageSelected)
            form.ListViewMessage->SelectRow(0);
        else
            form.ListViewMessage->clearSelection();

        if (row.Focus == TFocus::EditName)
            row.TextSelected ? form.EditName->setSelection(0, 2) : form.EditName->deselect();
        if (row.Focus == TFocus::EditStatus)
            row.TextSelected ? form.EditStatus->setSelection(0, 2) : form.EditStatus->deselect();
        if (row.Focus == TFocus::RichEditText) {
            QTextCursor cursor = form.RichEditText->textCursor();
            cursor.setPosition(0);
            if (row.TextSelected)
                cursor.setPosition(2, QTextCursor::KeepAnchor);
            form.RichEditText->setTextCursor(cursor);
        }

        const int expected[] = {row.Copy, row.SelectAll, row.Reply, row.DirectMessage, row.FriendHome, row.Find};
        for (int i = 0; i < 6; ++i) {
            const bool want = expected[i] < 0 ? before[i] : expected[i] == 1;
            EXPECT_EQ(actions[i]->isEnabled(), want) << actions[i]->objectName().toStdString();
        }
        EXPECT_TRUE(form.ActionRaderad->isEnabled());
    }
}

TEST(IdleActionStatesRule, RaderadAndUnrelatedStatesAreLeftAlone)
{
    TActionStates previous;
    previous.DirectMessage = false;
    previous.Find = true;
    const TActionStates states =
        IdleActionStates(TFocusedControl::Other, false, false, true, previous);
    EXPECT_FALSE(states.Copy);
    EXPECT_FALSE(states.SelectAll);
    EXPECT_FALSE(states.Reply);
    EXPECT_FALSE(states.FriendHome);
    EXPECT_FALSE(states.DirectMessage);
    EXPECT_TRUE(states.Find);
}

TEST_F(MainWindowTest, CtrlCInTheInputWithoutSelectionCopiesNothingAndCtrlASelectsAll)
{
    TFormMain &form = StartForm();
    form.EditStatus->setText(QStringLiteral("こんにちは world"));
    form.EditStatus->setFocus();
    WAIT_TRUE(form.EditStatus->hasFocus());
    form.EditStatus->deselect();
    EXPECT_FALSE(form.ActionCopy->isEnabled());

    QSignalSpy copy(form.ActionCopy, &QAction::triggered);
    QTest::keySequence(form.EditStatus, QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(copy.count(), 0);

    QTest::keySequence(form.EditStatus, QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(form.EditStatus->selectedText(), QStringLiteral("こんにちは world"));
    EXPECT_TRUE(form.ActionCopy->isEnabled());
}

TEST_F(MainWindowTest, CopyAndSelectAllAreDisabledOnAList)
{
    TFormMain &form = StartForm();
    GiveRows(form.ListViewFriends, 2);
    form.ListViewFriends->setFocus();
    WAIT_TRUE(form.ListViewFriends->hasFocus());
    form.ListViewFriends->SelectRow(0);
    QSignalSpy copy(form.ActionCopy, &QAction::triggered);
    QSignalSpy selectAll(form.ActionSelectAll, &QAction::triggered);
    QTest::keySequence(form.ListViewFriends, QKeySequence(QStringLiteral("Ctrl+C")));
    QTest::keySequence(form.ListViewFriends, QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(copy.count(), 0);
    EXPECT_EQ(selectAll.count(), 0);
    EXPECT_EQ(form.ListViewFriends->SelectedRow(), 0);
}

TEST_F(MainWindowTest, PageChangeSelectsTheFirstRowOnlyWhenThereAreRows)
{
    TFormMain &form = StartForm();
    EXPECT_EQ(form.PageControlList->currentWidget(), form.TabSheetTimeline);

    // Empty message list: nothing happens.
    form.MenuMoveMessageClick();
    EXPECT_EQ(form.PageControlList->currentWidget(), form.TabSheetMessage);
    EXPECT_EQ(form.ListViewMessage->SelectedRow(), -1);
    WAIT_TRUE(form.ListViewMessage->hasFocus());

    // Timeline with rows, none selected: row 0 becomes selected.
    GiveRows(form.ListViewFriends, 3);
    form.MenuMoveTimelineClick();
    EXPECT_EQ(form.PageControlList->currentWidget(), form.TabSheetTimeline);
    EXPECT_EQ(form.ListViewFriends->SelectedRow(), 0);
    WAIT_TRUE(form.ListViewFriends->hasFocus());

    // A selected row stays selected.
    form.ListViewFriends->SelectRow(2);
    form.MenuMoveMessageClick();
    form.MenuMoveTimelineClick();
    EXPECT_EQ(form.ListViewFriends->SelectedRow(), 2);

    // The user's own page switch runs the same rule.
    GiveRows(form.ListViewMessage, 2);
    form.PageControlList->setCurrentWidget(form.TabSheetMessage);
    EXPECT_EQ(form.ListViewMessage->SelectedRow(), 0);

    form.MenuMoveStatusClick();
    WAIT_TRUE(form.EditStatus->hasFocus());
}

TEST_F(MainWindowTest, EnterInAListIsItsDoubleClickOtherKeysStayOrdinary)
{
    TFormMain &form = StartForm();
    GiveRows(form.ListViewFriends, 3);
    form.ListViewFriends->setFocus();
    WAIT_TRUE(form.ListViewFriends->hasFocus());
    form.ListViewFriends->SelectRow(0);

    EXPECT_TRUE(form.ListViewFriendsKeyDown(Qt::Key_Return));
    EXPECT_TRUE(form.ListViewMessageKeyDown(Qt::Key_Enter));
    EXPECT_FALSE(form.ListViewFriendsKeyDown(Qt::Key_Down));

    // Enter is taken by the window (the view's own "activated" never comes).
    QSignalSpy activated(form.ListViewFriends, &QAbstractItemView::activated);
    QTest::keyClick(form.ListViewFriends, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 0);
    QTest::keyClick(form.ListViewFriends, Qt::Key_Down);
    EXPECT_EQ(form.ListViewFriends->SelectedRow(), 1);
}
