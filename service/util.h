// Stateless helpers shared by the service client, the settings store and the
// windows: percent-encoding, number and date reading, entity unescaping,
// password scrambling, font keys and the colour text rule.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <stdexcept>

// Raised where the original runtime raised a conversion error (an invalid
// date, a colour text that is neither a name nor a number). Callers at the
// boundary of each piece of work catch it.
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Colour value: 0x00BBGGRR for an RGB colour, 0xFF0000nn for system colour nn.
using BgrColor = quint32;

// A font as the settings file keeps it. Widget code turns it into a QFont.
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

// Every byte except 0-9, A-Z, a-z becomes "%XX" (upper-case hex).
QByteArray urlEncode(const QByteArray &text);

// The runtime's whole-text integer test: leading blanks, optional sign,
// decimal within 32 bits or hex after "$", "x", "X", "0x", "0X".
bool isNumber(const QString &text);
// The conversion behind isNumber; returns false when isNumber would.
bool strToIntDef(const QString &text, qint32 &value);

// Date-time as a count of days since 1899-12-30 (local wall clock);
// 0 means no time seen yet.
using DateTime = double;
DateTime dateTimeFromQDateTime(const QDateTime &dt);
QDateTime QDateTimeFromDateTime(DateTime value);
DateTime nowDateTime();

// Fixed-position reading of the service's time texts; a year of 0 gives now.
// Throws ConvertError when the fields form no valid date and time.
DateTime parseDateTimeText(const QString &text);

// "&nbsp;", "&lt;", "&gt;", "&quot;", then "&amp;", each pass on the result
// of the previous one.
QString htmlUnescape(const QString &text);

QByteArray base64Encode(const QByteArray &bytes);
// Throws std::runtime_error("Uneven size in DecodeToStream.") when the length
// is not a multiple of 4.
QByteArray base64Decode(const QByteArray &text);
QString scramblePassword(const QString &password);
QString unscramblePassword(const QString &scrambled);
// As unscramblePassword, but false (and an empty result) when the text is not
// strict Base64 (uneven size, characters outside the alphabet).
bool tryUnscramblePassword(const QString &scrambled, QString &password);

// Colour text rule: identifier when the colour has one, else "$" + 8 hex digits.
QString colorToString(BgrColor color);
// Identifier (any case) or an integer text in the forms of isNumber.
// Throws ConvertError otherwise.
BgrColor stringToColor(const QString &text);
bool identToColor(const QString &ident, BgrColor &color);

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

// Sound kinds of playNotifySound.
enum : quint8 { SoundStatus = 0, SoundReply = 1, SoundMessage = 2 };
// "<program folder>/sound/memo.wav" etc., or empty for an unknown kind. An
// installed copy finds its sounds in "<prefix>/share/wrenlet/sound/"; when no
// file exists the path beside the program is returned (it plays nothing).
QString notifySoundFile(quint8 kind);
