/*
 * Shows a colour as a swatch beside a down arrow on a push button and, on each click, builds a new
 * popup frame with a default button, a grid of colour cells eight to a row and a custom button. A
 * cell or an accepted custom colour closes the popup, stores the colour and emits
 * SelectionChanged; the default button closes it and emits DefaultSelect. The popup deletes itself
 * when closed, and FPopup, a QPointer, then reads null, so each choice path closes through the
 * same null check and a new drop first closes the old popup.
 */
#include "UnitColorPickerButton.h"

#include "UnitGuiUtil.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Cells are 18 pixels square; their swatch icons are 4 pixels smaller, 14.
constexpr int CellSize = 18;
// The width kept clear at the right of the swatch for the arrow.
constexpr int ArrowWidth = 12;

// Presets are written as 0xRRGGBB for readability.
constexpr TColor FromRgb(quint32 rgb)
{
    // TColor keeps red in the low byte, so the outer bytes are swapped: 0xFF6600 gives 0 << 16 |
    // 0x6600 | 0xFF, which is 0x0066FF.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

QIcon SwatchIcon(const QColor &color)
{
    QPixmap pixmap(CellSize - 4, CellSize - 4);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // The outline is drawn one pixel in from the right and bottom so that it stays inside the 14
    // by 14 pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

TColorPickerButton::TColorPickerButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &TColorPickerButton::DropDown);
}

void TColorPickerButton::SetSelectionColor(TColor color)
{
    // Setting the same colour again does not repaint.
    if (FSelectionColor == color)
        return;
    FSelectionColor = color;
    update();
}

const QList<TColor> &TColorPickerButton::PresetColors()
{
    // Built once on first use: 48 colours, six rows of eight in the grid.
    static const QList<TColor> colors = {
        FromRgb(0x000000), FromRgb(0x993300), FromRgb(0x333300), FromRgb(0x003300),
        FromRgb(0x003366), FromRgb(0x000080), FromRgb(0x333399), FromRgb(0x333333),
        FromRgb(0x800000), FromRgb(0xFF6600), FromRgb(0x808000), FromRgb(0x008000),
        FromRgb(0x008080), FromRgb(0x0000FF), FromRgb(0x666699), FromRgb(0x808080),
        FromRgb(0xFF0000), FromRgb(0xFF9900), FromRgb(0x99CC00), FromRgb(0x339966),
        FromRgb(0x33CCCC), FromRgb(0x3366FF), FromRgb(0x800080), FromRgb(0x969696),
        FromRgb(0xFF00FF), FromRgb(0xFFCC00), FromRgb(0xFFFF00), FromRgb(0x00FF00),
        FromRgb(0x00FFFF), FromRgb(0x00CCFF), FromRgb(0x993366), FromRgb(0xC0C0C0),
        FromRgb(0xFF99CC), FromRgb(0xFFCC99), FromRgb(0xFFFF99), FromRgb(0xCCFFCC),
        FromRgb(0xCCFFFF), FromRgb(0x99CCFF), FromRgb(0xCC99FF), FromRgb(0xFFFFFF),
        // Pale tints like the list's own row colours, so that they can be had back.
        FromRgb(0xE8FFE8), FromRgb(0xE9F4FE), FromRgb(0xFCEDC5), FromRgb(0xFFE8E8),
        FromRgb(0xF0F0F0), FromRgb(0xFFFBF0), FromRgb(0xA6CAF0), FromRgb(0xC0DCC0),
    };
    return colors;
}

QList<TColor> TColorPickerButton::PaletteColors() const
{
    // The system entries follow the presets, taking the grid to 56 cells, seven rows.
    QList<TColor> colors = PresetColors();
    if (FShowSystemColors) {
        // clBtnFace, clWindow, clWindowText, clHighlight, clHighlightText,
        // clGrayText, clInfoBk, clBtnText
        colors += {0xFF00000F, 0xFF000005, 0xFF000008, 0xFF00000D,
                   0xFF00000E, 0xFF000011, 0xFF000018, 0xFF000012};
    }
    return colors;
}

void TColorPickerButton::DropDown()
{
    // The earlier popup, if any, deletes itself on close, so repeated clicks leave only the new
    // one.
    if (FPopup)
        FPopup->close();
    // A Qt::Popup frame closes itself on a click outside it.
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("ColorPickerPopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(popup);
    // Half the spacing, never below 2: the default spacing of 8 gives 4-pixel margins.
    const int margin = qMax(2, FPopupSpacing / 2);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);

    auto *defaultButton = new QPushButton(FDefaultText, popup);
    defaultButton->setObjectName(QStringLiteral("ButtonDefaultColor"));
    defaultButton->setAutoDefault(false);
    connect(defaultButton, &QPushButton::clicked, this, &TColorPickerButton::ChooseDefault);
    layout->addWidget(defaultButton);

    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    const QList<TColor> colors = PaletteColors();
    for (int i = 0; i < colors.size(); ++i) {
        const TColor color = colors[i];
        const QColor qcolor = QColorFromColor(color);
        auto *cell = new QToolButton(popup);
        cell->setObjectName(QStringLiteral("ColorCell%1").arg(i));
        cell->setAutoRaise(true);
        cell->setFixedSize(CellSize, CellSize);
        cell->setIcon(SwatchIcon(qcolor));
        cell->setIconSize(QSize(CellSize - 4, CellSize - 4));
        cell->setToolTip(ColorToString(color));
        cell->setCheckable(true);
        // Each cell whose colour equals the selection starts checked; a colour not in the palette
        // leaves all unchecked.
        cell->setChecked(color == FSelectionColor);
        // The colour is captured by value, so each cell keeps its own.
        connect(cell, &QToolButton::clicked, this, [this, color] { ChooseColor(color); });
        // Row i / 8 and column i % 8: cell 13 sits in row 1, column 5.
        grid->addWidget(cell, i / 8, i % 8);
    }
    layout->addLayout(grid);

    auto *customButton = new QPushButton(FCustomText, popup);
    customButton->setObjectName(QStringLiteral("ButtonCustomColor"));
    customButton->setAutoDefault(false);
    connect(customButton, &QPushButton::clicked, this, &TColorPickerButton::ChooseCustom);
    layout->addWidget(customButton);

    // Sized first so that the edge checks below use the popup's real size.
    popup->adjustSize();
    QPoint position = mapToGlobal(QPoint(0, height()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // A popup running past the right edge is moved left to end there: with right edge 1919,
        // width 200 and x 1800, x becomes 1719.
        if (position.x() + popup->width() > area.right())
            position.setX(area.right() - popup->width());
        // When it would run past the bottom it opens above the button instead.
        if (position.y() + popup->height() > area.bottom())
            position.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
        // Last kept within the left and top edges, which win when the popup is larger than the
        // area.
        position.setX(qMax(position.x(), area.left()));
        position.setY(qMax(position.y(), area.top()));
    }
    popup->move(position);
    FPopup = popup;
    popup->show();
}

void TColorPickerButton::ChooseColor(TColor color)
{
    if (FPopup)
        FPopup->close();
    // The signal goes out even when the chosen colour equals the current one, though no repaint
    // happens then.
    SetSelectionColor(color);
    emit SelectionChanged(color);
}

void TColorPickerButton::ChooseDefault()
{
    if (FPopup)
        FPopup->close();
    emit DefaultSelect();
}

void TColorPickerButton::ChooseCustom()
{
    if (FPopup)
        FPopup->close();
    // A copy, so a cancelled dialog leaves the selection untouched.
    TColor color = FSelectionColor;
    if (PickCustomColor(color))
        ChooseColor(color);
}

bool TColorPickerButton::PickCustomColor(TColor &color)
{
    QColor start = QColorFromColor(color);
    // A colour that gives no valid QColor, or a fully transparent one, starts the dialog from
    // white.
    if (!start.isValid() || start.alpha() == 0)
        start = Qt::white;
    QColorDialog dialog(start, this);
    dialog.setObjectName(QStringLiteral("ColorDialogCustom"));
    dialog.setWindowTitle(FCustomText);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Cancel or an invalid colour reports false, and the caller changes nothing.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
        return false;
    // Always a plain RGB value, whatever the dialog reports as alpha.
    color = ColorFromQColor(QColor(chosen.red(), chosen.green(), chosen.blue()));
    return true;
}

// The same 69 by 22 size that the preferences form gives its colour buttons.
QSize TColorPickerButton::sizeHint() const
{
    return QSize(69, 22);
}

void TColorPickerButton::paintEvent(QPaintEvent *event)
{
    // The base class draws the button face first; the swatch and arrow are painted over it.
    QPushButton::paintEvent(event);
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The swatch fills the contents area less one pixel on each side and less the arrow's width on
    // the right.
    const QRect swatch = content.adjusted(1, 1, -ArrowWidth - 1, -1);
    const QColor color = QColorFromColor(FSelectionColor);
    // An invalid colour leaves the swatch unfilled, only outlined.
    if (color.isValid())
        painter.fillRect(swatch, color);
    // The outline takes the button text colour of the enabled or disabled state, so it greys out
    // with the button.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::ButtonText));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));

    QStyleOption arrow;
    arrow.initFrom(this);
    // The arrow area starts two pixels right of the swatch and spans the contents height.
    arrow.rect = QRect(swatch.right() + 2, content.top(), ArrowWidth - 2, content.height());
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}
