/*
 * Draws a 75 by 75 author icon for a user id, takes every colour from one hue derived from the id,
 * and returns the image PNG-encoded. Each pixel is coloured by testing shapes in a fixed order,
 * each later shape painting over the earlier ones.
 */
#include "simicons.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

namespace {

constexpr int kSize = 75;

bool inEllipse(int x, int y, double cx, double cy, double rx, double ry)
{
    // The pixel's centre is tested, so pixel 0 sits at 0.5; a sum of 1.0 or less means inside.
    double dx = (x + 0.5 - cx) / rx;
    double dy = (y + 0.5 - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

} // namespace

QByteArray iconPng(const QString &userId)
{
    // The hue follows the id so the same user always gets the same colours.
    int hue = int(qHash(userId, 7) % 360);
    QColor ground = QColor::fromHsv(hue, 90, 235);
    QColor figure = QColor::fromHsv(hue, 200, 150);
    QColor eye = QColor::fromHsv(hue, 40, 250);
    // The beak or nose differs per user too.
    QColor accent = QColor::fromHsv((hue + 150) % 360, 220, 230);

    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            QColor c = ground;
            // The shoulder ellipse is centred at y 78, below the last row 74, so only its upper
            // arc shows.
            if (inEllipse(x, y, 37.5, 78, 30, 26))          // shoulders
                c = figure;
            if (inEllipse(x, y, 37.5, 32, 17, 17))          // head
                c = figure;
            if (inEllipse(x, y, 31, 29, 3.5, 3.5) || inEllipse(x, y, 44, 29, 3.5, 3.5))
                c = eye;
            if (inEllipse(x, y, 37.5, 38, 3, 2.2))
                c = accent;
            // The two-pixel frame is tested last and covers every shape that reaches the edge.
            if (x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2)  // frame
                c = figure.darker(130);
            image.setPixel(x, y, c.rgb());
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
