// The four request workers against the local service (timelog-sim) over real
// HTTP on 127.0.0.1, and through a real proxy (tinyproxy).
#include "ProxyProcess.h"
#include "SimProcess.h"
#include "UnitHttp.h"
#include "UnitIniFile.h"
#include "UnitRaderadFriends.h"
#include "UnitRaderadMessages.h"
#include "UnitRaderadUpdate.h"
#include "UnitRaderadUser.h"
#include "UnitUtil.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

enum class Kind { Friends, Messages, User, Update };

const char *KindName(Kind kind)
{
    switch (kind) {
    case Kind::Friends: return "Friends";
    case Kind::Messages: return "Messages";
    case Kind::User: return "User";
    case Kind::Update: return "Update";
    }
    return "?";
}

// What the completion handler saw, copied during the call.
struct TCompletion {
    int Calls = 0;
    quint8 Code = 0;
    int Count = -1;          // records in the result list; -1 when absent
    QStringList Memos;       // entries' memos, or the user's id
    QStringList ImageUrls;
    bool ThenFetchMessages = false;
    QString PostedText;
};

void Capture(TRaderadWorker *sender, quint8 code, TCompletion &done)
{
    ++done.Calls;
    done.Code = code;
    if (auto *w = dynamic_cast<TRaderadFriends *>(sender)) {
        done.ThenFetchMessages = w->ThenFetchMessages();
        if (TFriends *list = w->Friends()) {
            done.Count = list->Count();
            for (int i = 0; i < list->Count(); ++i) {
                done.Memos << list->Items(i).Memo;
                done.ImageUrls << list->Items(i).ImageUrl;
            }
        }
    } else if (auto *w = dynamic_cast<TRaderadMessages *>(sender)) {
        if (TMessages *list = w->Messages()) {
            done.Count = list->Count();
            for (int i = 0; i < list->Count(); ++i)
                done.Memos << list->Items(i).Memo;
        }
    } else if (auto *w = dynamic_cast<TRaderadUser *>(sender)) {
        if (TUsers *list = w->Users()) {
            done.Count = list->Count();
            for (int i = 0; i < list->Count(); ++i)
                done.Memos << list->Items(i).Id + u' ' + list->Items(i).ProfMsg;
        }
    } else if (auto *w = dynamic_cast<TRaderadUpdate *>(sender)) {
        done.PostedText = w->PostedText();
    }
}

QByteArray Header(const QJsonObject &request, const QByteArray &name)
{
    for (const QJsonValue &pair : request.value(QStringLiteral("headers")).toArray()) {
        const QJsonArray nv = pair.toArray();
        if (nv.at(0).toString().toLatin1().compare(name, Qt::CaseInsensitive) == 0)
            return nv.at(1).toString().toLatin1();
    }
    return {};
}

bool HasHeader(const QJsonObject &request, const QByteArray &name)
{
    for (const QJsonValue &pair : request.value(QStringLiteral("headers")).toArray()) {
        if (pair.toArray().at(0).toString().toLatin1().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray Body(const QJsonObject &request)
{
    return QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
}

QByteArray Line(const QJsonObject &request)
{
    return request.value(QStringLiteral("line")).toString().toLatin1();
}

class WorkerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FCurl = new TCurlGlobal;
        FSim = new TSimProcess;
        FSimStarted = FSim->Start();
    }

    static void TearDownTestSuite()
    {
        delete FSim;
        FSim = nullptr;
        delete FCurl;
        FCurl = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(FSimStarted) << "timelog-sim did not start";
        FSim->Reset();
        THttpClient::SetLimits({});
    }

    void TearDown() override
    {
        TRaderadWorker::StopAll(5000);
        THttpClient::SetLimits({});
        EXPECT_EQ(TRaderadWorker::LiveCount(), 0);
    }

    static TServiceAccount Account()
    {
        TServiceAccount account;
        account.Username = QString::fromLatin1(TSimProcess::DemoUser());
        account.Password = QString::fromLatin1(TSimProcess::DemoPassword());
        account.ApiBaseUrl = FSim->BaseUrl();
        return account;
    }

    static TRaderadWorker *Make(Kind kind, const TServiceAccount &account)
    {
        switch (kind) {
        case Kind::Friends: return new TRaderadFriends(account);
        case Kind::Messages: return new TRaderadMessages(account);
        case Kind::User: return new TRaderadUser(account);
        case Kind::Update: {
            auto *update = new TRaderadUpdate(account);
            update->SetText("hello");
            update->SetPostedText(QStringLiteral("hello"));
            return update;
        }
        }
        return nullptr;
    }

    // Resumes the worker with a handler that records into done.
    void Start(TRaderadWorker *worker, TCompletion &done, QObject *context = nullptr)
    {
        worker->SetOnDone(context ? context : &FContext,
                          [&done](TRaderadWorker *sender, quint8 code) { Capture(sender, code, done); });
        worker->Resume();
    }

    // Runs one worker to its completion call and its deletion.
    TCompletion Run(TRaderadWorker *worker, int timeoutMs = 20000)
    {
        TCompletion done;
        Start(worker, done);
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.Calls > 0; }, timeoutMs));
        EXPECT_TRUE(WaitGone());
        EXPECT_EQ(done.Calls, 1);
        return done;
    }

    static bool WaitGone(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([] { return TRaderadWorker::LiveCount() == 0; }, timeoutMs);
    }

    // Polls the service's request record without running the event loop.
    static bool WaitRequests(int count, int timeoutMs = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (FSim->Requests().size() < count) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    static QJsonObject LastRequest()
    {
        const QJsonArray requests = FSim->Requests();
        return requests.isEmpty() ? QJsonObject() : requests.last().toObject();
    }

    static inline TCurlGlobal *FCurl = nullptr;
    static inline TSimProcess *FSim = nullptr;
    static inline bool FSimStarted = false;
    QObject FContext;
};

// --- The requests as the service sees them --------------------------------------

struct WireCase {
    Kind kind;
    const char *line;
};

void PrintTo(const WireCase &c, std::ostream *os) { *os << KindName(c.kind); }

class WorkerWire : public WorkerTest, public ::testing::WithParamInterface<WireCase> {};

TEST_P(WorkerWire, SendsTheRequestLineAndHeaders)
{
    const TCompletion done = Run(Make(GetParam().kind, Account()));
    EXPECT_EQ(done.Code, StatusDone);

    const QJsonArray requests = FSim->Requests();
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject request = requests.first().toObject();
    EXPECT_EQ(Line(request), GetParam().line);
    // Sent with the request itself, not after a challenge.
    EXPECT_EQ(Header(request, "Authorization"), "Basic " + QByteArray("wren:wrenpass").toBase64());
    EXPECT_EQ(Header(request, "User-Agent"), "Wrenlet/0.61");
    EXPECT_FALSE(HasHeader(request, "Expect"));
    if (GetParam().kind == Kind::Update) {
        EXPECT_EQ(Header(request, "Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(Body(request), "text=hello");
        EXPECT_EQ(done.PostedText, u"hello");
    } else {
        EXPECT_TRUE(Body(request).isEmpty());
        EXPECT_GE(done.Count, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkerWire,
    ::testing::Values(WireCase{Kind::Friends, "GET /friends_msg.asp?cnt=40 HTTP/1.1"},
                      WireCase{Kind::Messages, "GET /direct_msg.asp?cnt=40 HTTP/1.1"},
                      WireCase{Kind::User, "GET /show.asp HTTP/1.1"},
                      WireCase{Kind::Update, "POST /new.asp HTTP/1.1"}),
    [](const auto &info) { return std::string(KindName(info.param.kind)); });

struct PostCase {
    const char *name;
    QString status;      // the input text, encoded the way the caller does
    const char *replyTo;
    QByteArray body;
};

void PrintTo(const PostCase &c, std::ostream *os) { *os << c.name; }

class WorkerPost : public WorkerTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(WorkerPost, SendsTheBodyAsGiven)
{
    const PostCase &c = GetParam();
    auto *update = new TRaderadUpdate(Account());
    update->SetText(UrlEncode(c.status.toUtf8()));
    update->SetPostedText(c.status);
    update->SetReplyToId(QString::fromLatin1(c.replyTo));
    const TCompletion done = Run(update);
    EXPECT_EQ(done.Code, StatusDone);
    EXPECT_EQ(done.PostedText, c.status);
    EXPECT_EQ(Body(LastRequest()), c.body);

    const QJsonArray posts = FSim->Posts();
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

TEST_F(WorkerTest, BasicAuthGoesOutAsCp932Bytes)
{
    TServiceAccount account = Account();
    account.Username = QStringLiteral("髙橋");
    account.Password = QStringLiteral("①pass");
    const TCompletion done = Run(new TRaderadUser(account));
    EXPECT_EQ(done.Code, StatusRequestFailed);   // the service refuses this account
    QStringEncoder cp932("CP932");
    const QByteArray credentials = cp932.encode(account.Username + u':' + account.Password);
    ASSERT_FALSE(cp932.hasError());
    EXPECT_EQ(credentials.size(), 11);   // two bytes per character but the ASCII ones
    EXPECT_EQ(Header(LastRequest(), "Authorization"), "Basic " + credentials.toBase64());
}

// --- Results --------------------------------------------------------------------

TEST_F(WorkerTest, TimelineIsLentToTheCompletionCall)
{
    FSim->Clear();
    TSimEntryFields entry;
    entry.Id = QStringLiteral("777");
    entry.Author = QStringLiteral("hanako");
    entry.Text = QStringLiteral("A & B <c> {@J|0}");
    entry.ToId = QStringLiteral("wren");
    entry.Tag = QStringLiteral("foo,bar");
    entry.Modified = QStringLiteral("2007-06-01T09:30:00+09:00");
    FSim->AddExactEntry(entry);

    auto *worker = new TRaderadFriends(Account());
    worker->SetThenFetchMessages(true);
    const TCompletion done = Run(worker);
    EXPECT_EQ(done.Code, StatusDone);
    EXPECT_TRUE(done.ThenFetchMessages);
    ASSERT_EQ(done.Count, 1);
    EXPECT_EQ(done.Memos.first(), u">wren A & B <c> ○ [foo][bar]");
}

TEST_F(WorkerTest, DirectMessagesAndUserRecordAreLent)
{
    FSim->AddEntry(QStringLiteral("dm"), QStringLiteral("hanako"), QStringLiteral("内緒の話"));
    TCompletion messages = Run(new TRaderadMessages(Account()));
    EXPECT_EQ(messages.Code, StatusDone);
    EXPECT_TRUE(messages.Memos.contains(QStringLiteral("内緒の話")));

    TCompletion user = Run(new TRaderadUser(Account()));
    EXPECT_EQ(user.Code, StatusDone);
    ASSERT_EQ(user.Count, 1);
    EXPECT_TRUE(user.Memos.first().startsWith(QStringLiteral("wren ")));
}

// --- Faults ------------------------------------------------------------------------

struct FaultCase {
    const char *mode;
    Kind kind;
    quint8 code;
    int count;       // records handed over; -2: not checked
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << KindName(c.kind) << " " << c.mode;
}

class WorkerFault : public WorkerTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WorkerFault, EndsWithTheCode)
{
    const FaultCase &c = GetParam();
    ASSERT_TRUE(FSim->SetFault(QString::fromLatin1(c.mode)));
    const TCompletion done = Run(Make(c.kind, Account()));
    EXPECT_EQ(done.Code, c.code);
    if (c.count != -2) {
        EXPECT_EQ(done.Count, c.count);
    }
    for (const QString &memo : done.Memos)
        EXPECT_FALSE(memo.contains(QStringLiteral("root:")));   // /etc/passwd never read
    EXPECT_EQ(FSim->CanaryCount(), 0);                            // nothing fetched
}

std::vector<FaultCase> FaultCases()
{
    std::vector<FaultCase> cases;
    for (Kind kind : {Kind::Friends, Kind::Messages, Kind::User, Kind::Update}) {
        // Failed exchanges parse nothing.
        for (const char *mode : {"401", "500", "redirect", "close"})
            cases.push_back({mode, kind, StatusRequestFailed, -1});
    }
    for (Kind kind : {Kind::Friends, Kind::Messages, Kind::User}) {
        cases.push_back({"notxml", kind, StatusParseFailed, 0});
        cases.push_back({"huge", kind, StatusRequestFailed, -1});
        // Hostile documents: refused or read safely, never expanded.
        cases.push_back({"billion", kind, StatusParseFailed, -2});
        cases.push_back({"xxe-file", kind, StatusParseFailed, -2});
        cases.push_back({"xxe-http", kind, StatusParseFailed, -2});
    }
    // The records before the broken entry stay in the (unused) list.
    cases.push_back({"emptyid", Kind::Friends, StatusParseFailed, 2});
    cases.push_back({"emptyid", Kind::Messages, StatusParseFailed, 2});
    // The post never reads the answer.
    cases.push_back({"notxml", Kind::Update, StatusDone, -1});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, WorkerFault, ::testing::ValuesIn(FaultCases()), [](const auto &info) {
    std::string name = std::string(KindName(info.param.kind)) + "_" + info.param.mode;
    for (char &ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
});

TEST_F(WorkerTest, ShiftJisTimelineReadsWhole)
{
    ASSERT_TRUE(FSim->SetFault(QStringLiteral("sjis")));
    const TCompletion friends = Run(new TRaderadFriends(Account()));
    EXPECT_EQ(friends.Code, StatusDone);
    ASSERT_GE(friends.Count, 1);
    EXPECT_TRUE(friends.Memos.first().contains(u'髙'));
    EXPECT_TRUE(friends.Memos.first().contains(u'①'));
    EXPECT_TRUE(friends.Memos.first().contains(QStringLiteral("& <テスト>")));
}

TEST_F(WorkerTest, RefusedConnectionFails)
{
    TServiceAccount account = Account();
    account.ApiBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(TProxyProcess::FreePort());
    for (Kind kind : {Kind::Friends, Kind::Update}) {
        SCOPED_TRACE(KindName(kind));
        EXPECT_EQ(Run(Make(kind, account)).Code, StatusRequestFailed);
    }
}

// The original waited for ever; a stalled service now ends the exchange.
TEST_F(WorkerTest, StalledOrTricklingServiceFailsAfterTheStallTime)
{
    THttpLimits limits;
    limits.StallSeconds = 2;
    THttpClient::SetLimits(limits);
    for (const char *mode : {"stall", "trickle"}) {
        SCOPED_TRACE(mode);
        FSim->Reset();
        ASSERT_TRUE(FSim->SetFault(QString::fromLatin1(mode)));
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(Run(new TRaderadFriends(Account()), 30000).Code, StatusRequestFailed);
        EXPECT_LT(timer.elapsed(), 15000);
    }
}

// --- Waiting, stopping, lifetime ----------------------------------------------------

TEST_F(WorkerTest, DelaySendsTheRequestAboutThatLater)
{
    for (int delay : {0, 2}) {
        SCOPED_TRACE(delay);
        FSim->Reset();
        auto *worker = new TRaderadFriends(Account());
        worker->SetDelay(delay);
        TCompletion done;
        QElapsedTimer timer;
        timer.start();
        Start(worker, done);
        ASSERT_TRUE(WaitRequests(1));
        const qint64 sentAfter = timer.elapsed();
        if (delay == 0) {
            EXPECT_LT(sentAfter, 1500);
        } else {
            EXPECT_GE(sentAfter, 1900);
            EXPECT_LT(sentAfter, 4000);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.Calls > 0; }, 10000));
        EXPECT_EQ(done.Code, StatusDone);
        EXPECT_TRUE(WaitGone());
    }
}

TEST_F(WorkerTest, StoppedDuringItsWaitSendsAndReportsNothing)
{
    auto *worker = new TRaderadFriends(Account());
    worker->SetDelay(2);
    TCompletion done;
    Start(worker, done);
    QTest::qWait(300);
    worker->Stop();
    EXPECT_TRUE(WaitGone(1000));   // it ends at its next 10 ms step
    QTest::qWait(2200);
    EXPECT_EQ(done.Calls, 0);
    EXPECT_EQ(FSim->Requests().size(), 0);
}

TEST_F(WorkerTest, StopAllEndsWaitingStalledAndReportingWorkersAtOnce)
{
    ASSERT_TRUE(FSim->SetFault(QStringLiteral("stall"), QStringLiteral("/friends_msg.asp")));
    ASSERT_TRUE(FSim->SetFault(QStringLiteral("stall"), QStringLiteral("/new.asp")));
    TCompletion done;
    auto *waiting = new TRaderadFriends(Account());
    waiting->SetDelay(30);
    Start(waiting, done);
    for (Kind kind : {Kind::Friends, Kind::Update, Kind::Messages, Kind::User})
        Start(Make(kind, Account()), done);
    // Without running the event loop: two exchanges stall, two have ended and
    // their workers wait for the window's thread to take the completion.
    ASSERT_TRUE(WaitRequests(4));
    QThread::msleep(500);

    QElapsedTimer timer;
    timer.start();
    TRaderadWorker::StopAll(5000);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(TRaderadWorker::LiveCount(), 0);
    QTest::qWait(200);   // the queued completions are dropped, not run
    EXPECT_EQ(done.Calls, 0);
}

// Shutdown may come at any moment of a worker's life; under the sanitizers
// this finds a completion that outlives its worker or a worker that leaks.
TEST_F(WorkerTest, StopAllAtAnyMomentIsSafe)
{
    ASSERT_TRUE(FSim->SetFault(QStringLiteral("stall"), QStringLiteral("/show.asp")));
    for (int round = 0; round < 40; ++round) {
        TCompletion done;
        for (Kind kind : {Kind::Friends, Kind::Messages, Kind::User, Kind::Update})
            Start(Make(kind, Account()), done);
        if (round % 2 == 0)
            QTest::qWait(round);        // completions may run meanwhile
        else
            QThread::msleep(round);     // completions stay queued
        TRaderadWorker::StopAll(5000);
        EXPECT_EQ(TRaderadWorker::LiveCount(), 0);
        const int callsAtStop = done.Calls;
        QTest::qWait(5);
        EXPECT_EQ(done.Calls, callsAtStop);
        EXPECT_LE(done.Calls, 4);
    }
}

TEST_F(WorkerTest, DestroyedContextGetsNoCall)
{
    auto *context = new QObject;
    TCompletion done;
    Start(new TRaderadUser(Account()), done, context);
    ASSERT_TRUE(WaitRequests(1));
    QThread::msleep(300);   // the completion is queued by now
    delete context;
    EXPECT_TRUE(WaitGone());
    EXPECT_EQ(done.Calls, 0);
}

TEST_F(WorkerTest, WithoutOnDoneStillPerformsAndDeletesItself)
{
    Make(Kind::Update, Account())->Resume();
    EXPECT_TRUE(WaitGone());
    EXPECT_EQ(FSim->Requests().size(), 1);
    EXPECT_EQ(FSim->Posts().size(), 1);
}

TEST_F(WorkerTest, IconFetchIsPlainAndHttpOnly)
{
    QByteArray body;
    TServiceAccount direct;
    ASSERT_TRUE(HttpGetPlain(FSim->BaseUrl() + QStringLiteral("/icons/hanako.png"), direct, body));
    EXPECT_TRUE(body.startsWith("\x89PNG"));
    EXPECT_FALSE(HttpGetPlain(QStringLiteral("file:///etc/passwd"), direct, body));
    EXPECT_TRUE(body.isEmpty());
}

// --- Proxy ---------------------------------------------------------------------------

class WorkerProxy : public WorkerTest {
protected:
    static void SetUpTestSuite()
    {
        WorkerTest::SetUpTestSuite();
        FProxy = new TProxyProcess;
        FProxyStarted = FProxy->Start(QStringLiteral("puser"), QStringLiteral("ppass"));
    }

    static void TearDownTestSuite()
    {
        delete FProxy;
        FProxy = nullptr;
        WorkerTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        WorkerTest::SetUp();
        ASSERT_TRUE(FProxyStarted) << "tinyproxy did not start";
    }

    static TServiceAccount ProxyAccount(const QString &user, const QString &password)
    {
        TServiceAccount account = Account();
        account.UseProxy = true;
        account.ProxyServer = QStringLiteral("127.0.0.1");
        account.ProxyPort = FProxy->Port();
        account.ProxyUser = user;
        account.ProxyPass = password;
        return account;
    }

    static inline TProxyProcess *FProxy = nullptr;
    static inline bool FProxyStarted = false;
};

TEST_F(WorkerProxy, RequestsGoThroughTheProxyWithItsCredentials)
{
    const TServiceAccount account = ProxyAccount(QStringLiteral("puser"), QStringLiteral("ppass"));
    for (Kind kind : {Kind::Friends, Kind::Update}) {
        SCOPED_TRACE(KindName(kind));
        FSim->Reset();
        EXPECT_EQ(Run(Make(kind, account)).Code, StatusDone);
        const QJsonObject request = LastRequest();
        EXPECT_TRUE(Header(request, "Via").contains("tinyproxy"));
        EXPECT_EQ(Header(request, "Authorization"), "Basic " + QByteArray("wren:wrenpass").toBase64());
        EXPECT_FALSE(HasHeader(request, "Proxy-Authorization"));   // the proxy's own
    }
    EXPECT_EQ(Body(LastRequest()), "text=hello");
    // The proxy was asked for the absolute address.
    EXPECT_TRUE(FProxy->Log().contains("GET " + FSim->BaseUrl().toLatin1() + "/friends_msg.asp?cnt=40"));

    QByteArray icon;
    EXPECT_TRUE(HttpGetPlain(FSim->BaseUrl() + QStringLiteral("/icons/hanako.png"), account, icon));
    EXPECT_TRUE(FProxy->Log().contains("/icons/hanako.png"));
}

TEST_F(WorkerProxy, WrongProxyCredentialsFail)
{
    EXPECT_EQ(Run(new TRaderadFriends(ProxyAccount(QStringLiteral("puser"), QStringLiteral("wrong")))).Code,
              StatusRequestFailed);
    EXPECT_EQ(FSim->Requests().size(), 0);
}

TEST_F(WorkerProxy, DirectWhenOffEvenWithProxyEnvironment)
{
    // A proxy in the environment that would refuse the request.
    const QByteArray deadProxy = "http://127.0.0.1:" + QByteArray::number(TProxyProcess::FreePort());
    const char *names[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
    for (const char *name : names)
        qputenv(name, deadProxy);
    TServiceAccount account = ProxyAccount(QStringLiteral("puser"), QStringLiteral("ppass"));
    account.UseProxy = false;
    const TCompletion done = Run(new TRaderadFriends(account));
    for (const char *name : names)
        qunsetenv(name);
    EXPECT_EQ(done.Code, StatusDone);
    EXPECT_FALSE(HasHeader(LastRequest(), "Via"));
}

} // namespace
