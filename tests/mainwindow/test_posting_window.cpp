// Posting from the input line against the local service: the counter and
// its limit under real key presses, what reaches the service, and the input
// line after a post that succeeds, fails or is overtaken by the user.
#include "test_simwindow_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Types text the way a keyboard (or an input method) delivers it: one key
// event per character, a surrogate pair in one event.
void TypeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

} // namespace

class PostingWindowTest : public SimWindowTest {
protected:
    // The post's outcome, whatever the texts that follow it.
    void WaitForPostDone()
    {
        WAIT_TRUE(SawStatus(QStringLiteral("ステータス送信終了")) || SawStatus(QStringLiteral("ステータス送信エラー")));
    }
};

TEST_F(PostingWindowTest, CounterLimitBeepAndEnterUnderRealKeys)
{
    TFormMain &form = StartSimForm();
    int beeps = 0;
    form.SetBeepHandler([&beeps] { ++beeps; });
    const QColor windowText = form.LabelStatusLength->palette().color(QPalette::WindowText);
    const QColor red(255, 0, 0);
    form.EditStatus->setFocus();
    WAIT_TRUE(form.EditStatus->hasFocus());
    form.EditStatus->setText(QString(199, QChar(u'あ')));

    struct TStep {
        const char *What;
        std::function<void()> Do;
        const char *Counter;
        bool Over;
        int Beeps;
    };
    const TStep steps[] = {
        {"200th character", [&] { TypeText(form.EditStatus, QStringLiteral("あ")); }, "200", false, 0},
        {"201st character", [&] { TypeText(form.EditStatus, QStringLiteral("い")); }, "201", true, 1},
        {"every change above beeps", [&] { TypeText(form.EditStatus, QStringLiteral("x")); }, "202", true, 2},
        {"Enter above the limit", [&] { QTest::keyClick(form.EditStatus, Qt::Key_Return); }, "202", true, 2},
        {"back to 201", [&] { QTest::keyClick(form.EditStatus, Qt::Key_Backspace); }, "201", true, 3},
        {"back to 200", [&] { QTest::keyClick(form.EditStatus, Qt::Key_Backspace); }, "200", false, 3},
    };
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.What);
        step.Do();
        EXPECT_EQ(form.LabelStatusLength->text(), QString::fromLatin1(step.Counter));
        EXPECT_EQ(form.LabelStatusLength->palette().color(QPalette::WindowText), step.Over ? red : windowText);
        EXPECT_EQ(beeps, step.Beeps);
        EXPECT_EQ(form.ButtonUpdate->isEnabled(), !step.Over);
    }
    // Enter inserted nothing and sent nothing.
    EXPECT_EQ(form.EditStatus->text(), QString(199, QChar(u'あ')) + QStringLiteral("あ"));
    EXPECT_TRUE(Statuses.isEmpty());
    EXPECT_TRUE(PostBodies().isEmpty());
}

// Japanese and emoji go out as the UTF-8 typed, with the signature; the
// input is cleared and focused again.
TEST_F(PostingWindowTest, EnterSendsTheTypedTextAsUtf8WithTheSignature)
{
    TFormMain &form = StartSimForm();
    form.EditStatus->setFocus();
    WAIT_TRUE(form.EditStatus->hasFocus());
    TypeText(form.EditStatus, QStringLiteral("語😀 a"));
    EXPECT_EQ(form.LabelStatusLength->text(), QStringLiteral("5"));

    QTest::keyClick(form.EditStatus, Qt::Key_Return);
    // Under way: the input side is blocked.
    EXPECT_FALSE(form.EditStatus->isEnabled());
    EXPECT_FALSE(form.ButtonUpdate->isEnabled());
    EXPECT_FALSE(form.ButtonAddTag->isEnabled());
    EXPECT_EQ(Statuses.value(0), QStringLiteral("ステータス送信中..."));
    WaitForPostDone();

    EXPECT_TRUE(SawStatus(QStringLiteral("ステータス送信終了")));
    ASSERT_EQ(PostBodies().size(), 1);
    EXPECT_EQ(PostBodies().at(0), QByteArray("text=%E8%AA%9E%F0%9F%98%80%20a%20%2AWr%2A"));
    ASSERT_EQ(Sim->Posts().size(), 1);
    EXPECT_EQ(Sim->Posts().at(0).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("語😀 a *Wr*"));
    EXPECT_TRUE(form.EditStatus->text().isEmpty());
    EXPECT_EQ(form.LabelStatusLength->text(), QStringLiteral("0"));
    EXPECT_TRUE(form.EditStatus->isEnabled());
    EXPECT_TRUE(form.ButtonUpdate->isEnabled());
    EXPECT_TRUE(form.ButtonAddTag->isEnabled());
    WAIT_TRUE(form.EditStatus->hasFocus());
}

TEST_F(PostingWindowTest, AFailedPostKeepsTheTextAndEnablesTheControls)
{
    TFormMain &form = StartSimForm();
    ASSERT_TRUE(Sim->SetFault(QStringLiteral("500"), QStringLiteral("/new.asp")));
    form.EditStatus->setText(QStringLiteral("あいう"));
    QTest::mouseClick(form.ButtonUpdate, Qt::LeftButton);
    WaitForPostDone();

    EXPECT_EQ(Statuses, QStringList({QStringLiteral("ステータス送信中..."), QStringLiteral("ステータス送信エラー")}));
    EXPECT_EQ(form.EditStatus->text(), QStringLiteral("あいう"));
    EXPECT_EQ(form.LabelStatusLength->text(), QStringLiteral("3"));
    EXPECT_TRUE(form.EditStatus->isEnabled());
    EXPECT_TRUE(form.ButtonUpdate->isEnabled());
    EXPECT_TRUE(form.ButtonAddTag->isEnabled());
    WAIT_TRUE(form.EditStatus->hasFocus());
    EXPECT_EQ(PostBodies().size(), 1);
}

// The user's text written while the post is under way is never cleared:
// with the input blocked through a tag mark, unblocked by typing on.
TEST_F(PostingWindowTest, TextChangedDuringThePostIsKept)
{
    struct TCase {
        bool UpdateBlock;
        const char *Change;
        QString Expected;
    };
    const TCase cases[] = {
        {true, "ButtonG", QStringLiteral("/G hello")},
        {false, "typing", QStringLiteral("hello world")},
    };
    TFormMain &form = StartSimForm();
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Change);
        Sim->Reset();
        Statuses.clear();
        form.Settings().SetEnableUpdateBlock(c.UpdateBlock);
        form.EditStatus->setFocus();
        WAIT_TRUE(form.EditStatus->hasFocus());
        form.EditStatus->setText(QStringLiteral("hello"));
        QTest::keyClick(form.EditStatus, Qt::Key_Return);
        EXPECT_EQ(form.EditStatus->isEnabled(), !c.UpdateBlock);
        // The completion cannot come before the event loop runs again.
        if (c.UpdateBlock)
            QTest::mouseClick(form.ButtonG, Qt::LeftButton);
        else
            TypeText(form.EditStatus, QStringLiteral(" world"));
        WaitForPostDone();

        EXPECT_TRUE(SawStatus(QStringLiteral("ステータス送信終了")));
        EXPECT_EQ(PostBodies(), QList<QByteArray>{"text=hello%20%2AWr%2A"});
        EXPECT_EQ(form.EditStatus->text(), c.Expected);
        EXPECT_TRUE(form.EditStatus->isEnabled());
    }
}

TEST_F(PostingWindowTest, WithoutCredentialsNothingIsSentNorBlocked)
{
    TFormMain &form = StartSimForm();
    form.Settings().SetPassword(QString());
    form.EditStatus->setFocus();
    WAIT_TRUE(form.EditStatus->hasFocus());
    form.EditStatus->setText(QStringLiteral("hello"));
    QTest::keyClick(form.EditStatus, Qt::Key_Return);
    EXPECT_TRUE(form.EditStatus->isEnabled());
    EXPECT_TRUE(form.ButtonUpdate->isEnabled());
    EXPECT_TRUE(Statuses.isEmpty());
    QTest::qWait(200);
    EXPECT_TRUE(PostBodies().isEmpty());
    EXPECT_EQ(form.EditStatus->text(), QStringLiteral("hello"));
}

// Each mark goes in front, however often it is pressed; the caret keeps its
// place and the focus stays on the button.
TEST_F(PostingWindowTest, TagMarksPutTheirTextInFront)
{
    TFormMain &form = StartSimForm();
    const struct {
        QPushButton *Button;
        const char *Mark;
    } rows[] = {
        {form.ButtonD, "/D @ "}, {form.ButtonB, "/B http:// "}, {form.ButtonT, "/T 0000 "},
        {form.ButtonG, "/G "},   {form.ButtonN, "/N "},         {form.ButtonP, "/P "},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Mark);
        form.EditStatus->setText(QStringLiteral("abc"));
        form.EditStatus->setCursorPosition(1);
        QTest::mouseClick(row.Button, Qt::LeftButton);
        EXPECT_EQ(form.EditStatus->text(), QString::fromLatin1(row.Mark) + QStringLiteral("abc"));
        EXPECT_EQ(form.EditStatus->cursorPosition(), 1);
        EXPECT_TRUE(row.Button->hasFocus());
    }
    form.EditStatus->setText(QStringLiteral("abc"));
    QTest::mouseClick(form.ButtonB, Qt::LeftButton);
    QTest::mouseClick(form.ButtonB, Qt::LeftButton);
    EXPECT_EQ(form.EditStatus->text(), QStringLiteral("/B http:// /B http:// abc"));
    EXPECT_EQ(form.LabelStatusLength->text(), QStringLiteral("25"));
}

TEST_F(PostingWindowTest, EnterInAnEmptyInputRefreshesLikeUpdate)
{
    TFormMain &form = StartSimForm();
    Sim->Reset();
    form.EditStatus->setFocus();
    WAIT_TRUE(form.EditStatus->hasFocus());
    QTest::keyClick(form.EditStatus, Qt::Key_Return);
    EXPECT_EQ(Statuses.value(0), QStringLiteral("フレンド・タイムライン取得中..."));
    // The timeline, then the direct messages after it.
    WAIT_EQ(CountRequests(QStringLiteral("/direct_msg.asp?cnt=40")), 1);
    EXPECT_EQ(RequestLines().value(0), QStringLiteral("GET /friends_msg.asp?cnt=40 HTTP/1.1"));
    EXPECT_TRUE(PostBodies().isEmpty());
    EXPECT_TRUE(form.EditStatus->text().isEmpty());
}

// A reply typed after the reply command goes out with "remsgid" and comes
// back in the timeline with the refresh two seconds later; a later post
// that no longer begins with "@" + the author forgets the reply.
TEST_F(PostingWindowTest, AReplyArrivesAsSuchAndComesBackInTheTimeline)
{
    TFormMain &form = StartSimForm();
    int row = 0;
    while (row < form.FFriendsModel->Count() && form.FFriendsModel->Item(row).AuthorId == QLatin1String("wren"))
        ++row;
    ASSERT_LT(row, form.FFriendsModel->Count());
    const TFriendItem entry = form.FFriendsModel->Item(row);
    form.ListViewFriends->setFocus();
    WAIT_TRUE(form.ListViewFriends->hasFocus());
    form.ListViewFriends->SelectRow(row);
    QTest::keySequence(form.ListViewFriends, QKeySequence(QStringLiteral("Ctrl+T")));
    ASSERT_EQ(form.EditStatus->text(), QLatin1Char('@') + entry.AuthorId + QLatin1Char(' '));
    ASSERT_TRUE(form.EditStatus->hasFocus());

    Sim->Reset();
    TypeText(form.EditStatus, QStringLiteral("了解です"));
    QTest::keyClick(form.EditStatus, Qt::Key_Return);
    WaitForPostDone();
    const QString sent = QLatin1Char('@') + entry.AuthorId + QStringLiteral(" 了解です");
    ASSERT_EQ(PostBodies().size(), 1);
    EXPECT_TRUE(PostBodies().at(0).startsWith("text=%40"));
    EXPECT_TRUE(PostBodies().at(0).endsWith("&remsgid=" + entry.Id.toLatin1() + "&"));
    ASSERT_EQ(Sim->Posts().size(), 1);
    EXPECT_EQ(Sim->Posts().at(0).toObject().value(QStringLiteral("text")).toString(), sent + QStringLiteral(" *Wr*"));
    EXPECT_EQ(Sim->Posts().at(0).toObject().value(QStringLiteral("remsgid")).toString(), entry.Id);

    auto listed = [&form] {
        for (int i = 0; i < form.FFriendsModel->Count(); ++i)
            if (form.FFriendsModel->Item(i).AuthorId == QLatin1String("wren") &&
                form.FFriendsModel->SearchText(i).contains(QStringLiteral("了解です")))
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(listed, 8000));
    EXPECT_EQ(CountRequests(QStringLiteral("/show.asp")), 1);
    // That refresh fetches no direct messages.
    EXPECT_EQ(CountRequests(QStringLiteral("/direct_msg.asp?cnt=40")), 0);

    for (const QString &text : {QStringLiteral("plain"), sent}) {
        Statuses.clear();
        form.EditStatus->setText(text);
        QTest::keyClick(form.EditStatus, Qt::Key_Return);
        WaitForPostDone();
    }
    ASSERT_EQ(PostBodies().size(), 3);
    EXPECT_FALSE(PostBodies().at(1).contains("remsgid"));
    EXPECT_FALSE(PostBodies().at(2).contains("remsgid"));
}
