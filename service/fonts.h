// A font as the settings file keeps it, and its keys in section [Option].
#pragma once

#include "colors.h"

#include <QString>
#include <QtGlobal>

// Widget code turns it into a QFont.
struct FontSpec {
    quint8 style = 0;      // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    quint8 pitch = 0;      // 0 default, 1 variable, 2 fixed
    BgrColor color = 0;      // clBlack
    QString name;          // face name
    int size = 9;          // points
    int charset = 128;     // 128 = Shift-JIS

    static FontSpec defaultValue(); // no style, default pitch, clBlack, "ＭＳ Ｐゴシック", 9, 128
    bool operator==(const FontSpec &) const = default;
};

class IniFile;
// Font keys prefix + "FontStyle" ... in section "Option".
void loadFont(const QString &iniFileName, const QString &prefix, FontSpec &font);
void saveFont(const QString &iniFileName, const QString &prefix, const FontSpec &font);
// The same against an INI already open in memory (used by the settings store).
void loadFont(const IniFile &ini, const QString &prefix, FontSpec &font);
void saveFont(IniFile &ini, const QString &prefix, const FontSpec &font);
// As loadFont, but a colour text that is neither a name nor a number gives
// clBlack and the other keys are still applied.
void loadFontOrDefaults(const IniFile &ini, const QString &prefix, FontSpec &font);
// A line of the font's keys is there but its bytes did not decode.
bool hasUnreadableFontValue(const IniFile &ini, const QString &prefix);
