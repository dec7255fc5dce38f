// The hidden tray-host form: the application's main form. It holds the tray
// icon and its menu; closing it saves everything and ends the program.
#pragma once

#include "trayhostinterface.h"

#include <QDBusConnection>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class MainWindow;

class TrayHost : public QWidget, public TrayHostInterface {
    Q_OBJECT
public:
    explicit TrayHost(QWidget *parent = nullptr);
    ~TrayHost() override;

    void start();
    // The window restored by the tray icon and shut down on close.
    void setMainForm(MainWindow *form);
    // Ends the event loop once everything is saved (tests replace it).
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }
    // The bus that desktop notifications go to on a desktop without a tray:
    // the session bus unless one is set here (tests set a private one).
    void setNotificationBus(const QDBusConnection &bus) { m_notificationBus = bus; }

    // TrayHostInterface
    void showIcon() override;
    void setTip(const QString &tip) override;
    void showBalloon(BalloonIcon kind, const QString &title, const QString &text) override;
    bool isTrayAvailable() const override;
    void closeProgram() override;

    // The shutdown: the main window saves its settings, then the program ends.
    void saveAndQuit();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onTrayClicked();
    void onTrayDoubleClicked();
    void quit();

    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_trayMenu = nullptr;
    QAction *m_trayQuitAction = nullptr;

    void sendDesktopNotification(const QString &title, const QString &text);

    std::optional<QDBusConnection> m_notificationBus;
    QPointer<MainWindow> m_mainWindow;
    bool m_closed = false;
    std::function<void()> m_quit;
};
