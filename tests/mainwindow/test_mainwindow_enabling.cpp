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

enum class Focus { AuthorName, EntryText, PostEdit, Friends, Messages, Button };

struct EnablingRow {
    const char *label;
    Focus focus;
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
    giveRows(form.m_timelineView, 3);
    giveRows(form.m_messagesView, 2);
    form.m_authorName->setText(QStringLiteral("名前 name"));
    form.m_entryText->setPlainText(QStringLiteral("本文 http://example.invalid/"));
    form.m_postEdit->setText(QStringLiteral("入力 text"));

    QAction *actions[] = {form.m_copyAction, form.m_selectAllAction, form.m_replyAction,
                          form.m_directMessageAction, form.m_openAuthorHomeAction, form.m_findAction};
    for (const EnablingRow &row : EnablingTable) {
        SCOPED_TRACE(row.label);
        QWidget *focus = nullptr;
        switch (row.focus) {
        case Focus::AuthorName: focus = form.m_authorName; break;
        case Focus::EntryText: focus = form.m_entryText; break;
        case Focus::PostEdit: focus = form.m_postEdit; break;
        case Focus::Friends:
            form.m_listTabs->setCurrentWidget(form.m_timelinePage);
            focus = form.m_timelineView;
            break;
        case Focus::Messages:
            form.m_listTabs->setCurrentWidget(form.m_messagesPage);
            focus = form.m_messagesView;
            break;
        case Focus::Button: focus = form.m_sendButton; break;
        }
        focus->setFocus();
        WAIT_TRUE(focus->hasFocus());

        // What the focus move left; the cells marked -1 must keep it.
        bool before[6];
        for (int i = 0; i < 6; ++i)
            before[i] = actions[i]->isEnabled();

        if (row.friendSelected)
            form.m_timelineView->selectRow(1);
        else
            form.m_timelineView->clearSelection();
        if (row.messageSelected)
            form.m_messagesView->selectRow(0);
        else
            form.m_messagesView->clearSelection();

        if (row.focus == Focus::AuthorName)
            row.textSelected ? form.m_authorName->setSelection(0, 2) : form.m_authorName->deselect();
        if (row.focus == Focus::PostEdit)
            row.textSelected ? form.m_postEdit->setSelection(0, 2) : form.m_postEdit->deselect();
        if (row.focus == Focus::EntryText) {
            QTextCursor cursor = form.m_entryText->textCursor();
            cursor.setPosition(0);
            if (row.textSelected)
                cursor.setPosition(2, QTextCursor::KeepAnchor);
            form.m_entryText->setTextCursor(cursor);
        }

        const int expected[] = {row.copy, row.selectAll, row.reply, row.directMessage, row.friendHome, row.find};
        for (int i = 0; i < 6; ++i) {
            const bool want = expected[i] < 0 ? before[i] : expected[i] == 1;
            EXPECT_EQ(actions[i]->isEnabled(), want) << actions[i]->objectName().toStdString();
        }
        EXPECT_TRUE(form.m_openSiteAction->isEnabled());
    }
}

TEST(IdleActionStatesRule, OpenSiteAndUnrelatedStatesAreLeftAlone)
{
    ActionStates previous;
    previous.directMessage = false;
    previous.find = true;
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
    form.m_postEdit->setText(QStringLiteral("こんにちは world"));
    form.m_postEdit->setFocus();
    WAIT_TRUE(form.m_postEdit->hasFocus());
    form.m_postEdit->deselect();
    EXPECT_FALSE(form.m_copyAction->isEnabled());

    QSignalSpy copy(form.m_copyAction, &QAction::triggered);
    QTest::keySequence(form.m_postEdit, QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(copy.count(), 0);

    QTest::keySequence(form.m_postEdit, QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(form.m_postEdit->selectedText(), QStringLiteral("こんにちは world"));
    EXPECT_TRUE(form.m_copyAction->isEnabled());
}

TEST_F(MainWindowTest, CopyAndSelectAllAreDisabledOnAList)
{
    MainWindow &form = startForm();
    giveRows(form.m_timelineView, 2);
    form.m_timelineView->setFocus();
    WAIT_TRUE(form.m_timelineView->hasFocus());
    form.m_timelineView->selectRow(0);
    QSignalSpy copy(form.m_copyAction, &QAction::triggered);
    QSignalSpy selectAll(form.m_selectAllAction, &QAction::triggered);
    QTest::keySequence(form.m_timelineView, QKeySequence(QStringLiteral("Ctrl+C")));
    QTest::keySequence(form.m_timelineView, QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(copy.count(), 0);
    EXPECT_EQ(selectAll.count(), 0);
    EXPECT_EQ(form.m_timelineView->selectedRow(), 0);
}

TEST_F(MainWindowTest, PageChangeSelectsTheFirstRowOnlyWhenThereAreRows)
{
    MainWindow &form = startForm();
    EXPECT_EQ(form.m_listTabs->currentWidget(), form.m_timelinePage);

    // Empty message list: nothing happens.
    form.goToMessages();
    EXPECT_EQ(form.m_listTabs->currentWidget(), form.m_messagesPage);
    EXPECT_EQ(form.m_messagesView->selectedRow(), -1);
    WAIT_TRUE(form.m_messagesView->hasFocus());

    // Timeline with rows, none selected: row 0 becomes selected.
    giveRows(form.m_timelineView, 3);
    form.goToTimeline();
    EXPECT_EQ(form.m_listTabs->currentWidget(), form.m_timelinePage);
    EXPECT_EQ(form.m_timelineView->selectedRow(), 0);
    WAIT_TRUE(form.m_timelineView->hasFocus());

    // A selected row stays selected.
    form.m_timelineView->selectRow(2);
    form.goToMessages();
    form.goToTimeline();
    EXPECT_EQ(form.m_timelineView->selectedRow(), 2);

    // The user's own page switch runs the same rule.
    giveRows(form.m_messagesView, 2);
    form.m_listTabs->setCurrentWidget(form.m_messagesPage);
    EXPECT_EQ(form.m_messagesView->selectedRow(), 0);

    form.goToPostEdit();
    WAIT_TRUE(form.m_postEdit->hasFocus());
}

TEST_F(MainWindowTest, EnterInAListIsItsDoubleClickOtherKeysStayOrdinary)
{
    MainWindow &form = startForm();
    giveRows(form.m_timelineView, 3);
    form.m_timelineView->setFocus();
    WAIT_TRUE(form.m_timelineView->hasFocus());
    form.m_timelineView->selectRow(0);

    EXPECT_TRUE(form.onTimelineKey(Qt::Key_Return));
    EXPECT_TRUE(form.onMessageKey(Qt::Key_Enter));
    EXPECT_FALSE(form.onTimelineKey(Qt::Key_Down));

    // Enter is taken by the window (the view's own "activated" never comes).
    QSignalSpy activated(form.m_timelineView, &QAbstractItemView::activated);
    QTest::keyClick(form.m_timelineView, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 0);
    QTest::keyClick(form.m_timelineView, Qt::Key_Down);
    EXPECT_EQ(form.m_timelineView->selectedRow(), 1);
}
