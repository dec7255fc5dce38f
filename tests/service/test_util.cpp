// The shared text helpers: percent-encoding, integer and date texts, entity
// unescaping, password scrambling, colour texts and fonts in the INI file.
#include "colors.h"
#include "datetime.h"
#include "fonts.h"
#include "inifile.h"
#include "passwordscramble.h"
#include "soundfile.h"
#include "testfiles.h"
#include "textutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(urlEncode, KeepsOnlyLettersAndDigits)
{
    // Each case pairs an input byte string with its expected encoding.
    const struct {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {"Ab9 -_.~", "Ab9%20%2D%5F%2E%7E"},
        {QString::fromUtf8("あ").toUtf8(), "%E3%81%82"},
        {"", ""},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {QByteArray("\x00\xff", 2), "%00%FF"},
        {"09AZaz", "09AZaz"},
    };
    // The input is printed as hex on failure, so control bytes and UTF-8 sequences stay readable
    // in the test log.
    for (const auto &c : cases)
        EXPECT_EQ(urlEncode(c.in), c.out) << c.in.toHex().constData();
}

// Both functions must agree on every case. Leading spaces are skipped but trailing ones are not. A
// sign may come before a hex prefix ($, x, X, 0x, 0X). Decimal texts must fit qint32. Hex takes up
// to eight digits and wraps into the signed range, so "$FFFFFFFF" reads as -1, while nine digits
// fail.
TEST(isNumber, FollowsTheRuntimeIntegerConversion)
{
    const struct {
        const char *text;
        bool ok;
        qint32 value;
    } cases[] = {
        {"8080", true, 8080},
        {"  8080", true, 8080},
        {"8080 ", false, 0},
        {"", false, 0},
        {"80a", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {" ", false, 0},
        {"\t8", false, 0},          // only the space character leads
        {"-12", true, -12},
        {"+12", true, 12},
        {"0010", true, 10},
        {"$1F", true, 31},
        {"x1f", true, 31},
        {"X10", true, 16},
        {"0x10", true, 16},
        {"0X10", true, 16},
        {"-$10", true, -16},
        {"$", false, 0},
        {"0x", false, 0},
        {"$FFFFFFFF", true, -1},
        {"$100000000", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"-2147483648", true, qint32(-2147483647 - 1)},
        {"-2147483649", false, 0},
        {"１２", false, 0},          // full-width digits are not digits here
    };
    // Each case checks the pure test and the converting call on the same text, so the two cannot
    // drift apart.
    for (const auto &c : cases) {
        // The value is reset for each case and compared only when conversion succeeds, because the
        // value left on failure is not part of the contract tested here.
        qint32 value = 0;
        EXPECT_EQ(isNumber(U(c.text)), c.ok) << c.text;
        EXPECT_EQ(strToIntDef(U(c.text), value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// Builds the expected serial by going through the QDateTime conversion under test. The time fields
// default to midnight.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return dateTimeFromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
}

// Fields are read at fixed offsets, so separators and any tail after the seconds ("T", "+09:00")
// are ignored. Missing hour, minute or second parts count as zero. The year goes through the
// integer conversion, which is why "$7D7" reads as 2007. Serial 0 is 1899-12-30 midnight. For
// 1899-12-29 06:00 the serial is -1.25, not -0.75: the whole-day part is negative and the time
// fraction adds to its magnitude.
TEST(parseDateTimeText, ReadsFixedPositions)
{
    const struct {
        const char *text;
        DateTime expected;
    } cases[] = {
        {"2007-05-01 12:34:56", at(2007, 5, 1, 12, 34, 56)},
        {"2007/05/01T12:34:56+09:00", at(2007, 5, 1, 12, 34, 56)},
        {"2007-05-01", at(2007, 5, 1)},
        {"2007-05-01 12", at(2007, 5, 1, 12)},
        {"$7D7-05-01 00:00:00", at(2007, 5, 1)},
        {"2008-02-29 23:59:59", at(2008, 2, 29, 23, 59, 59)},
        {"1899-12-30 00:00:00", 0.0},
        {"1899-12-29 06:00:00", -1.25},
    };
    // Each text must parse to exactly its expected serial value.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(parseDateTimeText(U(c.text)), c.expected) << c.text;
    // Anchors the scale: 2007-05-01 is 39203 whole days after 1899-12-30.
    EXPECT_DOUBLE_EQ(at(2007, 5, 1), 39203.0);
}

// Invalid dates and times all throw ConvertError: month 13, day 0, 29 February in a non-leap year,
// and hour 24 or minute/second 60. So do a negative year and texts too short to reach the day
// field.
TEST(parseDateTimeText, InvalidDateOrTimeFails)
{
    for (const char *text : {"2007-13-01 00:00:00", "2007-02-29 00:00:00", "2007-05-00 00:00:00",
                             "2007-05-01 24:00:00", "2007-05-01 00:60:00", "2007-05-01 00:00:60",
                             "-001-01-01 00:00:00", "2007", "2007-05"}) {
        EXPECT_THROW(parseDateTimeText(U(text)), ConvertError) << text;
    }
}

// A year of 0, an empty text or a non-numeric year gives the current time instead of an error,
// although "2007" alone throws. The result is bounded by two clock reads, so this relies on the
// clock not stepping backwards during the call.
TEST(parseDateTimeText, YearZeroGivesNow)
{
    for (const char *text : {"0000-05-01 00:00:00", "", "abcd-05-01"}) {
        const DateTime before = nowDateTime();
        const DateTime value = parseDateTimeText(U(text));
        const DateTime after = nowDateTime();
        EXPECT_GE(value, before) << text;
        EXPECT_LE(value, after) << text;
    }
}

// Round trips must be exact to the second from 1800 to 9999, including the negative serials before
// 1899-12-30.
TEST(DateTime, ConvertsBothWays)
{
    for (const QDateTime &dt : {QDateTime(QDate(2007, 5, 1), QTime(12, 34, 56)),
                                QDateTime(QDate(1899, 12, 29), QTime(6, 0)),
                                QDateTime(QDate(1800, 1, 1), QTime(23, 59, 59)),
                                QDateTime(QDate(9999, 12, 31), QTime(0, 0, 1))}) {
        EXPECT_EQ(QDateTimeFromDateTime(dateTimeFromQDateTime(dt)), dt) << dt.toString().toStdString();
    }
    // Out-of-range or NaN serials give an invalid QDateTime rather than throwing.
    EXPECT_FALSE(QDateTimeFromDateTime(NAN).isValid());
    EXPECT_FALSE(QDateTimeFromDateTime(1e300).isValid());
}

// Only &lt;, &gt;, &amp;, &nbsp; and &quot; are replaced, case-sensitively, each in one pass.
// "&amp;lt;" ending as "&lt;" shows that &lt; is handled before &amp;, so a newly formed entity is
// never unescaped again. Uppercase, numeric, &apos; and &copy; pass through unchanged, and so does
// a lone "&".
TEST(htmlUnescape, FiveEntitiesInTurn)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"&lt;b&gt; &amp;amp;", "<b> &amp;"},
        {"&amp;lt;", "&lt;"},
        {"a&nbsp;b", "a b"},
        {"&quot;x&quot;", "\"x\""},
        {"&LT; &#60; &apos; &copy;", "&LT; &#60; &apos; &copy;"},
        {"&amp;&amp;", "&&"},
        {"&", "&"},
        {"", ""},
        {"日本&lt;語", "日本<語"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(htmlUnescape(U(c.in)), U(c.out)) << c.in;
}

// The scrambled form is Base64 text, and an empty password stays empty in both directions.
TEST(password, ScramblesWithKeyAndBase64)
{
    EXPECT_EQ(scramblePassword(QStringLiteral("abc")), QStringLiteral("fX5/"));
    EXPECT_EQ(scramblePassword(QString()), QString());
    EXPECT_EQ(unscramblePassword(QStringLiteral("fX5/")), QStringLiteral("abc"));
    // The text ends at the first NUL.
    EXPECT_EQ(scramblePassword(QString::fromUtf8("ab\0cd", 5)), scramblePassword(QStringLiteral("ab")));
    // A byte equal to the key scrambles to NUL, where unscrambling stops.
    EXPECT_EQ(unscramblePassword(scramblePassword(QStringLiteral("a\x1c" "b"))), QStringLiteral("a"));
}

// The round trip must hold for texts inside and outside CP932: half-width kana, emoji, accented
// Latin, control bytes and repeated UTF-8 BOM sequences. The non-throwing variant must return the
// same text and report success.
TEST(password, RoundTrips)
{
    for (const char *text : {"", "abc", "p@ss w0rd!", "pässwörd", "パスワード", "①髙～", "pa🐦ss",
                             "ｱｲｳ", "ﾃｩ", "é", "\x1a\x7f", "\xEF\xBB\xBF\xEF\xBB\xBFx"}) {
        const QString scrambled = scramblePassword(U(text));
        EXPECT_EQ(unscramblePassword(scrambled), U(text)) << text;
        QString back;
        EXPECT_TRUE(tryUnscramblePassword(scrambled, back)) << text;
        EXPECT_EQ(back, U(text)) << text;
    }
    // A text CP932 can hold is scrambled from its CP932 bytes, any other
    // from the UTF-8 mark and UTF-8.
    EXPECT_EQ(base64Decode(scramblePassword(U("あ")).toLatin1()), QByteArray("\x9e\xbc"));
    // é is outside CP932, so the decoded bytes are the three mark bytes plus two UTF-8 bytes: five
    // in all, against two for あ.
    EXPECT_EQ(base64Decode(scramblePassword(U("é")).toLatin1()), QByteArray("\xf3\xa7\xa3\xdf\xb5"));
}

// The throwing variant rejects only a length that does not split evenly and accepts "ab!*". The
// try variant is stricter: it also refuses non-Base64 or non-ASCII characters and bad padding such
// as "f===", while accepting several quads and "==" padding.
TEST(password, BadScrambledText)
{
    try {
        unscramblePassword(QStringLiteral("abc"));
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Uneven size in DecodeToStream.");
    }
    EXPECT_NO_THROW(unscramblePassword(QStringLiteral("ab!*")));
    const struct {
        const char *text;
        bool ok;
    } cases[] = {{"fX5/", true}, {"abc", false}, {"ab!*", false}, {"****", false},
                 {"パスワ", false}, {"fX5/fX5/", true}, {"fX==", true}, {"f===", false}};
    for (const auto &c : cases) {
        // Seeded with "x" so the check shows that a failure empties the output instead of leaving
        // it untouched.
        QString out = QStringLiteral("x");
        EXPECT_EQ(tryUnscramblePassword(U(c.text), out), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_TRUE(out.isEmpty()) << c.text;
        }
    }
}

// Named values are written by name and any other value as "$" plus eight uppercase hex digits. Not
// every value in the high range has a name: 0xFF000019 comes out in hex.
TEST(ColorText, NamesAndNumbers)
{
    const struct {
        BgrColor value;
        const char *text;
    } written[] = {
        {0x00000000, "clBlack"},       {0x000000FF, "clRed"},        {0x00C0DCC0, "clMoneyGreen"},
        {0x00A4A0A0, "clMedGray"},     {0x1FFFFFFF, "clNone"},       {0x20000000, "clDefault"},
        {0xFF000000, "clScrollBar"},   {0xFF00000F, "clBtnFace"},    {0xFF00001A, "clHotLight"},
        {0xFF00001E, "clMenuBar"},     {0xFF000019, "$FF000019"},    {0x00123456, "$00123456"},
        {0x00E8FFE8, "$00E8FFE8"},     {0xFFFFFFFF, "$FFFFFFFF"},
    };
    for (const auto &c : written) {
        EXPECT_EQ(colorToString(c.value), U(c.text)) << c.text;
        EXPECT_EQ(stringToColor(U(c.text)), c.value) << c.text;
    }
    // Reading is case-insensitive for names and accepts every integer form of isNumber. -1 lands
    // on 0xFFFFFFFF as the unsigned value.
    const struct {
        const char *text;
        BgrColor value;
    } read[] = {
        {"clred", 0x000000FF}, {"CLBTNFACE", 0xFF00000F}, {"255", 255},
        {"0xFF", 255},         {"x10", 16},               {"-1", 0xFFFFFFFF},
        {"  12", 12},
    };
    for (const auto &c : read)
        EXPECT_EQ(stringToColor(U(c.text)), c.value) << c.text;
    // An empty text, an unknown or misspelt name, a trailing space and bad hex digits all throw
    // ConvertError.
    for (const char *bad : {"", "clRedd", "red", "12 ", "$GG"})
        EXPECT_THROW(stringToColor(U(bad)), ConvertError) << bad;
}

// Each test gets a fresh temporary directory, which is removed with the fixture. A failed open is
// an EXPECT, so the test carries on and fails later on the content.
class FontFile : public ::testing::Test {
protected:
    QString write(const QByteArray &bytes)
    {
        // Every call writes the same font.ini, replacing what an earlier call left.
        const QString path = m_dir.filePath(QStringLiteral("font.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

// An empty file resets colour, name, size and charset to their defaults, but style and pitch keep
// the caller's values. A file that does not exist leaves a default-constructed spec equal to
// defaultValue().
TEST_F(FontFile, EmptyFileGivesDefaultsAndKeepsStyleAndPitch)
{
    FontSpec font;
    font.style = 5;
    font.pitch = 2;
    font.color = 0x123456;
    loadFont(write(""), QStringLiteral("List"), font);
    EXPECT_EQ(font.style, 5);
    EXPECT_EQ(font.pitch, 2);
    EXPECT_EQ(font.color, 0u);
    EXPECT_EQ(font.name, U("ＭＳ Ｐゴシック"));
    EXPECT_EQ(font.size, 9);
    EXPECT_EQ(font.charset, 128);
    FontSpec missing;
    loadFont(m_dir.filePath(QStringLiteral("none.ini")), QStringLiteral("List"), missing);
    EXPECT_EQ(missing, FontSpec::defaultValue());
}

// Keys live in the [Option] section as the prefix plus FontStyle, FontPitch, FontColor, FontName,
// FontSize and FontCharset, here with CRLF line ends.
TEST_F(FontFile, ReadsEveryKey)
{
    const QString path = write("[Option]\r\nListFontStyle=259\r\nListFontPitch=1\r\nListFontColor=clNavy\r\n"
                               "ListFontName=IPAGothic\r\nListFontSize=12\r\nListFontCharset=0\r\n");
    FontSpec font = FontSpec::defaultValue();
    loadFont(path, QStringLiteral("List"), font);
    EXPECT_EQ(font.style, 3); // low 8 bits of 259
    EXPECT_EQ(font.pitch, 1);
    EXPECT_EQ(font.color, 0x00800000u);
    EXPECT_EQ(font.name, QStringLiteral("IPAGothic"));
    EXPECT_EQ(font.size, 12);
    EXPECT_EQ(font.charset, 0);
}

// loadFont lets an unreadable colour throw. loadFontOrDefaults, given an IniFile that is already
// loaded, falls back to colour 0 for it and still reads the other keys.
TEST_F(FontFile, BadColourFailsOrFallsBack)
{
    const QString path = write("[Option]\r\nListFontColor=purpleish\r\nListFontSize=14\r\n");
    FontSpec font = FontSpec::defaultValue();
    EXPECT_THROW(loadFont(path, QStringLiteral("List"), font), ConvertError);

    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    FontSpec lenient = FontSpec::defaultValue();
    lenient.color = 0xFF;
    loadFontOrDefaults(ini, QStringLiteral("List"), lenient);
    EXPECT_EQ(lenient.color, 0u);
    EXPECT_EQ(lenient.size, 14);
}

// saveFont creates the file with all six keys in a fixed order and CRLF ends. The colour is
// written in its "$" hex form and the name as CP932 bytes rather than UTF-8. Loading the file back
// must give an equal spec.
TEST_F(FontFile, SaveWritesKeysInOrderAndReadsBack)
{
    const QString path = m_dir.filePath(QStringLiteral("new.ini"));
    FontSpec font;
    font.style = 9;
    font.pitch = 2;
    font.color = 0x00123456;
    font.name = U("IPAゴシック");
    font.size = 11;
    font.charset = 128;
    saveFont(path, QStringLiteral("List"), font);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Option]\r\nListFontStyle=9\r\nListFontPitch=2\r\n"
                                         "ListFontColor=$00123456\r\nListFontName=IPA\x83S\x83V\x83" "b\x83N\r\n"
                                         "ListFontSize=11\r\nListFontCharset=128\r\n"));
    FontSpec back;
    loadFont(path, QStringLiteral("List"), back);
    EXPECT_EQ(back, font);
}

// Each of the three sound kinds maps to its own file under sound/. Values that are not kinds, such
// as 3 and 255, give an empty path.
TEST(notifySoundFile, OneFilePerKind)
{
    EXPECT_TRUE(notifySoundFile(SoundStatus).endsWith(QStringLiteral("sound/memo.wav")));
    EXPECT_TRUE(notifySoundFile(SoundReply).endsWith(QStringLiteral("sound/reply.wav")));
    EXPECT_TRUE(notifySoundFile(SoundMessage).endsWith(QStringLiteral("sound/message.wav")));
    EXPECT_TRUE(notifySoundFile(3).isEmpty());
    EXPECT_TRUE(notifySoundFile(255).isEmpty());
}

} // namespace
