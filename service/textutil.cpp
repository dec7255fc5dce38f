/*
 * Converts text for the service client. urlEncode percent-encodes every byte outside ASCII letters
 * and digits. strToIntDef parses a whole text as a signed 32-bit decimal or hex number, and
 * isNumber is the same test with the value thrown away. htmlUnescape replaces five entities in a
 * fixed order. The functions share no state, and hexDigit serves only the hex branch of
 * strToIntDef.
 */
#include "textutil.h"

// ---------------------------------------------------------------------------
// Percent-encoding

QByteArray urlEncode(const QByteArray &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Taken unsigned so that b >> 4 stays within 0..15 for bytes above 0x7F; 0xE3, for
        // instance, becomes "%E3".
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            out.append(ch);
        } else {
            out.append('%');
            out.append(hex[b >> 4]);
            out.append(hex[b & 0x0F]);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Integer texts

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

// Only spaces are skipped in front, and nothing may follow the digits. value is written only on
// success; an empty or all-blank text, a bare sign, or a bare "$" or "0x" returns false.
bool strToIntDef(const QString &text, qint32 &value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return false;

    quint64 acc = 0;
    if (hex) {
        // Any 32-bit pattern: "$FFFFFFFF" is -1, as the runtime reads it.
        for (; i < n; ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                return false;
            acc = acc * 16 + quint64(d);
            if (acc > 0xFFFFFFFFull)
                return false;
        }
        quint32 bits = quint32(acc);
        if (negative)
            bits = 0u - bits;
        value = qint32(bits);
        return true;
    }
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return false;
        acc = acc * 10 + quint64(u - '0');
        // Checked after each digit, so acc never grows far past this bound. 2147483648 passes here
        // for "-2147483648" and is turned away below for a positive text.
        if (acc > 2147483648ull)
            return false;
    }
    if (!negative && acc > 2147483647ull)
        return false;
    value = negative ? qint32(-qint64(acc)) : qint32(acc);
    return true;
}

bool isNumber(const QString &text)
{
    qint32 value = 0;
    return strToIntDef(text, value);
}

// ---------------------------------------------------------------------------
// Entity references

QString htmlUnescape(const QString &text)
{
    // One pass per entity; "&amp;" last so that "&amp;lt;" stays "&lt;".
    QString s = text;
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}
