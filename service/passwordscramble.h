// The scrambled form in which the settings file keeps passwords (PasswordC,
// ProxyPassC): the text's bytes XOR 0x1C, in Base64.
#pragma once

#include <QByteArray>
#include <QString>

QByteArray base64Encode(const QByteArray &bytes);
// Throws std::runtime_error("Uneven size in DecodeToStream.") when the length
// is not a multiple of 4.
QByteArray base64Decode(const QByteArray &text);
QString scramblePassword(const QString &password);
QString unscramblePassword(const QString &scrambled);
// As unscramblePassword, but false (and an empty result) when the text is not
// strict Base64 (uneven size, characters outside the alphabet).
bool tryUnscramblePassword(const QString &scrambled, QString &password);
