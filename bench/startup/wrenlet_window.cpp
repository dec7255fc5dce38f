// Wrenlet's start as the program does it (tray host, main window, settings,
// first fetches), ending as soon as the main window is drawn once.
// Usage: wrenlet_window INI_FILE NG_FILE
#include "aboutdialog.h"
#include "httpmodulegate.h"
#include "mainwindow.h"
#include "servicerequest.h"
#include "programicon.h"
#include "signalwatcher.h"
#include "singleinstance.h"
#include "trayhost.h"
#include "translations.h"

#include <QApplication>
#include <QWindow>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    QApplication::setApplicationName(QStringLiteral("wrenlet"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(wrenletIcon());
    installJapaneseTranslations(&app);
    CurlGlobal curl;
    SingleInstance instance(args[1]);
    if (instance.start() == SingleInstance::Start::Running)
        return 3;

    TrayHost formWrenMain;
    formWrenMain.start();
    MainWindow formMain(&formWrenMain, args[1], args[2]);
    formMain.setAboutHandler(&AboutDialog::execute);
    formWrenMain.setMainForm(&formMain);
    SignalWatcher signalWatcher;
    holdHttpModuleUntilPainted(&formMain);
    formMain.start();
    while (!formMain.windowHandle() || !formMain.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    formMain.repaint();
    // Ends here: the shutdown (saving the settings) is not part of start-up.
    std::_Exit(0);
}
