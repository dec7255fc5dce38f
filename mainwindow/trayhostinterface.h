// What the main window needs of the hidden tray-host form: the tray icon's
// tip and balloons, whether a tray exists at all, and ending the program.
#pragma once

#include "windowtitle.h"  // the tray texts' byte limits and cutToAnsiBytes

#include <QString>

// Balloon icon kinds.
enum class BalloonIcon { NoIcon, Information, Warning, Critical };

class TrayHostInterface {
public:
    virtual ~TrayHostInterface() = default;
    virtual void showIcon() = 0;
    // Cut to tipMaxBytes of CP932.
    virtual void setTip(const QString &tip) = 0;
    // Title and text cut to their limits; an empty text is sent as one blank.
    // Without a tray: a desktop notification where one is offered.
    virtual void showBalloon(BalloonIcon kind, const QString &title, const QString &text) = 0;
    // False on desktops without a notification area: closing the window then
    // ends the program and minimising keeps the taskbar entry.
    virtual bool isTrayAvailable() const = 0;
    // Closes the tray host, which saves the settings and ends the program.
    virtual void closeProgram() = 0;
};
