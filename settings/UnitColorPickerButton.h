// A button that shows a colour as a swatch and drops down a palette to change
// it: preset colours, "標準" and "カスタム" (any RGB colour).
#pragma once

#include "UnitUtil.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QPushButton>


class TColorPickerButton : public QPushButton {
    Q_OBJECT
public:
    explicit TColorPickerButton(QWidget *parent = nullptr);

    TColor SelectionColor() const { return FSelectionColor; }
    void SetSelectionColor(TColor color);

    QString CustomText() const { return FCustomText; }
    void SetCustomText(const QString &text) { FCustomText = text; }
    QString DefaultText() const { return FDefaultText; }
    void SetDefaultText(const QString &text) { FDefaultText = text; }
    int PopupSpacing() const { return FPopupSpacing; }
    void SetPopupSpacing(int spacing) { FPopupSpacing = spacing; }
    // Adds the desktop's system colours to the palette.
    bool ShowSystemColors() const { return FShowSystemColors; }
    void SetShowSystemColors(bool show) { FShowSystemColors = show; }

    // The palette's preset colours, row by row.
    static const QList<TColor> &PresetColors();

    // Opens the palette below the button (what a click does).
    void DropDown();
    // The open palette, or null. Its cells are buttons named "ColorCell<n>"
    // in palette order, "ButtonDefaultColor" and "ButtonCustomColor".
    QFrame *Popup() const { return FPopup; }

signals:
    // A preset or custom colour was chosen.
    void SelectionChanged(TColor color);
    // "標準" was chosen; the colour itself stays as it is.
    void DefaultSelect();

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;
    // Asks for any RGB colour, starting from the current one; false when the
    // user cancels.
    virtual bool PickCustomColor(TColor &color);

private:
    void ChooseColor(TColor color);
    void ChooseDefault();
    void ChooseCustom();
    QList<TColor> PaletteColors() const;

    TColor FSelectionColor = 0;
    QString FCustomText = QStringLiteral("カスタム");
    QString FDefaultText = QStringLiteral("標準");
    int FPopupSpacing = 8;
    bool FShowSystemColors = false;
    QPointer<QFrame> FPopup;
};
