/*
 * Draws the program's pictures with QPainter instead of loading image files. drawWren paints a
 * bird on a 64 × 64 grid, and wrenPixmap scales that grid to any square size on a transparent
 * pixmap. Both the icon engine and the logo build on that pixmap. The icon engine paints each
 * square side the first time it is asked for, caches it and greys it for the disabled mode. The
 * logo sets the 64-pixel bird beside the program name and a subtitle on a white strip.
 */
#include "programicon.h"

#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// A wren in a 64 × 64 box: round brown body, cocked tail, short beak.
void drawWren(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor back(0x8a, 0x5a, 0x2b);
    const QColor belly(0xd9, 0xb3, 0x82);
    const QColor dark(0x4a, 0x2e, 0x14);

    // Parts are painted back to front (tail, body, belly, head, beak, eye, legs), so each later
    // shape covers the ones before it.
    QPainterPath tail;
    tail.moveTo(38, 30);
    tail.lineTo(50, 6);
    tail.lineTo(57, 10);
    tail.lineTo(46, 34);
    tail.closeSubpath();
    painter.setPen(QPen(dark, 1.5));
    painter.setBrush(back);
    painter.drawPath(tail);

    // The body keeps the dark outline pen and brown brush set for the tail.
    painter.drawEllipse(QRectF(10, 22, 38, 30));      // body
    painter.setBrush(belly);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(15, 36, 26, 14));      // belly
    painter.setPen(QPen(dark, 1.5));
    painter.setBrush(back);
    painter.drawEllipse(QRectF(4, 16, 20, 20));       // head

    QPainterPath beak;
    beak.moveTo(6, 24);
    beak.lineTo(0, 27);
    beak.lineTo(6, 29);
    beak.closeSubpath();
    painter.setBrush(dark);
    painter.drawPath(beak);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The white disc and the black disc share the centre (12, 24), so the pupil sits inside a
    // white ring.
    painter.drawEllipse(QRectF(9, 21, 6, 6));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(10.5, 22.5, 3, 3));    // eye

    painter.setPen(QPen(dark, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(24, 52), QPointF(22, 60));
    painter.drawLine(QPointF(32, 52), QPointF(34, 60)); // legs
}

QPixmap wrenPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Scaling by size / 64 maps the 64-unit drawing onto the pixmap. For size 16 the factor is
    // 0.25, so the head at x 4 to 24 lands at 1 to 6.
    painter.scale(size / 64.0, size / 64.0);
    drawWren(painter);
    return pixmap;
}

} // namespace

namespace {

// The square sides listed by availableSizes; pixmap also serves any other side on request.
constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128};

// Paints each size when it is first asked for, and keeps it: the offscreen
// and tray-less starts never ask, the window system asks once.
class WrenIconEngine : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // A non-square request uses its shorter side, with a floor of 1: 32 × 24 gives 24, and 0 ×
        // 0 gives 1.
        const int side = std::max(1, std::min(size.width(), size.height()));
        // operator[] inserts an empty pixmap for a new side, and the null check then fills it, so
        // each side is drawn once per engine.
        QPixmap &cached = m_pixmaps[side];
        if (cached.isNull())
            cached = wrenPixmap(side);
        Q_UNUSED(state);
        // state leaves the picture unchanged. The grey disabled copy is made again on every call
        // and is not cached.
        return mode == QIcon::Disabled ? disabled(cached) : cached;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : iconSizes)
            sizes.append(QSize(side, side));
        return sizes;
    }

    // The copy constructor copies the cache of drawn sides along with the engine.
    QIconEngine *clone() const override { return new WrenIconEngine(*this); }
    QString key() const override { return QStringLiteral("WrenIconEngine"); }

private:
    static QPixmap disabled(const QPixmap &pixmap)
    {
        QPixmap grey = pixmap;
        QPainter painter(&grey);
        // SourceAtop paints grey only where the bird already has pixels, so the transparent
        // surround stays transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(grey.rect(), QColor(128, 128, 128, 160));
        return grey;
    }

    QHash<int, QPixmap> m_pixmaps;
};

} // namespace

QIcon wrenletIcon()
{
    return QIcon(new WrenIconEngine);
}

QPixmap wrenletLogo()
{
    QPixmap pixmap(254, 79);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Placed at (12, 7), the bird's 64-pixel box ends at y 71, inside the 79-pixel height.
    painter.drawPixmap(12, 7, wrenPixmap(64));
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x4a, 0x2e, 0x14));
    painter.drawText(QRect(84, 8, 166, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Wrenlet"));
    font.setPixelSize(12);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(0x8a, 0x5a, 0x2b));
    painter.drawText(QRect(86, 50, 166, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("a small Timelog client"));
    return pixmap;
}
