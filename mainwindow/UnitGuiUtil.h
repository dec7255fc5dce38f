// Conversions between the stored forms of fonts and colours and Qt's.
#pragma once

#include "UnitUtil.h"

#include <QColor>
#include <QFont>

// "ＭＳ Ｐゴシック" falls back to an installed Japanese font.
QFont FontFromSpec(const TFontSpec &spec);
// Keeps what QFont lacks (colour, charset) from `base`.
TFontSpec SpecFromFont(const QFont &font, const TFontSpec &base);
// RGB colours directly; system colours (0xFF0000nn) through the palette.
QColor QColorFromColor(TColor color);
TColor ColorFromQColor(const QColor &color);
// "name 9Pt", the text the preferences show for a font.
QString FontCaption(const TFontSpec &spec);
