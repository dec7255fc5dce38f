#include "settings.h"

#include "inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString secAccount = QStringLiteral("Account");
const QString secUpdate = QStringLiteral("Update");
const QString secProxy = QStringLiteral("Proxy");
const QString secWindows = QStringLiteral("Windows");
const QString secUI = QStringLiteral("UI");
const QString secSound = QStringLiteral("Sound");
const QString secService = QStringLiteral("Service");

const QString defaultApiBaseUrl = QStringLiteral("http://api.timelog.jp");
const QString defaultSiteBaseUrl = QStringLiteral("http://timelog.jp/");

constexpr qint32 minInterval = 60;

// The colour keys of [UI] with their default texts, in the order they are
// read and written.
struct ColorKey {
    const char *key;
    const char *defaultValue;
    BgrColor (Settings::*Get)() const;
    void (Settings::*set)(const BgrColor &);
};

const ColorKey ColorKeys[] = {
    {"ListStatusColor", "$00E8FFE8", &Settings::listStatusColor, &Settings::setListStatusColor},
    {"ListReplyColor", "$00FEF4E9", &Settings::listReplyColor, &Settings::setListReplyColor},
    {"ListReplyToColor", "$00C5EDFC", &Settings::listReplyToColor, &Settings::setListReplyToColor},
    {"ListStatusTextColor", "clBlack", &Settings::listStatusTextColor, &Settings::setListStatusTextColor},
    {"ListReplyTextColor", "clBlack", &Settings::listReplyTextColor, &Settings::setListReplyTextColor},
    {"ListReplyToTextColor", "clBlack", &Settings::listReplyToTextColor, &Settings::setListReplyToTextColor},
};

// A colour text that is neither a name nor a number gives the key's default.
BgrColor readColor(const IniFile &ini, const ColorKey &key)
{
    const QString def = QString::fromLatin1(key.defaultValue);
    try {
        return stringToColor(ini.readString(secUI, QString::fromLatin1(key.key), def));
    } catch (const ConvertError &) {
        return stringToColor(def);
    }
}

// A plain value wins; else the scrambled one. Text that is not Base64 gives
// an empty password rather than garbage.
QString readPassword(const IniFile &ini, const QString &section, const QString &plainKey,
                     const QString &scrambledKey)
{
    QString password = ini.readString(section, plainKey, QString());
    if (password.isEmpty()) {
        const QString scrambled = ini.readString(section, scrambledKey, QString());
        if (!scrambled.isEmpty() && !tryUnscramblePassword(scrambled, password))
            password.clear();
    }
    return password;
}

bool folderWritable(const QString &dir)
{
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

} // namespace

Settings::Settings()
    : Settings(defaultIniFileName(), defaultNgFileName())
{
}

Settings::Settings(QString iniFileName, QString ngFileName)
    : m_iniFileName(std::move(iniFileName))
    , m_ngFileName(std::move(ngFileName))
    , m_apiBaseUrl(defaultApiBaseUrl)
    , m_siteBaseUrl(defaultSiteBaseUrl)
{
}

Settings::~Settings() = default;

// ---------------------------------------------------------------------------
// File locations

QString Settings::defaultFileName(const QString &extension)
{
    // The program file's path with its extension replaced (or appended).
    const QFileInfo program(QCoreApplication::applicationFilePath());
    QString name = program.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    if (name.isEmpty())
        name = QStringLiteral("wrenlet");
    name += extension;

    const QString programDir = program.absolutePath();
    const QString dir = settingsFolder(programDir, folderWritable(programDir),
                                       QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    return QDir(dir).filePath(name);
}

QString Settings::settingsFolder(const QString &programDir, bool programDirWritable,
                                   const QString &configDir)
{
    // An installed copy keeps each user's settings in that user's
    // configuration folder, even when the program's folder could be written
    // (root can write /usr/bin). A copy elsewhere (a build, an unpacked
    // folder) keeps them beside itself, as long as it can write there.
    const QString dir = QDir::cleanPath(programDir);
    const auto under = [&dir](const QString &prefix) {
        return dir == prefix || dir.startsWith(prefix + u'/');
    };
    const bool installed = under(QStringLiteral("/usr")) || under(QStringLiteral("/opt"));
    if ((installed || !programDirWritable) && !configDir.isEmpty())
        return configDir;
    return programDir;
}

QString Settings::defaultIniFileName()
{
    return defaultFileName(QStringLiteral(".ini"));
}

QString Settings::defaultNgFileName()
{
    return defaultFileName(QStringLiteral(".ban"));
}

ServiceAccount Settings::account() const
{
    ServiceAccount account;
    account.username = m_username;
    account.password = m_password;
    account.useProxy = m_useProxy;
    account.proxyServer = m_proxyServer;
    account.proxyPort = m_proxyPort;
    account.proxyUser = m_proxyUser;
    account.proxyPass = m_proxyPass;
    account.apiBaseUrl = m_apiBaseUrl;
    return account;
}

void Settings::throwWriteError() const
{
    throw SettingsError(QStringLiteral("%1 に書き込めません").arg(m_iniFileName).toStdString());
}

// ---------------------------------------------------------------------------
// NG words

QStringList Settings::parseNgWords(const QByteArray &bytes)
{
    const QString text = decodeAnsiFile(bytes);
    QStringList words;
    qsizetype begin = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        words.append(text.sliced(begin, i - begin));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    if (begin < n)
        words.append(text.sliced(begin));
    return words;
}

QByteArray Settings::formatNgWords(const QStringList &words)
{
    QString text;
    for (const QString &word : words)
        text += word + QStringLiteral("\r\n");
    return encodeAnsiFile(text);
}

void Settings::saveNgWords()
{
    QString reason;
    if (!writeFileAtomic(m_ngFileName, formatNgWords(m_ngWords), reason)) {
        throw SettingsError(
            QStringLiteral("ファイル \"%1\". %2 を作成できません").arg(m_ngFileName, reason).toStdString());
    }
}

// ---------------------------------------------------------------------------
// Load and save

void Settings::loadSettings()
{
    IniFile ini(m_iniFileName);
    ini.load(); // a file that cannot be read gives every default

    m_username = ini.readString(secAccount, QStringLiteral("Username"), QString());
    m_password = readPassword(ini, secAccount, QStringLiteral("Password"), QStringLiteral("PasswordC"));
    m_interval = std::max(ini.readInteger(secUpdate, QStringLiteral("Interval"), minInterval), minInterval);
    m_enableBalloon = ini.readBool(secUpdate, QStringLiteral("EnableBalloon"), true);
    m_useProxy = ini.readBool(secProxy, QStringLiteral("UseProxy"), false);
    m_proxyUser = ini.readString(secProxy, QStringLiteral("ProxyUser"), QString());
    m_proxyPass = readPassword(ini, secProxy, QStringLiteral("ProxyPass"), QStringLiteral("ProxyPassC"));
    m_proxyServer = ini.readString(secProxy, QStringLiteral("ProxyServer"), QString());
    m_proxyPort = ini.readInteger(secProxy, QStringLiteral("ProxyPort"), 8080);
    m_visibleIcon = ini.readBool(secUpdate, QStringLiteral("VisibleIcon"), true);
    m_showUsername = ini.readBool(secAccount, QStringLiteral("ShowUsername"), false);
    m_enableJapanize = ini.readBool(secUpdate, QStringLiteral("EnableJapanize"), false);
    m_addWrenSign = ini.readBool(secUpdate, QStringLiteral("AddWrenSign"), true);
    m_enableSort = ini.readBool(secUpdate, QStringLiteral("EnableSort"), true);
    m_minimizeOnClose = ini.readBool(secWindows, QStringLiteral("MinimizeOnClose"), true);
    m_minimizeInTaskTray = ini.readBool(secWindows, QStringLiteral("MinimizeInTaskTray"), true);
    m_topMost = ini.readBool(secWindows, QStringLiteral("TopMost"), false);

    if (m_listFont)
        loadFontOrDefaults(ini, QStringLiteral("List"), *m_listFont);

    for (const ColorKey &key : ColorKeys)
        (this->*key.set)(readColor(ini, key));

    m_doubleClickAction = ini.readInteger(secWindows, QStringLiteral("ListDubbleClickMode"), 0);
    m_enableUpdateBlock = ini.readBool(secUpdate, QStringLiteral("EnableUpdateBlock"), true);
    m_enableUnreadManager = ini.readBool(secUpdate, QStringLiteral("EnableUnreadManager"), false);
    m_detailPaneHeight = ini.readInteger(secWindows, QStringLiteral("StatusDiaplayHeight"), 82);
    m_sndStatus = ini.readBool(secSound, QStringLiteral("SndStatus"), false);
    m_sndReply = ini.readBool(secSound, QStringLiteral("SndReply"), false);
    m_sndMessage = ini.readBool(secSound, QStringLiteral("SndMessage"), false);

    // Read only: the local service and the tests point the program elsewhere.
    m_apiBaseUrl = ini.readString(secService, QStringLiteral("ApiBaseUrl"), QString());
    while (m_apiBaseUrl.endsWith(u'/'))
        m_apiBaseUrl.chop(1);
    if (m_apiBaseUrl.isEmpty())
        m_apiBaseUrl = defaultApiBaseUrl;
    m_siteBaseUrl = ini.readString(secService, QStringLiteral("SiteBaseUrl"), QString());
    if (m_siteBaseUrl.isEmpty())
        m_siteBaseUrl = defaultSiteBaseUrl;
    if (!m_siteBaseUrl.endsWith(u'/'))
        m_siteBaseUrl += u'/';

    QFile ngFile(m_ngFileName);
    if (ngFile.exists()) {
        if (!ngFile.open(QIODevice::ReadOnly)) {
            throw SettingsError(QStringLiteral("ファイル \"%1\". %2 は開けません")
                                      .arg(m_ngFileName, ngFile.errorString())
                                      .toStdString());
        }
        m_ngWords = parseNgWords(ngFile.readAll());
    }
}

void Settings::saveSettings()
{
    // Every value goes into the file's text in the order below; the file is
    // then replaced in one step, so a failed write leaves the old file whole.
    IniFile ini(m_iniFileName);
    if (!ini.load())
        throwWriteError();

    ini.writeString(secAccount, QStringLiteral("Username"), m_username);
    ini.writeString(secAccount, QStringLiteral("Password"), QString());
    ini.writeString(secAccount, QStringLiteral("PasswordC"), scramblePassword(m_password));

    ini.writeInteger(secUpdate, QStringLiteral("Interval"), m_interval);
    ini.writeBool(secUpdate, QStringLiteral("EnableBalloon"), m_enableBalloon);
    ini.writeBool(secProxy, QStringLiteral("UseProxy"), m_useProxy);
    ini.writeString(secProxy, QStringLiteral("ProxyUser"), m_proxyUser);

    ini.writeString(secProxy, QStringLiteral("ProxyPass"), QString());
    ini.writeString(secProxy, QStringLiteral("ProxyPassC"), scramblePassword(m_proxyPass));

    ini.writeString(secProxy, QStringLiteral("ProxyServer"), m_proxyServer);
    ini.writeInteger(secProxy, QStringLiteral("ProxyPort"), m_proxyPort);
    ini.writeBool(secUpdate, QStringLiteral("VisibleIcon"), m_visibleIcon);
    ini.writeBool(secAccount, QStringLiteral("ShowUsername"), m_showUsername);
    ini.writeBool(secUpdate, QStringLiteral("EnableJapanize"), m_enableJapanize);
    ini.writeBool(secUpdate, QStringLiteral("AddWrenSign"), m_addWrenSign);
    ini.writeBool(secUpdate, QStringLiteral("EnableSort"), m_enableSort);
    ini.writeBool(secWindows, QStringLiteral("MinimizeOnClose"), m_minimizeOnClose);
    ini.writeBool(secWindows, QStringLiteral("MinimizeInTaskTray"), m_minimizeInTaskTray);
    ini.writeBool(secWindows, QStringLiteral("TopMost"), m_topMost);

    if (m_listFont)
        saveFont(ini, QStringLiteral("List"), *m_listFont);

    for (const ColorKey &key : ColorKeys)
        ini.writeString(secUI, QString::fromLatin1(key.key), colorToString((this->*key.Get)()));

    ini.writeInteger(secWindows, QStringLiteral("ListDubbleClickMode"), m_doubleClickAction);
    ini.writeBool(secUpdate, QStringLiteral("EnableUpdateBlock"), m_enableUpdateBlock);
    ini.writeBool(secUpdate, QStringLiteral("EnableUnreadManager"), m_enableUnreadManager);
    ini.writeInteger(secWindows, QStringLiteral("StatusDiaplayHeight"), m_detailPaneHeight);
    ini.writeBool(secSound, QStringLiteral("SndStatus"), m_sndStatus);
    ini.writeBool(secSound, QStringLiteral("SndReply"), m_sndReply);
    ini.writeBool(secSound, QStringLiteral("SndMessage"), m_sndMessage);

    if (!ini.save())
        throwWriteError();

    saveNgWords();
}

// ---------------------------------------------------------------------------
// Window placement

void Settings::loadWindowPlacement(PlacedWindow &window)
{
    IniFile ini(m_iniFileName);
    ini.load();
    const QString section = window.placementName();
    const QRect current = window.normalBounds();
    const qint32 top = ini.readInteger(section, QStringLiteral("Top"), current.top());
    const qint32 left = ini.readInteger(section, QStringLiteral("Left"), current.left());
    const qint32 width = ini.readInteger(section, QStringLiteral("Width"), current.width());
    const qint32 height = ini.readInteger(section, QStringLiteral("Height"), current.height());
    window.setNormalBounds(QRect(left, top, width, height));
    qint32 state = ini.readInteger(section, QStringLiteral("WinState"), 0);
    if (state < 0 || state > 2)
        state = 0; // no such state: normal
    window.setWindowStateValue(state);
}

void Settings::saveWindowPlacement(const PlacedWindow &window)
{
    IniFile ini(m_iniFileName);
    if (!ini.load())
        throwWriteError();
    const QString section = window.placementName();
    const int state = window.windowStateValue();
    ini.writeInteger(section, QStringLiteral("WinState"), state);
    // A minimised or maximised window keeps the last normal bounds.
    if (state == 0) {
        const QRect bounds = window.normalBounds();
        ini.writeInteger(section, QStringLiteral("Top"), bounds.top());
        ini.writeInteger(section, QStringLiteral("Left"), bounds.left());
        ini.writeInteger(section, QStringLiteral("Width"), bounds.width());
        ini.writeInteger(section, QStringLiteral("Height"), bounds.height());
    }
    if (!ini.save())
        throwWriteError();
}

// ---------------------------------------------------------------------------
// One-value accessors

bool Settings::readBoolValue(const QString &section, const QString &key, bool def) const
{
    IniFile ini(m_iniFileName);
    ini.load();
    return ini.readBool(section, key, def);
}

qint32 Settings::readIntegerValue(const QString &section, const QString &key, qint32 def) const
{
    IniFile ini(m_iniFileName);
    ini.load();
    return ini.readInteger(section, key, def);
}

QString Settings::readStringValue(const QString &section, const QString &key, const QString &def) const
{
    IniFile ini(m_iniFileName);
    ini.load();
    return ini.readString(section, key, def);
}

void Settings::writeBoolValue(const QString &section, const QString &key, bool value)
{
    writeIntegerValue(section, key, value ? 1 : 0);
}

void Settings::writeIntegerValue(const QString &section, const QString &key, qint32 value)
{
    writeStringValue(section, key, QString::number(value));
}

void Settings::writeStringValue(const QString &section, const QString &key, const QString &value)
{
    IniFile ini(m_iniFileName);
    if (!ini.load())
        throwWriteError();
    ini.writeString(section, key, value);
    if (!ini.save())
        throwWriteError();
}
