// The drop-down colour button of the preferences dialog.
#include "prefstestutil.h"
#include "colorbutton.h"

#include <QColorDialog>
#include <QFrame>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Collects the popup's swatch buttons by the object names ColorCell0, ColorCell1 and so on,
// stopping at the first missing index, so list position matches preset position and any cell after
// a gap in the numbering would not be counted.
QList<QToolButton *> swatchesOf(QFrame *popup)
{
    QList<QToolButton *> cells;
    for (int i = 0;; ++i) {
        auto *cell = popup->findChild<QToolButton *>(QStringLiteral("ColorCell%1").arg(i));
        if (!cell)
            return cells;
        cells << cell;
    }
}

// The popup must be open, so the button has to be clicked before this is called.
QPushButton *popupButton(ColorButton &button, const char *name)
{
    return button.popup()->findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace

TEST(ColorPickerButton, PaletteHoldsOnlyRgbPresets)
{
    const QList<BgrColor> &presets = ColorButton::presetColors();
    ASSERT_FALSE(presets.isEmpty());
    // A preset with any bit set in the top byte would count as a system colour rather than a fixed
    // RGB value.
    for (BgrColor color : presets)
        EXPECT_EQ(color & 0xFF000000u, 0u) << std::hex << color;
    // The list's own default row colours can be chosen again.
    for (BgrColor color : {0x00E8FFE8u, 0x00FEF4E9u, 0x00C5EDFCu, 0x00000000u, 0x00FFFFFFu})
        EXPECT_TRUE(presets.contains(color)) << std::hex << color;

    ColorButton button;
    button.show();
    button.click();
    ASSERT_NE(button.popup(), nullptr);
    EXPECT_EQ(swatchesOf(button.popup()).size(), presets.size());
    EXPECT_EQ(popupButton(button, "defaultColorButton")->text(), QStringLiteral("標準"));
    EXPECT_EQ(popupButton(button, "customColorButton")->text(), QStringLiteral("カスタム"));
    button.popup()->close();

    // With system colours shown, the popup adds cells beyond the presets, so the count must exceed
    // presets.size() rather than equal it.
    button.setShowSystemColors(true);
    button.click();
    EXPECT_GT(swatchesOf(button.popup()).size(), presets.size());
    button.popup()->close();
}

TEST(ColorPickerButton, PresetSetsTheColourAndDefaultChangesNothing)
{
    ColorButton button;
    button.setSelectionColor(0x00E8FFE8);
    button.show();
    QSignalSpy changed(&button, &ColorButton::selectionChanged);
    QSignalSpy defaulted(&button, &ColorButton::defaultSelect);

    button.click();
    const QList<QToolButton *> cells = swatchesOf(button.popup());
    // The current colour is looked up in the presets so that the checked-cell assertion uses its
    // real index, not a fixed one.
    const int current = int(ColorButton::presetColors().indexOf(0x00E8FFE8));
    ASSERT_GE(current, 0);
    EXPECT_TRUE(cells.at(current)->isChecked()); // the current colour is marked
    cells.at(2)->click();
    EXPECT_EQ(button.selectionColor(), ColorButton::presetColors().at(2));
    EXPECT_EQ(changed.count(), 1);
    // Pending events run before the null check, so a close that is queued as an event also counts.
    QCoreApplication::processEvents();
    EXPECT_EQ(button.popup(), nullptr); // closed by the choice

    button.click();
    // The default button emits defaultSelect but leaves both the colour and the selectionChanged
    // count as they were.
    popupButton(button, "defaultColorButton")->click();
    EXPECT_EQ(button.selectionColor(), ColorButton::presetColors().at(2));
    EXPECT_EQ(defaulted.count(), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST(ColorPickerButton, CustomColourThroughTheColourDialog)
{
    // Rejects any dialog still open after 20 seconds; the fired() check at the end then fails the
    // test instead of letting it hang.
    ModalWatchdog watchdog;
    ColorButton button;
    button.setSelectionColor(0x000000FF);
    button.show();

    // Armed before the clicks, because clicking the custom button runs the colour dialog's exec,
    // which blocks until this callback accepts it.
    onModal<QColorDialog>([](QColorDialog *dialog) {
        EXPECT_EQ(dialog->currentColor(), QColor(255, 0, 0)); // starts from the current colour
        dialog->setCurrentColor(QColor(1, 2, 3));
        dialog->accept();
    });
    button.click();
    popupButton(button, "customColorButton")->click();
    // QColor(1, 2, 3) is stored with red in the lowest byte, giving 0x00030201; 0x000000FF set
    // above is the red the dialog must start from.
    EXPECT_EQ(button.selectionColor(), 0x00030201u);

    onModal<QColorDialog>([](QColorDialog *dialog) {
        dialog->setCurrentColor(QColor(9, 9, 9));
        dialog->reject();
    });
    button.click();
    popupButton(button, "customColorButton")->click();
    // Rejecting discards the 9, 9, 9 choice, so the accepted colour from before stays.
    EXPECT_EQ(button.selectionColor(), 0x00030201u);
    EXPECT_FALSE(watchdog.fired());
}
