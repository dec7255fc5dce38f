// Writes the program icon in the usual icon-theme sizes as
// FOLDER/NxN/apps/wrenlet.png, from the same drawing the window uses.
#include "programicon.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icons FOLDER\n");
        return 2;
    }
    // Only the sizes the drawing is made in: QIcon never scales a picture
    // up, so a larger folder would hold a smaller picture.
    const QIcon icon = wrenletIcon();
    for (const QSize &available : icon.availableSizes()) {
        const int size = available.width();
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(dir) || !icon.pixmap(available).save(dir + QStringLiteral("/wrenlet.png"))) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
