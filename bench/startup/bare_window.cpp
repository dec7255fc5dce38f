// A bare Qt window program: start, show one main window, draw it once, end.
// bench_startup times it beside wrenlet_window.
#include <QApplication>
#include <QMainWindow>
#include <QWindow>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(360, 480);
    window.show();
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window.repaint();
    std::_Exit(0);
}
