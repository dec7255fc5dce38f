// A button that shows a colour as a swatch and drops down a palette to change
// it: preset colours, "標準" and "カスタム" (any RGB colour).
#pragma once

#include "colors.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QPushButton>


class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    BgrColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(BgrColor color);

    QString customText() const { return m_customText; }
    void setCustomText(const QString &text) { m_customText = text; }
    QString defaultText() const { return m_defaultText; }
    void setDefaultText(const QString &text) { m_defaultText = text; }
    int popupSpacing() const { return m_popupSpacing; }
    void setPopupSpacing(int spacing) { m_popupSpacing = spacing; }
    // Adds the desktop's system colours to the palette.
    bool showSystemColors() const { return m_showSystemColors; }
    void setShowSystemColors(bool show) { m_showSystemColors = show; }

    // The palette's preset colours, row by row.
    static const QList<BgrColor> &presetColors();

    // Opens the palette below the button (what a click does).
    void dropDown();
    // The open palette, or null. Its cells are buttons named "ColorCell<n>"
    // in palette order, "ButtonDefaultColor" and "ButtonCustomColor".
    QFrame *popup() const { return m_popup; }

signals:
    // A preset or custom colour was chosen.
    void selectionChanged(BgrColor color);
    // "標準" was chosen; the colour itself stays as it is.
    void defaultSelect();

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;
    // Asks for any RGB colour, starting from the current one; false when the
    // user cancels.
    virtual bool pickCustomColor(BgrColor &color);

private:
    void chooseColor(BgrColor color);
    void chooseDefault();
    void chooseCustom();
    QList<BgrColor> paletteColors() const;

    BgrColor m_selectionColor = 0;
    QString m_customText = QStringLiteral("カスタム");
    QString m_defaultText = QStringLiteral("標準");
    int m_popupSpacing = 8;
    bool m_showSystemColors = false;
    QPointer<QFrame> m_popup;
};
