// The direct-message page against the local service: a message from the
// service arrives with its notices, a failed fetch changes nothing but the
// status line, and double click and Enter follow ListDubbleClickMode.
#include "test_simwindow_fixture.h"

#include "UnitRowList.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

class MessagesWindowTest : public SimWindowTest {
protected:
    // Ctrl+M, then the fetch's outcome; returns the status it ended with.
    QString FetchMessages(TFormMain &form)
    {
        Statuses.clear();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QTest::keySequence(target, QKeySequence(QStringLiteral("Ctrl+M")));
        EXPECT_EQ(Statuses.value(0), QStringLiteral("ダイレクト・メッセージ取得中..."));
        WAIT_TRUE(Statuses.size() >= 2);
        return Statuses.value(1);
    }

    static QString Caption(TFormMain &form)
    {
        return form.PageControlList->tabText(form.PageControlList->indexOf(form.TabSheetMessage));
    }

    static int UnreadRows(TFormMain &form)
    {
        int count = 0;
        for (int row = 0; row < form.FMessagesModel->Count(); ++row)
            count += form.FMessagesModel->State(row) == StateIndexUnread;
        return count;
    }
};

TEST_F(MessagesWindowTest, AMessageFromTheServiceArrivesMarkedWithItsNotices)
{
    TFormMain &form = StartSimForm();
    EXPECT_EQ(FetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    const int listed = form.FMessagesModel->Count();
    ASSERT_GT(listed, 0);
    EXPECT_EQ(UnreadRows(form), 0);
    EXPECT_EQ(Caption(form), QStringLiteral("メッセージ"));
    EXPECT_TRUE(Tray.Balloons.isEmpty());

    Sim->AddEntry(QStringLiteral("dm"), QStringLiteral("hanako"), QStringLiteral("今夜は\n雨です"));
    EXPECT_EQ(FetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    ASSERT_EQ(form.FMessagesModel->Count(), listed + 1);
    const QModelIndex top = form.FMessagesModel->index(0, 0);
    EXPECT_EQ(top.data().toString(), QStringLiteral("佐藤花子"));
    EXPECT_EQ(top.siblingAtColumn(1).data().toString(), QStringLiteral("今夜は雨です"));
    EXPECT_EQ(form.FMessagesModel->State(0), StateIndexUnread);
    EXPECT_EQ(UnreadRows(form), 1);
    EXPECT_EQ(Caption(form), QStringLiteral("メッセージ(*)"));
    ASSERT_EQ(Tray.Balloons.size(), 1);
    EXPECT_EQ(Tray.Balloons[0].Kind, TBalloonIconKind::biifInfo);
    EXPECT_EQ(Tray.Balloons[0].Title, QStringLiteral("Timelog:新着ダイレクト・メッセージ"));
    EXPECT_EQ(Tray.Balloons[0].Text, QStringLiteral("佐藤花子 : 今夜は雨です\r\n"));

    // Nothing new: the mark goes, the row and its unread mark stay.
    EXPECT_EQ(FetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    EXPECT_EQ(form.FMessagesModel->Count(), listed + 1);
    EXPECT_EQ(Caption(form), QStringLiteral("メッセージ"));
    EXPECT_EQ(UnreadRows(form), 1);
    EXPECT_EQ(Tray.Balloons.size(), 1);
}

TEST_F(MessagesWindowTest, AFailedFetchChangesOnlyTheStatusLine)
{
    TFormMain &form = StartSimForm();
    EXPECT_EQ(FetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    const int listed = form.FMessagesModel->Count();
    Sim->AddEntry(QStringLiteral("dm"), QStringLiteral("ichiro"), QStringLiteral("明日の試合"));

    const struct {
        const char *Fault;
        const char *Status;
    } cases[] = {
        {"500", "ダイレクト・メッセージ取得エラー"},
        {"notxml", "ダイレクト・メッセージXMLパースエラー"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Fault);
        ASSERT_TRUE(Sim->SetFault(QString::fromLatin1(c.Fault), QStringLiteral("/direct_msg.asp")));
        EXPECT_EQ(FetchMessages(form), QString::fromUtf8(c.Status));
        EXPECT_EQ(form.FMessagesModel->Count(), listed);
        EXPECT_EQ(Caption(form), QStringLiteral("メッセージ"));
        EXPECT_TRUE(Tray.Balloons.isEmpty());
    }
    // The newest time stayed too: the message is new to the next fetch.
    Sim->Reset();
    EXPECT_EQ(FetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    EXPECT_EQ(form.FMessagesModel->Count(), listed + 1);
    EXPECT_EQ(Caption(form), QStringLiteral("メッセージ(*)"));
}

TEST_F(MessagesWindowTest, DoubleClickAndEnterFollowTheDoubleClickMode)
{
    TFormMain &form = StartSimForm();
    QStringList opened;
    form.SetUrlOpener([&opened](const QString &url) { opened << url; });
    EXPECT_EQ(FetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    ASSERT_GT(form.FMessagesModel->Count(), 0);
    form.MenuMoveMessageClick();
    WAIT_TRUE(form.ListViewMessage->hasFocus());
    ASSERT_EQ(form.ListViewMessage->SelectedRow(), 0);

    const struct {
        int Mode;
        QAction *Expected;
    } cases[] = {
        {0, form.ActionDirectMessage},
        {1, form.ActionDirectMessage},
        {2, form.ActionFriendHome},
        {3, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Mode);
        form.Settings().SetListDubbleClickMode(c.Mode);
        form.EditStatus->clear();
        QSignalSpy directMessage(form.ActionDirectMessage, &QAction::triggered);
        QSignalSpy friendHome(form.ActionFriendHome, &QAction::triggered);

        form.ListViewMessage->setFocus();
        WAIT_TRUE(form.ListViewMessage->hasFocus());
        QTest::keyClick(form.ListViewMessage, Qt::Key_Return);
        form.ListViewMessage->setFocus();
        WAIT_TRUE(form.ListViewMessage->hasFocus());
        const QRect row0 = form.ListViewMessage->visualRect(form.FMessagesModel->index(0, 0));
        QTest::mouseDClick(form.ListViewMessage->viewport(), Qt::LeftButton, {}, row0.center());

        EXPECT_EQ(directMessage.count(), c.Expected == form.ActionDirectMessage ? 2 : 0);
        EXPECT_EQ(friendHome.count(), c.Expected == form.ActionFriendHome ? 2 : 0);
        // Mode 0 on this page writes a direct message, not a reply.
        EXPECT_EQ(form.EditStatus->text().startsWith(QStringLiteral("/D @")),
                  c.Expected == form.ActionDirectMessage);
    }
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(MessagesWindowTest, SelectingAMessageFillsTheDetailPaneOnItsOwnPage)
{
    TFormMain &form = StartSimForm();
    Sim->AddEntry(QStringLiteral("dm"), QStringLiteral("yuki"), QStringLiteral("写真は http://example.com/a+b です"));
    EXPECT_EQ(FetchMessages(form), QStringLiteral("ダイレクト・メッセージ取得終了"));
    ASSERT_GT(form.FMessagesModel->Count(), 1);

    // On the timeline page a message selection leaves the pane alone.
    const QString shownBefore = form.EditName->text();
    form.ListViewMessage->SelectRow(1);
    EXPECT_EQ(form.EditName->text(), shownBefore);

    // The message page shows the selected row, links coloured.
    form.MenuMoveMessageClick();
    form.ListViewMessage->SelectRow(0);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("田中ゆき(yuki)"));
    EXPECT_EQ(form.RichEditText->DetailText(), QStringLiteral("写真は http://example.com/a+b です"));
    EXPECT_EQ(form.RichEditText->FindLinkAt(10).Link, QStringLiteral("http://example.com/a"));
    EXPECT_TRUE(form.LabelDateTime->isVisible());
    // The icon of a message row arrives like a timeline row's.
    WAIT_TRUE(!form.WebBrowserIconImage->pixmap().isNull());
    EXPECT_EQ(form.WebBrowserIconImage->pixmap().size(), QSize(75, 75));
}
