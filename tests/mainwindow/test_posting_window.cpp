// Posting from the input line against the local service: the counter and
// its limit under real key presses, what reaches the service, and the input
// line after a post that succeeds, fails or is overtaken by the user.
#include "widgetlookup.h"
#include "test_simwindow_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Types text the way a keyboard (or an input method) delivers it: one key
// event per character, a surrogate pair in one event.
void typeText(QWidget *widget, const QString &text)
{
    // The loop works over UTF-16 code units.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by another unit is sent as a pair: "😀" is two QChars but one
        // key event. The bound check keeps a trailing lone high surrogate from reading past the
        // end.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // A key event with Key_unknown and text makes the line edit insert that text, as a
        // keyboard or input method would.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        // Skips the low surrogate of a pair; the loop's own increment adds the remaining 1.
        i += length - 1;
    }
}

} // namespace

// Fixture for posting tests against the simulated service.
class PostingWindowTest : public SimWindowTest {
protected:
    // The post's outcome, whatever the texts that follow it.
    void waitForPostDone()
    {
        // A post ends with either the success or the error status, and other statuses may come
        // after it.
        WAIT_TRUE(sawStatus(QStringLiteral("ステータス送信終了")) || sawStatus(QStringLiteral("ステータス送信エラー")));
    }
};

TEST_F(PostingWindowTest, CounterLimitBeepAndEnterUnderRealKeys)
{
    MainWindow &form = startSimForm();
    int beeps = 0;
    // Beeps are counted instead of sounded.
    form.setBeepHandler([&beeps] { ++beeps; });
    // The counter's normal colour, the expected colour whenever the text is within the limit.
    const QColor windowText = widget<QLabel>(form, "charCount")->palette().color(QPalette::WindowText);
    const QColor red(255, 0, 0);
    widget<QLineEdit>(form, "postEdit")->setFocus();
    WAIT_TRUE(widget<QLineEdit>(form, "postEdit")->hasFocus());
    // 199 characters are set directly, so typing crosses the 200 limit with real keys.
    widget<QLineEdit>(form, "postEdit")->setText(QString(199, QChar(u'あ')));

    // Counter is the expected counter text, over whether the counter is red and send disabled, and
    // beeps the running total of beeps.
    struct Step {
        const char *what;
        std::function<void()> doValue;
        const char *Counter;
        bool over;
        int beeps;
    };
    // Trace: 200 is still allowed. 201 turns red, beeps once and disables send. Each further
    // change above the limit beeps again (202 → 2). Enter at 202 changes nothing. A backspace to
    // 201 is still above and beeps (3), and a backspace to 200 clears the red without a beep.
    const Step steps[] = {
        {"200th character", [&] { typeText(widget<QLineEdit>(form, "postEdit"), QStringLiteral("あ")); }, "200", false, 0},
        {"201st character", [&] { typeText(widget<QLineEdit>(form, "postEdit"), QStringLiteral("い")); }, "201", true, 1},
        {"every change above beeps", [&] { typeText(widget<QLineEdit>(form, "postEdit"), QStringLiteral("x")); }, "202", true, 2},
        {"Enter above the limit", [&] { QTest::keyClick(widget<QLineEdit>(form, "postEdit"), Qt::Key_Return); }, "202", true, 2},
        {"back to 201", [&] { QTest::keyClick(widget<QLineEdit>(form, "postEdit"), Qt::Key_Backspace); }, "201", true, 3},
        {"back to 200", [&] { QTest::keyClick(widget<QLineEdit>(form, "postEdit"), Qt::Key_Backspace); }, "200", false, 3},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.doValue();
        EXPECT_EQ(widget<QLabel>(form, "charCount")->text(), QString::fromLatin1(step.Counter));
        EXPECT_EQ(widget<QLabel>(form, "charCount")->palette().color(QPalette::WindowText), step.over ? red : windowText);
        EXPECT_EQ(beeps, step.beeps);
        EXPECT_EQ(widget<QPushButton>(form, "sendButton")->isEnabled(), !step.over);
    }
    // Enter inserted nothing and sent nothing.
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), QString(199, QChar(u'あ')) + QStringLiteral("あ"));
    EXPECT_TRUE(statuses.isEmpty());
    // No status and no request body at all, so the Enter above the limit sent nothing.
    EXPECT_TRUE(postBodies().isEmpty());
}

// Japanese and emoji go out as the UTF-8 typed, with the signature; the
// input is cleared and focused again.
TEST_F(PostingWindowTest, EnterSendsTheTypedTextAsUtf8WithTheSignature)
{
    MainWindow &form = startSimForm();
    widget<QLineEdit>(form, "postEdit")->setFocus();
    WAIT_TRUE(widget<QLineEdit>(form, "postEdit")->hasFocus());
    typeText(widget<QLineEdit>(form, "postEdit"), QStringLiteral("語😀 a"));
    // The counter counts UTF-16 units: 語, the emoji as two units, the space and 'a' make 5.
    EXPECT_EQ(widget<QLabel>(form, "charCount")->text(), QStringLiteral("5"));

    QTest::keyClick(widget<QLineEdit>(form, "postEdit"), Qt::Key_Return);
    // Under way: the input side is blocked.
    EXPECT_FALSE(widget<QLineEdit>(form, "postEdit")->isEnabled());
    EXPECT_FALSE(widget<QPushButton>(form, "sendButton")->isEnabled());
    EXPECT_FALSE(widget<QPushButton>(form, "addTagButton")->isEnabled());
    // The in-progress status is set synchronously by the Enter key press.
    EXPECT_EQ(statuses.value(0), QStringLiteral("ステータス送信中..."));
    waitForPostDone();

    EXPECT_TRUE(sawStatus(QStringLiteral("ステータス送信終了")));
    ASSERT_EQ(postBodies().size(), 1);
    // The body is form-encoded UTF-8 with the signature " *Wr*" appended. Spaces are encoded as
    // %20 and asterisks as %2A.
    EXPECT_EQ(postBodies().at(0), QByteArray("text=%E8%AA%9E%F0%9F%98%80%20a%20%2AWr%2A"));
    ASSERT_EQ(m_sim->posts().size(), 1);
    // The same post as the simulated service parsed it, which confirms the round trip of the emoji
    // and the signature.
    EXPECT_EQ(m_sim->posts().at(0).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("語😀 a *Wr*"));
    EXPECT_TRUE(widget<QLineEdit>(form, "postEdit")->text().isEmpty());
    EXPECT_EQ(widget<QLabel>(form, "charCount")->text(), QStringLiteral("0"));
    EXPECT_TRUE(widget<QLineEdit>(form, "postEdit")->isEnabled());
    EXPECT_TRUE(widget<QPushButton>(form, "sendButton")->isEnabled());
    EXPECT_TRUE(widget<QPushButton>(form, "addTagButton")->isEnabled());
    // Focus comes back to the input line after completion, possibly on a later event.
    WAIT_TRUE(widget<QLineEdit>(form, "postEdit")->hasFocus());
}

TEST_F(PostingWindowTest, AFailedPostKeepsTheTextAndEnablesTheControls)
{
    MainWindow &form = startSimForm();
    // Every post to the posting endpoint answers HTTP 500.
    ASSERT_TRUE(m_sim->setFault(QStringLiteral("500"), QStringLiteral("/new.asp")));
    widget<QLineEdit>(form, "postEdit")->setText(QStringLiteral("あいう"));
    // Clicking the send button takes the same path as Enter.
    QTest::mouseClick(widget<QPushButton>(form, "sendButton"), Qt::LeftButton);
    waitForPostDone();

    // Exactly two statuses: in progress, then the error.
    EXPECT_EQ(statuses, QStringList({QStringLiteral("ステータス送信中..."), QStringLiteral("ステータス送信エラー")}));
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), QStringLiteral("あいう"));
    EXPECT_EQ(widget<QLabel>(form, "charCount")->text(), QStringLiteral("3"));
    EXPECT_TRUE(widget<QLineEdit>(form, "postEdit")->isEnabled());
    EXPECT_TRUE(widget<QPushButton>(form, "sendButton")->isEnabled());
    EXPECT_TRUE(widget<QPushButton>(form, "addTagButton")->isEnabled());
    WAIT_TRUE(widget<QLineEdit>(form, "postEdit")->hasFocus());
    // One body was recorded, so the request did reach the service before it failed.
    EXPECT_EQ(postBodies().size(), 1);
}

// The user's text written while the post is under way is never cleared:
// with the input blocked through a tag mark, unblocked by typing on.
TEST_F(PostingWindowTest, TextChangedDuringThePostIsKept)
{
    // updateBlock is the setting under test, change how the text is altered while the post runs,
    // and expected the text that must remain afterwards.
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
        // Each case starts with an empty request log and status list, so the body and status
        // checks see only this case.
        m_sim->reset();
        statuses.clear();
        form.settings().setEnableUpdateBlock(c.updateBlock);
        widget<QLineEdit>(form, "postEdit")->setFocus();
        WAIT_TRUE(widget<QLineEdit>(form, "postEdit")->hasFocus());
        widget<QLineEdit>(form, "postEdit")->setText(QStringLiteral("hello"));
        QTest::keyClick(widget<QLineEdit>(form, "postEdit"), Qt::Key_Return);
        // The input line is disabled during the post only when blocking is on.
        EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->isEnabled(), !c.updateBlock);
        // The completion cannot come before the event loop runs again.
        if (c.updateBlock)
            QTest::mouseClick(widget<QPushButton>(form, "markButtonG"), Qt::LeftButton);
        else
            typeText(widget<QLineEdit>(form, "postEdit"), QStringLiteral(" world"));
        waitForPostDone();

        EXPECT_TRUE(sawStatus(QStringLiteral("ステータス送信終了")));
        // Only "hello" went out; the change made during the post is not in the body.
        EXPECT_EQ(postBodies(), QList<QByteArray>{"text=hello%20%2AWr%2A"});
        // The changed text survives completion instead of being cleared: "/G hello" through the
        // mark, "hello world" through typing.
        EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), c.expected);
        EXPECT_TRUE(widget<QLineEdit>(form, "postEdit")->isEnabled());
    }
}

TEST_F(PostingWindowTest, WithoutCredentialsNothingIsSentNorBlocked)
{
    MainWindow &form = startSimForm();
    // With no password set, Enter must neither post nor block the controls.
    form.settings().setPassword(QString());
    widget<QLineEdit>(form, "postEdit")->setFocus();
    WAIT_TRUE(widget<QLineEdit>(form, "postEdit")->hasFocus());
    widget<QLineEdit>(form, "postEdit")->setText(QStringLiteral("hello"));
    QTest::keyClick(widget<QLineEdit>(form, "postEdit"), Qt::Key_Return);
    EXPECT_TRUE(widget<QLineEdit>(form, "postEdit")->isEnabled());
    EXPECT_TRUE(widget<QPushButton>(form, "sendButton")->isEnabled());
    EXPECT_TRUE(statuses.isEmpty());
    // Gives a stray request time to show up, so the empty list below means something.
    QTest::qWait(200);
    EXPECT_TRUE(postBodies().isEmpty());
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), QStringLiteral("hello"));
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
        {widget<QPushButton>(form, "markButtonD"), "/D @ "}, {widget<QPushButton>(form, "markButtonB"), "/B http:// "}, {widget<QPushButton>(form, "markButtonT"), "/T 0000 "},
        {widget<QPushButton>(form, "markButtonG"), "/G "},   {widget<QPushButton>(form, "markButtonN"), "/N "},         {widget<QPushButton>(form, "markButtonP"), "/P "},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.mark);
        widget<QLineEdit>(form, "postEdit")->setText(QStringLiteral("abc"));
        widget<QLineEdit>(form, "postEdit")->setCursorPosition(1);
        QTest::mouseClick(row.button, Qt::LeftButton);
        EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), QString::fromLatin1(row.mark) + QStringLiteral("abc"));
        // The caret stays at position 1 even though text was added in front of it.
        EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->cursorPosition(), 1);
        // Clicking a mark button leaves focus on that button, not on the input line.
        EXPECT_TRUE(row.button->hasFocus());
    }
    widget<QLineEdit>(form, "postEdit")->setText(QStringLiteral("abc"));
    QTest::mouseClick(widget<QPushButton>(form, "markButtonB"), Qt::LeftButton);
    QTest::mouseClick(widget<QPushButton>(form, "markButtonB"), Qt::LeftButton);
    // A second press adds the mark in front again instead of being skipped.
    EXPECT_EQ(widget<QLineEdit>(form, "postEdit")->text(), QStringLiteral("/B http:// /B http:// abc"));
    EXPECT_EQ(widget<QLabel>(form, "charCount")->text(), QStringLiteral("25"));
}

TEST_F(PostingWindowTest, EnterInAnEmptyInputRefreshesLikeUpdate)
{
    MainWindow &form = startSimForm();
    // Clears the recorded requests so the request checks see only what this Enter causes.
    m_sim->reset();
    widget<QLineEdit>(form, "postEdit")->setFocus();
    WAIT_TRUE(widget<QLineEdit>(form, "postEdit")->hasFocus());
    QTest::keyClick(widget<QLineEdit>(form, "postEdit"), Qt::Key_Return);
    // With an empty input, Enter starts the timeline fetch instead of a post.
    EXPECT_EQ(statuses.value(0), QStringLiteral("フレンド・タイムライン取得中..."));
    // The timeline, then the direct messages after it.
    WAIT_EQ(countRequests(QStringLiteral("/direct_msg.asp?cnt=40")), 1);
    // The timeline request is the first one made.
    EXPECT_EQ(requestLines().value(0), QStringLiteral("GET /friends_msg.asp?cnt=40 HTTP/1.1"));
    EXPECT_TRUE(postBodies().isEmpty());
    // No post was made, and the input line stays empty.
    EXPECT_TRUE(widget<QLineEdit>(form, "postEdit")->text().isEmpty());
}

// A reply typed after the reply command goes out with "remsgid" and comes
// back in the timeline with the refresh two seconds later; a later post
// that no longer begins with "@" + the author forgets the reply.
TEST_F(PostingWindowTest, AReplyArrivesAsSuchAndComesBackInTheTimeline)
{
    MainWindow &form = startSimForm();
    // Skips rows by the account the test posts as (its reply comes back under that id below), so
    // the reply goes to someone else.
    int row = 0;
    while (row < widget<TimelineModel>(form, "timelineModel")->count() && widget<TimelineModel>(form, "timelineModel")->item(row).authorId == QLatin1String("wren"))
        ++row;
    ASSERT_LT(row, widget<TimelineModel>(form, "timelineModel")->count());
    const TimelineEntry entry = widget<TimelineModel>(form, "timelineModel")->item(row);
    widget<EntryListView>(form, "timelineView")->setFocus();
    WAIT_TRUE(widget<EntryListView>(form, "timelineView")->hasFocus());
    widget<EntryListView>(form, "timelineView")->selectRow(row);
    QTest::keySequence(widget<EntryListView>(form, "timelineView"), QKeySequence(QStringLiteral("Ctrl+T")));
    // The reply command fills "@author " and moves focus to the input line.
    ASSERT_EQ(widget<QLineEdit>(form, "postEdit")->text(), QLatin1Char('@') + entry.authorId + QLatin1Char(' '));
    ASSERT_TRUE(widget<QLineEdit>(form, "postEdit")->hasFocus());

    // Resets the service's records so the bodies and posts below belong to this reply.
    m_sim->reset();
    typeText(widget<QLineEdit>(form, "postEdit"), QStringLiteral("了解です"));
    QTest::keyClick(widget<QLineEdit>(form, "postEdit"), Qt::Key_Return);
    waitForPostDone();
    const QString sent = QLatin1Char('@') + entry.authorId + QStringLiteral(" 了解です");
    ASSERT_EQ(postBodies().size(), 1);
    // '@' is sent escaped, and the reply id follows as "remsgid=<id>&" at the end of the body.
    EXPECT_TRUE(postBodies().at(0).startsWith("text=%40"));
    EXPECT_TRUE(postBodies().at(0).endsWith("&remsgid=" + entry.id.toLatin1() + "&"));
    ASSERT_EQ(m_sim->posts().size(), 1);
    EXPECT_EQ(m_sim->posts().at(0).toObject().value(QStringLiteral("text")).toString(), sent + QStringLiteral(" *Wr*"));
    EXPECT_EQ(m_sim->posts().at(0).toObject().value(QStringLiteral("remsgid")).toString(), entry.id);

    // Looks for a row by the posting account whose text contains the reply.
    auto listed = [&form] {
        for (int i = 0; i < widget<TimelineModel>(form, "timelineModel")->count(); ++i)
            if (widget<TimelineModel>(form, "timelineModel")->item(i).authorId == QLatin1String("wren") &&
                widget<TimelineModel>(form, "timelineModel")->searchText(i).contains(QStringLiteral("了解です")))
                return true;
        return false;
    };
    // Up to 8 seconds are allowed for the refresh that follows the post.
    EXPECT_TRUE(QTest::qWaitFor(listed, 8000));
    // Exactly one detail request was made.
    EXPECT_EQ(countRequests(QStringLiteral("/show.asp")), 1);
    // That refresh fetches no direct messages.
    EXPECT_EQ(countRequests(QStringLiteral("/direct_msg.asp?cnt=40")), 0);

    // A plain post first, then the exact reply text again. Because the plain post dropped the
    // reply, the second one carries no remsgid even though it begins with "@" + author.
    for (const QString &text : {QStringLiteral("plain"), sent}) {
        statuses.clear();
        widget<QLineEdit>(form, "postEdit")->setText(text);
        QTest::keyClick(widget<QLineEdit>(form, "postEdit"), Qt::Key_Return);
        waitForPostDone();
    }
    // Three bodies: the reply, the plain post and the resent text.
    ASSERT_EQ(postBodies().size(), 3);
    EXPECT_FALSE(postBodies().at(1).contains("remsgid"));
    EXPECT_FALSE(postBodies().at(2).contains("remsgid"));
}
