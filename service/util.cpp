/*
 * Collects stateless conversions: percent-encoding, whole-text 32-bit integer parsing, day-count
 * date-times whose fraction is the time of day, entity unescaping, password scrambling, colour
 * texts, font settings and sound-file lookup. parseDateTimeText and stringToColor read numbers
 * through strToIntDef, and the font loaders read colours through stringToColor. colorToString
 * writes the "$" hex form that strToIntDef reads back. A password is stored by turning its text
 * into bytes, XOR-ing them and Base64-encoding the result, and is recovered by the same steps in
 * reverse.
 */
#include "util.h"

#include "inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <cmath>

// ---------------------------------------------------------------------------
// Percent-encoding

QByteArray urlEncode(const QByteArray &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Taken unsigned so that b >> 4 stays within 0..15 for bytes above 0x7F; 0xE3 becomes
        // "%E3" and a space becomes "%20".
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            out.append(ch);
        } else {
            out.append('%');
            out.append(hex[b >> 4]);
            out.append(hex[b & 0x0F]);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Integer texts

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

// Only spaces are skipped in front, and nothing may follow the digits. value is written only on
// success; an empty or all-blank text, a bare sign, or a bare "$" or "0x" gives false.
bool strToIntDef(const QString &text, qint32 &value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return false;

    quint64 acc = 0;
    if (hex) {
        // Any 32-bit pattern: "$FFFFFFFF" is -1, as the runtime reads it.
        for (; i < n; ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                return false;
            acc = acc * 16 + quint64(d);
            if (acc > 0xFFFFFFFFull)
                return false;
        }
        quint32 bits = quint32(acc);
        // Unsigned negation wraps, so "-$1" gives 0xFFFFFFFF, that is -1, and "-$80000000" gives
        // INT_MIN without overflow.
        if (negative)
            bits = 0u - bits;
        value = qint32(bits);
        return true;
    }
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return false;
        acc = acc * 10 + quint64(u - '0');
        // Checked after every digit, so acc stays far below the 64-bit limit. The one extra value
        // passes for "-2147483648" and is turned away below for a positive text.
        if (acc > 2147483648ull)
            return false;
    }
    if (!negative && acc > 2147483647ull)
        return false;
    // Negated in 64 bits because 2147483648 has no positive qint32.
    value = negative ? qint32(-qint64(acc)) : qint32(acc);
    return true;
}

bool isNumber(const QString &text)
{
    qint32 value = 0;
    return strToIntDef(text, value);
}

// ---------------------------------------------------------------------------
// Date-time values

namespace {

const QDate &epochDate()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

constexpr double MSecsPerDay = 86400000.0;

// Days and a time of day combine the way the runtime does: before the epoch
// the time of day still counts forward from midnight, so it is subtracted.
DateTime Combine(qint64 days, qint64 msecsOfDay)
{
    const double time = double(msecsOfDay) / MSecsPerDay;
    return days < 0 ? double(days) - time : double(days) + time;
}

} // namespace

DateTime dateTimeFromQDateTime(const QDateTime &dt)
{
    // An invalid input gives 0, the value the header reserves for no time seen.
    if (!dt.isValid())
        return 0;
    // Converted to local time first, so a UTC QDateTime yields the local wall-clock day and time.
    const QDateTime local = dt.toLocalTime();
    return Combine(epochDate().daysTo(local.date()), local.time().msecsSinceStartOfDay());
}

// Undoes Combine: -1.25 gives days -1 and 21600000 ms, one day before the epoch at six o'clock.
QDateTime QDateTimeFromDateTime(DateTime value)
{
    // Beyond year 9999 either way the value names no date the program uses.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        return {};
    const double whole = std::trunc(value);
    qint64 days = qint64(whole);
    qint64 msecs = qint64(std::llround(std::fabs(value - whole) * MSecsPerDay));
    // A fraction that rounds up to a full day moves to the next day away from zero, since
    // fromMSecsSinceStartOfDay takes only less than a day.
    if (msecs >= qint64(MSecsPerDay)) {
        msecs = 0;
        days += value < 0 ? -1 : 1;
    }
    return QDateTime(epochDate().addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

DateTime nowDateTime()
{
    return dateTimeFromQDateTime(QDateTime::currentDateTime());
}

DateTime parseDateTimeText(const QString &text)
{
    // 1-based position and length of each field; the characters between them
    // and everything after the seconds (a zone designator) are ignored.
    auto field = [&text](int pos, int len) {
        qint32 value = 0;
        if (!strToIntDef(text.mid(pos - 1, len), value))
            value = 0;
        return value;
    };
    // The positions fit YYYY-MM-DDThh:mm:ss; for example, field(6, 2) reads mid(5, 2), the two
    // month digits.
    const qint32 year = field(1, 4);
    const qint32 month = field(6, 2);
    const qint32 day = field(9, 2);
    const qint32 hour = field(12, 2);
    const qint32 minute = field(15, 2);
    const qint32 second = field(18, 2);

    if (year == 0)
        return nowDateTime();
    // Month 0, or day 31 of a 30-day month, fails QDate::isValid; a negative field read with a
    // sign also fails here.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day) || hour < 0 || hour > 23
        || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ConvertError("Invalid argument to date encode");
    }
    const qint64 days = epochDate().daysTo(QDate(year, month, day));
    const qint64 msecs = (qint64(hour) * 3600 + minute * 60 + second) * 1000;
    return Combine(days, msecs);
}

// ---------------------------------------------------------------------------
// Entity references

QString htmlUnescape(const QString &text)
{
    // One pass per entity; "&amp;" last so that "&amp;lt;" stays "&lt;".
    QString s = text;
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

// ---------------------------------------------------------------------------
// Base64 and password scrambling

QByteArray base64Encode(const QByteArray &bytes)
{
    return bytes.toBase64();
}

QByteArray base64Decode(const QByteArray &text)
{
    // Checked before decoding, so a text of uneven length throws.
    if (text.size() % 4 != 0)
        throw std::runtime_error("Uneven size in DecodeToStream.");
    // Characters outside the alphabet are skipped.
    return QByteArray::fromBase64(text);
}

namespace {

constexpr char ScrambleKey = 0x1C;

// XOR with a single key undoes itself, so the same function scrambles and unscrambles.
QByteArray xorKey(QByteArray bytes)
{
    for (char &b : bytes)
        b = char(b ^ ScrambleKey);
    return bytes;
}

// A password CP932 can hold is kept as its CP932 bytes, as the original
// program kept it; any other as the UTF-8 byte-order mark and UTF-8, so that
// nothing typed is lost. EF BB BF never starts CP932 text (EF is no lead
// byte there), so the two forms cannot be confused.
const QByteArray utf8Mark("\xEF\xBB\xBF");

QByteArray passwordBytes(const QString &password)
{
    QString text = password;
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    // When encodeAnsi sets ok its bytes are used; otherwise the marked UTF-8 form is built.
    bool ok = false;
    const QByteArray ansi = encodeAnsi(text, &ok);
    return ok ? ansi : utf8Mark + text.toUtf8();
}

QString passwordText(const QByteArray &bytes)
{
    // The mark is sliced off before UTF-8 decoding; bytes without it go to fromAnsi.
    if (bytes.startsWith(utf8Mark))
        return decodeUtf8(QByteArrayView(bytes).sliced(utf8Mark.size()));
    return fromAnsi(bytes);
}

QString unscramble(QByteArray decoded)
{
    // The cut happens on the still-scrambled bytes, before the XOR.
    const qsizetype nul = decoded.indexOf('\0');
    if (nul >= 0)
        decoded.truncate(nul);
    return passwordText(xorKey(decoded));
}

} // namespace

QString scramblePassword(const QString &password)
{
    // Order matters: text to bytes, then XOR, then Base64. Base64 output is ASCII, so the Latin-1
    // conversion keeps it intact.
    return QString::fromLatin1(base64Encode(xorKey(passwordBytes(password))));
}

QString unscramblePassword(const QString &scrambled)
{
    // Non-Latin-1 characters are replaced by toLatin1, and the lenient base64Decode then skips
    // characters outside the alphabet.
    return unscramble(base64Decode(scrambled.toLatin1()));
}

bool tryUnscramblePassword(const QString &scrambled, QString &password)
{
    password.clear();
    const QByteArray text = scrambled.toLatin1();
    // Comparing the round trip with the input rejects any character that toLatin1 had to replace.
    if (text.size() % 4 != 0 || QString::fromLatin1(text) != scrambled)
        return false;
    // AbortOnBase64DecodingErrors makes a character outside the alphabet fail instead of being
    // skipped; the result converts to false on any decoding error.
    const auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    password = unscramble(*result);
    return true;
}

// ---------------------------------------------------------------------------
// Colour texts

namespace {

struct ColorIdent {
    const char *name;
    BgrColor value;
};

// Sets the high byte, the header's mark for a system colour, above the index; sys(5) is
// 0xFF000005.
constexpr BgrColor sys(quint32 index)
{
    return 0xFF000000u | index;
}

// Both lookups scan in table order and take the first match, by name in identToColor and by value
// in colorToString.
constexpr std::array<ColorIdent, 52> colorIdents{{
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0},
    {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},
    {"clMedGray", 0x00A4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", sys(0)},
    {"clBackground", sys(1)},
    {"clActiveCaption", sys(2)},
    {"clInactiveCaption", sys(3)},
    {"clMenu", sys(4)},
    {"clWindow", sys(5)},
    {"clWindowFrame", sys(6)},
    {"clMenuText", sys(7)},
    {"clWindowText", sys(8)},
    {"clCaptionText", sys(9)},
    {"clActiveBorder", sys(10)},
    {"clInactiveBorder", sys(11)},
    {"clAppWorkSpace", sys(12)},
    {"clHighlight", sys(13)},
    {"clHighlightText", sys(14)},
    {"clBtnFace", sys(15)},
    {"clBtnShadow", sys(16)},
    {"clGrayText", sys(17)},
    {"clBtnText", sys(18)},
    {"clInactiveCaptionText", sys(19)},
    {"clBtnHighlight", sys(20)},
    {"cl3DDkShadow", sys(21)},
    {"cl3DLight", sys(22)},
    {"clInfoText", sys(23)},
    {"clInfoBk", sys(24)},
    {"clHotLight", sys(26)},
    {"clGradientActiveCaption", sys(27)},
    {"clGradientInactiveCaption", sys(28)},
    {"clMenuHighlight", sys(29)},
    {"clMenuBar", sys(30)},
}};

} // namespace

bool identToColor(const QString &ident, BgrColor &color)
{
    for (const ColorIdent &entry : colorIdents) {
        // Case-insensitive, so "CLRED" and "clred" both give the clRed value. On no match, color
        // is left untouched.
        if (ident.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            color = entry.value;
            return true;
        }
    }
    return false;
}

QString colorToString(BgrColor color)
{
    for (const ColorIdent &entry : colorIdents) {
        if (entry.value == color)
            return QString::fromLatin1(entry.name);
    }
    // Zero-padded to eight digits and upper-cased, so 0xABC becomes "$00000ABC", which
    // stringToColor reads back through strToIntDef.
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

BgrColor stringToColor(const QString &text)
{
    BgrColor color = 0;
    // Identifiers are tried first, then any integer form strToIntDef accepts. "$80000001" parses
    // to a negative qint32, and the cast restores the same 32 bits.
    if (identToColor(text, color))
        return color;
    qint32 value = 0;
    if (!strToIntDef(text, value))
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return BgrColor(quint32(value));
}

// ---------------------------------------------------------------------------
// Fonts in the settings file

FontSpec FontSpec::defaultValue()
{
    // Only the name is set here; the other fields keep their member initialisers.
    FontSpec font;
    font.name = QStringLiteral("ＭＳ Ｐゴシック");
    return font;
}

namespace {

const QString fontSection = QStringLiteral("Option");

void loadFontImpl(const IniFile &ini, const QString &prefix, FontSpec &font, bool strictColor)
{
    // Stored values are cut to a byte. A style of 0 leaves font.style as it was; any other style
    // keeps only its low four bits.
    const auto style = quint8(ini.readInteger(fontSection, prefix + "FontStyle", 0) & 0xFF);
    const auto pitch = quint8(ini.readInteger(fontSection, prefix + "FontPitch", 0) & 0xFF);
    if (style != 0)
        font.style = style & 0x0F;
    // Pitch values other than 1 or 2 keep the current pitch.
    if (pitch == 1 || pitch == 2)
        font.pitch = pitch;
    const QString colorText = ini.readString(fontSection, prefix + "FontColor", QStringLiteral("clBlack"));
    // In strict mode, a bad colour text throws after style and pitch are applied but before name,
    // size and charset. Otherwise the colour falls back to 0 and loading goes on.
    if (strictColor) {
        font.color = stringToColor(colorText);
    } else {
        try {
            font.color = stringToColor(colorText);
        } catch (const ConvertError &) {
            font.color = 0; // clBlack
        }
    }
    font.name = ini.readString(fontSection, prefix + "FontName", QStringLiteral("ＭＳ Ｐゴシック"));
    font.size = ini.readInteger(fontSection, prefix + "FontSize", 9);
    font.charset = ini.readInteger(fontSection, prefix + "FontCharset", 128) & 0xFF;
}

} // namespace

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
    // The colour goes out as text from colorToString so stringToColor can read it back; style
    // keeps only its four flag bits.
    ini.writeInteger(fontSection, prefix + "FontStyle", font.style & 0x0F);
    ini.writeInteger(fontSection, prefix + "FontPitch", font.pitch);
    ini.writeString(fontSection, prefix + "FontColor", colorToString(font.color));
    ini.writeString(fontSection, prefix + "FontName", font.name);
    ini.writeInteger(fontSection, prefix + "FontSize", font.size);
    ini.writeInteger(fontSection, prefix + "FontCharset", font.charset);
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
    // A failed load or a failed save throws std::runtime_error naming the file.
    if (!ok)
        throw std::runtime_error(QStringLiteral("%1 に書き込めません").arg(iniFileName).toStdString());
}

// ---------------------------------------------------------------------------
// Sound files

QString notifySoundFile(quint8 kind)
{
    // Looks beside the program, then in ../share relative to it, then in the standard data
    // folders. An unknown kind returns an empty string at once.
    const char *name = nullptr;
    switch (kind) {
    case SoundStatus: name = "memo.wav"; break;
    case SoundReply: name = "reply.wav"; break;
    case SoundMessage: name = "message.wav"; break;
    default: return {};
    }
    const QString fileName = QString::fromLatin1(name);
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString beside = QDir(appDir).filePath(QStringLiteral("sound/") + fileName);
    if (QFileInfo::exists(beside))
        return beside;

    // An installed copy: <prefix>/bin/wrenlet with <prefix>/share/wrenlet/sound.
    const QString relative = QStringLiteral("wrenlet/sound/") + fileName;
    const QString prefixShare = QDir(appDir).filePath(QStringLiteral("../share/") + relative);
    if (QFileInfo::exists(prefixShare))
        return QDir::cleanPath(prefixShare);
    const QString located = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
    if (!located.isEmpty())
        return located;
    return beside;
}
