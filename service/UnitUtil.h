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
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Colour value: 0x00BBGGRR for an RGB colour, 0xFF0000nn for system colour nn.
using TColor = quint32;

// A font as the settings file keeps it. Widget code turns it into a QFont.
struct TFontSpec {
    quint8 Style = 0;      // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    quint8 Pitch = 0;      // 0 default, 1 variable, 2 fixed
    TColor Color = 0;      // clBlack
    QString Name;          // face name
    int Size = 9;          // points
    int Charset = 128;     // 128 = Shift-JIS

    static TFontSpec Default(); // no style, default pitch, clBlack, "ＭＳ Ｐゴシック", 9, 128
    bool operator==(const TFontSpec &) const = default;
};

// Every byte except 0-9, A-Z, a-z becomes "%XX" (upper-case hex).
QByteArray UrlEncode(const QByteArray &text);

// The runtime's whole-text integer test: leading blanks, optional sign,
// decimal within 32 bits or hex after "$", "x", "X", "0x", "0X".
bool IsNumber(const QString &text);
// The conversion behind IsNumber; returns false when IsNumber would.
bool StrToIntDef(const QString &text, qint32 &value);

// Date-time as a count of days since 1899-12-30 (local wall clock);
// 0 means no time seen yet.
using TDateTime = double;
TDateTime DateTimeFromQDateTime(const QDateTime &dt);
QDateTime QDateTimeFromDateTime(TDateTime value);
TDateTime NowDateTime();

// Fixed-position reading of the service's time texts; a year of 0 gives now.
// Throws EConvertError when the fields form no valid date and time.
TDateTime ParseDateTimeText(const QString &text);

// "&nbsp;", "&lt;", "&gt;", "&quot;", then "&amp;", each pass on the result
// of the previous one.
QString HtmlUnescape(const QString &text);

QByteArray Base64Encode(const QByteArray &bytes);
// Throws std::runtime_error("Uneven size in DecodeToStream.") when the length
// is not a multiple of 4.
QByteArray Base64Decode(const QByteArray &text);
QString ScramblePassword(const QString &password);
QString UnscramblePassword(const QString &scrambled);
// As UnscramblePassword, but false (and an empty result) when the text is not
// strict Base64 (uneven size, characters outside the alphabet).
bool TryUnscramblePassword(const QString &scrambled, QString &password);

// Colour text rule: identifier when the colour has one, else "$" + 8 hex digits.
QString ColorToString(TColor color);
// Identifier (any case) or an integer text in the forms of IsNumber.
// Throws EConvertError otherwise.
TColor StringToColor(const QString &text);
bool IdentToColor(const QString &ident, TColor &color);

class TIniFile;
// Font keys prefix + "FontStyle" ... in section "Option".
void LoadFont(const QString &iniFileName, const QString &prefix, TFontSpec &font);
void SaveFont(const QString &iniFileName, const QString &prefix, const TFontSpec &font);
// The same against an INI already open in memory (used by the settings store).
void LoadFont(const TIniFile &ini, const QString &prefix, TFontSpec &font);
void SaveFont(TIniFile &ini, const QString &prefix, const TFontSpec &font);
// As LoadFont, but a colour text that is neither a name nor a number gives
// clBlack and the other keys are still applied.
void LoadFontOrDefaults(const TIniFile &ini, const QString &prefix, TFontSpec &font);

// Sound kinds of PlayNotifySound.
enum : quint8 { SoundStatus = 0, SoundReply = 1, SoundMessage = 2 };
// "<program folder>/sound/memo.wav" etc., or empty for an unknown kind. An
// installed copy finds its sounds in "<prefix>/share/wrenlet/sound/"; when no
// file exists the path beside the program is returned (it plays nothing).
QString NotifySoundFile(quint8 kind);
