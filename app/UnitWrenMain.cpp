/*
 * Implements the hidden tray-host widget that owns the tray icon, its one-item menu and the
 * shutdown path. Tray clicks restore the main form given to SetMainForm. Tooltip and balloon texts
 * are cut to byte limits before display, and balloons fall back to a session-bus desktop
 * notification when there is no tray. The exit item, CloseProgram and a close event all end in
 * FormCloseQuery, which runs once: it lets the main form save, hides the icon and then calls the
 * quit handler.
 */
#include "UnitWrenMain.h"

#include "UnitMain.h"
#include "UnitWrenIcon.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMenu>
#include <QVariantMap>

// The default quit handler ends the Qt event loop, and SetQuitHandler can replace it.
TFormWrenMain::TFormWrenMain(QWidget *parent)
    : QWidget(parent), FQuit([] { QCoreApplication::quit(); })
{
    setObjectName(QStringLiteral("FormWrenMain"));
    setWindowTitle(QStringLiteral("FormWrenMain"));
    resize(323, 236);

    PopupMenuTasktray = new QMenu(this);
    PopupMenuTasktray->setObjectName(QStringLiteral("PopupMenuTasktray"));
    PopupMenuExit = PopupMenuTasktray->addAction(QStringLiteral("終了(&X)"));
    PopupMenuExit->setObjectName(QStringLiteral("PopupMenuExit"));
    connect(PopupMenuExit, &QAction::triggered, this, &TFormWrenMain::PopupMenuExitClick);

    TrayIconMain = new QSystemTrayIcon(this);
    TrayIconMain->setObjectName(QStringLiteral("TrayIconMain"));
    TrayIconMain->setIcon(WrenletIcon());
    TrayIconMain->setToolTip(QStringLiteral("TipHelp"));
    TrayIconMain->setContextMenu(PopupMenuTasktray);
    // Single and double clicks both end in TrayIconMainClick; other activation reasons, such as
    // the context-menu request, are ignored here.
    connect(TrayIconMain, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            TrayIconMainClick();
        else if (reason == QSystemTrayIcon::DoubleClick)
            TrayIconMainDblClick();
    });
}

TFormWrenMain::~TFormWrenMain() = default;

void TFormWrenMain::FormCreate()
{
    // Nothing to prepare: the form stays hidden, the icon is shown by the
    // main window's start-up.
}

void TFormWrenMain::SetMainForm(TFormMain *form)
{
    FMainForm = form;
}

void TFormWrenMain::ShowIcon()
{
    if (IsTrayAvailable())
        TrayIconMain->show();
}

void TFormWrenMain::SetTip(const QString &tip)
{
    TrayIconMain->setToolTip(CutToAnsiBytes(tip, TipMaxBytes));
}

void TFormWrenMain::ShowBalloon(TBalloonIconKind kind, const QString &title, const QString &text)
{
    const QString caption = CutToAnsiBytes(title, BalloonTitleMaxBytes);
    QString body = CutToAnsiBytes(text, BalloonTextMaxBytes);
    // An empty body becomes a single space, so a title-only message still carries text on both
    // paths below.
    if (body.isEmpty())
        body = QStringLiteral(" ");
    if (!IsTrayAvailable()) {
        SendDesktopNotification(caption, body);
        return;
    }
    QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::NoIcon;
    switch (kind) {
    case TBalloonIconKind::biifInfo: icon = QSystemTrayIcon::Information; break;
    case TBalloonIconKind::biifWarning: icon = QSystemTrayIcon::Warning; break;
    case TBalloonIconKind::biifError: icon = QSystemTrayIcon::Critical; break;
    case TBalloonIconKind::biifNone: break;
    }
    // An icon not yet shown by ShowIcon is shown here before the message is sent from it.
    if (!TrayIconMain->isVisible())
        TrayIconMain->show();
    TrayIconMain->showMessage(caption, body, icon, 10 * 1000);
}

// Desktops without a tray may still offer notifications on the session bus.
// Sent without waiting for an answer; no bus, no notice.
void TFormWrenMain::SendDesktopNotification(const QString &title, const QString &text)
{
    // Without this variable no session bus is tried at all, so the call returns before connecting.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Notify arguments in order: application name, replaces-id 0 for a new notice, no icon,
    // summary, body, no actions, no hints, and an expiry of 10000 ms.
    notify << QStringLiteral("Wrenlet") << uint(0) << QString() << title << text << QStringList()
           << QVariantMap() << int(10 * 1000);
    bus.send(notify);
}

bool TFormWrenMain::IsTrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TFormWrenMain::CloseProgram()
{
    FormCloseQuery();
}

void TFormWrenMain::FormCloseQuery()
{
    // FClosed lets the shutdown run once, whichever of the exit item, CloseProgram or closeEvent
    // comes first. It is set before the main form is called, so a re-entrant call returns at once.
    if (FClosed)
        return;
    FClosed = true;
    // FMainForm is a QPointer, so a main form that is already destroyed reads as null and is
    // skipped.
    if (FMainForm)
        FMainForm->FormCloseQuery();
    TrayIconMain->hide();
    if (FQuit)
        FQuit();
}

void TFormWrenMain::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    // The shutdown has already run by this point, so the close is simply allowed.
    event->accept();
}

void TFormWrenMain::TrayIconMainClick()
{
    if (FMainForm)
        FMainForm->RestoreWindow();
    hide();
}

void TFormWrenMain::TrayIconMainDblClick()
{
    TrayIconMainClick();
}

void TFormWrenMain::PopupMenuExitClick()
{
    CloseProgram();
}
