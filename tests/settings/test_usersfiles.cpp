// Files as users have them (other encodings, bytes that do not decode,
// read-only, unreadable, leftovers of a killed save) and hand-edited values:
// a load and a save keep the user's bytes or say why they could not.
#include "inifile.h"
#include "settings.h"
#include "testfiles.h"
#include "textcodec.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Builds files the way users leave them, loads them through Settings and then saves, checking both
// the values read and the exact bytes on disk afterwards. The helpers produce UTF-16 with a byte
// order mark, and CP932 through encodeAnsi. The fixture's load catches SettingsError: it stores
// the message when the caller passes a string and fails the test otherwise. saveError turns a
// failed save into its message. Encoding detection, decoding, the interval-to-milliseconds
// conversion and the removal of temporary files left by an interrupted save are also tested
// directly.
QByteArray utf16Le(const char *utf8)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(QString::fromUtf8(utf8));
}

QByteArray utf16Be(const char *utf8)
{
    QStringEncoder encoder(QStringEncoder::Utf16BE, QStringConverter::Flag::WriteBom);
    return encoder(QString::fromUtf8(utf8));
}

QByteArray cp932(const char *utf8)
{
    return encodeAnsi(QString::fromUtf8(utf8));
}

// The UTF-8 byte order mark, prepended to expected output wherever a file is written as UTF-8 with
// a mark.
const QByteArray bom("\xEF\xBB\xBF");

class UsersFiles : public ::testing::Test {
protected:
    QString iniPath() const { return m_dir.filePath(QStringLiteral("wrenlet.ini")); }
    QString banPath() const { return m_dir.filePath(QStringLiteral("wrenlet.ban")); }
    std::unique_ptr<Settings> load(QString *error = nullptr)
    {
        auto settings = std::make_unique<Settings>(iniPath(), banPath());
        // loadSettings can throw for a file it cannot open, yet the object is returned either way,
        // so a test can still inspect the values it fell back to and try a save.
        try {
            settings->loadSettings();
        } catch (const SettingsError &e) {
            if (error)
                *error = QString::fromUtf8(e.what());
            else
                ADD_FAILURE() << e.what();
        }
        return settings;
    }
    // The message of a save, empty when it succeeded.
    static QString saveError(Settings &settings)
    {
        try {
            settings.saveSettings();
        } catch (const SettingsError &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    QTemporaryDir m_dir;
};

TEST(FileEncoding, UnpairedSurrogatesOfUtf16ReadAsReplacementCharacters)
{
    bool ok = true;
    // The explicit length of 8 keeps the embedded NULs. The bytes are a UTF-16LE mark, then "a", a
    // lone high surrogate 0xD800 and "b"; the lone surrogate becomes U+FFFD and clears ok, while
    // the emoji below is a valid pair and leaves ok set.
    const QString text = decodeFile(QByteArray("\xFF\xFE" "a\0\x00\xD8" "b\0", 8), FileEncoding::Utf16LE, &ok);
    EXPECT_EQ(text, QStringLiteral("a\uFFFDb"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(decodeFile(utf16Le("🐦"), FileEncoding::Utf16LE, &ok), U("🐦"));
    EXPECT_TRUE(ok);
}

TEST(FileEncoding, Detection)
{
    const struct {
        QByteArray bytes;
        FileEncoding expected;
    } cases[] = {
        {"", FileEncoding::Cp932},
        {"[A]\r\nk=v\r\n", FileEncoding::Cp932},                 // ASCII
        {cp932("k=秘密"), FileEncoding::Cp932},
        {"k=\x81", FileEncoding::Cp932},                         // neither decodes: CP932, kept
        {QByteArray("k=") + U("秘密").toUtf8(), FileEncoding::Utf8},
        {bom + "k=v", FileEncoding::Utf8WithBom},
        {utf16Le("k=v"), FileEncoding::Utf16LE},
        {utf16Be("k=v"), FileEncoding::Utf16BE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(detectFileEncoding(c.bytes), c.expected) << c.bytes.toHex().constData();
}

// Each settings file is loaded, checked, saved with one value changed, and
// its bytes checked: the encoding it is written in, and the lines in it.
TEST_F(UsersFiles, SettingsFileEncodings)
{
    // Each case is checked three ways after a save with a changed username: the encoding the
    // result detects as, that the whole file decodes in that encoding without replacement, and
    // that the listed byte runs appear in it.
    const struct {
        const char *name;
        QByteArray before;
        QString proxyUser;      // as loaded
        QString newUsername;    // set before the save
        FileEncoding after;
        QList<QByteArray> lines; // in the file after the save
    } cases[] = {
        {"utf-8 without a mark stays so",
         QByteArray("[Proxy]\r\nProxyUser=") + U("プロキシ").toUtf8() + "\r\n", U("プロキシ"), U("花子"),
         FileEncoding::Utf8,
         {"[Proxy]\r\nProxyUser=" + U("プロキシ").toUtf8() + "\r\n", "\r\nUsername=" + U("花子").toUtf8() + "\r\n"}},
        {"utf-16 turns utf-8 with a mark, every line",
         utf16Le("; 設定\r\n[Proxy]\r\nProxyUser=プロキシ\r\n"), U("プロキシ"), QStringLiteral("abc"),
         FileEncoding::Utf8WithBom,
         {bom + U("; 設定\r\n[Proxy]\r\nProxyUser=プロキシ\r\n").toUtf8(), "\r\nUsername=abc\r\n"}},
        {"utf-16 big-endian too", utf16Be("[Proxy]\nProxyUser=プロキシ\n"), U("プロキシ"), QStringLiteral("abc"),
         FileEncoding::Utf8WithBom, {bom + U("[Proxy]\r\nProxyUser=プロキシ\r\n").toUtf8()}},
        {"cp932 stays cp932", cp932("; コメント\r\n[Proxy]\r\nProxyUser=代理\r\n"), U("代理"), U("花子"),
         FileEncoding::Cp932, {cp932("; コメント\r\n[Proxy]\r\nProxyUser=代理\r\n"), cp932("\r\nUsername=花子\r\n")}},
        {"cp932 turning utf-8 re-encodes the comment", cp932("; コメント\r\n[Proxy]\r\nProxyUser=代理\r\n"),
         U("代理"), U("🐦"), FileEncoding::Utf8WithBom,
         {bom + U("; コメント\r\n[Proxy]\r\nProxyUser=代理\r\n").toUtf8(), "\r\nUsername=" + U("🐦").toUtf8() + "\r\n"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(iniPath(), c.before);
        auto settings = load();
        EXPECT_EQ(settings->proxyUser(), c.proxyUser);
        // In the last case the emoji cannot be held in CP932, so this one change makes the whole
        // file, comment included, come out as UTF-8 with a mark.
        settings->setUsername(c.newUsername);
        ASSERT_EQ(saveError(*settings), QString());
        const QByteArray after = readAll(iniPath());
        EXPECT_EQ(detectFileEncoding(after), c.after);
        bool ok = false;
        // The decoded text is discarded; only ok matters, and it is false when any byte sequence
        // had to be replaced.
        decodeFile(after, c.after, &ok);
        EXPECT_TRUE(ok); // one encoding throughout
        for (const QByteArray &line : c.lines)
            EXPECT_TRUE(after.contains(line)) << line.toHex(' ').constData();
        // Two fresh loads confirm that the saved file reads back with both the untouched proxy
        // user and the new username.
        EXPECT_EQ(load()->proxyUser(), c.proxyUser);
        EXPECT_EQ(load()->username(), c.newUsername);
        // Removing the file leaves the folder empty, so the next case loads only its own bytes.
        QFile::remove(iniPath());
    }
}

TEST_F(UsersFiles, KnownKeyWithBytesThatDoNotDecode)
{
    // The byte 0x81 followed by a space does not decode, so the username loads as empty and its
    // key is listed as unreadable.
    const QByteArray line("Username=ab\x81 cd");
    writeAll(iniPath(), "[Account]\r\n" + line + "\r\n");
    auto settings = load();
    EXPECT_EQ(settings->username(), QString());
    EXPECT_EQ(settings->unreadableKeys(), QStringList{QStringLiteral("Username")});

    // An untouched unreadable value is written back as its original bytes, so a save does not wipe
    // what could not be read, and a second load reports it again.
    ASSERT_EQ(saveError(*settings), QString());
    EXPECT_TRUE(readAll(iniPath()).startsWith("[Account]\r\n" + line + "\r\n"));
    EXPECT_EQ(load()->unreadableKeys(), QStringList{QStringLiteral("Username")});

    // Set by the user: written as any value.
    settings->setUsername(QStringLiteral("abcd"));
    ASSERT_EQ(saveError(*settings), QString());
    EXPECT_TRUE(readAll(iniPath()).startsWith("[Account]\r\nUsername=abcd\r\n"));
    EXPECT_TRUE(load()->unreadableKeys().isEmpty());

    // A scrambled password that does not decode stays, as long as no plain
    // password stands in for it; a plain one is scrambled away as always.
    const QByteArray scrambled("PasswordC=ab\x81");
    writeAll(iniPath(), "[Account]\r\n" + scrambled + "\r\n");
    auto kept = load();
    // An undecodable PasswordC is reported under Password, the name of the setting it holds.
    EXPECT_EQ(kept->unreadableKeys(), QStringList{QStringLiteral("Password")});
    ASSERT_EQ(saveError(*kept), QString());
    EXPECT_TRUE(readAll(iniPath()).contains("\r\n" + scrambled + "\r\n"));

    // A plain Password is taken first, so the save empties that key and rewrites PasswordC from
    // the plain value, replacing the undecodable bytes.
    writeAll(iniPath(), "[Account]\r\nPassword=pw\r\n" + scrambled + "\r\n");
    auto plain = load();
    EXPECT_EQ(plain->password(), QStringLiteral("pw"));
    ASSERT_EQ(saveError(*plain), QString());
    EXPECT_TRUE(readAll(iniPath()).contains("\r\nPassword=\r\nPasswordC=bGs=\r\n")); // "pw" ^ 0x1C
}

TEST_F(UsersFiles, NgWordFiles)
{
    // The same undecodable byte as above, used as the first word of the last case.
    const QByteArray invalid("ab\x81\r\n");
    const struct {
        const char *name;
        QByteArray before;
        QStringList words;        // as loaded
        QByteArray afterAdding;   // after "追加" is added
    } cases[] = {
        {"utf-8 without a mark", U("秘密\n").toUtf8(), {U("秘密")}, U("秘密\r\n追加\r\n").toUtf8()},
        {"cp932", cp932("秘密\r\n①髙\r\n"), {U("秘密"), U("①髙")}, cp932("秘密\r\n①髙\r\n追加\r\n")},
        {"utf-8 with a mark", bom + U("🐦\r\n").toUtf8(), {U("🐦")}, bom + U("🐦\r\n追加\r\n").toUtf8()},
        {"utf-16", utf16Le("秘密\r\n"), {U("秘密")}, bom + U("秘密\r\n追加\r\n").toUtf8()},
        {"bytes that do not decode", invalid + cp932("秘密\r\n"), {QStringLiteral("ab?"), U("秘密")},
         invalid + cp932("秘密\r\n追加\r\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(banPath(), c.before);
        auto settings = load();
        // A word that does not decode reads as some text; the others exactly.
        ASSERT_EQ(settings->ngWords().size(), c.words.size());
        EXPECT_EQ(settings->ngWords().last(), c.words.last());

        // Unchanged words: not written at all, even where it would fail.
        QFile::setPermissions(banPath(), QFile::ReadOwner);
        // The file is read-only here, so any write would have produced an error; an empty message
        // together with unchanged bytes shows the save skipped the file.
        EXPECT_EQ(saveError(*settings), QString());
        EXPECT_EQ(readAll(banPath()), c.before);
        QFile::setPermissions(banPath(), QFile::ReadOwner | QFile::WriteOwner);

        // Adding a word makes the list differ from what was loaded, so this save does write the
        // file. CP932 and both UTF-8 forms keep their encoding, UTF-16 becomes UTF-8 with a mark,
        // and the undecodable line of the last case comes out as its original bytes.
        settings->setNgWords(settings->ngWords() << U("追加"));
        ASSERT_EQ(saveError(*settings), QString());
        EXPECT_EQ(readAll(banPath()), c.afterAdding);
    }
}

TEST_F(UsersFiles, UnreadableFilesAreSaidAndNeverWrittenOver)
{
    // A folder in place of each file cannot be read, not even by root.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("wrenlet.ini")));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("wrenlet.ban")));
    QString error;
    auto settings = load(&error);
    // Both failures come in one message, one line per file, with the INI file first, so the text
    // is split on newlines.
    const QStringList lines = error.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << error.toStdString();
    EXPECT_TRUE(lines[0].startsWith(U("ファイル \"") + iniPath())) << error.toStdString();
    EXPECT_TRUE(lines[0].endsWith(U(" は開けません")));
    EXPECT_TRUE(lines[1].startsWith(U("ファイル \"") + banPath()));
    EXPECT_TRUE(lines[1].endsWith(U(" は開けません")));
    EXPECT_EQ(settings->interval(), 60); // the defaults, and the load went on

    // Saving over the folder fails with the write message and a reason on the following line, and
    // the folder stays where it is.
    const QString saveMessage = saveError(*settings);
    EXPECT_TRUE(saveMessage.startsWith(iniPath() + U(" に書き込めません\n"))) << saveMessage.toStdString();
    EXPECT_TRUE(QFileInfo(iniPath()).isDir());

    // Unchanged NG words leave the unreadable file alone; new ones say so.
    settings->setNgWords({QStringLiteral("new")});
    try {
        // saveNgWords is called on its own, so the error caught comes from the NG-word file and
        // not from the INI file, which still cannot be written.
        settings->saveNgWords();
        ADD_FAILURE() << "no error";
    } catch (const SettingsError &e) {
        EXPECT_TRUE(U(e.what()).endsWith(U(" を作成できません"))) << e.what();
    }
    EXPECT_TRUE(QFileInfo(banPath()).isDir());
}

TEST_F(UsersFiles, ReadOnlyFilesAreKept)
{
    const QByteArray ini("[Account]\r\nUsername=taro\r\n");
    const QByteArray ban("spam\r\n");
    writeAll(iniPath(), ini);
    writeAll(banPath(), ban);
    // Read-only for owner, group and others, so the save is expected to fail with EACCES, whose
    // system text qt_error_string supplies for the comparison.
    QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(banPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    auto settings = load();

    // Why it failed follows the documented text.
    const QString iniMessage = saveError(*settings);
    EXPECT_EQ(iniMessage, iniPath() + U(" に書き込めません\n") + qt_error_string(EACCES));
    EXPECT_EQ(readAll(iniPath()), ini);

    settings->setNgWords({QStringLiteral("ham")});
    try {
        settings->saveNgWords();
        ADD_FAILURE() << "no error";
    } catch (const SettingsError &e) {
        // The NG-word message has another shape from the INI one: the quoted path, a period, the
        // reason, then the fixed text at the end; the file keeps its bytes.
        EXPECT_EQ(U(e.what()), U("ファイル \"") + banPath() + U("\". ") + qt_error_string(EACCES)
                                   + U(" を作成できません"));
    }
    EXPECT_EQ(readAll(banPath()), ban);
}

TEST_F(UsersFiles, LeftoversOfAKilledSaveGoAtTheNextStart)
{
    // The leftovers are hidden files named after the settings files with a suffix; each of the
    // others differs in one part: the suffix, the leading dot, or the base name.
    const QStringList leftovers{QStringLiteral(".wrenlet.ini.a1B2c3"), QStringLiteral(".wrenlet.ban.XyZ789")};
    const QStringList others{QStringLiteral(".wrenlet.ini.keep"), QStringLiteral("wrenlet.ini.a1B2c3"),
                             QStringLiteral(".other.ini.a1B2c3")};
    for (const QString &name : leftovers + others)
        writeAll(m_dir.filePath(name), "x");
    // Only a load runs, so the cleanup happens during loading, and the checks below show it
    // removes just the two leftovers.
    load();
    for (const QString &name : leftovers)
        EXPECT_FALSE(QFile::exists(m_dir.filePath(name))) << name.toStdString();
    for (const QString &name : others)
        EXPECT_TRUE(QFile::exists(m_dir.filePath(name))) << name.toStdString();
}

TEST(HandEditedValues, IntervalToTimerMilliseconds)
{
    // The clamp used for any interval whose milliseconds do not fit in int.
    constexpr int longest = std::numeric_limits<int>::max();
    const struct {
        qint32 seconds;
        int msec;
    } cases[] = {
        {60, 60000},
        {2147483, 2147483000},
        {2147484, longest},       // the first that overflowed 32 bits
        {4294968, longest},       // wrapped to 704 ms before
        {std::numeric_limits<qint32>::max(), longest},
        {0, 0},
        {-5, 0},
    };
    // Seconds times 1000, clamped: 2147483 gives 2147483000, just under 2147483647, while 2147484
    // would give 2147484000, too large, so it becomes int's maximum. Zero and negative values give
    // 0.
    for (const auto &c : cases)
        EXPECT_EQ(Settings::refreshTimerMsec(c.seconds), c.msec) << c.seconds;
}

TEST_F(UsersFiles, LongIntervalIsKeptAsStored)
{
    // An interval far beyond what the timer accepts is returned unchanged by interval() and
    // written back as stored; only refreshTimerMsec clamps it.
    writeAll(iniPath(), "[Update]\r\nInterval=4294968\r\n");
    auto settings = load();
    EXPECT_EQ(settings->interval(), 4294968);
    ASSERT_EQ(saveError(*settings), QString());
    EXPECT_TRUE(readAll(iniPath()).startsWith("[Update]\r\nInterval=4294968\r\n"));
}

} // namespace
