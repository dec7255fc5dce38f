/*
 * Draws the three row marks in code and maps a state index to its image or its screen-reader text.
 * Each image starts from the shared rounded badge in its own colour and gets a white glyph. All
 * three are built once, on the first call of stateImage.
 */
#include "stateimages.h"

#include "rowlist.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

QImage badge(QColor color)
{
    QImage image(stateImageSize, stateImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(0, 0, stateImageSize, stateImageSize), 3, 3);
    return image;
}

// The glyphs are drawn as pixel shapes: no font is needed and they stay
// sharp at 13 pixels.
QImage unread()
{
    QImage image = badge(QColor(0xE0, 0x00, 0x40));
    QPainter painter(&image);
    // Antialiasing is off, so the integer rectangles fill whole pixels: the diagonal's columns 5,
    // 6 and 7 cover rows 3 to 5, 5 to 7 and 7 to 9, joining the two bars into an N.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor white(Qt::white);
    painter.fillRect(3, 3, 2, 7, white);
    painter.fillRect(8, 3, 2, 7, white);
    for (int x = 5; x <= 7; ++x)
        painter.fillRect(x, 3 + (x - 5) * 2, 1, 3, white);
    return image;
}

QImage replyToMe()
{
    QImage image = badge(QColor(0x00, 0x00, 0xFF));
    QPainter painter(&image);
    const QColor white(Qt::white);
    // A bar over rows 2 to 7 and a dot over rows 9 and 10, with row 8 left blue between them.
    painter.fillRect(5, 2, 3, 6, white);
    painter.fillRect(5, 9, 3, 2, white);
    return image;
}

QImage own()
{
    QImage image = badge(QColor(0x00, 0x80, 0x80));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(2, 2.5, 9, 6.5));
    QPainterPath tail;
    tail.moveTo(4, 7.5);
    tail.lineTo(3, 11);
    tail.lineTo(7, 8.5);
    tail.closeSubpath();
    painter.drawPath(tail);
    return image;
}

} // namespace

const QImage &stateImage(int state)
{
    // QImage needs no application object, so these may live as statics.
    static const std::array<QImage, 3> images = {unread(), replyToMe(), own()};
    static const QImage none;
    // The state values 0 to 2 index the array directly; anything outside that range, -1 included,
    // gets the shared null image.
    if (state < StateIndexUnread || state > StateIndexOwn)
        return none;
    return images[size_t(state)];
}

QString stateText(int state)
{
    switch (state) {
    case StateIndexUnread: return QStringLiteral("未読");
    case StateIndexReplyToMe: return QStringLiteral("自分への返信");
    case StateIndexOwn: return QStringLiteral("自分の発言");
    default: return QString();
    }
}
