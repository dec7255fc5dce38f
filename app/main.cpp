// Program entry: the hidden tray host first (closing it ends the program),
// then the main window, then the event loop. No arguments are read.
#include "UnitAbout.h"
#include "UnitMain.h"
#include "UnitRaderadWorker.h"
#include "UnitWrenIcon.h"
#include "UnitWrenMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wrenlet"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Wren"));
    // The main window hides on close; only the tray host ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(WrenletIcon());
    TCurlGlobal curl;

    TFormWrenMain formWrenMain;
    formWrenMain.FormCreate();
    TFormMain formMain(&formWrenMain);
    formMain.SetAboutHandler(&TFormAbout::Execute);
    formWrenMain.SetMainForm(&formMain);
    formMain.FormCreate();
    return app.exec();
}
