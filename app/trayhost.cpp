#include "trayhost.h"

#include "mainwindow.h"
#include "programicon.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMenu>
#include <QVariantMap>

namespace {

QDBusMessage notificationCall(const QString &method)
{
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), method);
}

// The body markup of notification servers is a small XML: the five
// characters that could start a tag or an entity become named entities
// (numeric ones are not understood by every server).
QString escapedForNotification(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += QLatin1String("&amp;"); break;
        case '<': escaped += QLatin1String("&lt;"); break;
        case '>': escaped += QLatin1String("&gt;"); break;
        case '"': escaped += QLatin1String("&quot;"); break;
        case '\'': escaped += QLatin1String("&apos;"); break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

} // namespace

TrayHost::TrayHost(QWidget *parent)
    : QWidget(parent), m_quit([] { QCoreApplication::quit(); })
{
    setObjectName(QStringLiteral("trayHost"));
    setWindowTitle(QStringLiteral("trayHost"));
    resize(323, 236);

    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    m_trayQuitAction = m_trayMenu->addAction(QStringLiteral("終了(&X)"));
    m_trayQuitAction->setObjectName(QStringLiteral("trayQuitAction"));
    connect(m_trayQuitAction, &QAction::triggered, this, &TrayHost::quit);

    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
    m_trayIcon->setIcon(wrenletIcon());
    m_trayIcon->setToolTip(QStringLiteral("TipHelp"));
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            onTrayClicked();
        else if (reason == QSystemTrayIcon::DoubleClick)
            onTrayDoubleClicked();
    });
}

TrayHost::~TrayHost() = default;

void TrayHost::start()
{
    // Nothing to prepare: the form stays hidden, the icon is shown by the
    // main window's start-up.
}

void TrayHost::setMainForm(MainWindow *form)
{
    m_mainWindow = form;
}

void TrayHost::showIcon()
{
    if (isTrayAvailable())
        m_trayIcon->show();
}

void TrayHost::setTip(const QString &tip)
{
    m_trayIcon->setToolTip(cutToAnsiBytes(tip, tipMaxBytes));
}

void TrayHost::showBalloon(BalloonIcon kind, const QString &title, const QString &text)
{
    const QString caption = cutToAnsiBytes(title, balloonTitleMaxBytes);
    QString body = cutToAnsiBytes(text, balloonTextMaxBytes);
    if (body.isEmpty())
        body = QStringLiteral(" ");
    if (!isTrayAvailable()) {
        sendDesktopNotification(caption, body);
        return;
    }
    QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::NoIcon;
    switch (kind) {
    case BalloonIcon::Information: icon = QSystemTrayIcon::Information; break;
    case BalloonIcon::Warning: icon = QSystemTrayIcon::Warning; break;
    case BalloonIcon::Critical: icon = QSystemTrayIcon::Critical; break;
    case BalloonIcon::NoIcon: break;
    }
    if (!m_trayIcon->isVisible())
        m_trayIcon->show();
    m_trayIcon->showMessage(caption, body, icon, 10 * 1000);
}

// Desktops without a tray may still offer notifications on the session bus.
// Nothing here waits for the server; no bus, no notice.
//
// The texts are the service's. Most notification servers read the body as
// markup, where an entry could bring bold text, links or images (read from
// local files by the server); so the server is asked first whether it does,
// and then the body is escaped to show as it stands. The summary is plain
// text by definition, and neither an icon nor image hints go out.
void TrayHost::sendDesktopNotification(const QString &title, const QString &text)
{
    if (!m_notificationBus && !qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QDBusConnection bus = m_notificationBus ? *m_notificationBus : QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QDBusMessage ask = notificationCall(QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [bus, title, text](QDBusPendingCallWatcher *answer) {
                answer->deleteLater();
                const QDBusPendingReply<QStringList> capabilities = *answer;
                // Links and images in the body are markup tags too. No
                // answer: whether the body is markup is unknown, and escaped
                // text is the safe guess.
                const QStringList markupCapabilities = {QStringLiteral("body-markup"),
                                                        QStringLiteral("body-hyperlinks"),
                                                        QStringLiteral("body-images")};
                bool markup = capabilities.isError();
                for (const QString &capability : markupCapabilities)
                    markup = markup || capabilities.value().contains(capability);
                QDBusMessage notify = notificationCall(QStringLiteral("Notify"));
                notify << QStringLiteral("Wrenlet") << uint(0) << QString() << title
                       << (markup ? escapedForNotification(text) : text) << QStringList() << QVariantMap()
                       << int(10 * 1000);
                bus.send(notify);
            });
}

bool TrayHost::isTrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayHost::closeProgram()
{
    saveAndQuit();
}

void TrayHost::saveAndQuit()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_mainWindow)
        m_mainWindow->saveAndQuit();
    m_trayIcon->hide();
    if (m_quit)
        m_quit();
}

void TrayHost::closeEvent(QCloseEvent *event)
{
    saveAndQuit();
    event->accept();
}

void TrayHost::onTrayClicked()
{
    if (m_mainWindow)
        m_mainWindow->restoreWindow();
    hide();
}

void TrayHost::onTrayDoubleClicked()
{
    onTrayClicked();
}

void TrayHost::quit()
{
    closeProgram();
}
