/*
 * Reads and writes one font's six keys in section Option; each key name is a caller's prefix plus
 * a fixed suffix. loadFontImpl masks the style and pitch and applies them only when they are in
 * range, then reads the colour text through stringToColor. The strict form lets ConvertError
 * escape, and the lenient form falls back to black. The overloads that take a file name open their
 * own IniFile. Loading ignores a failed read, while saving writes only after a successful load and
 * throws runtime_error otherwise.
 */
#include "fonts.h"

#include "colors.h"
#include "inifile.h"
#include "textutil.h"

#include <stdexcept>

// ---------------------------------------------------------------------------
// Fonts in the settings file

FontSpec FontSpec::defaultValue()
{
    FontSpec font;
    // The same face name that loadFontImpl uses as the default for a missing key.
    font.name = QStringLiteral("ＭＳ Ｐゴシック");
    return font;
}

namespace {

// The font's keys (prefix + name) for both reading and writing.
const QString fontSection = QStringLiteral("Option");
const QString styleKey = QStringLiteral("FontStyle");
const QString pitchKey = QStringLiteral("FontPitch");
const QString colorKey = QStringLiteral("FontColor");
const QString nameKey = QStringLiteral("FontName");
const QString sizeKey = QStringLiteral("FontSize");
const QString charsetKey = QStringLiteral("FontCharset");

void loadFontImpl(const IniFile &ini, const QString &prefix, FontSpec &font, bool strictColor)
{
    // Only the low byte is kept, so 0x10F reads as 0x0F.
    const auto style = quint8(ini.readInteger(fontSection, prefix + styleKey, 0) & 0xFF);
    const auto pitch = quint8(ini.readInteger(fontSection, prefix + pitchKey, 0) & 0xFF);
    // A style of 0 leaves font.style as it was rather than clearing it; otherwise only the low
    // four bits count, so 0x13 gives 0x03.
    if (style != 0)
        font.style = style & 0x0F;
    // A pitch of 0 or of 3 and above leaves the current pitch unchanged.
    if (pitch == 1 || pitch == 2)
        font.pitch = pitch;
    const QString colorText = ini.readString(fontSection, prefix + colorKey, QStringLiteral("clBlack"));
    if (strictColor) {
        // In the strict form a ConvertError escapes after style and pitch are already applied,
        // leaving name, size and charset unread.
        font.color = stringToColor(colorText);
    } else {
        try {
            font.color = stringToColor(colorText);
        } catch (const ConvertError &) {
            font.color = 0; // clBlack
        }
    }
    font.name = ini.readString(fontSection, prefix + nameKey, QStringLiteral("ＭＳ Ｐゴシック"));
    font.size = ini.readInteger(fontSection, prefix + sizeKey, 9);
    // The charset is masked to a byte, so 384 reads as 128.
    font.charset = ini.readInteger(fontSection, prefix + charsetKey, 128) & 0xFF;
}

} // namespace

bool hasUnreadableFontValue(const IniFile &ini, const QString &prefix)
{
    // This key list has to match the keys that loadFontImpl and saveFont use.
    for (const QString *key : {&styleKey, &pitchKey, &colorKey, &nameKey, &sizeKey, &charsetKey}) {
        if (ini.isUnreadable(fontSection, prefix + *key))
            return true;
    }
    return false;
}

void loadFont(const IniFile &ini, const QString &prefix, FontSpec &font)
{
    loadFontImpl(ini, prefix, font, true);
}

void loadFontOrDefaults(const IniFile &ini, const QString &prefix, FontSpec &font)
{
    loadFontImpl(ini, prefix, font, false);
}

void saveFont(IniFile &ini, const QString &prefix, const FontSpec &font)
{
    // The style is masked the same way loadFontImpl masks it on reading.
    ini.writeInteger(fontSection, prefix + styleKey, font.style & 0x0F);
    ini.writeInteger(fontSection, prefix + pitchKey, font.pitch);
    ini.writeString(fontSection, prefix + colorKey, colorToString(font.color));
    ini.writeString(fontSection, prefix + nameKey, font.name);
    ini.writeInteger(fontSection, prefix + sizeKey, font.size);
    ini.writeInteger(fontSection, prefix + charsetKey, font.charset);
}

void loadFont(const QString &iniFileName, const QString &prefix, FontSpec &font)
{
    IniFile ini(iniFileName);
    ini.load(); // an unreadable file reads as all defaults
    loadFont(ini, prefix, font);
}

void saveFont(const QString &iniFileName, const QString &prefix, const FontSpec &font)
{
    IniFile ini(iniFileName);
    bool ok = ini.load(); // never overwrite a file that could not be read
    if (ok) {
        saveFont(ini, prefix, font);
        ok = ini.save();
    }
    // The message names the file and carries IniFile's error text, whether the load or the save
    // failed.
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("%1 に書き込めません\n%2").arg(iniFileName, ini.errorString()).toStdString());
}
