// The direct-message page against the local service: a message from the
// service arrives with its notices, a failed fetch changes nothing but the
// status line, and double click and Enter follow doubleClickAction.
#include "test_simwindow_fixture.h"

#include "rowlist.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

class MessagesWindowTest : public SimWindowTest {
protected:
    // Ctrl+M, then the fetch's outcome; returns the status it ended with.
    QString fetchMessages(MainWindow &form)
    {
        statuses.clear();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QTest::keySequence(target, QKeySequence(QStringLiteral("Ctrl+M")));
        EXPECT_EQ(statuses.value(0), QStringLiteral("ダイレクト・メッセージ取得中..."));
        WAIT_TRUE(statuses.size() >= 2);
        return statuses.value(1);
    }

    static QString caption(MainWindow &form)
    {
        return form.m_listTabs->tabText(form.m_listTabs->indexOf(form.m_messagesPage));
    }

    static int unreadRows(MainWindow &form)
    {
        int count = 0;
        for (int row = 0; row < form.m_messagesModel->count(); ++row)
            count += form.m_messagesModel->state(row) == StateIndexUnread;
        return count;
    }
};

TEST_F(MessagesWindowTest, AMessageFromTheServiceArrivesMarkedWithItsNotices)
{
    MainWindow &form = startSimForm();
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    const int listed = form.m_messagesModel->count();
    ASSERT_GT(listed, 0);
    EXPECT_EQ(unreadRows(form), 0);
    EXPECT_EQ(caption(form), QStringLiteral("メッセージ"));
    EXPECT_TRUE(tray.balloons.isEmpty());

    m_sim->addEntry(QStringLiteral("dm"), QStringLiteral("hanako"), QStringLiteral("今夜は\n雨です"));
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    ASSERT_EQ(form.m_messagesModel->count(), listed + 1);
    const QModelIndex top = form.m_messagesModel->index(0, 0);
    EXPECT_EQ(top.data().toString(), QStringLiteral("佐藤花子"));
    EXPECT_EQ(top.siblingAtColumn(1).data().toString(), QStringLiteral("今夜は雨です"));
    EXPECT_EQ(form.m_messagesModel->state(0), StateIndexUnread);
    EXPECT_EQ(unreadRows(form), 1);
    EXPECT_EQ(caption(form), QStringLiteral("メッセージ(*)"));
    ASSERT_EQ(tray.balloons.size(), 1);
    EXPECT_EQ(tray.balloons[0].kind, BalloonIcon::Information);
    EXPECT_EQ(tray.balloons[0].title, QStringLiteral("Timelog:新着ダイレクト・メッセージ"));
    EXPECT_EQ(tray.balloons[0].text, QStringLiteral("佐藤花子 : 今夜は雨です\r\n"));

    // Nothing new: the mark goes, the row and its unread mark stay.
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    EXPECT_EQ(form.m_messagesModel->count(), listed + 1);
    EXPECT_EQ(caption(form), QStringLiteral("メッセージ"));
    EXPECT_EQ(unreadRows(form), 1);
    EXPECT_EQ(tray.balloons.size(), 1);
}

TEST_F(MessagesWindowTest, AFailedFetchChangesOnlyTheStatusLine)
{
    MainWindow &form = startSimForm();
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    const int listed = form.m_messagesModel->count();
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
        ASSERT_TRUE(m_sim->setFault(QString::fromLatin1(c.fault), QStringLiteral("/direct_msg.asp")));
        EXPECT_EQ(fetchMessages(form), QString::fromUtf8(c.status));
        EXPECT_EQ(form.m_messagesModel->count(), listed);
        EXPECT_EQ(caption(form), QStringLiteral("メッセージ"));
        EXPECT_TRUE(tray.balloons.isEmpty());
    }
    // The newest time stayed too: the message is new to the next fetch.
    m_sim->reset();
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    EXPECT_EQ(form.m_messagesModel->count(), listed + 1);
    EXPECT_EQ(caption(form), QStringLiteral("メッセージ(*)"));
}

TEST_F(MessagesWindowTest, DoubleClickAndEnterFollowTheDoubleClickMode)
{
    MainWindow &form = startSimForm();
    QStringList opened;
    form.setUrlOpener([&opened](const QString &url) { opened << url; });
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    ASSERT_GT(form.m_messagesModel->count(), 0);
    form.goToMessages();
    WAIT_TRUE(form.m_messagesView->hasFocus());
    ASSERT_EQ(form.m_messagesView->selectedRow(), 0);

    const struct {
        int mode;
        QAction *expected;
    } cases[] = {
        {0, form.m_directMessageAction},
        {1, form.m_directMessageAction},
        {2, form.m_openAuthorHomeAction},
        {3, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        form.settings().setDoubleClickAction(c.mode);
        form.m_postEdit->clear();
        QSignalSpy directMessage(form.m_directMessageAction, &QAction::triggered);
        QSignalSpy friendHome(form.m_openAuthorHomeAction, &QAction::triggered);

        form.m_messagesView->setFocus();
        WAIT_TRUE(form.m_messagesView->hasFocus());
        QTest::keyClick(form.m_messagesView, Qt::Key_Return);
        form.m_messagesView->setFocus();
        WAIT_TRUE(form.m_messagesView->hasFocus());
        const QRect row0 = form.m_messagesView->visualRect(form.m_messagesModel->index(0, 0));
        QTest::mouseDClick(form.m_messagesView->viewport(), Qt::LeftButton, {}, row0.center());

        EXPECT_EQ(directMessage.count(), c.expected == form.m_directMessageAction ? 2 : 0);
        EXPECT_EQ(friendHome.count(), c.expected == form.m_openAuthorHomeAction ? 2 : 0);
        // Mode 0 on this page writes a direct message, not a reply.
        EXPECT_EQ(form.m_postEdit->text().startsWith(QStringLiteral("/D @")),
                  c.expected == form.m_directMessageAction);
    }
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(MessagesWindowTest, SelectingAMessageFillsTheDetailPaneOnItsOwnPage)
{
    MainWindow &form = startSimForm();
    m_sim->addEntry(QStringLiteral("dm"), QStringLiteral("yuki"), QStringLiteral("写真は http://example.com/a+b です"));
    EXPECT_EQ(fetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    ASSERT_GT(form.m_messagesModel->count(), 1);

    // On the timeline page a message selection leaves the pane alone.
    const QString shownBefore = form.m_authorName->text();
    form.m_messagesView->selectRow(1);
    EXPECT_EQ(form.m_authorName->text(), shownBefore);

    // The message page shows the selected row, links coloured.
    form.goToMessages();
    form.m_messagesView->selectRow(0);
    EXPECT_EQ(form.m_authorName->text(), QStringLiteral("田中ゆき(yuki)"));
    EXPECT_EQ(form.m_entryText->detailText(), QStringLiteral("写真は http://example.com/a+b です"));
    EXPECT_EQ(form.m_entryText->findLinkAt(10).link, QStringLiteral("http://example.com/a"));
    EXPECT_TRUE(form.m_entryTime->isVisible());
    // The icon of a message row arrives like a timeline row's.
    WAIT_TRUE(!form.m_authorIcon->pixmap().isNull());
    EXPECT_EQ(form.m_authorIcon->pixmap().size(), QSize(75, 75));
}
