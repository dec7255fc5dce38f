// The preferences dialog: edits the settings and applies them to the running
// window when confirmed.
#pragma once

#include "UnitWrenPrefs.h"

#include <QDialog>

class QWidget;

// What the dialog's confirmation changes in the window, in the order the
// settings are copied back.
class IPrefsTarget {
public:
    virtual ~IPrefsTarget() = default;
    // New period in seconds; the window restarts its countdown only when the
    // period changed.
    virtual void SetRefreshInterval(int seconds) = 0;
    virtual void ClearIconView() = 0;              // icons switched off
    virtual void UpdateTitle() = 0;                // title, application title, tray tip
    virtual TFontSpec CurrentListFont() const = 0; // the timeline list's font
    virtual void ApplyFonts(const TFontSpec &font) = 0;
    virtual void RepaintLists() = 0;
};

// MenuExecutePrefsClick's exchange: fill, show modally, copy back and apply.
// Returns true when the user confirmed with OK.
bool ExecutePrefsDialog(QWidget *owner, TWrenPrefs &prefs, IPrefsTarget &target);
