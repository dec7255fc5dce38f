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
