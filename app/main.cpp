// Program entry: the hidden tray host first (closing it ends the program),
// then the main window, then the event loop. No arguments are read.
#include "aboutdialog.h"
#include "httpmodulegate.h"
#include "mainwindow.h"
#include "servicerequest.h"
#include "programicon.h"
#include "trayhost.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wrenlet"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Wren"));
    // The main window hides on close; only the tray host ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(wrenletIcon());
    CurlGlobal curl;

    TrayHost formWrenMain;
    formWrenMain.start();
    MainWindow formMain(&formWrenMain);
    formMain.setAboutHandler(&AboutDialog::execute);
    formWrenMain.setMainForm(&formMain);
    holdHttpModuleUntilPainted(&formMain);
    formMain.start();
    return app.exec();
}
