// Program entry: the hidden tray host first (closing it ends the program),
// then the main window, then the event loop. No arguments are read.
#include "aboutdialog.h"
#include "httpmodulegate.h"
#include "mainwindow.h"
#include "servicerequest.h"
#include "programicon.h"
#include "signalwatcher.h"
#include "settings.h"
#include "singleinstance.h"
#include "trayhost.h"
#include "translations.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wrenlet"));
    // The main window hides on close; only the tray host ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(wrenletIcon());
    installJapaneseTranslations(&app);
    CurlGlobal curl;

    // One copy per settings file: a second start shows the running window.
    SingleInstance instance(Settings::defaultIniFileName());
    switch (instance.start()) {
    case SingleInstance::Start::Running:
        return 0;
    case SingleInstance::Start::LockFailed:
        QMessageBox::warning(nullptr, QStringLiteral("Wrenlet Ver0.61"), instance.lockFailedMessage());
        break;
    case SingleInstance::Start::First:
        break;
    }

    TrayHost formWrenMain;
    formWrenMain.start();
    MainWindow formMain(&formWrenMain);
    formMain.setAboutHandler(&AboutDialog::execute);
    formWrenMain.setMainForm(&formMain);

    // Logging out, shutting down, `kill` and Ctrl+C end the program as "終了"
    // does; the shutdown runs once whichever comes first.
    SignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &SignalWatcher::terminationRequested, &formWrenMain,
                     &TrayHost::closeProgram);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &formWrenMain,
                     [&formWrenMain](QSessionManager &) { formWrenMain.closeProgram(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &formWrenMain, &TrayHost::closeProgram);

    QObject::connect(&instance, &SingleInstance::activationRequested, &formMain, &MainWindow::restoreWindow);
    holdHttpModuleUntilPainted(&formMain);
    formMain.start();
    return app.exec();
}
