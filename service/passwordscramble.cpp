#include "passwordscramble.h"

#include "textcodec.h"

#include <stdexcept>

// ---------------------------------------------------------------------------
// Base64 and password scrambling

QByteArray base64Encode(const QByteArray &bytes)
{
    return bytes.toBase64();
}

QByteArray base64Decode(const QByteArray &text)
{
    if (text.size() % 4 != 0)
        throw std::runtime_error("Uneven size in DecodeToStream.");
    // Characters outside the alphabet are skipped.
    return QByteArray::fromBase64(text);
}

namespace {

constexpr char ScrambleKey = 0x1C;

QByteArray xorKey(QByteArray bytes)
{
    for (char &b : bytes)
        b = char(b ^ ScrambleKey);
    return bytes;
}

// A password CP932 can hold is kept as its CP932 bytes, as the original
// program kept it; any other as the UTF-8 byte-order mark and UTF-8, so that
// nothing typed is lost. EF BB BF never starts CP932 text (EF is no lead
// byte there), so the two forms cannot be confused.
const QByteArray utf8Mark("\xEF\xBB\xBF");

QByteArray passwordBytes(const QString &password)
{
    QString text = password;
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    bool ok = false;
    const QByteArray ansi = encodeAnsi(text, &ok);
    return ok ? ansi : utf8Mark + text.toUtf8();
}

QString passwordText(const QByteArray &bytes)
{
    if (bytes.startsWith(utf8Mark))
        return decodeUtf8(QByteArrayView(bytes).sliced(utf8Mark.size()));
    return fromAnsi(bytes);
}

QString unscramble(QByteArray decoded)
{
    const qsizetype nul = decoded.indexOf('\0');
    if (nul >= 0)
        decoded.truncate(nul);
    return passwordText(xorKey(decoded));
}

} // namespace

QString scramblePassword(const QString &password)
{
    return QString::fromLatin1(base64Encode(xorKey(passwordBytes(password))));
}

QString unscramblePassword(const QString &scrambled)
{
    return unscramble(base64Decode(scrambled.toLatin1()));
}

bool tryUnscramblePassword(const QString &scrambled, QString &password)
{
    password.clear();
    const QByteArray text = scrambled.toLatin1();
    if (text.size() % 4 != 0 || QString::fromLatin1(text) != scrambled)
        return false;
    const auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    password = unscramble(*result);
    return true;
}
