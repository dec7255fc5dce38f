// Conversions between the stored forms of fonts and colours and Qt's.
#pragma once

#include <QColor>
#include <QFont>

#include "colors.h"
#include "fonts.h"

// Style bits and the fixed-pitch hint as QFont properties. A face that is not
// installed ("ＭＳ Ｐゴシック") falls back to an installed Japanese font, and
// family() still answers the stored name.
QFont fontFromSpec(const FontSpec &spec);
// Keeps what QFont lacks (colour, charset) from `base`.
FontSpec specFromFont(const QFont &font, const FontSpec &base);
// RGB colours directly; system colours (0xFF0000nn) through the application
// palette (clWindow → Base, clWindowText → Text, clBtnFace → Button, ...).
// clNone gives a transparent colour, clDefault an invalid one (the caller
// keeps its own default).
QColor QColorFromColor(BgrColor color);
// The text colour for a row painted in `background`: `text` itself, unless it
// is a system colour (it follows the desktop's palette, light in a dark
// theme) too close in lightness to the background; then black or white.
QColor readableRowText(BgrColor text, const QColor &background);
// The RGB value; an invalid colour gives clDefault, a transparent one clNone.
BgrColor colorFromQColor(const QColor &color);
// "name 9Pt", the text the preferences show for a font.
QString fontCaption(const FontSpec &spec);
