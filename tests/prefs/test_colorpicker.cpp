// The drop-down colour button of the preferences dialog.
#include "PrefsTestUtil.h"
#include "UnitColorPickerButton.h"

#include <QColorDialog>
#include <QFrame>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QList<QToolButton *> Cells(QFrame *popup)
{
    QList<QToolButton *> cells;
    for (int i = 0;; ++i) {
        auto *cell = popup->findChild<QToolButton *>(QStringLiteral("ColorCell%1").arg(i));
        if (!cell)
            return cells;
        cells << cell;
    }
}

QPushButton *PopupButton(TColorPickerButton &button, const char *name)
{
    return button.Popup()->findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace

TEST(ColorPickerButton, PaletteHoldsOnlyRgbPresets)
{
    const QList<TColor> &presets = TColorPickerButton::PresetColors();
    ASSERT_FALSE(presets.isEmpty());
    for (TColor color : presets)
        EXPECT_EQ(color & 0xFF000000u, 0u) << std::hex << color;
    // The list's own default row colours can be chosen again.
    for (TColor color : {0x00E8FFE8u, 0x00FEF4E9u, 0x00C5EDFCu, 0x00000000u, 0x00FFFFFFu})
        EXPECT_TRUE(presets.contains(color)) << std::hex << color;

    TColorPickerButton button;
    button.show();
    button.click();
    ASSERT_NE(button.Popup(), nullptr);
    EXPECT_EQ(Cells(button.Popup()).size(), presets.size());
    EXPECT_EQ(PopupButton(button, "ButtonDefaultColor")->text(), QStringLiteral("標準"));
    EXPECT_EQ(PopupButton(button, "ButtonCustomColor")->text(), QStringLiteral("カスタム"));
    button.Popup()->close();

    button.SetShowSystemColors(true);
    button.click();
    EXPECT_GT(Cells(button.Popup()).size(), presets.size());
    button.Popup()->close();
}

TEST(ColorPickerButton, PresetSetsTheColourAndDefaultChangesNothing)
{
    TColorPickerButton button;
    button.SetSelectionColor(0x00E8FFE8);
    button.show();
    QSignalSpy changed(&button, &TColorPickerButton::SelectionChanged);
    QSignalSpy defaulted(&button, &TColorPickerButton::DefaultSelect);

    button.click();
    const QList<QToolButton *> cells = Cells(button.Popup());
    const int current = int(TColorPickerButton::PresetColors().indexOf(0x00E8FFE8));
    ASSERT_GE(current, 0);
    EXPECT_TRUE(cells.at(current)->isChecked()); // the current colour is marked
    cells.at(2)->click();
    EXPECT_EQ(button.SelectionColor(), TColorPickerButton::PresetColors().at(2));
    EXPECT_EQ(changed.count(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(button.Popup(), nullptr); // closed by the choice

    button.click();
    PopupButton(button, "ButtonDefaultColor")->click();
    EXPECT_EQ(button.SelectionColor(), TColorPickerButton::PresetColors().at(2));
    EXPECT_EQ(defaulted.count(), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST(ColorPickerButton, CustomColourThroughTheColourDialog)
{
    TModalWatchdog watchdog;
    TColorPickerButton button;
    button.SetSelectionColor(0x000000FF);
    button.show();

    OnModal<QColorDialog>([](QColorDialog *dialog) {
        EXPECT_EQ(dialog->currentColor(), QColor(255, 0, 0)); // starts from the current colour
        dialog->setCurrentColor(QColor(1, 2, 3));
        dialog->accept();
    });
    button.click();
    PopupButton(button, "ButtonCustomColor")->click();
    EXPECT_EQ(button.SelectionColor(), 0x00030201u);

    OnModal<QColorDialog>([](QColorDialog *dialog) {
        dialog->setCurrentColor(QColor(9, 9, 9));
        dialog->reject();
    });
    button.click();
    PopupButton(button, "ButtonCustomColor")->click();
    EXPECT_EQ(button.SelectionColor(), 0x00030201u);
    EXPECT_FALSE(watchdog.Fired());
}
