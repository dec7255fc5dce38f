// The hidden tray-host form: the application's main form. It holds the tray
// icon and its menu; closing it saves everything and ends the program.
#pragma once

#include "UnitTrayHost.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class TFormMain;

class TFormWrenMain : public QWidget, public ITrayHost {
    Q_OBJECT
public:
    explicit TFormWrenMain(QWidget *parent = nullptr);
    ~TFormWrenMain() override;

    void FormCreate();
    // The window restored by the tray icon and shut down on close.
    void SetMainForm(TFormMain *form);
    // Ends the event loop once everything is saved (tests replace it).
    void SetQuitHandler(std::function<void()> quit) { FQuit = std::move(quit); }

    // ITrayHost
    void ShowIcon() override;
    void SetTip(const QString &tip) override;
    void ShowBalloon(TBalloonIconKind kind, const QString &title, const QString &text) override;
    bool IsTrayAvailable() const override;
    void CloseProgram() override;

    // The shutdown: the main window saves its settings, then the program ends.
    void FormCloseQuery();
    void TrayIconMainClick();
    void TrayIconMainDblClick();
    void PopupMenuExitClick();

    QSystemTrayIcon *TrayIconMain = nullptr;
    QMenu *PopupMenuTasktray = nullptr;
    QAction *PopupMenuExit = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void SendDesktopNotification(const QString &title, const QString &text);

    QPointer<TFormMain> FMainForm;
    bool FClosed = false;
    std::function<void()> FQuit;
};
