// The hidden tray-host form: the application's main form. It holds the tray
// icon and its menu; closing it saves everything and ends the program.
#pragma once

#include "trayhostinterface.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>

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

    // TrayHostInterface
    void showIcon() override;
    void setTip(const QString &tip) override;
    void showBalloon(BalloonIcon kind, const QString &title, const QString &text) override;
    bool isTrayAvailable() const override;
    void closeProgram() override;

    // The shutdown: the main window saves its settings, then the program ends.
    void saveAndQuit();
    void onTrayClicked();
    void onTrayDoubleClicked();
    void quit();

    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_trayMenu = nullptr;
    QAction *m_trayQuitAction = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void sendDesktopNotification(const QString &title, const QString &text);

    QPointer<MainWindow> m_mainWindow;
    bool m_closed = false;
    std::function<void()> m_quit;
};
