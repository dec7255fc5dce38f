// The window title (also the application title and the tray tip) and the
// byte limits of the tray's texts, which the desktop counts in CP932 bytes.
#pragma once

#include <QString>

extern const QString appTitle;   // "Wrenlet Ver0.61"

// "name - Wrenlet Ver0.61" with showUsername on, else "Wrenlet Ver0.61".
QString mainWindowTitle(bool showUsername, const QString &username);

constexpr int tipMaxBytes = 63;
constexpr int balloonTitleMaxBytes = 63;
constexpr int balloonTextMaxBytes = 255;

// The longest start of the text whose CP932 form fits in maxBytes, never
// cutting a character in two.
QString cutToAnsiBytes(const QString &text, int maxBytes);
