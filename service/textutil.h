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

// Calls line(begin, end) for each line of data: CR LF, a lone LF and a lone
// CR all end a line (neither byte occurs inside a CP932 or UTF-8 character);
// a break at the very end adds no empty line.
template <class LineFunction>
void forEachLine(const QByteArray &data, LineFunction line)
{
    qsizetype begin = 0;
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        line(begin, i);
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        begin = i + 1;
    }
    if (begin < n)
        line(begin, n);
}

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
