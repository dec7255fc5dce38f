/*
 * Converts text to and from CP932, UTF-8 and UTF-16 bytes. encodeAnsi and decodeAnsi split their
 * input at three control codes, convert each run between them with a fresh stateless converter and
 * copy the codes unchanged. The file and value helpers build on that pair and fall back to UTF-8
 * where CP932 cannot hold a text. detectFileEncoding, decodeFile and encodeText together read a
 * file and write it back in the encoding that writableEncoding gives.
 */
#include "textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

} // namespace

// ---------------------------------------------------------------------------
// Encodings

// ICU's CP932 swaps the control codes 0x1A, 0x1C and 0x7F the IBM way;
// Windows keeps them as they are, so they pass through here untouched
// (none of them is ever part of a double-byte character).
namespace {

bool passesThrough(char16_t c)
{
    return c == 0x1A || c == 0x1C || c == 0x7F;
}

} // namespace

QByteArray encodeAnsi(const QString &text, bool *ok)
{
    QByteArray bytes;
    bool good = true;
    // Each run gets its own stateless encoder, and good stays false once any run fails, so ok
    // reports on the whole text; an empty run is skipped.
    auto encodeRun = [&](qsizetype begin, qsizetype end) {
        if (end <= begin)
            return;
        QStringEncoder encoder("CP932", QStringConverter::Flag::Stateless);
        bytes += encoder(QStringView(text).sliced(begin, end - begin));
        good = good && encoder.isValid() && !encoder.hasError();
    };
    qsizetype begin = 0;
    // For "a", U+001C, "b" this encodes "a", appends the single byte 0x1C, then encodes "b" after
    // the loop.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!passesThrough(text[i].unicode()))
            continue;
        encodeRun(begin, i);
        bytes += char(text[i].unicode());
        begin = i + 1;
    }
    encodeRun(begin, text.size());
    if (ok)
        *ok = good;
    return bytes;
}

QString decodeAnsi(const QByteArray &bytes, bool *ok)
{
    QString text;
    bool good = true;
    auto decodeRun = [&](qsizetype begin, qsizetype end) {
        if (end <= begin)
            return;
        QStringDecoder decoder("CP932", QStringConverter::Flag::Stateless);
        text += decoder(QByteArrayView(bytes).sliced(begin, end - begin));
        good = good && decoder.isValid() && !decoder.hasError();
    };
    qsizetype begin = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Bytes are compared as unsigned values, so a byte of 0x80 or above never matches the
        // three codes and stays in its run.
        if (!passesThrough(char16_t(uchar(bytes[i]))))
            continue;
        decodeRun(begin, i);
        text += QChar(char16_t(uchar(bytes[i])));
        begin = i + 1;
    }
    decodeRun(begin, bytes.size());
    if (ok)
        *ok = good;
    return text;
}

bool canEncodeAnsi(const QString &text)
{
    bool ok = false;
    encodeAnsi(text, &ok);
    return ok;
}

QString decodeUtf8(QByteArrayView bytes, bool *ok)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (ok)
        *ok = !decoder.hasError();
    return text;
}

QString decodeAnsiFile(const QByteArray &bytes)
{
    // The mark is cut off here because decodeUtf8 would keep it as a U+FEFF character.
    if (bytes.startsWith(utf8Bom))
        return decodeUtf8(QByteArrayView(bytes).sliced(utf8Bom.size()));
    return decodeAnsi(bytes);
}

QByteArray encodeAnsiFile(const QString &text)
{
    bool ok = false;
    const QByteArray bytes = encodeAnsi(text, &ok);
    if (ok)
        return bytes;
    // The mark lets decodeAnsiFile read the result back as UTF-8; without it the bytes would be
    // taken for CP932.
    return utf8Bom + text.toUtf8();
}

QByteArray toAnsi(const QString &text)
{
    QString clean = text;
    // Removed before encoding, so it appears in neither the CP932 bytes nor the UTF-8 bytes.
    clean.remove(QChar(0x1A));
    bool ok = false;
    const QByteArray bytes = encodeAnsi(clean, &ok);
    // Unlike encodeAnsiFile, the UTF-8 fallback here carries no mark.
    return ok ? bytes : clean.toUtf8();
}

QString fromAnsi(const QByteArray &bytes)
{
    // No fallback and no ok: undecodable bytes appear in the result just as decodeAnsi produces
    // them.
    return decodeAnsi(bytes);
}

// ---------------------------------------------------------------------------
// File encodings

namespace {

const QByteArray utf16LeBom("\xFF\xFE");
const QByteArray utf16BeBom("\xFE\xFF");

bool hasNonAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (uchar(c) >= 0x80)
            return true;
    }
    return false;
}

} // namespace

FileEncoding detectFileEncoding(QByteArrayView bytes)
{
    // Marks are tested before content, so a UTF-16 file is never mistaken for CP932 by the scan
    // below.
    if (bytes.startsWith(utf8Bom))
        return FileEncoding::Utf8WithBom;
    if (bytes.startsWith(utf16LeBom))
        return FileEncoding::Utf16LE;
    if (bytes.startsWith(utf16BeBom))
        return FileEncoding::Utf16BE;
    // A file of ASCII only is called CP932, which reads the same either way. Bytes such as C3 A9
    // that form valid UTF-8 make it Utf8, while invalid UTF-8 falls through to CP932.
    if (hasNonAscii(bytes)) {
        bool ok = false;
        decodeUtf8(bytes, &ok);
        if (ok)
            return FileEncoding::Utf8;
    }
    return FileEncoding::Cp932;
}

qsizetype byteOrderMarkSize(FileEncoding encoding)
{
    // 3 for Utf8WithBom, 2 for either UTF-16, 0 for Cp932 and Utf8.
    return byteOrderMark(encoding).size();
}

QByteArray byteOrderMark(FileEncoding encoding)
{
    switch (encoding) {
    case FileEncoding::Utf8WithBom: return utf8Bom;
    case FileEncoding::Utf16LE: return utf16LeBom;
    case FileEncoding::Utf16BE: return utf16BeBom;
    case FileEncoding::Cp932:
    case FileEncoding::Utf8: break;
    }
    return {};
}

FileEncoding writableEncoding(FileEncoding encoding)
{
    if (encoding == FileEncoding::Utf16LE || encoding == FileEncoding::Utf16BE)
        return FileEncoding::Utf8WithBom;
    return encoding;
}

QString decodeFile(QByteArrayView bytes, FileEncoding encoding, bool *ok)
{
    // qMin keeps the slice in range when the bytes are shorter than the mark the encoding expects.
    const QByteArrayView text = bytes.sliced(qMin(bytes.size(), byteOrderMarkSize(encoding)));
    switch (encoding) {
    case FileEncoding::Cp932:
        return decodeAnsi(text.toByteArray(), ok);
    case FileEncoding::Utf8:
    case FileEncoding::Utf8WithBom:
        return decodeUtf8(text, ok);
    case FileEncoding::Utf16LE:
    case FileEncoding::Utf16BE: {
        QStringDecoder decoder(encoding == FileEncoding::Utf16LE ? QStringDecoder::Utf16LE
                                                                 : QStringDecoder::Utf16BE,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        QString result = decoder(text);
        bool good = !decoder.hasError();
        // An unpaired surrogate is no character: it reads as U+FFFD, as
        // invalid UTF-8 does, so that the text is the same once written.
        for (qsizetype i = 0; i < result.size(); ++i) {
            const QChar c = result[i];
            if (c.isHighSurrogate() && i + 1 < result.size() && result[i + 1].isLowSurrogate()) {
                ++i;
            } else if (c.isSurrogate()) {
                result[i] = QChar::ReplacementCharacter;
                good = false;
            }
        }
        if (ok)
            *ok = good;
        return result;
    }
    }
    // The return after the switch covers a value outside the enumerators.
    return {};
}

QByteArray encodeText(const QString &text, FileEncoding encoding, bool *ok)
{
    // Set first so that UTF-8 and UTF-16 report success; the CP932 branch overwrites it through
    // encodeAnsi.
    if (ok)
        *ok = true;
    switch (encoding) {
    case FileEncoding::Cp932:
        return encodeAnsi(text, ok);
    case FileEncoding::Utf8:
    case FileEncoding::Utf8WithBom:
        return text.toUtf8();
    case FileEncoding::Utf16LE:
    case FileEncoding::Utf16BE: {
        QStringEncoder encoder(encoding == FileEncoding::Utf16LE ? QStringEncoder::Utf16LE
                                                                 : QStringEncoder::Utf16BE,
                               QStringConverter::Flag::Stateless);
        return encoder(text);
    }
    }
    return {};
}
