// The direct-message page against the local service: a message from the
// service arrives with its notices, a failed fetch changes nothing but the
// status line, and double click and Enter follow doubleClickAction.
#include "widgetlookup.h"
#include "test_simwindow_fixture.h"

#include "rowlist.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

// Fixture for the message page over the simulated service, with helpers to fetch, read the tab
// caption and count unread rows.
class MessagesWindowTest : public SimWindowTest {
protected:
    // Ctrl+M, then the fetch's outcome; returns the status it ended with.
    QString fetchMessages(MainWindow &form)
    {
        // Cleared so that index 0 is this fetch's first status and index 1 its outcome.
        statuses.clear();
        // Ctrl+M goes to whatever has focus, or to the window itself. The shortcut acts anywhere
        // in the window.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QTest::keySequence(target, QKeySequence(QStringLiteral("Ctrl+M")));
        // The in-progress status must come first, before any network reply can arrive.
        EXPECT_EQ(statuses.value(0), QStringLiteral("ダイレクト・メッセージ取得中..."));
        WAIT_TRUE(statuses.size() >= 2);
        // The outcome text, either success or one of the error statuses; value() yields an empty
        // string if it is missing.
        return statuses.value(1);
    }

    static QString caption(MainWindow &form)
    {
        // The messages page's tab index is looked up rather than assumed to be 1.
        return widget<QTabWidget>(form, "listTabs")->tabText(widget<QTabWidget>(form, "listTabs")->indexOf(widget<QWidget>(form, "messagesPage")));
    }

    static int unreadRows(MainWindow &form)
    {
        int count = 0;
        for (int row = 0; row < widget<MessagesModel>(form, "messagesModel")->count(); ++row)
            count += widget<MessagesModel>(form, "messagesModel")->state(row) == StateIndexUnread;
        return count;
    }
};

TEST_F(MessagesWindowTest, AMessageFromTheServiceArrivesMarkedWithItsNotices)
{
    MainWindow &form = startSimForm();
    // The first fetch lists what the service already holds. None of it counts as unread, the
    // caption gets no mark and no balloon is shown.
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    const int listed = widget<MessagesModel>(form, "messagesModel")->count();
    ASSERT_GT(listed, 0);
    EXPECT_EQ(unreadRows(form), 0);
    EXPECT_EQ(caption(form), QStringLiteral("メッセージ"));
    EXPECT_TRUE(tray.balloons.isEmpty());

    // A newline inside the message lets the test show that line breaks are dropped in the list
    // column and in the balloon.
    m_sim->addEntry(QStringLiteral("dm"), QStringLiteral("hanako"), QStringLiteral("今夜は\n雨です"));
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    ASSERT_EQ(widget<MessagesModel>(form, "messagesModel")->count(), listed + 1);
    const QModelIndex top = widget<MessagesModel>(form, "messagesModel")->index(0, 0);
    // Column 0 shows the author's display name, not the id passed to the service.
    EXPECT_EQ(top.data().toString(), QStringLiteral("佐藤花子"));
    EXPECT_EQ(top.siblingAtColumn(1).data().toString(), QStringLiteral("今夜は雨です"));
    EXPECT_EQ(widget<MessagesModel>(form, "messagesModel")->state(0), StateIndexUnread);
    EXPECT_EQ(unreadRows(form), 1);
    // New messages add "(*)" to the page caption.
    EXPECT_EQ(caption(form), QStringLiteral("メッセージ(*)"));
    ASSERT_EQ(tray.balloons.size(), 1);
    EXPECT_EQ(tray.balloons[0].kind, BalloonIcon::Information);
    EXPECT_EQ(tray.balloons[0].title, QStringLiteral("Timelog:新着ダイレクト・メッセージ"));
    // Each new message adds a line "name : text" ending in CRLF to the balloon text.
    EXPECT_EQ(tray.balloons[0].text, QStringLiteral("佐藤花子 : 今夜は雨です\r\n"));

    // Nothing new: the mark goes, the row and its unread mark stay.
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    EXPECT_EQ(widget<MessagesModel>(form, "messagesModel")->count(), listed + 1);
    EXPECT_EQ(caption(form), QStringLiteral("メッセージ"));
    EXPECT_EQ(unreadRows(form), 1);
    EXPECT_EQ(tray.balloons.size(), 1);
}

// A fetch that fails must leave the list, the caption and the balloons as they were; only the
// status line tells the outcome.
TEST_F(MessagesWindowTest, AFailedFetchChangesOnlyTheStatusLine)
{
    MainWindow &form = startSimForm();
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    const int listed = widget<MessagesModel>(form, "messagesModel")->count();
    // A new message is queued first, so a fetch that wrongly applied anything would change the
    // count.
    m_sim->addEntry(QStringLiteral("dm"), QStringLiteral("ichiro"), QStringLiteral("明日の試合"));

    const struct {
        const char *fault;
        const char *status;
    } cases[] = {
        {"500", "ダイレクト・メッセージ取得エラー"},
        {"notxml", "ダイレクト・メッセージXMLパースエラー"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case makes the message endpoint fail in one way: an HTTP 500 or a body that is not
        // XML. Each case yields its own status.
        ASSERT_TRUE(m_sim->setFault(QString::fromLatin1(c.fault), QStringLiteral("/direct_msg.asp")));
        EXPECT_EQ(fetchMessages(form), QString::fromUtf8(c.status));
        EXPECT_EQ(widget<MessagesModel>(form, "messagesModel")->count(), listed);
        EXPECT_EQ(caption(form), QStringLiteral("メッセージ"));
        EXPECT_TRUE(tray.balloons.isEmpty());
    }
    // The newest time stayed too: the message is new to the next fetch.
    m_sim->reset();
    // Once the faults are cleared, the queued message arrives as new, with the caption mark.
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    EXPECT_EQ(widget<MessagesModel>(form, "messagesModel")->count(), listed + 1);
    EXPECT_EQ(caption(form), QStringLiteral("メッセージ(*)"));
}

TEST_F(MessagesWindowTest, DoubleClickAndEnterFollowTheDoubleClickMode)
{
    MainWindow &form = startSimForm();
    QStringList opened;
    // URLs are collected instead of opened. Over all four modes exactly two are expected, and only
    // mode 2 fires the author-home action, once for Enter and once for a double click.
    form.setUrlOpener([&opened](const QString &url) { opened << url; });
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    ASSERT_GT(widget<MessagesModel>(form, "messagesModel")->count(), 0);
    // The go command moves focus to the message list with row 0 selected.
    trigger(form, "goMessagesAction");
    WAIT_TRUE(widget<EntryListView>(form, "messagesView")->hasFocus());
    ASSERT_EQ(widget<EntryListView>(form, "messagesView")->selectedRow(), 0);

    // Double-click mode and the action Enter and a double click must both fire; null means mode 3
    // fires neither.
    const struct {
        int mode;
        QAction *expected;
    } cases[] = {
        {0, widget<QAction>(form, "directMessageAction")},
        {1, widget<QAction>(form, "directMessageAction")},
        {2, widget<QAction>(form, "openAuthorHomeAction")},
        {3, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        form.settings().setDoubleClickAction(c.mode);
        // Cleared so the "/D @" check below sees only what this case writes.
        widget<QLineEdit>(form, "postEdit")->clear();
        QSignalSpy directMessage(widget<QAction>(form, "directMessageAction"), &QAction::triggered);
        QSignalSpy friendHome(widget<QAction>(form, "openAuthorHomeAction"), &QAction::triggered);

        widget<EntryListView>(form, "messagesView")->setFocus();
        WAIT_TRUE(widget<EntryListView>(form, "messagesView")->hasFocus());
        QTest::keyClick(widget<EntryListView>(form, "messagesView"), Qt::Key_Return);
        // Focus is taken back because the first action may have moved it to the input line, and
        // the double click must hit the list.
        widget<EntryListView>(form, "messagesView")->setFocus();
        WAIT_TRUE(widget<EntryListView>(form, "messagesView")->hasFocus());
        // The row's rectangle is in viewport coordinates, so the double click is sent to the
        // viewport.
        const QRect row0 = widget<EntryListView>(form, "messagesView")->visualRect(widget<MessagesModel>(form, "messagesModel")->index(0, 0));
        QTest::mouseDClick(widget<EntryListView>(form, "messagesView")->viewport(), Qt::LeftButton, {}, row0.center());

        // Enter and the double click each fire the chosen action once, giving 2; every other
        // action stays at 0.
        EXPECT_EQ(directMessage.count(), c.expected == widget<QAction>(form, "directMessageAction") ? 2 : 0);
        EXPECT_EQ(friendHome.count(), c.expected == widget<QAction>(form, "openAuthorHomeAction") ? 2 : 0);
        // Mode 0 on this page writes a direct message, not a reply.
        EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text().startsWith(QStringLiteral("/D @")),
                  c.expected == widget<QAction>(form, "directMessageAction"));
    }
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(MessagesWindowTest, SelectingAMessageFillsTheDetailPaneOnItsOwnPage)
{
    MainWindow &form = startSimForm();
    m_sim->addEntry(QStringLiteral("dm"), QStringLiteral("yuki"), QStringLiteral("写真は http://example.com/a+b です"));
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    // At least two messages are needed: the one just added and one the page already held.
    ASSERT_GT(widget<MessagesModel>(form, "messagesModel")->count(), 1);

    // On the timeline page a message selection leaves the pane alone.
    const QString shownBefore = widget<QLineEdit>(form, "authorName")->text();
    // Selecting row 1 while the timeline page is current must not replace the detail pane.
    widget<EntryListView>(form, "messagesView")->selectRow(1);
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), shownBefore);

    // The message page shows the selected row, links coloured.
    trigger(form, "goMessagesAction");
    widget<EntryListView>(form, "messagesView")->selectRow(0);
    EXPECT_EQ(widget<QLineEdit>(form, "authorName")->text(), QStringLiteral("田中ゆき(yuki)"));
    EXPECT_EQ(widget<EntryTextEdit>(form, "entryText")->detailText(), QStringLiteral("写真は http://example.com/a+b です"));
    // Index 10 falls inside the URL, which starts at index 4. The link found there ends before the
    // '+', so link detection stops at that character.
    EXPECT_EQ(widget<EntryTextEdit>(form, "entryText")->findLinkAt(10).link, QStringLiteral("http://example.com/a"));
    EXPECT_TRUE(widget<QLabel>(form, "entryTime")->isVisible());
    // The icon of a message row arrives like a timeline row's.
    WAIT_TRUE(!widget<QLabel>(form, "authorIcon")->pixmap().isNull());
    // The icon is loaded asynchronously and ends up at the label's 75×75 size.
    EXPECT_EQ(widget<QLabel>(form, "authorIcon")->pixmap().size(), QSize(75, 75));
}
