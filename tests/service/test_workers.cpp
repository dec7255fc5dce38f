// The four request workers against the local service (timelog-sim) over real
// HTTP on 127.0.0.1, and through a real proxy (tinyproxy).
#include "directmessagesrequest.h"
#include "httpclient.h"
#include "inifile.h"
#include "postrequest.h"
#include "proxyprocess.h"
#include "simprocess.h"
#include "textutil.h"
#include "timelinerequest.h"
#include "userrequest.h"

#include <QElapsedTimer>
#include <QUrl>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Picks the request class in make() and names the parameterised cases through kindName().
enum class Kind { friends, messages, user, Update };

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::friends: return "Friends";
    case Kind::messages: return "Messages";
    case Kind::user: return "User";
    case Kind::Update: return "Update";
    }
    // Reached only for a value outside the enum, since the switch returns for each enumerator.
    return "?";
}

// What the completion handler saw, copied during the call.
struct Completion {
    // Times the handler ran. run() expects exactly 1, and the stop tests expect 0 or no change
    // after stopAll.
    int calls = 0;
    quint8 code = 0;
    int count = -1;          // records in the result list; -1 when absent
    QStringList memos;       // entries' memos, or the user's id
    QStringList imageUrls;
    bool thenFetchMessages = false;
    QString postedText;
    RequestFailure failure;
};

// Copies everything during the handler, because the documents are only lent for the call and the
// worker deletes itself afterwards. dynamic_cast picks the worker's type. count stays -1 when the
// worker hands over no list.
void capture(ServiceRequest *sender, quint8 code, Completion &done)
{
    ++done.calls;
    done.code = code;
    done.failure = sender->failure();
    if (auto *w = dynamic_cast<TimelineRequest *>(sender)) {
        done.thenFetchMessages = w->thenFetchMessages();
        if (TimelineDocument *list = w->friends()) {
            done.count = list->count();
            for (int i = 0; i < list->count(); ++i) {
                done.memos << list->items(i).memo;
                done.imageUrls << list->items(i).imageUrl;
            }
        }
    } else if (auto *w = dynamic_cast<DirectMessagesRequest *>(sender)) {
        if (DirectMessageDocument *list = w->messages()) {
            done.count = list->count();
            for (int i = 0; i < list->count(); ++i)
                done.memos << list->items(i).memo;
        }
    } else if (auto *w = dynamic_cast<UserRequest *>(sender)) {
        if (UserDocument *list = w->users()) {
            done.count = list->count();
            for (int i = 0; i < list->count(); ++i)
                done.memos << list->items(i).id + u' ' + list->items(i).profMsg;
        }
    } else if (auto *w = dynamic_cast<PostRequest *>(sender)) {
        done.postedText = w->postedText();
    }
}

// The service records headers as [name, value] pairs. The first case-insensitive match wins, and
// an absent header gives an empty array, so absence must be checked with hasHeader.
QByteArray header(const QJsonObject &request, const QByteArray &name)
{
    for (const QJsonValue &pair : request.value(QStringLiteral("headers")).toArray()) {
        const QJsonArray nv = pair.toArray();
        if (nv.at(0).toString().toLatin1().compare(name, Qt::CaseInsensitive) == 0)
            return nv.at(1).toString().toLatin1();
    }
    return {};
}

bool hasHeader(const QJsonObject &request, const QByteArray &name)
{
    for (const QJsonValue &pair : request.value(QStringLiteral("headers")).toArray()) {
        if (pair.toArray().at(0).toString().toLatin1().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The recorded body is stored as Base64 and is decoded here to the raw bytes sent.
QByteArray body(const QJsonObject &request)
{
    return QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
}

QByteArray Line(const QJsonObject &request)
{
    return request.value(QStringLiteral("line")).toString().toLatin1();
}

// One CurlGlobal and one service process are shared by the whole suite. Each test resets the
// service and the limits. TearDown stops every worker and requires that none survives into the
// next test.
class WorkerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // CurlGlobal is created before the service process and deleted after it, so it spans every
        // worker in the suite.
        m_curl = new CurlGlobal;
        m_sim = new SimProcess;
        // The start result is stored rather than asserted here, and each SetUp asserts it, so
        // every test reports an unstarted service.
        m_simStarted = m_sim->start();
    }

    static void TearDownTestSuite()
    {
        delete m_sim;
        m_sim = nullptr;
        delete m_curl;
        m_curl = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_simStarted) << "timelog-sim did not start";
        m_sim->reset();
        // Limits are process-wide, and one test lowers the stall time, so both SetUp and TearDown
        // restore the defaults.
        HttpClient::setLimits({});
    }

    void TearDown() override
    {
        // Waits up to 5000 ms for workers left running by a failed or stopping test.
        ServiceRequest::stopAll(5000);
        HttpClient::setLimits({});
        EXPECT_EQ(ServiceRequest::liveCount(), 0);
    }

    static ServiceAccount demoAccount()
    {
        ServiceAccount account;
        account.username = QString::fromLatin1(SimProcess::demoUser());
        account.password = QString::fromLatin1(SimProcess::demoPassword());
        account.apiBaseUrl = m_sim->baseUrl();
        return account;
    }

    // The returned worker deletes itself after it finishes. For Update, setText takes the already
    // form-encoded text and setPostedText the text reported back, here both "hello".
    static ServiceRequest *make(Kind kind, const ServiceAccount &account)
    {
        switch (kind) {
        case Kind::friends: return new TimelineRequest(account);
        case Kind::messages: return new DirectMessagesRequest(account);
        case Kind::user: return new UserRequest(account);
        case Kind::Update: {
            auto *update = new PostRequest(account);
            update->setText("hello");
            update->setPostedText(QStringLiteral("hello"));
            return update;
        }
        }
        return nullptr;
    }

    // Resumes the worker with a handler that records into done.
    void start(ServiceRequest *worker, Completion &done, QObject *context = nullptr)
    {
        // The handler runs on behalf of the given context, by default m_context. It captures done
        // by reference, so done must outlive every completion that can still arrive.
        worker->setOnFinished(context ? context : &m_context,
                          [&done](ServiceRequest *sender, quint8 code) { capture(sender, code, done); });
        worker->start();
    }

    // Runs one worker to its completion call and its deletion.
    Completion run(ServiceRequest *worker, int timeoutMs = 20000)
    {
        Completion done;
        start(worker, done);
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.calls > 0; }, timeoutMs));
        EXPECT_TRUE(waitGone());
        EXPECT_EQ(done.calls, 1);
        return done;
    }

    static bool waitGone(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([] { return ServiceRequest::liveCount() == 0; }, timeoutMs);
    }

    // Polls the service's request record without running the event loop.
    static bool waitRequests(int count, int timeoutMs = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (m_sim->requests().size() < count) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    // Returns an empty object when nothing was recorded, so header lookups simply come back empty.
    static QJsonObject lastRequest()
    {
        const QJsonArray requests = m_sim->requests();
        return requests.isEmpty() ? QJsonObject() : requests.last().toObject();
    }

    static inline CurlGlobal *m_curl = nullptr;
    static inline SimProcess *m_sim = nullptr;
    static inline bool m_simStarted = false;
    // Default receiver of completions, living in the test thread and destroyed with the fixture.
    QObject m_context;
};

// --- The requests as the service sees them --------------------------------------

struct WireCase {
    Kind kind;
    const char *line;
};

// Prints the kind's name instead of gtest's raw byte dump of the struct.
void PrintTo(const WireCase &c, std::ostream *os) { *os << kindName(c.kind); }

class WorkerWire : public WorkerTest, public ::testing::WithParamInterface<WireCase> {};

// Each kind sends exactly one request, carrying the fixed request line, the agent header and Basic
// credentials, and no Expect header. GETs have no body and must hand over at least one record. The
// post sends a form body.
TEST_P(WorkerWire, SendsTheRequestLineAndHeaders)
{
    const Completion done = run(make(GetParam().kind, demoAccount()));
    EXPECT_EQ(done.code, StatusDone);

    const QJsonArray requests = m_sim->requests();
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject request = requests.first().toObject();
    EXPECT_EQ(Line(request), GetParam().line);
    // Sent with the request itself, not after a challenge.
    EXPECT_EQ(header(request, "Authorization"), "Basic " + QByteArray("wren:wrenpass").toBase64());
    EXPECT_EQ(header(request, "User-Agent"), "Wrenlet/0.61");
    EXPECT_FALSE(hasHeader(request, "Expect"));
    if (GetParam().kind == Kind::Update) {
        EXPECT_EQ(header(request, "Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(body(request), "text=hello");
        EXPECT_EQ(done.postedText, u"hello");
    } else {
        EXPECT_TRUE(body(request).isEmpty());
        EXPECT_GE(done.count, 1);
    }
}

// Case names come from kindName. The two list requests ask for a fixed cnt=40.
INSTANTIATE_TEST_SUITE_P(
    Table, WorkerWire,
    ::testing::Values(WireCase{Kind::friends, "GET /friends_msg.asp?cnt=40 HTTP/1.1"},
                      WireCase{Kind::messages, "GET /direct_msg.asp?cnt=40 HTTP/1.1"},
                      WireCase{Kind::user, "GET /show.asp HTTP/1.1"},
                      WireCase{Kind::Update, "POST /new.asp HTTP/1.1"}),
    [](const auto &info) { return std::string(kindName(info.param.kind)); });

struct PostCase {
    const char *name;
    QString status;      // the input text, encoded the way the caller does
    const char *replyTo;
    QByteArray body;
};

void PrintTo(const PostCase &c, std::ostream *os) { *os << c.name; }

class WorkerPost : public WorkerTest, public ::testing::WithParamInterface<PostCase> {};

// The worker sends the encoded text after "text=" as given. A reply id adds "&remsgid=<id>&",
// trailing ampersand included, and the service must decode both back to the stored post.
TEST_P(WorkerPost, SendsTheBodyAsGiven)
{
    const PostCase &c = GetParam();
    auto *update = new PostRequest(demoAccount());
    update->setText(urlEncode(c.status.toUtf8()));
    update->setPostedText(c.status);
    update->setReplyToId(QString::fromLatin1(c.replyTo));
    const Completion done = run(update);
    EXPECT_EQ(done.code, StatusDone);
    EXPECT_EQ(done.postedText, c.status);
    EXPECT_EQ(body(lastRequest()), c.body);

    const QJsonArray posts = m_sim->posts();
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().toObject().value(QStringLiteral("text")).toString(), c.status);
    EXPECT_EQ(posts.first().toObject().value(QStringLiteral("remsgid")).toString(),
              QString::fromLatin1(c.replyTo));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkerPost,
    ::testing::Values(
        PostCase{"Plain", QStringLiteral("hi"), "", "text=hi"},
        PostCase{"ReplyEndsInAmpersand", QStringLiteral("hi"), "12345", "text=hi&remsgid=12345&"},
        PostCase{"Blank", QStringLiteral("a b"), "", "text=a%20b"},
        PostCase{"UnreservedEncodedToo", QStringLiteral("-._~"), "", "text=%2D%2E%5F%7E"},
        PostCase{"Japanese", QStringLiteral("あ"), "", "text=%E3%81%82"}),
    [](const auto &info) { return std::string(info.param.name); });

// Non-ASCII credentials are encoded as CP932 before Base64. The service refuses the account, but
// the header is still recorded.
TEST_F(WorkerTest, BasicAuthGoesOutAsCp932Bytes)
{
    ServiceAccount account = demoAccount();
    account.username = QStringLiteral("髙橋");
    account.password = QStringLiteral("①pass");
    const Completion done = run(new UserRequest(account));
    EXPECT_EQ(done.code, StatusRequestFailed);   // the service refuses this account
    QStringEncoder cp932("CP932");
    const QByteArray credentials = cp932.encode(account.username + u':' + account.password);
    ASSERT_FALSE(cp932.hasError());
    // Traced: two for each kanji (4), one for the colon, two for ① and four for "pass" give 11.
    EXPECT_EQ(credentials.size(), 11);   // two bytes per character but the ASCII ones
    EXPECT_EQ(header(lastRequest(), "Authorization"), "Basic " + credentials.toBase64());
}

// --- Results --------------------------------------------------------------------

TEST_F(WorkerTest, TimelineIsLentToTheCompletionCall)
{
    // clear() drops the seeded entries, so the one exact entry is the whole timeline.
    m_sim->clear();
    SimEntryFields entry;
    entry.id = QStringLiteral("777");
    entry.author = QStringLiteral("hanako");
    entry.text = QStringLiteral("A & B <c> {@J|0}");
    entry.toId = QStringLiteral("wren");
    entry.tag = QStringLiteral("foo,bar");
    entry.modified = QStringLiteral("2007-06-01T09:30:00+09:00");
    m_sim->addExactEntry(entry);

    auto *worker = new TimelineRequest(demoAccount());
    // The flag set on the worker must be readable from the completion call.
    worker->setThenFetchMessages(true);
    const Completion done = run(worker);
    EXPECT_EQ(done.code, StatusDone);
    EXPECT_TRUE(done.thenFetchMessages);
    ASSERT_EQ(done.count, 1);
    // The memo is ">" plus the addressee, then the text with entities unescaped, the {@J|0} markup
    // shown as ○, and each comma-separated tag in brackets.
    EXPECT_EQ(done.memos.first(), u">wren A & B <c> ○ [foo][bar]");
}

TEST_F(WorkerTest, DirectMessagesAndUserRecordAreLent)
{
    // The message is added beside the seeded entries, so the test checks for it with contains()
    // rather than by position.
    m_sim->addEntry(QStringLiteral("dm"), QStringLiteral("hanako"), QStringLiteral("内緒の話"));
    Completion messages = run(new DirectMessagesRequest(demoAccount()));
    EXPECT_EQ(messages.code, StatusDone);
    EXPECT_TRUE(messages.memos.contains(QStringLiteral("内緒の話")));

    Completion user = run(new UserRequest(demoAccount()));
    EXPECT_EQ(user.code, StatusDone);
    ASSERT_EQ(user.count, 1);
    EXPECT_TRUE(user.memos.first().startsWith(QStringLiteral("wren ")));
}

// --- Faults ------------------------------------------------------------------------

struct FaultCase {
    const char *mode;
    Kind kind;
    quint8 code;
    int count;       // records handed over; -2: not checked
    FailureKind cause;
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << kindName(c.kind) << " " << c.mode;
}

class WorkerFault : public WorkerTest, public ::testing::WithParamInterface<FaultCase> {};

// The fault mode holds for every later request until SetUp's reset, so each case starts clean.
TEST_P(WorkerFault, EndsWithTheCode)
{
    const FaultCase &c = GetParam();
    ASSERT_TRUE(m_sim->setFault(QString::fromLatin1(c.mode)));
    const Completion done = run(make(c.kind, demoAccount()));
    EXPECT_EQ(done.code, c.code);
    EXPECT_EQ(done.failure.kind, c.cause);
    if (c.count != -2) {
        EXPECT_EQ(done.count, c.count);
    }
    for (const QString &memo : done.memos)
        EXPECT_FALSE(memo.contains(QStringLiteral("root:")));   // /etc/passwd never read
    EXPECT_EQ(m_sim->canaryCount(), 0);                            // nothing fetched
}

// Every kind gets the four transport and HTTP failures, with count -1 because nothing is parsed.
// The three reading kinds also get the parse modes: "notxml" hands over an empty list (0), and the
// hostile-document modes use -2, so their partial lists are not checked.
std::vector<FaultCase> faultCases()
{
    std::vector<FaultCase> cases;
    for (Kind kind : {Kind::friends, Kind::messages, Kind::user, Kind::Update}) {
        // Failed exchanges parse nothing.
        cases.push_back({"401", kind, StatusRequestFailed, -1, FailureKind::AuthenticationRefused});
        cases.push_back({"500", kind, StatusRequestFailed, -1, FailureKind::HttpStatus});
        cases.push_back({"redirect", kind, StatusRequestFailed, -1, FailureKind::HttpStatus});
        cases.push_back({"close", kind, StatusRequestFailed, -1, FailureKind::Other});
    }
    for (Kind kind : {Kind::friends, Kind::messages, Kind::user}) {
        cases.push_back({"notxml", kind, StatusParseFailed, 0, FailureKind::NotServiceDocument});
        cases.push_back({"huge", kind, StatusRequestFailed, -1, FailureKind::AnswerTooLarge});
        // Hostile documents: refused or read safely, never expanded.
        cases.push_back({"billion", kind, StatusParseFailed, -2, FailureKind::NotServiceDocument});
        cases.push_back({"xxe-file", kind, StatusParseFailed, -2, FailureKind::NotServiceDocument});
        cases.push_back({"xxe-http", kind, StatusParseFailed, -2, FailureKind::NotServiceDocument});
    }
    // The records before the broken entry stay in the (unused) list.
    cases.push_back({"emptyid", Kind::friends, StatusParseFailed, 2, FailureKind::NotServiceDocument});
    cases.push_back({"emptyid", Kind::messages, StatusParseFailed, 2, FailureKind::NotServiceDocument});
    // The post never reads the answer.
    cases.push_back({"notxml", Kind::Update, StatusDone, -1, FailureKind::None});
    return cases;
}

// gtest case names must be identifiers, so each non-alphanumeric becomes '_'; for example, Friends
// and "xxe-file" give "Friends_xxe_file".
INSTANTIATE_TEST_SUITE_P(Table, WorkerFault, ::testing::ValuesIn(faultCases()), [](const auto &info) {
    std::string name = std::string(kindName(info.param.kind)) + "_" + info.param.mode;
    for (char &ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
});

// The whole timeline is answered in Shift_JIS. CP932-only characters such as 髙 and ①, and the
// unescaped "& <テスト>", must survive decoding.
TEST_F(WorkerTest, ShiftJisTimelineReadsWhole)
{
    ASSERT_TRUE(m_sim->setFault(QStringLiteral("sjis")));
    const Completion friends = run(new TimelineRequest(demoAccount()));
    EXPECT_EQ(friends.code, StatusDone);
    ASSERT_GE(friends.count, 1);
    EXPECT_TRUE(friends.memos.first().contains(u'髙'));
    EXPECT_TRUE(friends.memos.first().contains(u'①'));
    EXPECT_TRUE(friends.memos.first().contains(QStringLiteral("& <テスト>")));
}

// freePort() supplies a port with nothing listening. The whole failure record is compared: kind,
// the second field, host, port, and not via proxy.
TEST_F(WorkerTest, RefusedConnectionFails)
{
    ServiceAccount account = demoAccount();
    account.apiBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(ProxyProcess::freePort());
    const int port = QUrl(account.apiBaseUrl).port();
    for (Kind kind : {Kind::friends, Kind::Update}) {
        SCOPED_TRACE(kindName(kind));
        const Completion done = run(make(kind, account));
        EXPECT_EQ(done.code, StatusRequestFailed);
        EXPECT_EQ(done.failure, (RequestFailure{FailureKind::CannotConnect, 0, QStringLiteral("127.0.0.1"), port, false}));
    }
}

// The original waited for ever; a stalled service now ends the exchange.
TEST_F(WorkerTest, StalledOrTricklingServiceFailsAfterTheStallTime)
{
    // A stall time of 2 s must end both modes with NoAnswer in well under 15 s. run's timeout is
    // raised to 30 s, so a missed stall shows up as failed checks instead of a cut-short wait.
    HttpLimits limits;
    limits.stallSeconds = 2;
    HttpClient::setLimits(limits);
    for (const char *mode : {"stall", "trickle"}) {
        SCOPED_TRACE(mode);
        // Resets between modes so the second mode sees only its own fault.
        m_sim->reset();
        ASSERT_TRUE(m_sim->setFault(QString::fromLatin1(mode)));
        QElapsedTimer timer;
        timer.start();
        const Completion done = run(new TimelineRequest(demoAccount()), 30000);
        EXPECT_EQ(done.code, StatusRequestFailed);
        EXPECT_EQ(done.failure.kind, FailureKind::NoAnswer);
        EXPECT_LT(timer.elapsed(), 15000);
    }
}

// --- Waiting, stopping, lifetime ----------------------------------------------------

TEST_F(WorkerTest, DelaySendsTheRequestAboutThatLater)
{
    // Send time is taken from the service's record while the test thread only sleeps, so the delay
    // and the sending do not need this thread's event loop. A 2 s delay must land between 1900 and
    // 4000 ms.
    for (int delay : {0, 2}) {
        SCOPED_TRACE(delay);
        m_sim->reset();
        auto *worker = new TimelineRequest(demoAccount());
        worker->setDelay(delay);
        Completion done;
        QElapsedTimer timer;
        timer.start();
        start(worker, done);
        ASSERT_TRUE(waitRequests(1));
        const qint64 sentAfter = timer.elapsed();
        if (delay == 0) {
            EXPECT_LT(sentAfter, 1500);
        } else {
            EXPECT_GE(sentAfter, 1900);
            EXPECT_LT(sentAfter, 4000);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.calls > 0; }, 10000));
        EXPECT_EQ(done.code, StatusDone);
        EXPECT_TRUE(waitGone());
    }
}

// Stopped 300 ms into a 2 s delay, the worker must be gone within 1 s. Waiting past the original
// delay then shows that nothing was sent and no completion ran.
TEST_F(WorkerTest, StoppedDuringItsWaitSendsAndReportsNothing)
{
    auto *worker = new TimelineRequest(demoAccount());
    worker->setDelay(2);
    Completion done;
    start(worker, done);
    QTest::qWait(300);
    worker->stop();
    EXPECT_TRUE(waitGone(1000));   // it ends at its next 10 ms step
    QTest::qWait(2200);
    EXPECT_EQ(done.calls, 0);
    EXPECT_EQ(m_sim->requests().size(), 0);
}

// One worker waits out a 30 s delay, two stall against the service, and two finish with their
// completions queued. stopAll must end all five in under 1 s, although it may take up to 5000 ms.
TEST_F(WorkerTest, StopAllEndsWaitingStalledAndReportingWorkersAtOnce)
{
    ASSERT_TRUE(m_sim->setFault(QStringLiteral("stall"), QStringLiteral("/friends_msg.asp")));
    ASSERT_TRUE(m_sim->setFault(QStringLiteral("stall"), QStringLiteral("/new.asp")));
    Completion done;
    auto *waiting = new TimelineRequest(demoAccount());
    waiting->setDelay(30);
    start(waiting, done);
    for (Kind kind : {Kind::friends, Kind::Update, Kind::messages, Kind::user})
        start(make(kind, demoAccount()), done);
    // Without running the event loop: two exchanges stall, two have ended and
    // their workers wait for the window's thread to take the completion.
    ASSERT_TRUE(waitRequests(4));
    // Gives the two finished workers time to queue their completions.
    QThread::msleep(500);

    QElapsedTimer timer;
    timer.start();
    ServiceRequest::stopAll(5000);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(ServiceRequest::liveCount(), 0);
    QTest::qWait(200);   // the queued completions are dropped, not run
    EXPECT_EQ(done.calls, 0);
}

// Shutdown may come at any moment of a worker's life; under the sanitizers
// this finds a completion that outlives its worker or a worker that leaks.
TEST_F(WorkerTest, StopAllAtAnyMomentIsSafe)
{
    ASSERT_TRUE(m_sim->setFault(QStringLiteral("stall"), QStringLiteral("/show.asp")));
    // Rounds alternate between spinning the event loop and plain sleeping, for the round number in
    // ms, so stopAll lands at moments from 0 to 39 ms into the workers' lives. After it returns
    // the call count must not move, and it stays at most one per worker.
    for (int round = 0; round < 40; ++round) {
        Completion done;
        for (Kind kind : {Kind::friends, Kind::messages, Kind::user, Kind::Update})
            start(make(kind, demoAccount()), done);
        if (round % 2 == 0)
            QTest::qWait(round);        // completions may run meanwhile
        else
            QThread::msleep(round);     // completions stay queued
        ServiceRequest::stopAll(5000);
        EXPECT_EQ(ServiceRequest::liveCount(), 0);
        const int callsAtStop = done.calls;
        QTest::qWait(5);
        EXPECT_EQ(done.calls, callsAtStop);
        EXPECT_LE(done.calls, 4);
    }
}

// Deleting the context after the completion is queued drops the call, and the worker still deletes
// itself.
TEST_F(WorkerTest, DestroyedContextGetsNoCall)
{
    auto *context = new QObject;
    Completion done;
    start(new UserRequest(demoAccount()), done, context);
    ASSERT_TRUE(waitRequests(1));
    QThread::msleep(300);   // the completion is queued by now
    delete context;
    EXPECT_TRUE(waitGone());
    EXPECT_EQ(done.calls, 0);
}

// With no handler set, the post is still sent and stored, and the worker still deletes itself.
TEST_F(WorkerTest, WithoutOnDoneStillPerformsAndDeletesItself)
{
    make(Kind::Update, demoAccount())->start();
    EXPECT_TRUE(waitGone());
    EXPECT_EQ(m_sim->requests().size(), 1);
    EXPECT_EQ(m_sim->posts().size(), 1);
}

// httpGetPlain uses the account's connection settings, here a default account, and returns the raw
// body. A non-HTTP URL fails and empties the body that still held the icon.
TEST_F(WorkerTest, IconFetchIsPlainAndHttpOnly)
{
    QByteArray body;
    ServiceAccount direct;
    ASSERT_TRUE(httpGetPlain(m_sim->baseUrl() + QStringLiteral("/icons/hanako.png"), direct, body));
    EXPECT_TRUE(body.startsWith("\x89PNG"));
    EXPECT_FALSE(httpGetPlain(QStringLiteral("file:///etc/passwd"), direct, body));
    EXPECT_TRUE(body.isEmpty());
}

// --- Proxy ---------------------------------------------------------------------------

class WorkerProxy : public WorkerTest {
protected:
    // The proxy starts after the base suite with the credentials puser/ppass, and is torn down in
    // reverse order.
    static void SetUpTestSuite()
    {
        WorkerTest::SetUpTestSuite();
        m_proxy = new ProxyProcess;
        m_proxyStarted = m_proxy->start(QStringLiteral("puser"), QStringLiteral("ppass"));
    }

    static void TearDownTestSuite()
    {
        delete m_proxy;
        m_proxy = nullptr;
        WorkerTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        WorkerTest::SetUp();
        ASSERT_TRUE(m_proxyStarted) << "tinyproxy did not start";
    }

    // Only the proxy settings change; the service credentials stay those of the demo account.
    static ServiceAccount proxyAccount(const QString &user, const QString &password)
    {
        ServiceAccount account = demoAccount();
        account.useProxy = true;
        account.proxyServer = QStringLiteral("127.0.0.1");
        account.proxyPort = m_proxy->port();
        account.proxyUser = user;
        account.proxyPass = password;
        return account;
    }

    static inline ProxyProcess *m_proxy = nullptr;
    static inline bool m_proxyStarted = false;
};

// Each request must pass the proxy, shown by its Via header, with the service's Authorization
// intact.
TEST_F(WorkerProxy, RequestsGoThroughTheProxyWithItsCredentials)
{
    const ServiceAccount account = proxyAccount(QStringLiteral("puser"), QStringLiteral("ppass"));
    for (Kind kind : {Kind::friends, Kind::Update}) {
        SCOPED_TRACE(kindName(kind));
        m_sim->reset();
        EXPECT_EQ(run(make(kind, account)).code, StatusDone);
        const QJsonObject request = lastRequest();
        EXPECT_TRUE(header(request, "Via").contains("tinyproxy"));
        EXPECT_EQ(header(request, "Authorization"), "Basic " + QByteArray("wren:wrenpass").toBase64());
        EXPECT_FALSE(hasHeader(request, "Proxy-Authorization"));   // the proxy's own
    }
    // The loop ends with Update, after a reset, so the last request is the post's.
    EXPECT_EQ(body(lastRequest()), "text=hello");
    // The proxy was asked for the absolute address.
    EXPECT_TRUE(m_proxy->log().contains("GET " + m_sim->baseUrl().toLatin1() + "/friends_msg.asp?cnt=40"));

    // The plain fetch also goes through the account's proxy.
    QByteArray icon;
    EXPECT_TRUE(httpGetPlain(m_sim->baseUrl() + QStringLiteral("/icons/hanako.png"), account, icon));
    EXPECT_TRUE(m_proxy->log().contains("/icons/hanako.png"));
}

// The proxy refuses, so the service records nothing and the failure is marked as via the proxy.
TEST_F(WorkerProxy, WrongProxyCredentialsFail)
{
    const Completion done = run(new TimelineRequest(proxyAccount(QStringLiteral("puser"), QStringLiteral("wrong"))));
    EXPECT_EQ(done.code, StatusRequestFailed);
    // tinyproxy refuses with 401 rather than 407.
    EXPECT_EQ(done.failure.kind, FailureKind::AuthenticationRefused);
    EXPECT_TRUE(done.failure.viaProxy);
    EXPECT_EQ(m_sim->requests().size(), 0);
}

// With useProxy off, the worker must ignore proxy variables, or it would fail to connect to the
// unused port.
TEST_F(WorkerProxy, DirectWhenOffEvenWithProxyEnvironment)
{
    // A proxy in the environment that would refuse the request.
    const QByteArray deadProxy = "http://127.0.0.1:" + QByteArray::number(ProxyProcess::freePort());
    const char *names[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
    for (const char *name : names)
        qputenv(name, deadProxy);
    ServiceAccount account = proxyAccount(QStringLiteral("puser"), QStringLiteral("ppass"));
    account.useProxy = false;
    const Completion done = run(new TimelineRequest(account));
    // Unset right after the run so later tests do not inherit the variables.
    for (const char *name : names)
        qunsetenv(name);
    EXPECT_EQ(done.code, StatusDone);
    EXPECT_FALSE(hasHeader(lastRequest(), "Via"));
}

} // namespace
