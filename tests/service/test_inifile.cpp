// The INI store: profile-API reading and in-place writing, CP932 files with
// the UTF-8 fallback, and saving that never leaves a half-written file.
#include "testfiles.h"
#include "inifile.h"
#include "textcodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Builds an IniFile from in-memory bytes; the tests that use it never call load or save, so they
// never open the path given to the constructor.
IniFile fromText(const QByteArray &bytes)
{
    IniFile ini(QStringLiteral("unused.ini"));
    ini.fromBytes(bytes);
    return ini;
}

// Shared text holding the awkward cases: a comment line, a key before any section, a padded name
// and value, an empty value, a line without '=', two keys that differ only in case, a value
// containing '=', a bracketed name with inner spaces, and a second section whose name differs from
// the first only in case. The read test, the in-place write test and the on-disk round trip all
// depend on it, so a change here changes all three sets of expectations.
const QByteArray handWritten =
    "; written by hand\r\n"
    "stray=before any section\r\n"
    "[Account]\r\n"
    "  Username =  alice  \r\n"
    "Empty=\r\n"
    "no equals sign here\r\n"
    "Dup=first\r\n"
    "DUP=second\r\n"
    "Eq=a=b=c\r\n"
    "\r\n"
    "[ Spaced ]\r\n"
    "k=v\r\n"
    "[account]\r\n"
    "Later=in the second section of the same name\r\n";

// Each row names a section, a key and the text readString must return; "<def>" means the default
// came back because the key counts as absent.
TEST(IniRead, ProfileApiSemantics)
{
    const IniFile ini = fromText(handWritten);
    const QString def = QStringLiteral("<def>");
    const struct {
        const char *section;
        const char *key;
        const char *expected;
    } cases[] = {
        {"Account", "Username", "alice"},     // blanks around name and value dropped
        {"ACCOUNT", "username", "alice"},     // names compare without case
        {"Account", "Empty", ""},             // present but empty: empty, not the default
        {"Account", "Missing", "<def>"},
        {"Nowhere", "Username", "<def>"},
        {"Account", "no equals sign here", "<def>"},
        {"Account", "Dup", "first"},          // the first of duplicates wins
        {"Account", "Eq", "a=b=c"},
        {"Account", "stray", "<def>"},        // keys before any section belong to none
        {"Spaced", "k", "v"},
        {"Account", "Later", "<def>"},        // only the first section of a name counts
    };
    for (const auto &c : cases) {
        // The section and key go into the failure message so the failing row can be found.
        EXPECT_EQ(ini.readString(U(c.section), U(c.key), def), U(c.expected)) << c.section << "/" << c.key;
    }
    // hasKey ignores case just as readString does, and it treats an empty value as present, in
    // line with the "Empty" row that returned "" rather than the default.
    EXPECT_TRUE(ini.hasKey(QStringLiteral("account"), QStringLiteral("EMPTY")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Account"), QStringLiteral("Missing")));
}

TEST(IniRead, AnyLineEnding)
{
    // The inputs mix CRLF, LF and lone CR, including pairs such as "\r\n\n" and "\n\r" that
    // produce blank lines, with and without a final terminator; both keys must be found in every
    // variant.
    for (const QByteArray &bytes : {QByteArray("[A]\r\nx=1\r\ny=2"), QByteArray("[A]\nx=1\ny=2\n"),
                                    QByteArray("[A]\rx=1\ry=2\r"), QByteArray("[A]\r\n\nx=1\r\ry=2\n\r")}) {
        const IniFile ini = fromText(bytes);
        EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("x"), QString()), QStringLiteral("1"));
        EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("y"), QString()), QStringLiteral("2"));
    }
}

TEST(IniRead, AtMost2047Characters)
{
    // The value has 3000 non-ASCII characters and only the first 2047 come back, so the cap on
    // reads counts characters rather than encoded bytes.
    const QString longValue(3000, QChar(u'あ'));
    IniFile ini = fromText("");
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), longValue);
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QString()), longValue.left(2047));
}

TEST(IniRead, IntegersAndBooleans)
{
    // Each row gives the raw value of key k, the number readInteger returns with default -7, and
    // the flag readBool returns with default false; -7 in the integer column means the text was
    // rejected.
    const struct {
        const char *value;
        qint32 integer; // with default -7
        bool boolean;      // with default false
    } cases[] = {
        {"30", 30, true},   {"0x78", 120, true}, {"0X78", 120, true}, {"$78", 120, true},
        {"-5", -5, true},   {" 7 ", 7, true},    {"0", 0, false},     {"2", 2, true},
        {"abc", -7, false}, {"yes", -7, false},  {"0x", -7, false},   {"", -7, false},
        {"1.5", -7, false}, {"99999999999", -7, false},
    };
    // "0x78", "0X78" and "$78" all read as hexadecimal 7*16+8 = 120, and the blanks around " 7 "
    // are dropped. "2" is true because any nonzero integer counts. "yes", "1.5", a bare "0x", an
    // empty value and "99999999999", which exceeds qint32, all fall back to the default.
    for (const auto &c : cases) {
        const IniFile ini = fromText(QByteArray("[S]\r\nk=") + c.value + "\r\n");
        EXPECT_EQ(ini.readInteger(QStringLiteral("S"), QStringLiteral("k"), -7), c.integer) << c.value;
        EXPECT_EQ(ini.readBool(QStringLiteral("S"), QStringLiteral("k"), false), c.boolean) << c.value;
    }
    // With default true, both an unparsable value and a missing key give true, so readBool returns
    // the default whenever the text is not an integer, and not only when the key is absent.
    const IniFile ini = fromText("[S]\r\nbad=yes\r\n");
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("bad"), true));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("missing"), true));
}

TEST(IniWrite, InPlaceAtSectionEndOrFileEnd)
{
    // An existing key is rewritten in place as "Name=value", dropping its padding but keeping the
    // stored spelling of the name (Username, not USERNAME). Only the first of the duplicate keys
    // changes. A new key goes after the last key line of the first matching section, ahead of that
    // section's trailing blank line. A section that does not exist is appended at the end of the
    // file.
    IniFile ini = fromText(handWritten);
    ini.writeString(QStringLiteral("account"), QStringLiteral("USERNAME"), QStringLiteral("bob"));
    ini.writeString(QStringLiteral("Account"), QStringLiteral("Dup"), QStringLiteral("third"));
    ini.writeString(QStringLiteral("Account"), QStringLiteral("New"), QStringLiteral("added"));
    ini.writeInteger(QStringLiteral("Spaced"), QStringLiteral("k"), -3);
    ini.writeBool(QStringLiteral("Fresh"), QStringLiteral("On"), true);
    ini.writeBool(QStringLiteral("Fresh"), QStringLiteral("Off"), false);
    // The comment, the stray key, the line without '=' and the second [account] section must all
    // come out byte for byte; booleans are written as 1 and 0, and "[ Spaced ]" is matched by the
    // name Spaced.
    EXPECT_EQ(ini.toBytes(), QByteArray("; written by hand\r\n"
                                        "stray=before any section\r\n"
                                        "[Account]\r\n"
                                        "Username=bob\r\n"
                                        "Empty=\r\n"
                                        "no equals sign here\r\n"
                                        "Dup=third\r\n"
                                        "DUP=second\r\n"
                                        "Eq=a=b=c\r\n"
                                        "New=added\r\n"
                                        "\r\n"
                                        "[ Spaced ]\r\n"
                                        "k=-3\r\n"
                                        "[account]\r\n"
                                        "Later=in the second section of the same name\r\n"
                                        "[Fresh]\r\n"
                                        "On=1\r\n"
                                        "Off=0\r\n"));
}

TEST(IniWrite, UnchangedValueKeepsItsLine)
{
    // Writing 1 over a stored " 1 " counts as no change once the blanks are trimmed, so the padded
    // line is kept. The output still uses CRLF on every line and gains a final CRLF that the input
    // lacked.
    IniFile ini = fromText("[A]\nk =  1 \nother=x");
    ini.writeInteger(QStringLiteral("A"), QStringLiteral("k"), 1);
    EXPECT_EQ(ini.toBytes(), QByteArray("[A]\r\nk =  1 \r\nother=x\r\n"));
}

TEST(IniWrite, LineBreaksInAValueStayOnOneLine)
{
    IniFile ini = fromText("");
    // CR and LF inside a value each become a space, so "a\r\n[B]\nx=1" is written on one line as
    // "a  [B] x=1". It cannot start a new section or key, as the hasKey check on B confirms.
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("a\r\n[B]\nx=1"));
    EXPECT_EQ(ini.toBytes(), QByteArray("[A]\r\nk=a  [B] x=1\r\n"));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("B"), QStringLiteral("x")));
}

TEST(IniEncoding, Cp932WithUtf8Fallback)
{
    // "名前=①髙～" in CP932.
    const QByteArray cp932("[A]\r\n\x96\xbc\x91O=\x87\x40\xfb\xfc\x81\x60\r\nkeep=\x83\x65\x83X\x83g\r\n");
    // The input has no byte-order mark and is read as CP932. Non-ASCII key names are looked up by
    // their decoded text, while section and key names still compare without case.
    IniFile ini = fromText(cp932);
    EXPECT_EQ(ini.readString(QStringLiteral("A"), U("名前"), QString()), U("①髙～"));
    EXPECT_EQ(ini.readString(QStringLiteral("a"), QStringLiteral("KEEP"), QString()), U("テスト"));

    // Text CP932 can hold keeps the file CP932.
    ini.writeString(QStringLiteral("A"), QStringLiteral("x"), U("あ"));
    // The appended line is encoded in CP932, and every earlier byte stays as it was.
    EXPECT_EQ(ini.toBytes(), cp932 + "x=\x82\xa0\r\n");

    // An emoji (or U+301C) cannot be held: the whole file turns UTF-8 with a mark.
    ini.writeString(QStringLiteral("A"), QStringLiteral("y"), U("🐦〜"));
    // Once a value cannot be encoded in CP932, toBytes re-encodes the whole file, old lines
    // included, as UTF-8 preceded by the EF BB BF byte-order mark.
    const QByteArray utf8 = ini.toBytes();
    EXPECT_EQ(utf8, QByteArray("\xEF\xBB\xBF") + U("[A]\r\n名前=①髙～\r\nkeep=テスト\r\nx=あ\r\ny=🐦〜\r\n").toUtf8());
    // The output must not contain the byte pair FC FC, which the toAnsi check further down also
    // excludes for text CP932 cannot hold.
    EXPECT_FALSE(utf8.contains("\xFC\xFC"));

    // A UTF-8 file reads as UTF-8 and stays so.
    IniFile again = fromText(utf8);
    // The marked output is read back as UTF-8. After a plain ASCII value is written, the file
    // keeps its mark rather than returning to CP932.
    EXPECT_EQ(again.readString(QStringLiteral("A"), QStringLiteral("y"), QString()), U("🐦〜"));
    EXPECT_EQ(again.readString(QStringLiteral("A"), U("名前"), QString()), U("①髙～"));
    again.writeString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("plain"));
    EXPECT_TRUE(again.toBytes().startsWith("\xEF\xBB\xBF[A]\r\n"));
}

TEST(IniEncoding, InvalidBytesGiveTheDefaultAndSurvive)
{
    const QByteArray bytes("[A]\r\nbad=x\x81\x20y\xff\r\ngood=1\r\n");
    // The value of "bad" holds bytes that do not decode, so readString gives the default for it.
    // The neighbouring key still reads, and toBytes reproduces the input exactly.
    IniFile ini = fromText(bytes);
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("bad"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("A"), QStringLiteral("good"), 0), 1);
    EXPECT_EQ(ini.toBytes(), bytes);
    // Still byte for byte when the rest of the file turns UTF-8.
    ini.writeString(QStringLiteral("A"), QStringLiteral("e"), U("🐦"));
    // When the rest of the file turns UTF-8 with a mark, the undecodable line is carried over as
    // its original bytes and is not re-encoded.
    EXPECT_EQ(ini.toBytes(), QByteArray("\xEF\xBB\xBF[A]\r\nbad=x\x81\x20y\xff\r\ngood=1\r\ne=") + U("🐦").toUtf8() + "\r\n");
    // Overwriting the bad value replaces it.
    ini.writeString(QStringLiteral("A"), QStringLiteral("bad"), QStringLiteral("ok"));
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("bad"), QString()), QStringLiteral("ok"));
}

TEST(AnsiText, Helpers)
{
    // encodeAnsiFile writes CP932 when it can and otherwise UTF-8 with a mark, and decodeAnsiFile
    // reads either form back. toAnsi falls back to plain UTF-8 without a mark.
    EXPECT_EQ(encodeAnsiFile(U("①髙\r\n")), QByteArray("\x87\x40\xfb\xfc\r\n"));
    EXPECT_EQ(encodeAnsiFile(U("a🐦")), QByteArray("\xEF\xBB\xBF" "a") + U("🐦").toUtf8());
    EXPECT_EQ(decodeAnsiFile(encodeAnsiFile(U("a🐦"))), U("a🐦"));
    EXPECT_EQ(decodeAnsiFile(QByteArray("\x82\xa0")), U("あ"));
    EXPECT_EQ(toAnsi(U("ユーザ")), QByteArray("\x83\x86\x81\x5b\x83\x55"));
    EXPECT_EQ(toAnsi(U("a🐦")), U("a🐦").toUtf8());  // never the encoder's FC FC
    // A byte that does not decode does not survive a fromAnsi/toAnsi round trip: 'a', 0xFF, 'b'
    // comes back as "ab".
    EXPECT_EQ(toAnsi(fromAnsi(QByteArray("a\xff" "b"))), QByteArray("ab"));
    // 0x5C and 0x7E decode to the ASCII backslash and tilde.
    EXPECT_EQ(fromAnsi(QByteArray("\x5c\x7e")), U("\\~"));
    EXPECT_TRUE(canEncodeAnsi(U("①髙～ｱ")));
    // The wave dash U+301C is rejected, although the fullwidth tilde in the previous check is
    // accepted.
    EXPECT_FALSE(canEncodeAnsi(U("〜")));
}

// Each test gets its own temporary directory, which QTemporaryDir removes along with the fixture;
// pathOf joins a name, which may include subfolders, onto that directory.
class IniFileOnDisk : public ::testing::Test {
protected:
    QString pathOf(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(IniFileOnDisk, MissingFileIsEmptyAndSaveCreatesIt)
{
    // The parent folders sub/dir do not exist yet. load on the missing file succeeds with an empty
    // store, and save must create the folders before writing.
    const QString path = pathOf("sub/dir/new.ini");
    IniFile ini(path);
    EXPECT_TRUE(ini.load());
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();
    // ASCII-only content is saved with CRLF endings and no byte-order mark.
    EXPECT_EQ(readAll(path), QByteArray("[A]\r\nk=v\r\n"));

    // A fresh instance loading the saved file finds the key even though the names are given in
    // other cases.
    IniFile back(path);
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.readString(QStringLiteral("a"), QStringLiteral("K"), QString()), QStringLiteral("v"));
}

TEST_F(IniFileOnDisk, HandWrittenFileSurvivesUnchanged)
{
    const QString path = pathOf("hand.ini");
    writeAll(path, handWritten);
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    // Both keys are written with the values they already hold (alice, and an empty string), so the
    // save must reproduce the hand-written bytes exactly, padding included.
    ini.writeString(QStringLiteral("Account"), QStringLiteral("Username"), QStringLiteral("alice"));
    ini.writeString(QStringLiteral("Account"), QStringLiteral("Empty"), QString());
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path), handWritten);
}

TEST_F(IniFileOnDisk, SaveFailsWhenTheFolderCannotBeMade)
{
    // A plain file sits where the parent folder should be, so the folder cannot be made. load
    // still succeeds as it does for any missing file, save fails with a message, and the blocking
    // file keeps its content.
    writeAll(pathOf("plainfile"), "x");
    IniFile ini(pathOf("plainfile/settings.ini"));
    EXPECT_TRUE(ini.load());
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_FALSE(ini.save());
    EXPECT_FALSE(ini.errorString().isEmpty());
    EXPECT_EQ(readAll(pathOf("plainfile")), QByteArray("x"));
}

TEST_F(IniFileOnDisk, UnreadableFileReportsFailure)
{
    // A directory stands at the file's path, so load fails, and save fails as well afterwards.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("adir.ini")));
    IniFile ini(pathOf("adir.ini"));
    EXPECT_FALSE(ini.load());
    EXPECT_FALSE(ini.save());
}

// A disk that fills up while the new text is written: the old file stays.
TEST_F(IniFileOnDisk, FailedWriteKeepsTheOldFile)
{
    const QString path = pathOf("full.ini");
    const QByteArray old("[A]\r\nk=old\r\n");
    writeAll(path, old);

    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    // The new value is 4096 characters long, so the saved text is larger than the 1024-byte limit
    // set below.
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QString(4096, QChar(u'x')));

    rlimit saved{};
    // RLIMIT_FSIZE caps the size of any file this process writes; the current limit is kept so it
    // can be put back right after the save.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, whose default action ends the process; ignoring the
    // signal turns the overrun into a failed write instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = ini.save();
    // The limit and the handler are restored before any assertion runs, because a failed ASSERT
    // returns early and would leave the cap in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_FALSE(ini.errorString().isEmpty());
    // The old file is intact, and the directory holds no other file, hidden ones included, so the
    // failed save left no partial file behind.
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("full.ini")});
}

} // namespace
