// The program's text codec: CP932 (Shift-JIS as Windows has it), the
// encoding of the settings and NG-word files and of 8-bit values sent to the
// service, with UTF-8 where CP932 cannot hold a text.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text file helpers with the same encoding rule (CP932, or UTF-8 after a BOM).
QString decodeAnsiFile(const QByteArray &bytes);
// Encodes as CP932, or as UTF-8 with a BOM when CP932 cannot hold the text.
QByteArray encodeAnsiFile(const QString &text);
// CP932 bytes of a text, for values that go out as 8-bit text (Basic auth).
// When CP932 cannot hold the whole text, its UTF-8 bytes instead (never the
// encoder's FC FC substitutes); U+001A (an undecodable byte) is left out.
QByteArray toAnsi(const QString &text);
QString fromAnsi(const QByteArray &bytes);
// Plain CP932, without fallback: ok is false when CP932 cannot hold the text
// (encoding) or the bytes are not valid CP932 (decoding).
QByteArray encodeAnsi(const QString &text, bool *ok = nullptr);
QString decodeAnsi(const QByteArray &bytes, bool *ok = nullptr);
bool canEncodeAnsi(const QString &text);
// UTF-8 that keeps a leading U+FEFF as a character (the file's own mark is
// stripped before); ok is false for invalid sequences.
QString decodeUtf8(QByteArrayView bytes, bool *ok = nullptr);

// How a settings or NG-word file is encoded. A byte-order mark decides;
// without one, a file that is valid UTF-8 and holds bytes beyond ASCII is
// UTF-8 (what Linux editors write: CP932 text is almost never valid UTF-8);
// every other file is CP932.
enum class FileEncoding { Cp932, Utf8, Utf8WithBom, Utf16LE, Utf16BE };
FileEncoding detectFileEncoding(QByteArrayView bytes);
// Bytes of the byte-order mark that starts a file of this encoding.
qsizetype byteOrderMarkSize(FileEncoding encoding);
// The encoding a file is written in after it was read in this one: UTF-16
// turns into UTF-8 with a mark (the program writes no UTF-16); the others stay.
FileEncoding writableEncoding(FileEncoding encoding);
// A whole file's text without its mark; ok is false when some bytes did not
// decode (they read as U+001A or U+FFFD).
QString decodeFile(QByteArrayView bytes, FileEncoding encoding, bool *ok = nullptr);
// Text in the encoding, without a mark (CP932: ok is false when CP932
// cannot hold the text).
QByteArray encodeText(const QString &text, FileEncoding encoding, bool *ok = nullptr);
QByteArray byteOrderMark(FileEncoding encoding);
