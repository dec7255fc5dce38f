#include "trayhost.h"

#include "mainwindow.h"
#include "programicon.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMenu>
#include <QVariantMap>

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
// Sent without waiting for an answer; no bus, no notice.
void TrayHost::sendDesktopNotification(const QString &title, const QString &text)
{
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    notify << QStringLiteral("Wrenlet") << uint(0) << QString() << title << text << QStringList()
           << QVariantMap() << int(10 * 1000);
    bus.send(notify);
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
