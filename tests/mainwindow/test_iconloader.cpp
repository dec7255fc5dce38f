// Author icons fetched from the local service: size, cache, failures, the
// addresses that are never fetched, and ending with a fetch still running.
#include "ProxyProcess.h"
#include "SimProcess.h"
#include "UnitIconLoader.h"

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

QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Filled(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

bool SimSawRequestFor(TSimProcess &sim, const QByteArray &path)
{
    const QJsonArray requests = sim.Requests();
    for (const QJsonValue &request : requests) {
        if (request.toObject().value(QStringLiteral("line")).toString().toLatin1().contains(path))
            return true;
    }
    return false;
}

} // namespace

TEST(DecodeIcon, ScalesEveryImageTo75By75AndRefusesTheRest)
{
    struct Case {
        const char *name;
        QByteArray body;
        bool image;
    };
    const Case cases[] = {
        {"wide png", Encoded(Filled(150, 100, Qt::red), "PNG"), true},
        {"small jpeg", Encoded(Filled(20, 20, Qt::blue), "JPG"), true},
        {"exact png", Encoded(Filled(75, 75, Qt::green), "PNG"), true},
        {"empty", QByteArray(), false},
        {"html page", "<html><body>Not Found</body></html>", false},
        {"truncated png", Encoded(Filled(40, 40, Qt::red), "PNG").left(30), false},
        {"header over the size limit", Encoded(Filled(5000, 1, Qt::red), "PNG"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage icon = DecodeIcon(c.body);
        EXPECT_EQ(!icon.isNull(), c.image);
        if (c.image) {
            EXPECT_EQ(icon.size(), QSize(75, 75));
        }
    }
    // Stretched, not cropped: the colour reaches every corner.
    const QImage wide = DecodeIcon(Encoded(Filled(150, 10, Qt::red), "PNG"));
    EXPECT_EQ(wide.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(wide.pixelColor(74, 74), QColor(Qt::red));
}

class IconLoaderTest : public ::testing::Test {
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
        ASSERT_TRUE(FSimStarted);
        FSim->Reset();
    }

    static QString Url(const char *path) { return FSim->BaseUrl() + QLatin1String(path); }

    static inline TCurlGlobal *FCurl = nullptr;
    static inline TSimProcess *FSim = nullptr;
    static inline bool FSimStarted = false;
    TServiceAccount Direct;
};

TEST_F(IconLoaderTest, IconArrives75By75OnTheWindowThread)
{
    TIconLoader loader;
    QSignalSpy ready(&loader, &TIconLoader::IconReady);
    Qt::HANDLE readyThread = nullptr;
    QObject::connect(&loader, &TIconLoader::IconReady, [&] { readyThread = QThread::currentThreadId(); });

    const QString url = Url("/icons/hanako.png");
    EXPECT_TRUE(loader.Request(url, Direct));
    EXPECT_EQ(loader.PendingCount(), 1);
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_EQ(ready.at(0).at(0).toString(), url);
    const QPixmap icon = ready.at(0).at(1).value<QPixmap>();
    EXPECT_EQ(icon.size(), QSize(75, 75));
    EXPECT_EQ(readyThread, QThread::currentThreadId());
    EXPECT_TRUE(loader.IsCached(url));
    EXPECT_EQ(loader.PendingCount(), 0);
}

TEST_F(IconLoaderTest, CachedIconNeedsNoSecondFetch)
{
    // A service of its own, so that it can be stopped under the loader.
    TSimProcess sim;
    ASSERT_TRUE(sim.Start());
    TIconLoader loader;
    QSignalSpy ready(&loader, &TIconLoader::IconReady);
    const QString url = sim.BaseUrl() + QStringLiteral("/icons/taro.png");

    // Asked twice while the fetch runs: fetched once.
    loader.Request(url, Direct);
    loader.Request(url, Direct);
    EXPECT_EQ(loader.PendingCount(), 1);
    ASSERT_TRUE(ready.wait(10000));
    QTest::qWait(100);
    ASSERT_EQ(ready.count(), 1);
    const QImage first = ready.at(0).at(1).value<QPixmap>().toImage();

    // With the service gone the icon still comes, at once, from memory.
    ASSERT_TRUE(sim.Stop());
    EXPECT_TRUE(loader.Request(url, Direct));
    ASSERT_EQ(ready.count(), 2);
    EXPECT_EQ(loader.PendingCount(), 0);
    EXPECT_EQ(ready.at(1).at(1).value<QPixmap>().toImage(), first);
}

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
    TIconLoader loader;
    QSignalSpy ready(&loader, &TIconLoader::IconReady);
    QSignalSpy failed(&loader, &TIconLoader::IconFailed);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        failed.clear();
        const QString url = Url(c.path);
        EXPECT_TRUE(loader.Request(url, Direct));
        ASSERT_TRUE(failed.wait(10000));
        EXPECT_EQ(failed.at(0).at(0).toString(), url);
        EXPECT_FALSE(loader.IsCached(url));
    }
    EXPECT_EQ(ready.count(), 0);

    // A failure is not remembered: the next request asks the service again.
    FSim->Reset();
    failed.clear();
    loader.Request(Url("/icons/missing"), Direct);
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_TRUE(SimSawRequestFor(*FSim, "/icons/missing"));
}

TEST_F(IconLoaderTest, OnlyWebAddressesAreFetched)
{
    const QString port = QString::number(FSim->Port());
    const QString urls[] = {
        QString(),
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("ftp://127.0.0.1:") + port + QStringLiteral("/icons/hanako.png"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("127.0.0.1:") + port + QStringLiteral("/icons/hanako.png"),
    };
    TIconLoader loader;
    QSignalSpy ready(&loader, &TIconLoader::IconReady);
    QSignalSpy failed(&loader, &TIconLoader::IconFailed);
    for (const QString &url : urls) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_FALSE(loader.Request(url, Direct));
        EXPECT_EQ(loader.PendingCount(), 0);
        EXPECT_EQ(loader.LatestUrl(), url);
    }
    QTest::qWait(200);
    EXPECT_EQ(ready.count() + failed.count(), 0);
    EXPECT_EQ(FSim->Requests().size(), 0);
}

TEST_F(IconLoaderTest, LatestUrlTellsWhichAnswerToShow)
{
    // The first icon's fetch stalls; the second arrives first. A receiver
    // that shows one icon takes an answer only for the latest request.
    ASSERT_TRUE(FSim->SetFault(QStringLiteral("stall"), QStringLiteral("/show.asp")));
    TIconLoader loader;
    QString shown;
    QObject::connect(&loader, &TIconLoader::IconReady, [&](const QString &url, const QPixmap &) {
        if (url == loader.LatestUrl())
            shown = url;
    });
    QSignalSpy ready(&loader, &TIconLoader::IconReady);
    loader.Request(Url("/show.asp"), Direct);
    loader.Request(Url("/icons/hanako.png"), Direct);
    EXPECT_EQ(loader.LatestUrl(), Url("/icons/hanako.png"));
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_EQ(shown, Url("/icons/hanako.png"));

    // An answer for an earlier row arriving now is not shown.
    loader.Request(Url("/icons/taro.png"), Direct);
    ASSERT_TRUE(ready.wait(10000));
    loader.Request(Url("/icons/jiro.png"), Direct);
    loader.Request(Url("/icons/hanako.png"), Direct);   // from memory, at once
    EXPECT_EQ(shown, Url("/icons/hanako.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.IsCached(Url("/icons/jiro.png")); }, 10000));
    EXPECT_EQ(shown, Url("/icons/hanako.png"));
    FSim->Reset();   // lets the stalled answer go
}

TEST_F(IconLoaderTest, DestroyedWithAStalledFetchEndsPromptlyAndSilently)
{
    ASSERT_TRUE(FSim->SetFault(QStringLiteral("stall"), QStringLiteral("/show.asp")));
    auto loader = std::make_unique<TIconLoader>();
    QObject receiver;
    int answers = 0;
    QObject::connect(loader.get(), &TIconLoader::IconReady, &receiver, [&] { ++answers; });
    QObject::connect(loader.get(), &TIconLoader::IconFailed, &receiver, [&] { ++answers; });

    loader->Request(Url("/show.asp"), Direct);
    ASSERT_TRUE(QTest::qWaitFor([] { return SimSawRequestFor(*FSim, "/show.asp"); }, 10000));
    QElapsedTimer clock;
    clock.start();
    loader.reset();
    EXPECT_LT(clock.elapsed(), 2000);
    QTest::qWait(100);
    EXPECT_EQ(answers, 0);
    FSim->Reset();
}

TEST_F(IconLoaderTest, DestroyedRightAfterRequestsEndsCleanly)
{
    // Answers may be queued for a loader that is already gone.
    for (int round = 0; round < 5; ++round) {
        TIconLoader loader;
        for (const char *path : {"/icons/a.png", "/icons/b.png", "/icons/c.png", "/icons/missing"})
            loader.Request(Url(path), Direct);
        QTest::qWait(round * 5);
    }
    QTest::qWait(50);
}

TEST_F(IconLoaderTest, FetchGoesThroughTheAccountsProxy)
{
    TProxyProcess proxy;
    ASSERT_TRUE(proxy.Start(QStringLiteral("puser"), QStringLiteral("ppass")));
    TServiceAccount account;
    account.UseProxy = true;
    account.ProxyServer = QStringLiteral("127.0.0.1");
    account.ProxyPort = proxy.Port();
    account.ProxyUser = QStringLiteral("puser");
    account.ProxyPass = QStringLiteral("ppass");

    TIconLoader loader;
    QSignalSpy ready(&loader, &TIconLoader::IconReady);
    loader.Request(Url("/icons/proxied.png"), account);
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_TRUE(proxy.Log().contains("/icons/proxied.png"));
}
