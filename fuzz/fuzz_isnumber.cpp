// isNumber over any text, checked against a plain reading of the decimal
// and hexadecimal forms.
#include "textutil.h"

#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>

namespace {

// Drops leading zeros but keeps one digit: "000" becomes "0" and "007" becomes "7", so the
// 12-digit limit below counts only significant digits.
QString withoutLeadingZeros(QString digits)
{
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    qint32 value = 0;
    const bool ok = strToIntDef(text, value);
    // Whether strToIntDef succeeds must agree with isNumber for every input.
    if (ok != isNumber(text))
        abort();

    static const QRegularExpression decimal(QStringLiteral("\\A *([+-]?)([0-9]+)\\z"));
    static const QRegularExpression hex(QStringLiteral("\\A *([+-]?)(?:\\$|[xX]|0[xX])([0-9A-Fa-f]+)\\z"));
    bool expectOk = false;
    qint64 expected = 0;
    if (const auto m = decimal.match(text); m.hasMatch()) {
        const QString digits = withoutLeadingZeros(m.captured(2));
        bool fits = false;
        // Twelve digits always fit in a qint64, and longer digit strings are far outside 32 bits,
        // so they are expected to fail. "2147483648" exceeds INT32_MAX and must fail, while
        // "-2147483648" gives INT32_MIN and must pass.
        const qint64 magnitude = digits.size() <= 12 ? digits.toLongLong(&fits) : 0;
        const bool negative = m.captured(1) == QStringLiteral("-");
        expected = negative ? -magnitude : magnitude;
        expectOk = fits && expected >= INT32_MIN && expected <= INT32_MAX;
    } else if (const auto h = hex.match(text); h.hasMatch()) {
        bool fits = false;
        const QString digits = withoutLeadingZeros(h.captured(2));
        const quint64 bits = digits.size() <= 12 ? digits.toULongLong(&fits, 16) : 0;
        // Any 32-bit pattern is accepted and wraps: "$80000000" is INT32_MIN, and "-$1" becomes 0u
        // - 1, which reads as -1.
        expectOk = fits && bits <= 0xFFFFFFFFull;
        quint32 v = quint32(bits);
        if (h.captured(1) == QStringLiteral("-"))
            v = 0u - v;
        expected = qint32(v);
    }
    // Text matching neither form leaves expectOk false, so it must be refused.
    if (ok != expectOk || (ok && value != expected))
        abort();
    return 0;
}
