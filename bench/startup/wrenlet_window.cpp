// Wrenlet's start as the program does it (tray host, main window, settings,
// first fetches), ending as soon as the main window is drawn once.
// Usage: wrenlet_window INI_FILE NG_FILE
#include "UnitAbout.h"
#include "UnitMain.h"
#include "UnitRaderadWorker.h"
#include "UnitWrenIcon.h"
#include "UnitWrenMain.h"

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
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Wren"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(WrenletIcon());
    TCurlGlobal curl;

    TFormWrenMain formWrenMain;
    formWrenMain.FormCreate();
    TFormMain formMain(&formWrenMain, args[1], args[2]);
    formMain.SetAboutHandler(&TFormAbout::Execute);
    formWrenMain.SetMainForm(&formMain);
    formMain.FormCreate();
    while (!formMain.windowHandle() || !formMain.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    formMain.repaint();
    // Ends here: the shutdown (saving the settings) is not part of start-up.
    std::_Exit(0);
}
