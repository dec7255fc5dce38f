// Desktop notifications on a desktop without a tray, received by a stand-in
// notification server on a private bus: a real dbus-daemon started for the
// test, the server and the program each on their own connection to it.
#include "trayhost.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The well-known bus name and object path of the desktop notification service; the server is
// registered under both, so the program's calls reach it.
const QString notificationsName = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");

// Answers GetCapabilities with the given list and keeps every Notify call
// as it arrived.
class StandInNotificationServer : public QDBusVirtualObject {
public:
    // The fields are filled only when Notify carries its eight arguments, but signature is always
    // kept, so a call of another shape still shows up in the checks.
    struct Notice {
        QString signature;
        QString appName;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    QStringList capabilities;
    QList<Notice> received;

    // QtDBus uses this XML to learn the methods. Notify's inputs are application name, replaced
    // id, icon, summary, body, actions, hints and timeout, and it returns an id.
    QString introspect(const QString &) const override
    {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.Notifications\">"
            "<method name=\"GetCapabilities\"><arg type=\"as\" direction=\"out\"/></method>"
            "<method name=\"Notify\"><arg type=\"s\"/><arg type=\"u\"/><arg type=\"s\"/><arg type=\"s\"/>"
            "<arg type=\"s\"/><arg type=\"as\"/><arg type=\"a{sv}\"/><arg type=\"i\"/>"
            "<arg type=\"u\" direction=\"out\"/></method>"
            "</interface>");
    }

    // Returning false for any other interface or member lets the bus library send an error reply
    // in the server's place.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != notificationsName)
            return false;
        if (message.member() == QLatin1String("GetCapabilities")) {
            // The program reads this list to decide whether the server treats the body as markup,
            // as the cases below show.
            connection.send(message.createReply(QVariant(capabilities)));
            return true;
        }
        if (message.member() == QLatin1String("Notify")) {
            const QVariantList args = message.arguments();
            Notice notice;
            notice.signature = message.signature();
            // Argument 1 (replaced id) and argument 7 (timeout) are not kept.
            if (args.size() == 8) {
                notice.appName = args[0].toString();
                notice.appIcon = args[2].toString();
                notice.summary = args[3].toString();
                notice.body = args[4].toString();
                notice.actions = qdbus_cast<QStringList>(args[5]);
                notice.hints = qdbus_cast<QVariantMap>(args[6]);
            }
            received.append(notice);
            // The reply id is the running count, so the first notice is answered with 1, the
            // second with 2.
            connection.send(message.createReply(QVariant::fromValue(uint(received.size()))));
            return true;
        }
        return false;
    }
};

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Balloons go out as desktop notifications only when there is no tray; the offscreen
        // platform has none.
        ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "offscreen has no tray";
        // --print-address writes the new bus's address as the first line on stdout, and --nofork
        // keeps the daemon a child process that terminate() can stop.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        ASSERT_TRUE(m_daemon.waitForStarted(5000)) << "dbus-daemon (package dbus-daemon) is needed";
        // readLine() returns nothing until a whole line has arrived, so the test waits for one
        // first.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, 5000));
        const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());

        // Two named connections to the same private bus make the server and the program separate
        // peers, so each message passes through the daemon.
        QDBusConnection serverBus = QDBusConnection::connectToBus(address, serverConnection);
        ASSERT_TRUE(serverBus.isConnected()) << serverBus.lastError().message().toStdString();
        ASSERT_TRUE(serverBus.registerVirtualObject(notificationsPath, &server));
        ASSERT_TRUE(serverBus.registerService(notificationsName));

        const QDBusConnection clientBus = QDBusConnection::connectToBus(address, clientConnection);
        ASSERT_TRUE(clientBus.isConnected());
        // The TrayHost sends its notifications over this private bus rather than the session bus.
        host.setNotificationBus(clientBus);
    }

    void TearDown() override
    {
        // The connections are released by the names given in SetUp before the daemon is sent
        // SIGTERM; the test then waits up to five seconds for it to end.
        QDBusConnection(serverConnection).unregisterObject(notificationsPath);
        QDBusConnection::disconnectFromBus(serverConnection);
        QDBusConnection::disconnectFromBus(clientConnection);
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    // Shows a balloon and waits until the server has it.
    StandInNotificationServer::Notice notify(const QString &title, const QString &text)
    {
        // The count taken before the balloon is shown makes the wait look for a new arrival only.
        // On a timeout an empty Notice is returned, so the field checks fail with readable values
        // instead of calling last() on a list that did not grow.
        const qsizetype before = server.received.size();
        host.showBalloon(BalloonIcon::Information, title, text);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.received.size() > before; }, 5000));
        return server.received.size() > before ? server.received.last() : StandInNotificationServer::Notice{};
    }

    const QString serverConnection = QStringLiteral("stand-in notification server");
    const QString clientConnection = QStringLiteral("wrenlet notifications");
    QProcess m_daemon;
    StandInNotificationServer server;
    TrayHost host;
};

// Contains bold, link and image tags, a quoted attribute, an existing entity and apostrophes:
// every character the escaping touches.
const QString hostileEntry = QStringLiteral(
    "<b>bold</b> <a href=\"http://evil.example/\">link</a> <img src=\"file:///etc/passwd\"> a &amp; b 'q'");

} // namespace

TEST_F(NotificationTest, TheBodyShowsAsItStandsWhateverTheServerReadsAsMarkup)
{
    const QString title = QStringLiteral("Timelog:新着フレンド・タイムライン");
    struct Case {
        QStringList capabilities;
        QString text;
        QString body;   // as the server receives it
    };
    // First case: with body-markup announced, < > " ' and & all become entities, and the existing
    // &amp; becomes &amp;amp; so it shows as written. Third case: 300 '<' are cut to 255 and then
    // escaped, giving 255 copies of &lt; (1020 characters).
    const Case cases[] = {
        {{QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("body-hyperlinks"),
          QStringLiteral("body-images")},
         hostileEntry,
         QStringLiteral("&lt;b&gt;bold&lt;/b&gt; &lt;a href=&quot;http://evil.example/&quot;&gt;link&lt;/a&gt; "
                        "&lt;img src=&quot;file:///etc/passwd&quot;&gt; a &amp;amp; b &apos;q&apos;")},
        {{QStringLiteral("body-markup")}, QStringLiteral("名前 : 今日は http://a.jp/?x=1&y=2"),
         QStringLiteral("名前 : 今日は http://a.jp/?x=1&amp;y=2")},
        // Cut to 255 bytes first, then escaped: the limit is on what shows.
        {{QStringLiteral("body-markup")}, QString(300, QLatin1Char('<')), QStringLiteral("&lt;").repeated(255)},
        // Links and images are markup even where markup is not announced.
        {{QStringLiteral("body"), QStringLiteral("body-hyperlinks")}, QStringLiteral("<a href=\"x\">y</a>"),
         QStringLiteral("&lt;a href=&quot;x&quot;&gt;y&lt;/a&gt;")},
        {{QStringLiteral("body-images")}, QStringLiteral("<img src=\"file:///etc/passwd\">"),
         QStringLiteral("&lt;img src=&quot;file:///etc/passwd&quot;&gt;")},
        // A server that shows the body as plain text gets it unchanged.
        {{QStringLiteral("body"), QStringLiteral("actions")}, hostileEntry, hostileEntry},
        {{}, QStringLiteral("a &amp; b"), QStringLiteral("a &amp; b")},
    };
    // Capabilities change before each notice, so the cases rely on the program reading them for
    // every notice.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.capabilities.join(QLatin1Char(',')).toStdString() + " / " + c.text.left(30).toStdString());
        server.capabilities = c.capabilities;
        const StandInNotificationServer::Notice notice = notify(title, c.text);
        // The signature proves that the full eight-argument form of Notify was sent.
        EXPECT_EQ(notice.signature, QStringLiteral("susssasa{sv}i"));
        EXPECT_EQ(notice.appName, QStringLiteral("Wrenlet"));
        EXPECT_EQ(notice.summary, title);
        EXPECT_EQ(notice.body, c.body);
    }
}

// Even with body-markup, body-images and icon-static offered, the summary goes out as given, with
// its <i>, & and quotes unescaped, and no icon, actions or hints are attached.
TEST_F(NotificationTest, TheSummaryIsPlainTextAndNoIconOrImageGoesOut)
{
    server.capabilities = {QStringLiteral("body-markup"), QStringLiteral("body-images"),
                           QStringLiteral("icon-static")};
    const QString title = QStringLiteral("Timelog:<i>新着</i> & \"x\"");
    const StandInNotificationServer::Notice notice = notify(title, hostileEntry);
    EXPECT_EQ(notice.summary, title);
    EXPECT_TRUE(notice.appIcon.isEmpty());
    EXPECT_TRUE(notice.actions.isEmpty());
    EXPECT_TRUE(notice.hints.isEmpty());
    // No '<' left in the body shows that every tag of hostileEntry was escaped.
    EXPECT_FALSE(notice.body.contains(QLatin1Char('<')));
}
