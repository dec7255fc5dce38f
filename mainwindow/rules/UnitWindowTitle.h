// The window title (also the application title and the tray tip) and the
// byte limits of the tray's texts, which the desktop counts in CP932 bytes.
#pragma once

#include <QString>

extern const QString AppTitle;   // "Wrenlet Ver0.61"

// "name - Wrenlet Ver0.61" with ShowUsername on, else "Wrenlet Ver0.61".
QString WindowTitle(bool showUsername, const QString &username);

constexpr int TipMaxBytes = 63;
constexpr int BalloonTitleMaxBytes = 63;
constexpr int BalloonTextMaxBytes = 255;

// The longest start of the text whose CP932 form fits in maxBytes, never
// cutting a character in two.
QString CutToAnsiBytes(const QString &text, int maxBytes);
