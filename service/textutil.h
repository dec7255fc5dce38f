// Text helpers shared by the service client, the settings store and the
// windows: percent-encoding, integer texts, entity unescaping.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <stdexcept>

// Raised where a text does not convert (an invalid date, a colour text that
// is neither a name nor a number). Callers at the boundary of each piece of
// work catch it.
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every byte except 0-9, A-Z, a-z becomes "%XX" (upper-case hex).
QByteArray urlEncode(const QByteArray &text);

// The runtime's whole-text integer test: leading blanks, optional sign,
// decimal within 32 bits or hex after "$", "x", "X", "0x", "0X".
bool isNumber(const QString &text);
// The conversion behind isNumber; returns false when isNumber would.
bool strToIntDef(const QString &text, qint32 &value);

// "&nbsp;", "&lt;", "&gt;", "&quot;", then "&amp;", each pass on the result
// of the previous one.
QString htmlUnescape(const QString &text);
