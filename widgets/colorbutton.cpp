/*
 * The button paints the stored BGR colour as a swatch with a drop-down arrow, and a click runs
 * dropDown. dropDown builds a fresh popup frame holding a default button, an eight-column grid of
 * colour cells and a custom button. Every choice first closes the popup through m_popup, a guarded
 * pointer that goes null once the frame deletes itself on close. A cell or an accepted custom
 * colour goes through chooseColor, which stores the colour and emits selectionChanged; the default
 * button only emits defaultSelect.
 */
#include "colorbutton.h"

#include "guiutil.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int cellSize = 18;
constexpr int arrowWidth = 12;

// Presets are written as 0xRRGGBB for readability.
constexpr BgrColor fromRgb(quint32 rgb)
{
    // Swaps the red and blue bytes into the stored BGR order, e.g. 0x993300 gives 0x003399, which
    // QColorFromColor reads back as red 0x99, green 0x33, blue 0.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

QIcon swatchIcon(const QColor &color)
{
    // A 14-pixel swatch leaves a 2-pixel rim in the 18-pixel cell; the outline rect is shrunk by
    // one because a one-pixel pen draws one pixel past the rect's right and bottom.
    QPixmap pixmap(cellSize - 4, cellSize - 4);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

ColorButton::ColorButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ColorButton::dropDown);
}

void ColorButton::setSelectionColor(BgrColor color)
{
    // Repaints only when the colour changes and never emits selectionChanged, so setting the
    // colour from code is not reported as a user choice.
    if (m_selectionColor == color)
        return;
    m_selectionColor = color;
    update();
}

const QList<BgrColor> &ColorButton::presetColors()
{
    static const QList<BgrColor> colors = {
        fromRgb(0x000000), fromRgb(0x993300), fromRgb(0x333300), fromRgb(0x003300),
        fromRgb(0x003366), fromRgb(0x000080), fromRgb(0x333399), fromRgb(0x333333),
        fromRgb(0x800000), fromRgb(0xFF6600), fromRgb(0x808000), fromRgb(0x008000),
        fromRgb(0x008080), fromRgb(0x0000FF), fromRgb(0x666699), fromRgb(0x808080),
        fromRgb(0xFF0000), fromRgb(0xFF9900), fromRgb(0x99CC00), fromRgb(0x339966),
        fromRgb(0x33CCCC), fromRgb(0x3366FF), fromRgb(0x800080), fromRgb(0x969696),
        fromRgb(0xFF00FF), fromRgb(0xFFCC00), fromRgb(0xFFFF00), fromRgb(0x00FF00),
        fromRgb(0x00FFFF), fromRgb(0x00CCFF), fromRgb(0x993366), fromRgb(0xC0C0C0),
        fromRgb(0xFF99CC), fromRgb(0xFFCC99), fromRgb(0xFFFF99), fromRgb(0xCCFFCC),
        fromRgb(0xCCFFFF), fromRgb(0x99CCFF), fromRgb(0xCC99FF), fromRgb(0xFFFFFF),
        // Pale tints like the list's own row colours, so that they can be had back.
        fromRgb(0xE8FFE8), fromRgb(0xE9F4FE), fromRgb(0xFCEDC5), fromRgb(0xFFE8E8),
        fromRgb(0xF0F0F0), fromRgb(0xFFFBF0), fromRgb(0xA6CAF0), fromRgb(0xC0DCC0),
    };
    return colors;
}

QList<BgrColor> ColorButton::paletteColors() const
{
    QList<BgrColor> colors = presetColors();
    // System colours are stored as 0xFF000000 plus an index and are resolved through the
    // application palette when painted, so these cells follow the current theme.
    if (m_showSystemColors) {
        // clBtnFace, clWindow, clWindowText, clHighlight, clHighlightText,
        // clGrayText, clInfoBk, clBtnText
        colors += {0xFF00000F, 0xFF000005, 0xFF000008, 0xFF00000D,
                   0xFF00000E, 0xFF000011, 0xFF000018, 0xFF000012};
    }
    return colors;
}

void ColorButton::dropDown()
{
    // Closing an open palette first leaves one popup per button; the old frame deletes itself
    // through WA_DeleteOnClose and the QPointer then reads null.
    if (m_popup)
        m_popup->close();
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("colorPopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(popup);
    const int margin = qMax(2, m_popupSpacing / 2);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);

    auto *defaultButton = new QPushButton(m_defaultText, popup);
    defaultButton->setObjectName(QStringLiteral("defaultColorButton"));
    defaultButton->setAutoDefault(false);
    connect(defaultButton, &QPushButton::clicked, this, &ColorButton::chooseDefault);
    layout->addWidget(defaultButton);

    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    const QList<BgrColor> colors = paletteColors();
    for (int i = 0; i < colors.size(); ++i) {
        const BgrColor color = colors[i];
        const QColor qcolor = QColorFromColor(color);
        auto *cell = new QToolButton(popup);
        cell->setObjectName(QStringLiteral("ColorCell%1").arg(i));
        cell->setAutoRaise(true);
        cell->setFixedSize(cellSize, cellSize);
        cell->setIcon(swatchIcon(qcolor));
        cell->setIconSize(QSize(cellSize - 4, cellSize - 4));
        cell->setToolTip(colorToString(color));
        cell->setCheckable(true);
        cell->setChecked(color == m_selectionColor);
        connect(cell, &QToolButton::clicked, this, [this, color] { chooseColor(color); });
        // Eight cells per row, e.g. cell 9 lands at row 1, column 1; the 48 presets fill six rows
        // and the system colours add a seventh.
        grid->addWidget(cell, i / 8, i % 8);
    }
    layout->addLayout(grid);

    auto *customButton = new QPushButton(m_customText, popup);
    customButton->setObjectName(QStringLiteral("customColorButton"));
    customButton->setAutoDefault(false);
    connect(customButton, &QPushButton::clicked, this, &ColorButton::chooseCustom);
    layout->addWidget(customButton);

    popup->adjustSize();
    // The popup opens at the button's bottom-left corner; adjustSize has to run first so its size
    // is known for the screen checks.
    QPoint position = mapToGlobal(QPoint(0, height()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        if (position.x() + popup->width() > area.right())
            position.setX(area.right() - popup->width());
        // If it would run past the screen's bottom it opens above the button instead, its bottom
        // edge at the button's top.
        if (position.y() + popup->height() > area.bottom())
            position.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
        // Clamping last keeps the top-left corner on screen even when the popup is larger than the
        // available area.
        position.setX(qMax(position.x(), area.left()));
        position.setY(qMax(position.y(), area.top()));
    }
    popup->move(position);
    m_popup = popup;
    popup->show();
}

void ColorButton::chooseColor(BgrColor color)
{
    // Emits even when the colour is unchanged, so picking the current cell still reports a choice.
    if (m_popup)
        m_popup->close();
    setSelectionColor(color);
    emit selectionChanged(color);
}

void ColorButton::chooseDefault()
{
    if (m_popup)
        m_popup->close();
    emit defaultSelect();
}

void ColorButton::chooseCustom()
{
    // The popup is closed before the modal dialog opens; on cancel the selection stays as it was.
    if (m_popup)
        m_popup->close();
    BgrColor color = m_selectionColor;
    if (pickCustomColor(color))
        chooseColor(color);
}

bool ColorButton::pickCustomColor(BgrColor &color)
{
    QColor start = QColorFromColor(color);
    // clDefault converts to an invalid colour and clNone to a transparent one; neither is a useful
    // start, so the dialog starts from white.
    if (!start.isValid() || start.alpha() == 0)
        start = Qt::white;
    QColorDialog dialog(start, this);
    dialog.setObjectName(QStringLiteral("customColorDialog"));
    dialog.setWindowTitle(m_customText);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
        return false;
    // Always a plain RGB value, whatever the dialog reports as alpha.
    color = colorFromQColor(QColor(chosen.red(), chosen.green(), chosen.blue()));
    return true;
}

QSize ColorButton::sizeHint() const
{
    return QSize(69, 22);
}

void ColorButton::paintEvent(QPaintEvent *event)
{
    // The base class draws the button first; the swatch is then painted over its content area,
    // leaving arrowWidth pixels on the right for the arrow, and an invalid colour (clDefault) gets
    // only an outline.
    QPushButton::paintEvent(event);
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QRect swatch = content.adjusted(1, 1, -arrowWidth - 1, -1);
    const QColor color = QColorFromColor(m_selectionColor);
    if (color.isValid())
        painter.fillRect(swatch, color);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::ButtonText));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));

    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = QRect(swatch.right() + 2, content.top(), arrowWidth - 2, content.height());
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}
