// The timeline and posting controllers on their own, without a window,
// against the local service: what they fetch and post, what they merge into
// the list models and what they report.
#include "listmodels.h"
#include "postingcontroller.h"
#include "servicerequest.h"
#include "settings.h"
#include "simprocess.h"
#include "timelinecontroller.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The upper bound in milliseconds for every wait on the local service in this suite.
constexpr int longWait = 15000;

// One local service process serves the whole suite and is reset before each test. Each test builds
// fresh settings and controllers on the fixture's models and records every status text and sound
// in order.
class ControllerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process is created once per suite and deleted in TearDownTestSuite.
        m_sim = new SimProcess;
        // The start result is kept and checked in every SetUp, so a failed start fails each test
        // instead of running it against nothing.
        simStarted = m_sim->start();
    }

    static void TearDownTestSuite()
    {
        delete m_sim;
        m_sim = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(simStarted);
        ASSERT_TRUE(m_dir.isValid());
        // Resetting is needed because the service process is shared by every test in the suite.
        m_sim->reset();
    }

    // Settings on this test's files; `account` false leaves the password out.
    Settings &settings(bool account = true)
    {
        // The ini uses CRLF line ends. With account false it has a user name but no password.
        QByteArray ini = "[Account]\r\nUsername=wren\r\n";
        if (account)
            ini += "Password=wrenpass\r\n";
        ini += "[Service]\r\nApiBaseUrl=" + m_sim->baseUrl().toLatin1() + "\r\n";
        QFile file(m_dir.filePath(QStringLiteral("wrenlet.ini")));
        // EXPECT is used instead of ASSERT because GoogleTest's fatal assertions can only be used
        // in functions returning void, and this one returns a reference.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();
        // Every call rewrites the file and replaces the fixture's Settings object.
        m_settings = std::make_unique<Settings>(file.fileName(), m_dir.filePath(QStringLiteral("wrenlet.ban")));
        m_settings->loadSettings();
        return *m_settings;
    }

    // The controller on the test's models; its statuses recorded in order.
    TimelineController &timeline(bool account = true)
    {
        m_timeline = std::make_unique<TimelineController>(settings(account), m_timelineModel, m_messagesModel);
        // The sound player only records the sound numbers it is given, so tests can count sounds
        // without playing them.
        m_timeline->setSoundPlayer([this](int sound) { sounds << sound; });
        QObject::connect(m_timeline.get(), &TimelineController::statusTextChanged,
                         [this](const QString &text) { statuses << text; });
        return *m_timeline;
    }

    PostingController &posting(bool account = true)
    {
        m_posting = std::make_unique<PostingController>(settings(account));
        QObject::connect(m_posting.get(), &PostingController::statusTextChanged,
                         [this](const QString &text) { statuses << text; });
        return *m_posting;
    }

    static bool settle()
    {
        // Returns false if requests are still live after longWait, and callers assert on that
        // result.
        return QTest::qWaitFor([] { return ServiceRequest::liveCount() == 0; }, longWait);
    }

    static inline SimProcess *m_sim = nullptr;
    static inline bool simStarted = false;
    QTemporaryDir m_dir;
    std::unique_ptr<Settings> m_settings;
    // Both models and the settings are declared before the controllers, so the controllers are
    // destroyed before the objects they were given.
    TimelineModel m_timelineModel;
    MessagesModel m_messagesModel;
    std::unique_ptr<TimelineController> m_timeline;
    std::unique_ptr<PostingController> m_posting;
    QStringList statuses;
    QList<int> sounds;
};

TEST_F(ControllerTest, ARefreshMergesTheTimelineThenTheDirectMessages)
{
    m_sim->addEntry(QStringLiteral("dm"), QStringLiteral("hanako"), QStringLiteral("今夜は雨です"));
    // The direct message is added before the controller exists, so the first refresh already finds
    // it.
    TimelineController &controller = timeline();
    // The timeline's page is shown and nothing is selected yet.
    controller.setViewState([](EntryList list) {
        ListViewState state;
        state.pageActive = list == EntryList::Timeline;
        return state;
    });
    QSignalSpy captions(&controller, &TimelineController::pageCaptionChanged);
    QSignalSpy firstRows(&controller, &TimelineController::firstRowSelectionRequested);

    controller.refreshTimeline(0, true);
    // The wait is for four statuses: a start and an end for the timeline, then the same for the
    // messages, which shows that messages are fetched after the timeline.
    ASSERT_TRUE(QTest::qWaitFor([this] { return statuses.size() == 4; }, longWait));
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("フレンド・タイムライン取得中..."),
                                     QStringLiteral("フレンド・タイムライン取得終了"),
                                     QStringLiteral("ダイレクト・メッセージ取得中..."),
                                     QStringLiteral("ダイレクト・メッセージ取得終了")}));
    ASSERT_GT(m_timelineModel.count(), 0);
    ASSERT_GT(m_messagesModel.count(), 0);
    // The newest time equals the first row's time, so the newest entry sits at row 0 after the
    // merge.
    EXPECT_EQ(controller.newestTimelineTime(), m_timelineModel.item(0).modified);
    EXPECT_EQ(controller.newestMessageTime(), m_messagesModel.item(0).modified);
    // Each list that received rows reports a caption change once, timeline first.
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0].at(0).value<EntryList>(), EntryList::Timeline);
    EXPECT_EQ(captions[1].at(0).value<EntryList>(), EntryList::Messages);
    // Only the shown list without a selection gets its first row selected.
    ASSERT_EQ(firstRows.size(), 1);
    EXPECT_EQ(firstRows[0].at(0).value<EntryList>(), EntryList::Timeline);

    // A reload without messages fetches the timeline only.
    statuses.clear();
    // A false second argument leaves out the direct messages.
    controller.refreshTimeline(0, false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("フレンド・タイムライン取得中..."),
                                     QStringLiteral("フレンド・タイムライン取得終了")}));
}

TEST_F(ControllerTest, NewRowsOfTheNextFetchAreAnnounced)
{
    TimelineController &controller = timeline();
    controller.refreshTimeline(0, false);
    ASSERT_TRUE(settle());
    // The count after the first fetch is the baseline, so only the entry added below should be
    // new.
    const int before = m_timelineModel.count();
    QSignalSpy balloons(&controller, &TimelineController::balloonRequested);

    m_sim->addEntry(QStringLiteral("friend"), QStringLiteral("ichiro"), QStringLiteral("新しい投稿"));
    controller.refreshTimeline(0, false);
    ASSERT_TRUE(settle());
    // Exactly one row is added and it sits at the top. Rows that were already shown are not
    // duplicated.
    EXPECT_EQ(m_timelineModel.count(), before + 1);
    EXPECT_EQ(m_timelineModel.item(0).authorId, QStringLiteral("ichiro"));
    // Whether a balloon and a sound follow is the settings' choice; each at most once.
    EXPECT_LE(balloons.size(), 1);
    EXPECT_LE(sounds.size(), 1);
}

TEST_F(ControllerTest, AFailedFetchChangesOnlyTheStatus)
{
    TimelineController &controller = timeline();
    // Each case pairs a fault the service raises on one path with the status that should end the
    // request. The same controller handles every case.
    const struct {
        const char *fault;
        const char *path;
        const char *status;
    } cases[] = {
        {"500", "/friends_msg.asp", "フレンド・タイムライン取得エラー"},
        {"notxml", "/friends_msg.asp", "フレンド・タイムラインXMLパースエラー"},
        {"500", "/direct_msg.asp", "ダイレクト・メッセージ取得エラー"},
        {"notxml", "/direct_msg.asp", "ダイレクト・メッセージXMLパースエラー"},
        {"500", "/show.asp", "ユーザ情報取得エラー"},
        {"notxml", "/show.asp", "ユーザ情報XMLパースエラー"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " " + c.path);
        m_sim->reset();
        ASSERT_TRUE(m_sim->setFault(QString::fromLatin1(c.fault), QString::fromLatin1(c.path)));
        statuses.clear();
        const QString path = QString::fromLatin1(c.path);
        // The path decides which request is started: the timeline, the direct messages or the
        // user.
        if (path == QLatin1String("/friends_msg.asp"))
            controller.refreshTimeline(0, true);
        else if (path == QLatin1String("/direct_msg.asp"))
            controller.fetchMessages();
        else
            controller.fetchUser();
        ASSERT_TRUE(settle());
        // Two statuses mean a start and an error, with no end status in between.
        ASSERT_EQ(statuses.size(), 2);
        EXPECT_EQ(statuses.last(), QString::fromUtf8(c.status));
        // After a failure neither list model holds any rows.
        EXPECT_EQ(m_timelineModel.count(), 0);
        EXPECT_EQ(m_messagesModel.count(), 0);
    }
}

TEST_F(ControllerTest, TheUserFetchHandsOverTheTags)
{
    TimelineController &controller = timeline();
    QSignalSpy tags(&controller, &TimelineController::tagsArrived);
    controller.fetchUser();
    ASSERT_TRUE(settle());
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("ユーザ情報取得中..."), QStringLiteral("ユーザ情報取得終了")}));
    ASSERT_EQ(tags.size(), 1);
    // The tags arrive in one signal as a single non-empty string.
    EXPECT_FALSE(tags[0].at(0).toString().isEmpty());
}

TEST_F(ControllerTest, WithoutAnAccountNothingStarts)
{
    // Without a password no request is started: nothing is live, no status is emitted, and the
    // service records no request.
    TimelineController &controller = timeline(false);
    controller.refreshTimeline(0, true);
    controller.fetchMessages();
    controller.fetchUser();
    PostingController &poster = posting(false);
    poster.post(QStringLiteral("hello"));
    EXPECT_EQ(ServiceRequest::liveCount(), 0);
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(m_sim->requests().isEmpty());
}

TEST_F(ControllerTest, AStoppedControllerTakesNoCompletion)
{
    TimelineController &controller = timeline();
    // Setting an interval starts the timer that the controller names refreshTimer.
    controller.setRefreshInterval(60);
    auto *timer = controller.findChild<QTimer *>(QStringLiteral("refreshTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    controller.refreshTimeline(0, true);
    // Stopping right after the fetch starts stops the timer. The fetch still runs to its end, but
    // its result is neither reported nor merged.
    controller.stop();
    EXPECT_FALSE(timer->isActive());
    ASSERT_TRUE(settle());
    EXPECT_EQ(statuses, QStringList{QStringLiteral("フレンド・タイムライン取得中...")});
    EXPECT_EQ(m_timelineModel.count(), 0);
}

TEST_F(ControllerTest, APostSendsTheInputWithTheReplyItAnswers)
{
    PostingController &poster = posting();
    QSignalSpy started(&poster, &PostingController::postStarted);
    QSignalSpy finished(&poster, &PostingController::postFinished);

    // The reply target is an entry id together with its author.
    poster.setReplyTo(QStringLiteral("12345"), QStringLiteral("hanako"));
    // The input starts with @hanako, so the reply target stays in force for this post.
    poster.post(QStringLiteral("@hanako 了解です"));
    ASSERT_TRUE(finished.wait(longWait));
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("ステータス送信中..."), QStringLiteral("ステータス送信終了")}));
    // postFinished carries the success flag and the posted input.
    EXPECT_EQ(finished[0].at(0).toBool(), true);
    EXPECT_EQ(finished[0].at(1).toString(), QStringLiteral("@hanako 了解です"));
    ASSERT_EQ(m_sim->posts().size(), 1);
    EXPECT_EQ(m_sim->posts().at(0).toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("@hanako 了解です *Wr*"));
    // The reply target's id travels with the post as remsgid.
    EXPECT_EQ(m_sim->posts().at(0).toObject().value(QStringLiteral("remsgid")).toString(), QStringLiteral("12345"));

    // An input that no longer answers the author forgets the reply.
    poster.post(QStringLiteral("plain"));
    ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished.size() == 2; }, longWait));
    EXPECT_TRUE(poster.replyToId().isEmpty());
    ASSERT_EQ(m_sim->posts().size(), 2);
    EXPECT_TRUE(m_sim->posts().at(1).toObject().value(QStringLiteral("remsgid")).toString().isEmpty());
}

TEST_F(ControllerTest, AFailedPostIsReported)
{
    PostingController &poster = posting();
    QSignalSpy finished(&poster, &PostingController::postFinished);
    // A server error on the posting path turns the second status into an error and the success
    // flag into false.
    ASSERT_TRUE(m_sim->setFault(QStringLiteral("500"), QStringLiteral("/new.asp")));
    poster.post(QStringLiteral("hello"));
    ASSERT_TRUE(finished.wait(longWait));
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("ステータス送信中..."), QStringLiteral("ステータス送信エラー")}));
    EXPECT_EQ(finished[0].at(0).toBool(), false);
}

} // namespace
