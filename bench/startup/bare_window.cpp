// The floor for Wrenlet's start: a Qt program that shows the same frame as
// Wrenlet's main window (bareframe.h) and nothing else. It ends as soon as
// the window is drawn once; bench_startup times it beside wrenlet_window.
#include "bareframe.h"

#include <QApplication>
#include <QWindow>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    bareFrame::build(window);
    window.show();
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window.repaint();
    std::_Exit(0);
}
