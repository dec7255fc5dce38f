/*
 * TWrenPrefs keeps the program's settings in an INI file and its NG words in a separate
 * line-per-word file, both placed beside the program or in the user's configuration folder.
 * LoadSettings reads every key with a default, raises a short interval to the minimum, decodes
 * passwords, tidies the service URLs and then parses the NG file. SaveSettings needs the INI file
 * to load first, writes all values, saves it and only then writes the NG file; every write failure
 * throws EWrenPrefsError. Window placement and the one-value accessors open the file afresh on
 * each call. The ColorKeys table drives colour reading and writing alike through member pointers.
 */
#include "UnitWrenPrefs.h"

#include "UnitIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Load and save share these section names, so renaming one moves the keys for both, but a file
// written earlier keeps them under the old name.
const QString SecAccount = QStringLiteral("Account");
const QString SecUpdate = QStringLiteral("Update");
const QString SecProxy = QStringLiteral("Proxy");
const QString SecWindows = QStringLiteral("Windows");
const QString SecUI = QStringLiteral("UI");
const QString SecSound = QStringLiteral("Sound");
const QString SecService = QStringLiteral("Service");

// Used by the constructor and again when the [Service] keys are empty.
const QString DefaultApiBaseUrl = QStringLiteral("http://api.timelog.jp");
const QString DefaultSiteBaseUrl = QStringLiteral("http://timelog.jp/");

// Seconds; LoadSettings uses it as both the default and the floor, so a stored 30 becomes 60.
constexpr qint32 MinInterval = 60;

// The colour keys of [UI] with their default texts, in the order they are
// read and written.
struct ColorKey {
    const char *Key;
    const char *Default;
    // Get and Set let one loop cover all six colours; a new colour needs an entry here plus its
    // accessor pair.
    TColor (TWrenPrefs::*Get)() const;
    void (TWrenPrefs::*Set)(const TColor &);
};

// Load and save both walk this array, so entry order fixes the order the keys are written in.
const ColorKey ColorKeys[] = {
    {"ListStatusColor", "$00E8FFE8", &TWrenPrefs::ListStatusColor, &TWrenPrefs::SetListStatusColor},
    {"ListReplyColor", "$00FEF4E9", &TWrenPrefs::ListReplyColor, &TWrenPrefs::SetListReplyColor},
    {"ListReplyToColor", "$00C5EDFC", &TWrenPrefs::ListReplyToColor, &TWrenPrefs::SetListReplyToColor},
    {"ListStatusTextColor", "clBlack", &TWrenPrefs::ListStatusTextColor, &TWrenPrefs::SetListStatusTextColor},
    {"ListReplyTextColor", "clBlack", &TWrenPrefs::ListReplyTextColor, &TWrenPrefs::SetListReplyTextColor},
    {"ListReplyToTextColor", "clBlack", &TWrenPrefs::ListReplyToTextColor, &TWrenPrefs::SetListReplyToTextColor},
};

// A colour text that is neither a name nor a number gives the key's default.
TColor ReadColor(const TIniFile &ini, const ColorKey &key)
{
    // The default text serves twice: as ReadString's fallback and as the catch's value, so each
    // default in ColorKeys must itself convert or the exception escapes.
    const QString def = QString::fromLatin1(key.Default);
    try {
        return StringToColor(ini.ReadString(SecUI, QString::fromLatin1(key.Key), def));
    } catch (const EConvertError &) {
        return StringToColor(def);
    }
}

// A plain value wins; else the scrambled one. Text that is not Base64 gives
// an empty password rather than garbage.
QString ReadPassword(const TIniFile &ini, const QString &section, const QString &plainKey,
                     const QString &scrambledKey)
{
    // An empty plain value, not a missing one alone, triggers the scrambled key; with both empty
    // the result is empty.
    QString password = ini.ReadString(section, plainKey, QString());
    if (password.isEmpty()) {
        const QString scrambled = ini.ReadString(section, scrambledKey, QString());
        // clear() discards whatever the failed decode left in password.
        if (!scrambled.isEmpty() && !TryUnscramblePassword(scrambled, password))
            password.clear();
    }
    return password;
}

// A path that does not exist, or is a file, gives false.
bool FolderWritable(const QString &dir)
{
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

} // namespace

// Both file names come from the program's own path at construction.
TWrenPrefs::TWrenPrefs()
    : TWrenPrefs(DefaultIniFileName(), DefaultNGFileName())
{
}

// The URL defaults are set here so an object that never loads still has service URLs.
TWrenPrefs::TWrenPrefs(QString iniFileName, QString ngFileName)
    : FIniFileName(std::move(iniFileName))
    , FNGFileName(std::move(ngFileName))
    , FApiBaseUrl(DefaultApiBaseUrl)
    , FSiteBaseUrl(DefaultSiteBaseUrl)
{
}

TWrenPrefs::~TWrenPrefs() = default;

// ---------------------------------------------------------------------------
// File locations

QString TWrenPrefs::DefaultFileName(const QString &extension)
{
    // The program file's path with its extension replaced (or appended).
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Example: "wrenlet" gives "wrenlet.ini", "app.bin" gives "app.ini"; dot > 0 keeps a
    // leading-dot name such as ".x" whole, giving ".x.ini".
    QString name = program.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    if (name.isEmpty())
        name = QStringLiteral("wrenlet");
    name += extension;

    const QString programDir = program.absolutePath();
    // The program folder's writability is tested at each call, not cached.
    const QString dir = SettingsFolder(programDir, FolderWritable(programDir),
                                       QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    return QDir(dir).filePath(name);
}

QString TWrenPrefs::SettingsFolder(const QString &programDir, bool programDirWritable,
                                   const QString &configDir)
{
    // An installed copy keeps each user's settings in that user's
    // configuration folder, even when the program's folder could be written
    // (root can write /usr/bin). A copy elsewhere (a build, an unpacked
    // folder) keeps them beside itself, as long as it can write there.
    const QString dir = QDir::cleanPath(programDir);
    // Adding '/' keeps "/usrlocal" from counting as under "/usr", while "/usr" itself and
    // "/usr/bin" both match.
    const auto under = [&dir](const QString &prefix) {
        return dir == prefix || dir.startsWith(prefix + u'/');
    };
    const bool installed = under(QStringLiteral("/usr")) || under(QStringLiteral("/opt"));
    // Example: "/usr/bin" gives configDir; a writable "/home/u/build" gives itself; an empty
    // configDir gives programDir even when it cannot be written.
    if ((installed || !programDirWritable) && !configDir.isEmpty())
        return configDir;
    return programDir;
}

QString TWrenPrefs::DefaultIniFileName()
{
    return DefaultFileName(QStringLiteral(".ini"));
}

QString TWrenPrefs::DefaultNGFileName()
{
    return DefaultFileName(QStringLiteral(".ban"));
}

// A copy of the connection fields at this moment; later setting changes do not reach it, and
// SiteBaseUrl is not part of it.
TServiceAccount TWrenPrefs::Account() const
{
    TServiceAccount account;
    account.Username = FUsername;
    account.Password = FPassword;
    account.UseProxy = FUseProxy;
    account.ProxyServer = FProxyServer;
    account.ProxyPort = FProxyPort;
    account.ProxyUser = FProxyUser;
    account.ProxyPass = FProxyPass;
    account.ApiBaseUrl = FApiBaseUrl;
    return account;
}

// The message names only the INI file; each INI write path throws through here.
void TWrenPrefs::ThrowWriteError() const
{
    throw EWrenPrefsError(QStringLiteral("%1 に書き込めません").arg(FIniFileName).toStdString());
}

// ---------------------------------------------------------------------------
// NG words

QStringList TWrenPrefs::ParseNGWords(const QByteArray &bytes)
{
    // Splits on CR, LF or CRLF; blank lines give empty words and a final line break adds none.
    // Example: "a\r\nb\n\nc" gives "a", "b", "", "c".
    const QString text = DecodeAnsiFile(bytes);
    QStringList words;
    qsizetype begin = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        words.append(text.sliced(begin, i - begin));
        // CRLF counts as one break; a lone CR or LF is a break of its own.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    if (begin < n)
        words.append(text.sliced(begin));
    return words;
}

// Every word gets CRLF after it, so ParseNGWords of the result returns the same list, and an empty
// list gives an empty file.
QByteArray TWrenPrefs::FormatNGWords(const QStringList &words)
{
    QString text;
    for (const QString &word : words)
        text += word + QStringLiteral("\r\n");
    return EncodeAnsiFile(text);
}

void TWrenPrefs::SaveNGWords()
{
    QString reason;
    // The writer's reason text is appended to the message.
    if (!WriteFileAtomic(FNGFileName, FormatNGWords(FNGWordList), reason)) {
        throw EWrenPrefsError(
            QStringLiteral("ファイル \"%1\". %2 を作成できません").arg(FNGFileName, reason).toStdString());
    }
}

// ---------------------------------------------------------------------------
// Load and save

void TWrenPrefs::LoadSettings()
{
    TIniFile ini(FIniFileName);
    ini.Load(); // a file that cannot be read gives every default

    FUsername = ini.ReadString(SecAccount, QStringLiteral("Username"), QString());
    FPassword = ReadPassword(ini, SecAccount, QStringLiteral("Password"), QStringLiteral("PasswordC"));
    // std::max also raises any stored value below the minimum, including negatives.
    FInterval = std::max(ini.ReadInteger(SecUpdate, QStringLiteral("Interval"), MinInterval), MinInterval);
    FEnableBalloon = ini.ReadBool(SecUpdate, QStringLiteral("EnableBalloon"), true);
    FUseProxy = ini.ReadBool(SecProxy, QStringLiteral("UseProxy"), false);
    FProxyUser = ini.ReadString(SecProxy, QStringLiteral("ProxyUser"), QString());
    FProxyPass = ReadPassword(ini, SecProxy, QStringLiteral("ProxyPass"), QStringLiteral("ProxyPassC"));
    FProxyServer = ini.ReadString(SecProxy, QStringLiteral("ProxyServer"), QString());
    // The port is taken as stored, with no range check.
    FProxyPort = ini.ReadInteger(SecProxy, QStringLiteral("ProxyPort"), 8080);
    FVisibleIcon = ini.ReadBool(SecUpdate, QStringLiteral("VisibleIcon"), true);
    FShowUsername = ini.ReadBool(SecAccount, QStringLiteral("ShowUsername"), false);
    FEnableJapanize = ini.ReadBool(SecUpdate, QStringLiteral("EnableJapanize"), false);
    FAddWrenSign = ini.ReadBool(SecUpdate, QStringLiteral("AddWrenSign"), true);
    FEnableSort = ini.ReadBool(SecUpdate, QStringLiteral("EnableSort"), true);
    FMinimizeOnClose = ini.ReadBool(SecWindows, QStringLiteral("MinimizeOnClose"), true);
    FMinimizeInTaskTray = ini.ReadBool(SecWindows, QStringLiteral("MinimizeInTaskTray"), true);
    FTopMost = ini.ReadBool(SecWindows, QStringLiteral("TopMost"), false);

    // With no list font attached, the font keys are neither read here nor written by SaveSettings.
    if (FListFont)
        LoadFontOrDefaults(ini, QStringLiteral("List"), *FListFont);

    // Each stored colour goes through its setter, chosen by the table's member pointer.
    for (const ColorKey &key : ColorKeys)
        (this->*key.Set)(ReadColor(ini, key));

    FListDubbleClickMode = ini.ReadInteger(SecWindows, QStringLiteral("ListDubbleClickMode"), 0);
    FEnableUpdateBlock = ini.ReadBool(SecUpdate, QStringLiteral("EnableUpdateBlock"), true);
    FEnableUnreadManager = ini.ReadBool(SecUpdate, QStringLiteral("EnableUnreadManager"), false);
    FStatusDiaplayHeight = ini.ReadInteger(SecWindows, QStringLiteral("StatusDiaplayHeight"), 82);
    FSndStatus = ini.ReadBool(SecSound, QStringLiteral("SndStatus"), false);
    FSndReply = ini.ReadBool(SecSound, QStringLiteral("SndReply"), false);
    FSndMessage = ini.ReadBool(SecSound, QStringLiteral("SndMessage"), false);

    // Read only: the local service and the tests point the program elsewhere.
    FApiBaseUrl = ini.ReadString(SecService, QStringLiteral("ApiBaseUrl"), QString());
    while (FApiBaseUrl.endsWith(u'/'))
        FApiBaseUrl.chop(1);
    if (FApiBaseUrl.isEmpty())
        FApiBaseUrl = DefaultApiBaseUrl;
    FSiteBaseUrl = ini.ReadString(SecService, QStringLiteral("SiteBaseUrl"), QString());
    if (FSiteBaseUrl.isEmpty())
        FSiteBaseUrl = DefaultSiteBaseUrl;
    // The site URL, by contrast, always ends with a slash.
    if (!FSiteBaseUrl.endsWith(u'/'))
        FSiteBaseUrl += u'/';

    // A missing NG file leaves FNGWordList as it was; an existing file that cannot be opened
    // throws after every other setting has already been loaded.
    QFile ngFile(FNGFileName);
    if (ngFile.exists()) {
        if (!ngFile.open(QIODevice::ReadOnly)) {
            throw EWrenPrefsError(QStringLiteral("ファイル \"%1\". %2 は開けません")
                                      .arg(FNGFileName, ngFile.errorString())
                                      .toStdString());
        }
        FNGWordList = ParseNGWords(ngFile.readAll());
    }
}

void TWrenPrefs::SaveSettings()
{
    // Every value goes into the file's text in the order below; the file is
    // then replaced in one step, so a failed write leaves the old file whole.
    TIniFile ini(FIniFileName);
    // A file that cannot be loaded throws before anything is written.
    if (!ini.Load())
        ThrowWriteError();

    ini.WriteString(SecAccount, QStringLiteral("Username"), FUsername);
    // Emptying the plain key makes ReadPassword fall through to the scrambled one on the next
    // load.
    ini.WriteString(SecAccount, QStringLiteral("Password"), QString());
    ini.WriteString(SecAccount, QStringLiteral("PasswordC"), ScramblePassword(FPassword));

    ini.WriteInteger(SecUpdate, QStringLiteral("Interval"), FInterval);
    ini.WriteBool(SecUpdate, QStringLiteral("EnableBalloon"), FEnableBalloon);
    ini.WriteBool(SecProxy, QStringLiteral("UseProxy"), FUseProxy);
    ini.WriteString(SecProxy, QStringLiteral("ProxyUser"), FProxyUser);

    ini.WriteString(SecProxy, QStringLiteral("ProxyPass"), QString());
    ini.WriteString(SecProxy, QStringLiteral("ProxyPassC"), ScramblePassword(FProxyPass));

    ini.WriteString(SecProxy, QStringLiteral("ProxyServer"), FProxyServer);
    ini.WriteInteger(SecProxy, QStringLiteral("ProxyPort"), FProxyPort);
    ini.WriteBool(SecUpdate, QStringLiteral("VisibleIcon"), FVisibleIcon);
    ini.WriteBool(SecAccount, QStringLiteral("ShowUsername"), FShowUsername);
    ini.WriteBool(SecUpdate, QStringLiteral("EnableJapanize"), FEnableJapanize);
    ini.WriteBool(SecUpdate, QStringLiteral("AddWrenSign"), FAddWrenSign);
    ini.WriteBool(SecUpdate, QStringLiteral("EnableSort"), FEnableSort);
    ini.WriteBool(SecWindows, QStringLiteral("MinimizeOnClose"), FMinimizeOnClose);
    ini.WriteBool(SecWindows, QStringLiteral("MinimizeInTaskTray"), FMinimizeInTaskTray);
    ini.WriteBool(SecWindows, QStringLiteral("TopMost"), FTopMost);

    if (FListFont)
        SaveFont(ini, QStringLiteral("List"), *FListFont);

    for (const ColorKey &key : ColorKeys)
        ini.WriteString(SecUI, QString::fromLatin1(key.Key), ColorToString((this->*key.Get)()));

    ini.WriteInteger(SecWindows, QStringLiteral("ListDubbleClickMode"), FListDubbleClickMode);
    ini.WriteBool(SecUpdate, QStringLiteral("EnableUpdateBlock"), FEnableUpdateBlock);
    ini.WriteBool(SecUpdate, QStringLiteral("EnableUnreadManager"), FEnableUnreadManager);
    ini.WriteInteger(SecWindows, QStringLiteral("StatusDiaplayHeight"), FStatusDiaplayHeight);
    ini.WriteBool(SecSound, QStringLiteral("SndStatus"), FSndStatus);
    ini.WriteBool(SecSound, QStringLiteral("SndReply"), FSndReply);
    ini.WriteBool(SecSound, QStringLiteral("SndMessage"), FSndMessage);

    // A failed save throws before SaveNGWords, so the NG file is written only after the INI file
    // is saved and a failure there leaves the new INI file in place.
    if (!ini.Save())
        ThrowWriteError();

    SaveNGWords();
}

// ---------------------------------------------------------------------------
// Window placement

void TWrenPrefs::LoadWindowPlacement(IWindowPlacement &window)
{
    TIniFile ini(FIniFileName);
    // The load result is ignored: keys that cannot be read default to the window's current normal
    // bounds.
    ini.Load();
    const QString section = window.PlacementName();
    const QRect current = window.NormalBounds();
    const qint32 top = ini.ReadInteger(section, QStringLiteral("Top"), current.top());
    const qint32 left = ini.ReadInteger(section, QStringLiteral("Left"), current.left());
    const qint32 width = ini.ReadInteger(section, QStringLiteral("Width"), current.width());
    const qint32 height = ini.ReadInteger(section, QStringLiteral("Height"), current.height());
    window.SetNormalBounds(QRect(left, top, width, height));
    qint32 state = ini.ReadInteger(section, QStringLiteral("WinState"), 0);
    // Only 0, 1 and 2 are accepted; anything else restores a normal window.
    if (state < 0 || state > 2)
        state = 0; // no such state: normal
    window.SetWindowStateValue(state);
}

void TWrenPrefs::SaveWindowPlacement(const IWindowPlacement &window)
{
    TIniFile ini(FIniFileName);
    if (!ini.Load())
        ThrowWriteError();
    const QString section = window.PlacementName();
    const int state = window.WindowStateValue();
    // Example: saving while state is 2 writes WinState=2 and leaves the bounds from the last
    // normal-state save.
    ini.WriteInteger(section, QStringLiteral("WinState"), state);
    // A minimised or maximised window keeps the last normal bounds.
    if (state == 0) {
        const QRect bounds = window.NormalBounds();
        ini.WriteInteger(section, QStringLiteral("Top"), bounds.top());
        ini.WriteInteger(section, QStringLiteral("Left"), bounds.left());
        ini.WriteInteger(section, QStringLiteral("Width"), bounds.width());
        ini.WriteInteger(section, QStringLiteral("Height"), bounds.height());
    }
    if (!ini.Save())
        ThrowWriteError();
}

// ---------------------------------------------------------------------------
// One-value accessors

bool TWrenPrefs::ReadBoolValue(const QString &section, const QString &key, bool def) const
{
    // Each read loads the whole file again, so it sees the latest save, including one from a
    // one-value write.
    TIniFile ini(FIniFileName);
    ini.Load();
    return ini.ReadBool(section, key, def);
}

qint32 TWrenPrefs::ReadIntegerValue(const QString &section, const QString &key, qint32 def) const
{
    TIniFile ini(FIniFileName);
    ini.Load();
    return ini.ReadInteger(section, key, def);
}

QString TWrenPrefs::ReadStringValue(const QString &section, const QString &key, const QString &def) const
{
    TIniFile ini(FIniFileName);
    ini.Load();
    return ini.ReadString(section, key, def);
}

void TWrenPrefs::WriteBoolValue(const QString &section, const QString &key, bool value)
{
    // Booleans are stored as the text 1 or 0 through the integer path.
    WriteIntegerValue(section, key, value ? 1 : 0);
}

void TWrenPrefs::WriteIntegerValue(const QString &section, const QString &key, qint32 value)
{
    WriteStringValue(section, key, QString::number(value));
}

void TWrenPrefs::WriteStringValue(const QString &section, const QString &key, const QString &value)
{
    // Each single write is a full load, change and save of the file; a load or save failure
    // throws, and nothing is written when the load fails.
    TIniFile ini(FIniFileName);
    if (!ini.Load())
        ThrowWriteError();
    ini.WriteString(section, key, value);
    if (!ini.Save())
        ThrowWriteError();
}
