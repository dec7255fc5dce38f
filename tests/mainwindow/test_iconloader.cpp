// Author icons fetched from the local service: size, cache, failures, the
// addresses that are never fetched, and ending with a fetch still running.
#include "proxyprocess.h"
#include "simprocess.h"
#include "iconloader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Encodes the image into an in-memory byte array in the named format, giving the raw body a
// service would send for it.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A solid-colour RGB32 image of the given size, so any pixel of the scaled result can be compared
// with one known colour.
QImage filled(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Scans the requests the sim has recorded since its last reset. Each request is a JSON object
// whose "line" string is searched for the path bytes.
bool simSawRequestFor(SimProcess &sim, const QByteArray &path)
{
    const QJsonArray requests = sim.requests();
    for (const QJsonValue &request : requests) {
        if (request.toObject().value(QStringLiteral("line")).toString().toLatin1().contains(path))
            return true;
    }
    return false;
}

} // namespace

// Covers three kinds of input. Wide, small and exact images all come out at 75 by 75. Empty,
// non-image and truncated bodies come out null. So does a well-formed PNG whose 5000-pixel width
// is beyond the size limit.
TEST(decodeIcon, ScalesEveryImageTo75By75AndRefusesTheRest)
{
    struct Case {
        const char *name;
        QByteArray body;
        bool image;
    };
    const Case cases[] = {
        {"wide png", encoded(filled(150, 100, Qt::red), "PNG"), true},
        {"small jpeg", encoded(filled(20, 20, Qt::blue), "JPG"), true},
        {"exact png", encoded(filled(75, 75, Qt::green), "PNG"), true},
        {"empty", QByteArray(), false},
        {"html page", "<html><body>Not Found</body></html>", false},
        {"truncated png", encoded(filled(40, 40, Qt::red), "PNG").left(30), false},
        {"header over the size limit", encoded(filled(5000, 1, Qt::red), "PNG"), false},
    };
    // SCOPED_TRACE adds the case name to any failure inside the loop, so one loop reports each
    // case on its own.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage icon = decodeIcon(c.body);
        EXPECT_EQ(!icon.isNull(), c.image);
        if (c.image) {
            EXPECT_EQ(icon.size(), QSize(75, 75));
        }
    }
    // Stretched, not cropped: the colour reaches every corner.
    const QImage wide = decodeIcon(encoded(filled(150, 10, Qt::red), "PNG"));
    // The 150 by 10 source becomes 75 by 75. Red at both (0,0) and (74,74) means the whole source
    // was scaled into the square, with nothing cut off.
    EXPECT_EQ(wide.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(wide.pixelColor(74, 74), QColor(Qt::red));
}

// One CurlGlobal and one sim service are shared by every test in the suite. Tests that need to
// stop a service start their own.
class IconLoaderTest : public ::testing::Test {
protected:
    // Runs once before the first test. The start result is kept rather than asserted, so that each
    // test fails on its own if the sim did not start.
    static void SetUpTestSuite()
    {
        m_curl = new CurlGlobal;
        m_sim = new SimProcess;
        m_simStarted = m_sim->start();
    }

    // Deletes the sim before the CurlGlobal, in the reverse order of creation.
    static void TearDownTestSuite()
    {
        delete m_sim;
        m_sim = nullptr;
        delete m_curl;
        m_curl = nullptr;
    }

    // The reset clears what the shared sim recorded and the faults set by an earlier test. The
    // stall tests also rely on it to release a stalled answer.
    void SetUp() override
    {
        ASSERT_TRUE(m_simStarted);
        m_sim->reset();
    }

    // Builds an address on the shared sim by appending the path to its base URL.
    static QString urlFor(const char *path) { return m_sim->baseUrl() + QLatin1String(path); }

    static inline CurlGlobal *m_curl = nullptr;
    static inline SimProcess *m_sim = nullptr;
    static inline bool m_simStarted = false;
    // A default-constructed account, passed by every test here that sets no proxy fields on it.
    ServiceAccount direct;
};

TEST_F(IconLoaderTest, IconArrives75By75OnTheWindowThread)
{
    IconLoader loader;
    QSignalSpy ready(&loader, &IconLoader::iconReady);
    Qt::HANDLE readyThread = nullptr;
    // The lambda records the thread the signal is delivered on. It is later compared with the
    // test's own thread, which is the loader's thread.
    QObject::connect(&loader, &IconLoader::iconReady, [&] { readyThread = QThread::currentThreadId(); });

    const QString url = urlFor("/icons/hanako.png");
    // The first signal argument is the requested URL and the second is the pixmap. The pending
    // count goes from 1 to 0 once the icon is cached.
    EXPECT_TRUE(loader.request(url, direct));
    EXPECT_EQ(loader.pendingCount(), 1);
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_EQ(ready.at(0).at(0).toString(), url);
    const QPixmap icon = ready.at(0).at(1).value<QPixmap>();
    EXPECT_EQ(icon.size(), QSize(75, 75));
    EXPECT_EQ(readyThread, QThread::currentThreadId());
    EXPECT_TRUE(loader.isCached(url));
    EXPECT_EQ(loader.pendingCount(), 0);
}

TEST_F(IconLoaderTest, CachedIconNeedsNoSecondFetch)
{
    // A service of its own, so that it can be stopped under the loader.
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    IconLoader loader;
    QSignalSpy ready(&loader, &IconLoader::iconReady);
    const QString url = sim.baseUrl() + QStringLiteral("/icons/taro.png");

    // Asked twice while the fetch runs: fetched once.
    loader.request(url, direct);
    // The second request for the same URL while its fetch is still running joins that fetch, so
    // the pending count stays at 1.
    loader.request(url, direct);
    EXPECT_EQ(loader.pendingCount(), 1);
    ASSERT_TRUE(ready.wait(10000));
    // Gives any second emission time to arrive, so that a count of exactly 1 proves only one
    // answer was sent.
    QTest::qWait(100);
    ASSERT_EQ(ready.count(), 1);
    const QImage first = ready.at(0).at(1).value<QPixmap>().toImage();

    // With the service gone the icon still comes, at once, from memory.
    ASSERT_TRUE(sim.stop());
    // With the service stopped, the answer comes from the cache and is emitted before request
    // returns. That is why the count is 2 without any wait.
    EXPECT_TRUE(loader.request(url, direct));
    ASSERT_EQ(ready.count(), 2);
    EXPECT_EQ(loader.pendingCount(), 0);
    EXPECT_EQ(ready.at(1).at(1).value<QPixmap>().toImage(), first);
}

// Three bodies that are not icons: a missing path, a sim page that is not an image, and an HTML
// page. Each one emits iconFailed with its URL and leaves nothing cached.
TEST_F(IconLoaderTest, FailedFetchGivesNoIconAndIsTriedAgainLater)
{
    struct Case {
        const char *name;
        const char *path;
    };
    const Case cases[] = {
        {"not found", "/icons/missing"},
        {"not an image", "/_sim/canary"},
        {"an html page", "/"},
    };
    IconLoader loader;
    QSignalSpy ready(&loader, &IconLoader::iconReady);
    QSignalSpy failed(&loader, &IconLoader::iconFailed);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each round so that at(0) is always the failure for the current case.
        failed.clear();
        const QString url = urlFor(c.path);
        EXPECT_TRUE(loader.request(url, direct));
        ASSERT_TRUE(failed.wait(10000));
        EXPECT_EQ(failed.at(0).at(0).toString(), url);
        EXPECT_FALSE(loader.isCached(url));
    }
    EXPECT_EQ(ready.count(), 0);

    // A failure is not remembered: the next request asks the service again.
    m_sim->reset();
    // The reset above emptied the sim's request log, so seeing the path again proves the failed
    // URL was fetched a second time rather than answered from memory.
    failed.clear();
    loader.request(urlFor("/icons/missing"), direct);
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_TRUE(simSawRequestFor(*m_sim, "/icons/missing"));
}

// Each address here lacks an http or https scheme, including the empty string. request returns
// false and starts no fetch.
TEST_F(IconLoaderTest, OnlyWebAddressesAreFetched)
{
    const QString port = QString::number(m_sim->port());
    const QString urls[] = {
        QString(),
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("ftp://127.0.0.1:") + port + QStringLiteral("/icons/hanako.png"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("127.0.0.1:") + port + QStringLiteral("/icons/hanako.png"),
    };
    IconLoader loader;
    QSignalSpy ready(&loader, &IconLoader::iconReady);
    QSignalSpy failed(&loader, &IconLoader::iconFailed);
    for (const QString &url : urls) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_FALSE(loader.request(url, direct));
        EXPECT_EQ(loader.pendingCount(), 0);
        // latestUrl is updated even for a refused request. A later answer for an earlier URL then
        // no longer counts as the latest.
        EXPECT_EQ(loader.latestUrl(), url);
    }
    // Waits so that any stray fetch would have reached the sim or emitted a signal by the time the
    // counts are checked.
    QTest::qWait(200);
    EXPECT_EQ(ready.count() + failed.count(), 0);
    EXPECT_EQ(m_sim->requests().size(), 0);
}

// The receiver pattern under test: the lambda keeps an answer only when its URL equals latestUrl
// at the moment the signal arrives.
TEST_F(IconLoaderTest, LatestUrlTellsWhichAnswerToShow)
{
    // The first icon's fetch stalls; the second arrives first. A receiver
    // that shows one icon takes an answer only for the latest request.
    ASSERT_TRUE(m_sim->setFault(QStringLiteral("stall"), QStringLiteral("/show.asp")));
    IconLoader loader;
    QString shown;
    QObject::connect(&loader, &IconLoader::iconReady, [&](const QString &url, const QPixmap &) {
        if (url == loader.latestUrl())
            shown = url;
    });
    QSignalSpy ready(&loader, &IconLoader::iconReady);
    loader.request(urlFor("/show.asp"), direct);
    loader.request(urlFor("/icons/hanako.png"), direct);
    EXPECT_EQ(loader.latestUrl(), urlFor("/icons/hanako.png"));
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_EQ(shown, urlFor("/icons/hanako.png"));

    // An answer for an earlier row arriving now is not shown.
    loader.request(urlFor("/icons/taro.png"), direct);
    ASSERT_TRUE(ready.wait(10000));
    // jiro is fetched from the service, while hanako comes from the cache at once and becomes the
    // latest. When jiro's answer arrives later it no longer matches latestUrl, so shown stays
    // hanako.
    loader.request(urlFor("/icons/jiro.png"), direct);
    loader.request(urlFor("/icons/hanako.png"), direct);   // from memory, at once
    EXPECT_EQ(shown, urlFor("/icons/hanako.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.isCached(urlFor("/icons/jiro.png")); }, 10000));
    EXPECT_EQ(shown, urlFor("/icons/hanako.png"));
    m_sim->reset();   // lets the stalled answer go
}

// Waits until the sim has seen the stalled request, so that the loader is destroyed with a fetch
// really in flight.
TEST_F(IconLoaderTest, DestroyedWithAStalledFetchEndsPromptlyAndSilently)
{
    ASSERT_TRUE(m_sim->setFault(QStringLiteral("stall"), QStringLiteral("/show.asp")));
    auto loader = std::make_unique<IconLoader>();
    // Used as the context of both connections. The two lambdas count every answer of either kind
    // that reaches it after the loader is gone.
    QObject receiver;
    int answers = 0;
    QObject::connect(loader.get(), &IconLoader::iconReady, &receiver, [&] { ++answers; });
    QObject::connect(loader.get(), &IconLoader::iconFailed, &receiver, [&] { ++answers; });

    loader->request(urlFor("/show.asp"), direct);
    ASSERT_TRUE(QTest::qWaitFor([] { return simSawRequestFor(*m_sim, "/show.asp"); }, 10000));
    QElapsedTimer clock;
    clock.start();
    // Destroying the loader must return within two seconds even though the service never answers.
    // The later wait shows no signal slips out afterwards.
    loader.reset();
    EXPECT_LT(clock.elapsed(), 2000);
    QTest::qWait(100);
    EXPECT_EQ(answers, 0);
    m_sim->reset();
}

// Has no expectation of its own. Over five rounds the loader is destroyed after waits of 0, 5, 10,
// 15 and 20 ms, with success and failure answers possibly already queued. It checks that nothing
// goes wrong when they are delivered.
TEST_F(IconLoaderTest, DestroyedRightAfterRequestsEndsCleanly)
{
    // Answers may be queued for a loader that is already gone.
    for (int round = 0; round < 5; ++round) {
        IconLoader loader;
        for (const char *path : {"/icons/a.png", "/icons/b.png", "/icons/c.png", "/icons/missing"})
            loader.request(urlFor(path), direct);
        QTest::qWait(round * 5);
    }
    // Lets events queued by the last loader be processed after it is gone.
    QTest::qWait(50);
}

// The proxy requires the user and password set on the account. Finding the path in the proxy's log
// shows that the fetch went through it.
TEST_F(IconLoaderTest, FetchGoesThroughTheAccountsProxy)
{
    ProxyProcess proxy;
    ASSERT_TRUE(proxy.start(QStringLiteral("puser"), QStringLiteral("ppass")));
    ServiceAccount account;
    account.useProxy = true;
    account.proxyServer = QStringLiteral("127.0.0.1");
    account.proxyPort = proxy.port();
    account.proxyUser = QStringLiteral("puser");
    account.proxyPass = QStringLiteral("ppass");

    IconLoader loader;
    QSignalSpy ready(&loader, &IconLoader::iconReady);
    loader.request(urlFor("/icons/proxied.png"), account);
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_TRUE(proxy.log().contains("/icons/proxied.png"));
}
