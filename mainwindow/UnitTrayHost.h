// What the main window needs of the hidden tray-host form: the tray icon's
// tip and balloons, whether a tray exists at all, and ending the program.
#pragma once

#include "UnitWindowTitle.h"  // the tray texts' byte limits and CutToAnsiBytes

#include <QString>

// Balloon icon kinds.
enum class TBalloonIconKind { biifNone, biifInfo, biifWarning, biifError };

class ITrayHost {
public:
    virtual ~ITrayHost() = default;
    virtual void ShowIcon() = 0;
    // Cut to TipMaxBytes of CP932.
    virtual void SetTip(const QString &tip) = 0;
    // Title and text cut to their limits; an empty text is sent as one blank.
    // Without a tray: a desktop notification where one is offered.
    virtual void ShowBalloon(TBalloonIconKind kind, const QString &title, const QString &text) = 0;
    // False on desktops without a notification area: closing the window then
    // ends the program and minimising keeps the taskbar entry.
    virtual bool IsTrayAvailable() const = 0;
    // Closes the tray host, which saves the settings and ends the program.
    virtual void CloseProgram() = 0;
};
