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
void typeText(QWidget *widget, const QString &text)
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
    void waitForPostDone()
    {
        WAIT_TRUE(sawStatus(QStringLiteral("ステータス送信終了")) || sawStatus(QStringLiteral("ステータス送信エラー")));
    }
};

TEST_F(PostingWindowTest, CounterLimitBeepAndEnterUnderRealKeys)
{
    MainWindow &form = startSimForm();
    int beeps = 0;
    form.setBeepHandler([&beeps] { ++beeps; });
    const QColor windowText = form.m_charCount->palette().color(QPalette::WindowText);
    const QColor red(255, 0, 0);
    form.m_postEdit->setFocus();
    WAIT_TRUE(form.m_postEdit->hasFocus());
    form.m_postEdit->setText(QString(199, QChar(u'あ')));

    struct Step {
        const char *what;
        std::function<void()> doValue;
        const char *Counter;
        bool over;
        int beeps;
    };
    const Step steps[] = {
        {"200th character", [&] { typeText(form.m_postEdit, QStringLiteral("あ")); }, "200", false, 0},
        {"201st character", [&] { typeText(form.m_postEdit, QStringLiteral("い")); }, "201", true, 1},
        {"every change above beeps", [&] { typeText(form.m_postEdit, QStringLiteral("x")); }, "202", true, 2},
        {"Enter above the limit", [&] { QTest::keyClick(form.m_postEdit, Qt::Key_Return); }, "202", true, 2},
        {"back to 201", [&] { QTest::keyClick(form.m_postEdit, Qt::Key_Backspace); }, "201", true, 3},
        {"back to 200", [&] { QTest::keyClick(form.m_postEdit, Qt::Key_Backspace); }, "200", false, 3},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.doValue();
        EXPECT_EQ(form.m_charCount->text(), QString::fromLatin1(step.Counter));
        EXPECT_EQ(form.m_charCount->palette().color(QPalette::WindowText), step.over ? red : windowText);
        EXPECT_EQ(beeps, step.beeps);
        EXPECT_EQ(form.m_sendButton->isEnabled(), !step.over);
    }
    // Enter inserted nothing and sent nothing.
    EXPECT_EQ(form.m_postEdit->text(), QString(199, QChar(u'あ')) + QStringLiteral("あ"));
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(postBodies().isEmpty());
}

// Japanese and emoji go out as the UTF-8 typed, with the signature; the
// input is cleared and focused again.
TEST_F(PostingWindowTest, EnterSendsTheTypedTextAsUtf8WithTheSignature)
{
    MainWindow &form = startSimForm();
    form.m_postEdit->setFocus();
    WAIT_TRUE(form.m_postEdit->hasFocus());
    typeText(form.m_postEdit, QStringLiteral("語😀 a"));
    EXPECT_EQ(form.m_charCount->text(), QStringLiteral("5"));

    QTest::keyClick(form.m_postEdit, Qt::Key_Return);
    // Under way: the input side is blocked.
    EXPECT_FALSE(form.m_postEdit->isEnabled());
    EXPECT_FALSE(form.m_sendButton->isEnabled());
    EXPECT_FALSE(form.m_addTagButton->isEnabled());
    EXPECT_EQ(statuses.value(0), QStringLiteral("ステータス送信中..."));
    waitForPostDone();

    EXPECT_TRUE(sawStatus(QStringLiteral("ステータス送信終了")));
    ASSERT_EQ(postBodies().size(), 1);
    EXPECT_EQ(postBodies().at(0), QByteArray("text=%E8%AA%9E%F0%9F%98%80%20a%20%2AWr%2A"));
    ASSERT_EQ(m_sim->posts().size(), 1);
    EXPECT_EQ(m_sim->posts().at(0).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("語😀 a *Wr*"));
    EXPECT_TRUE(form.m_postEdit->text().isEmpty());
    EXPECT_EQ(form.m_charCount->text(), QStringLiteral("0"));
    EXPECT_TRUE(form.m_postEdit->isEnabled());
    EXPECT_TRUE(form.m_sendButton->isEnabled());
    EXPECT_TRUE(form.m_addTagButton->isEnabled());
    WAIT_TRUE(form.m_postEdit->hasFocus());
}

TEST_F(PostingWindowTest, AFailedPostKeepsTheTextAndEnablesTheControls)
{
    MainWindow &form = startSimForm();
    ASSERT_TRUE(m_sim->setFault(QStringLiteral("500"), QStringLiteral("/new.asp")));
    form.m_postEdit->setText(QStringLiteral("あいう"));
    QTest::mouseClick(form.m_sendButton, Qt::LeftButton);
    waitForPostDone();

    EXPECT_EQ(statuses, QStringList({QStringLiteral("ステータス送信中..."), QStringLiteral("ステータス送信エラー")}));
    EXPECT_EQ(form.m_postEdit->text(), QStringLiteral("あいう"));
    EXPECT_EQ(form.m_charCount->text(), QStringLiteral("3"));
    EXPECT_TRUE(form.m_postEdit->isEnabled());
    EXPECT_TRUE(form.m_sendButton->isEnabled());
    EXPECT_TRUE(form.m_addTagButton->isEnabled());
    WAIT_TRUE(form.m_postEdit->hasFocus());
    EXPECT_EQ(postBodies().size(), 1);
}

// The user's text written while the post is under way is never cleared:
// with the input blocked through a tag mark, unblocked by typing on.
TEST_F(PostingWindowTest, TextChangedDuringThePostIsKept)
{
    struct Case {
        bool updateBlock;
        const char *change;
        QString expected;
    };
    const Case cases[] = {
        {true, "markButtonG", QStringLiteral("/G hello")},
        {false, "typing", QStringLiteral("hello world")},
    };
    MainWindow &form = startSimForm();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        m_sim->reset();
        statuses.clear();
        form.settings().setEnableUpdateBlock(c.updateBlock);
        form.m_postEdit->setFocus();
        WAIT_TRUE(form.m_postEdit->hasFocus());
        form.m_postEdit->setText(QStringLiteral("hello"));
        QTest::keyClick(form.m_postEdit, Qt::Key_Return);
        EXPECT_EQ(form.m_postEdit->isEnabled(), !c.updateBlock);
        // The completion cannot come before the event loop runs again.
        if (c.updateBlock)
            QTest::mouseClick(form.m_markButtonG, Qt::LeftButton);
        else
            typeText(form.m_postEdit, QStringLiteral(" world"));
        waitForPostDone();

        EXPECT_TRUE(sawStatus(QStringLiteral("ステータス送信終了")));
        EXPECT_EQ(postBodies(), QList<QByteArray>{"text=hello%20%2AWr%2A"});
        EXPECT_EQ(form.m_postEdit->text(), c.expected);
        EXPECT_TRUE(form.m_postEdit->isEnabled());
    }
}

TEST_F(PostingWindowTest, WithoutCredentialsNothingIsSentNorBlocked)
{
    MainWindow &form = startSimForm();
    form.settings().setPassword(QString());
    form.m_postEdit->setFocus();
    WAIT_TRUE(form.m_postEdit->hasFocus());
    form.m_postEdit->setText(QStringLiteral("hello"));
    QTest::keyClick(form.m_postEdit, Qt::Key_Return);
    EXPECT_TRUE(form.m_postEdit->isEnabled());
    EXPECT_TRUE(form.m_sendButton->isEnabled());
    EXPECT_TRUE(statuses.isEmpty());
    QTest::qWait(200);
    EXPECT_TRUE(postBodies().isEmpty());
    EXPECT_EQ(form.m_postEdit->text(), QStringLiteral("hello"));
}

// Each mark goes in front, however often it is pressed; the caret keeps its
// place and the focus stays on the button.
TEST_F(PostingWindowTest, TagMarksPutTheirTextInFront)
{
    MainWindow &form = startSimForm();
    const struct {
        QPushButton *button;
        const char *mark;
    } rows[] = {
        {form.m_markButtonD, "/D @ "}, {form.m_markButtonB, "/B http:// "}, {form.m_markButtonT, "/T 0000 "},
        {form.m_markButtonG, "/G "},   {form.m_markButtonN, "/N "},         {form.m_markButtonP, "/P "},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.mark);
        form.m_postEdit->setText(QStringLiteral("abc"));
        form.m_postEdit->setCursorPosition(1);
        QTest::mouseClick(row.button, Qt::LeftButton);
        EXPECT_EQ(form.m_postEdit->text(), QString::fromLatin1(row.mark) + QStringLiteral("abc"));
        EXPECT_EQ(form.m_postEdit->cursorPosition(), 1);
        EXPECT_TRUE(row.button->hasFocus());
    }
    form.m_postEdit->setText(QStringLiteral("abc"));
    QTest::mouseClick(form.m_markButtonB, Qt::LeftButton);
    QTest::mouseClick(form.m_markButtonB, Qt::LeftButton);
    EXPECT_EQ(form.m_postEdit->text(), QStringLiteral("/B http:// /B http:// abc"));
    EXPECT_EQ(form.m_charCount->text(), QStringLiteral("25"));
}

TEST_F(PostingWindowTest, EnterInAnEmptyInputRefreshesLikeUpdate)
{
    MainWindow &form = startSimForm();
    m_sim->reset();
    form.m_postEdit->setFocus();
    WAIT_TRUE(form.m_postEdit->hasFocus());
    QTest::keyClick(form.m_postEdit, Qt::Key_Return);
    EXPECT_EQ(statuses.value(0), QStringLiteral("フレンド・タイムライン取得中..."));
    // The timeline, then the direct messages after it.
    WAIT_EQ(countRequests(QStringLiteral("/direct_msg.asp?cnt=40")), 1);
    EXPECT_EQ(requestLines().value(0), QStringLiteral("GET /friends_msg.asp?cnt=40 HTTP/1.1"));
    EXPECT_TRUE(postBodies().isEmpty());
    EXPECT_TRUE(form.m_postEdit->text().isEmpty());
}

// A reply typed after the reply command goes out with "remsgid" and comes
// back in the timeline with the refresh two seconds later; a later post
// that no longer begins with "@" + the author forgets the reply.
TEST_F(PostingWindowTest, AReplyArrivesAsSuchAndComesBackInTheTimeline)
{
    MainWindow &form = startSimForm();
    int row = 0;
    while (row < form.m_timelineModel->count() && form.m_timelineModel->item(row).authorId == QLatin1String("wren"))
        ++row;
    ASSERT_LT(row, form.m_timelineModel->count());
    const TimelineEntry entry = form.m_timelineModel->item(row);
    form.m_timelineView->setFocus();
    WAIT_TRUE(form.m_timelineView->hasFocus());
    form.m_timelineView->selectRow(row);
    QTest::keySequence(form.m_timelineView, QKeySequence(QStringLiteral("Ctrl+T")));
    ASSERT_EQ(form.m_postEdit->text(), QLatin1Char('@') + entry.authorId + QLatin1Char(' '));
    ASSERT_TRUE(form.m_postEdit->hasFocus());

    m_sim->reset();
    typeText(form.m_postEdit, QStringLiteral("了解です"));
    QTest::keyClick(form.m_postEdit, Qt::Key_Return);
    waitForPostDone();
    const QString sent = QLatin1Char('@') + entry.authorId + QStringLiteral(" 了解です");
    ASSERT_EQ(postBodies().size(), 1);
    EXPECT_TRUE(postBodies().at(0).startsWith("text=%40"));
    EXPECT_TRUE(postBodies().at(0).endsWith("&remsgid=" + entry.id.toLatin1() + "&"));
    ASSERT_EQ(m_sim->posts().size(), 1);
    EXPECT_EQ(m_sim->posts().at(0).toObject().value(QStringLiteral("text")).toString(), sent + QStringLiteral(" *Wr*"));
    EXPECT_EQ(m_sim->posts().at(0).toObject().value(QStringLiteral("remsgid")).toString(), entry.id);

    auto listed = [&form] {
        for (int i = 0; i < form.m_timelineModel->count(); ++i)
            if (form.m_timelineModel->item(i).authorId == QLatin1String("wren") &&
                form.m_timelineModel->searchText(i).contains(QStringLiteral("了解です")))
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(listed, 8000));
    EXPECT_EQ(countRequests(QStringLiteral("/show.asp")), 1);
    // That refresh fetches no direct messages.
    EXPECT_EQ(countRequests(QStringLiteral("/direct_msg.asp?cnt=40")), 0);

    for (const QString &text : {QStringLiteral("plain"), sent}) {
        statuses.clear();
        form.m_postEdit->setText(text);
        QTest::keyClick(form.m_postEdit, Qt::Key_Return);
        waitForPostDone();
    }
    ASSERT_EQ(postBodies().size(), 3);
    EXPECT_FALSE(postBodies().at(1).contains("remsgid"));
    EXPECT_FALSE(postBodies().at(2).contains("remsgid"));
}
