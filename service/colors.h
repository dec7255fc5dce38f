// Colour values and the colour text rule of the settings file.
#pragma once

#include <QString>
#include <QtGlobal>

// Colour value: 0x00BBGGRR for an RGB colour, 0xFF0000nn for system colour nn.
using BgrColor = quint32;

// Colour text rule: identifier when the colour has one, else "$" + 8 hex digits.
QString colorToString(BgrColor color);
// Identifier (any case) or an integer text in the forms of isNumber.
// Throws ConvertError (textutil.h) otherwise.
BgrColor stringToColor(const QString &text);
bool identToColor(const QString &ident, BgrColor &color);
