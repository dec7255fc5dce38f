#include "settings.h"

#include "colors.h"
#include "fonts.h"
#include "inifile.h"
#include "passwordscramble.h"
#include "textcodec.h"
#include "textutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <limits>
#include <variant>

namespace {

// Every name the settings file holds, as users' files spell them (the
// misspellings included): reading and writing both go through this table.
struct SettingKey {
    const char *section;
    const char *name;
    QString sectionName() const { return QString::fromLatin1(section); }
    QString keyName() const { return QString::fromLatin1(name); }
};

namespace key {
constexpr SettingKey username{"Account", "Username"};
constexpr SettingKey password{"Account", "Password"};
constexpr SettingKey passwordScrambled{"Account", "PasswordC"};
constexpr SettingKey showUsername{"Account", "ShowUsername"};
constexpr SettingKey interval{"Update", "Interval"};
constexpr SettingKey enableBalloon{"Update", "EnableBalloon"};
constexpr SettingKey visibleIcon{"Update", "VisibleIcon"};
constexpr SettingKey enableJapanize{"Update", "EnableJapanize"};
constexpr SettingKey addWrenSign{"Update", "AddWrenSign"};
constexpr SettingKey enableSort{"Update", "EnableSort"};
constexpr SettingKey enableUpdateBlock{"Update", "EnableUpdateBlock"};
constexpr SettingKey enableUnreadManager{"Update", "EnableUnreadManager"};
constexpr SettingKey useProxy{"Proxy", "UseProxy"};
constexpr SettingKey proxyUser{"Proxy", "ProxyUser"};
constexpr SettingKey proxyPass{"Proxy", "ProxyPass"};
constexpr SettingKey proxyPassScrambled{"Proxy", "ProxyPassC"};
constexpr SettingKey proxyServer{"Proxy", "ProxyServer"};
constexpr SettingKey proxyPort{"Proxy", "ProxyPort"};
constexpr SettingKey minimizeOnClose{"Windows", "MinimizeOnClose"};
constexpr SettingKey minimizeInTaskTray{"Windows", "MinimizeInTaskTray"};
constexpr SettingKey topMost{"Windows", "TopMost"};
constexpr SettingKey doubleClickMode{"Windows", "ListDubbleClickMode"};
constexpr SettingKey detailPaneHeight{"Windows", "StatusDiaplayHeight"};
constexpr SettingKey listFont{"Option", "List"}; // prefix of the font keys (fonts.h)
constexpr SettingKey listStatusColor{"UI", "ListStatusColor"};
constexpr SettingKey listReplyColor{"UI", "ListReplyColor"};
constexpr SettingKey listReplyToColor{"UI", "ListReplyToColor"};
constexpr SettingKey listStatusTextColor{"UI", "ListStatusTextColor"};
constexpr SettingKey listReplyTextColor{"UI", "ListReplyTextColor"};
constexpr SettingKey listReplyToTextColor{"UI", "ListReplyToTextColor"};
constexpr SettingKey sndStatus{"Sound", "SndStatus"};
constexpr SettingKey sndReply{"Sound", "SndReply"};
constexpr SettingKey sndMessage{"Sound", "SndMessage"};
// Read only: the local service and the tests point the program elsewhere.
constexpr SettingKey apiBaseUrl{"Service", "ApiBaseUrl"};
constexpr SettingKey siteBaseUrl{"Service", "SiteBaseUrl"};
// The window placement, in the section named by the window ("FormMain").
constexpr const char *placementTop = "Top";
constexpr const char *placementLeft = "Left";
constexpr const char *placementWidth = "Width";
constexpr const char *placementHeight = "Height";
constexpr const char *placementState = "WinState";
} // namespace key

const QString defaultApiBaseUrl = QStringLiteral("http://api.timelog.jp");
const QString defaultSiteBaseUrl = QStringLiteral("http://timelog.jp/");

constexpr qint32 minInterval = 60;

// A colour text that is neither a name nor a number gives the key's default.
BgrColor readColor(const IniFile &ini, const SettingKey &key, const char *defaultText)
{
    const QString def = QString::fromLatin1(defaultText);
    try {
        return stringToColor(ini.readString(key.sectionName(), key.keyName(), def));
    } catch (const ConvertError &) {
        return stringToColor(def);
    }
}

// A plain value wins; else the scrambled one. Text that is not Base64 gives
// an empty password rather than garbage.
QString readPassword(const IniFile &ini, const SettingKey &plainKey, const SettingKey &scrambledKey)
{
    QString password = ini.readString(plainKey.sectionName(), plainKey.keyName(), QString());
    if (password.isEmpty()) {
        const QString scrambled = ini.readString(scrambledKey.sectionName(), scrambledKey.keyName(), QString());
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

void Settings::throwWriteError(const QString &reason) const
{
    QString message = QStringLiteral("%1 に書き込めません").arg(m_iniFileName);
    if (!reason.isEmpty())
        message += u'\n' + reason;
    throw SettingsError(message.toStdString());
}

// ---------------------------------------------------------------------------
// NG words

Settings::NgWordFile Settings::readNgWordFile(const QByteArray &bytes)
{
    NgWordFile file;
    file.encoding = detectFileEncoding(bytes);
    const bool utf16 = file.encoding == FileEncoding::Utf16LE || file.encoding == FileEncoding::Utf16BE;
    if (utf16) {
        // Split on the text; a UTF-16 file holds no CP932 or UTF-8 lines.
        const QString text = decodeFile(bytes, file.encoding);
        qsizetype begin = 0;
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text[i];
            if (c != u'\r' && c != u'\n')
                continue;
            file.words.append(text.sliced(begin, i - begin));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            begin = i + 1;
        }
        if (begin < n)
            file.words.append(text.sliced(begin));
        return file;
    }

    // CR and LF never occur inside a CP932 or UTF-8 character, so the lines
    // are split on the bytes and each decoded on its own: a word whose bytes
    // do not decode keeps them for the next write.
    const QByteArray data = bytes.sliced(byteOrderMarkSize(file.encoding));
    auto addWord = [&](qsizetype begin, qsizetype end) {
        const QByteArray raw = data.sliced(begin, end - begin);
        bool ok = false;
        const QString word = file.encoding == FileEncoding::Cp932 ? decodeAnsi(raw, &ok) : decodeUtf8(raw, &ok);
        if (!ok && !file.undecodable.contains(word))
            file.undecodable.insert(word, raw);
        file.words.append(word);
    };
    forEachLine(data, addWord);
    return file;
}

QStringList Settings::parseNgWords(const QByteArray &bytes)
{
    return readNgWordFile(bytes).words;
}

QByteArray Settings::formatNgWords(const QStringList &words, const NgWordFile &original)
{
    // The file keeps its encoding (UTF-16 turns UTF-8 with a mark); a CP932
    // file turns UTF-8 with a mark when CP932 cannot hold a word, and every
    // word is then written from its text. Words whose bytes did not decode
    // are written as they were read.
    if (words.isEmpty())
        return {}; // an empty file, without a mark
    const auto format = [&](FileEncoding encoding, bool *ok) {
        QByteArray out = byteOrderMark(encoding);
        bool good = true;
        for (const QString &word : words) {
            const auto raw = original.undecodable.constFind(word);
            if (raw != original.undecodable.cend()) {
                out += *raw;
            } else {
                bool wordOk = true;
                out += encodeText(word, encoding, &wordOk);
                good = good && wordOk;
            }
            out += "\r\n";
        }
        if (ok)
            *ok = good;
        return out;
    };
    const FileEncoding encoding = writableEncoding(original.encoding);
    if (encoding == FileEncoding::Cp932) {
        bool ok = false;
        const QByteArray bytes = format(FileEncoding::Cp932, &ok);
        // CP932 bytes that happen to be valid UTF-8 would read back as UTF-8.
        if (ok && detectFileEncoding(bytes) == FileEncoding::Cp932)
            return bytes;
        return format(FileEncoding::Utf8WithBom, nullptr);
    }
    return format(encoding, nullptr);
}

QByteArray Settings::formatNgWords(const QStringList &words)
{
    return formatNgWords(words, NgWordFile());
}

void Settings::saveNgWords()
{
    if ((m_ngFileRead || m_ngUnreadable) && m_ngWords == m_ngFile.words)
        return; // unchanged: the file stays as the user has it
    if (m_ngUnreadable) {
        // Never written over: its words were not read.
        throw SettingsError(QStringLiteral("ファイル \"%1\". %2 を作成できません")
                                .arg(m_ngFileName, m_ngReadError)
                                .toStdString());
    }
    QString reason;
    const QByteArray bytes = formatNgWords(m_ngWords, m_ngFile);
    if (!writeFileAtomic(m_ngFileName, bytes, reason)) {
        throw SettingsError(
            QStringLiteral("ファイル \"%1\". %2 を作成できません").arg(m_ngFileName, reason).toStdString());
    }
    m_ngFile = readNgWordFile(bytes);
    m_ngFileRead = true;
}

// ---------------------------------------------------------------------------
// Load and save

// One stored value: its key, how it is stored, its default and the member
// that holds it. The table below is in the order values are written, which
// is the order new keys appear in a new file.
struct Settings::StoredValue {
    enum class Kind { Text, Integer, Bool, Color, Password, Font };
    SettingKey key;
    Kind kind;
    std::variant<QString Settings::*, qint32 Settings::*, bool Settings::*, BgrColor Settings::*,
                 FontSpec *Settings::*>
        member;
    qint32 defaultNumber = 0;            // Integer, Bool
    const char *defaultText = nullptr;   // Color
    SettingKey scrambledKey{};           // Password: the scrambled form
};

const std::vector<Settings::StoredValue> &Settings::storedValues()
{
    using K = StoredValue::Kind;
    static const std::vector<StoredValue> values{
        {key::username, K::Text, &Settings::m_username},
        {key::password, K::Password, &Settings::m_password, 0, nullptr, key::passwordScrambled},
        {key::interval, K::Integer, &Settings::m_interval, minInterval},
        {key::enableBalloon, K::Bool, &Settings::m_enableBalloon, 1},
        {key::useProxy, K::Bool, &Settings::m_useProxy, 0},
        {key::proxyUser, K::Text, &Settings::m_proxyUser},
        {key::proxyPass, K::Password, &Settings::m_proxyPass, 0, nullptr, key::proxyPassScrambled},
        {key::proxyServer, K::Text, &Settings::m_proxyServer},
        {key::proxyPort, K::Integer, &Settings::m_proxyPort, 8080},
        {key::visibleIcon, K::Bool, &Settings::m_visibleIcon, 1},
        {key::showUsername, K::Bool, &Settings::m_showUsername, 0},
        {key::enableJapanize, K::Bool, &Settings::m_enableJapanize, 0},
        {key::addWrenSign, K::Bool, &Settings::m_addWrenSign, 1},
        {key::enableSort, K::Bool, &Settings::m_enableSort, 1},
        {key::minimizeOnClose, K::Bool, &Settings::m_minimizeOnClose, 1},
        {key::minimizeInTaskTray, K::Bool, &Settings::m_minimizeInTaskTray, 1},
        {key::topMost, K::Bool, &Settings::m_topMost, 0},
        {key::listFont, K::Font, &Settings::m_listFont},
        {key::listStatusColor, K::Color, &Settings::m_listStatusColor, 0, "$00E8FFE8"},
        {key::listReplyColor, K::Color, &Settings::m_listReplyColor, 0, "$00FEF4E9"},
        {key::listReplyToColor, K::Color, &Settings::m_listReplyToColor, 0, "$00C5EDFC"},
        {key::listStatusTextColor, K::Color, &Settings::m_listStatusTextColor, 0, "clBlack"},
        {key::listReplyTextColor, K::Color, &Settings::m_listReplyTextColor, 0, "clBlack"},
        {key::listReplyToTextColor, K::Color, &Settings::m_listReplyToTextColor, 0, "clBlack"},
        {key::doubleClickMode, K::Integer, &Settings::m_doubleClickAction, 0},
        {key::enableUpdateBlock, K::Bool, &Settings::m_enableUpdateBlock, 1},
        {key::enableUnreadManager, K::Bool, &Settings::m_enableUnreadManager, 0},
        {key::detailPaneHeight, K::Integer, &Settings::m_detailPaneHeight, 82},
        {key::sndStatus, K::Bool, &Settings::m_sndStatus, 0},
        {key::sndReply, K::Bool, &Settings::m_sndReply, 0},
        {key::sndMessage, K::Bool, &Settings::m_sndMessage, 0},
    };
    return values;
}

void Settings::readValue(const IniFile &ini, const StoredValue &value)
{
    const QString section = value.key.sectionName();
    const QString name = value.key.keyName();
    using K = StoredValue::Kind;
    switch (value.kind) {
    case K::Text:
        this->*std::get<QString Settings::*>(value.member) = ini.readString(section, name, QString());
        break;
    case K::Password:
        this->*std::get<QString Settings::*>(value.member) = readPassword(ini, value.key, value.scrambledKey);
        break;
    case K::Integer:
        this->*std::get<qint32 Settings::*>(value.member) = ini.readInteger(section, name, value.defaultNumber);
        break;
    case K::Bool:
        this->*std::get<bool Settings::*>(value.member) = ini.readBool(section, name, value.defaultNumber != 0);
        break;
    case K::Color:
        this->*std::get<BgrColor Settings::*>(value.member) = readColor(ini, value.key, value.defaultText);
        break;
    case K::Font:
        if (FontSpec *font = this->*std::get<FontSpec *Settings::*>(value.member))
            loadFontOrDefaults(ini, name, *font);
        break;
    }
}

void Settings::writeValue(IniFile &ini, const StoredValue &value) const
{
    const QString section = value.key.sectionName();
    const QString name = value.key.keyName();
    using K = StoredValue::Kind;
    switch (value.kind) {
    case K::Text:
        ini.writeString(section, name, this->*std::get<QString Settings::*>(value.member));
        break;
    case K::Password:
        // The plain key is emptied; the password lives on scrambled only.
        ini.writeString(section, name, QString());
        ini.writeString(value.scrambledKey.sectionName(), value.scrambledKey.keyName(),
                        scramblePassword(this->*std::get<QString Settings::*>(value.member)));
        break;
    case K::Integer:
        ini.writeInteger(section, name, this->*std::get<qint32 Settings::*>(value.member));
        break;
    case K::Bool:
        ini.writeBool(section, name, this->*std::get<bool Settings::*>(value.member));
        break;
    case K::Color:
        ini.writeString(section, name, colorToString(this->*std::get<BgrColor Settings::*>(value.member)));
        break;
    case K::Font:
        if (const FontSpec *font = this->*std::get<FontSpec *Settings::*>(value.member))
            saveFont(ini, name, *font);
        break;
    }
}

void Settings::loadSettings()
{
    // Only one copy of the program runs (it holds its lock by now), so a
    // temporary file of a save is a leftover of a crash.
    removeLeftoverTemporaryFiles(m_iniFileName);
    removeLeftoverTemporaryFiles(m_ngFileName);

    QStringList errors;
    IniFile ini(m_iniFileName);
    if (!ini.load()) {
        // Every default, and the file is never written over (saveSettings
        // reads it again and stops).
        errors.append(QStringLiteral("ファイル \"%1\". %2 は開けません").arg(m_iniFileName, ini.errorString()));
    }

    m_unreadable.clear();
    for (const StoredValue &value : storedValues()) {
        readValue(ini, value);
        if (isUnreadable(ini, value))
            m_unreadable.insert(value.key.keyName(), storedText(value));
    }
    m_interval = std::max(m_interval, minInterval);

    m_apiBaseUrl = ini.readString(key::apiBaseUrl.sectionName(), key::apiBaseUrl.keyName(), QString());
    while (m_apiBaseUrl.endsWith(u'/'))
        m_apiBaseUrl.chop(1);
    if (m_apiBaseUrl.isEmpty())
        m_apiBaseUrl = defaultApiBaseUrl;
    m_siteBaseUrl = ini.readString(key::siteBaseUrl.sectionName(), key::siteBaseUrl.keyName(), QString());
    if (m_siteBaseUrl.isEmpty())
        m_siteBaseUrl = defaultSiteBaseUrl;
    if (!m_siteBaseUrl.endsWith(u'/'))
        m_siteBaseUrl += u'/';

    m_ngUnreadable = false;
    m_ngFileRead = false;
    m_ngFile = NgWordFile();
    QFile ngFile(m_ngFileName);
    if (ngFile.exists()) {
        if (!ngFile.open(QIODevice::ReadOnly)) {
            m_ngUnreadable = true;
            m_ngReadError = ngFile.errorString();
            m_ngFile.words = m_ngWords; // what a save may leave alone
            errors.append(QStringLiteral("ファイル \"%1\". %2 は開けません").arg(m_ngFileName, m_ngReadError));
        } else {
            m_ngFile = readNgWordFile(ngFile.readAll());
            m_ngFileRead = true;
            m_ngWords = m_ngFile.words;
        }
    }
    if (!errors.isEmpty())
        throw SettingsError(errors.join(u'\n').toStdString());
}

void Settings::saveSettings()
{
    // Every value goes into the file's text in the table's order; the file is
    // then replaced in one step, so a failed write leaves the old file whole.
    IniFile ini(m_iniFileName);
    if (!ini.load())
        throwWriteError(ini.errorString());

    for (const StoredValue &value : storedValues()) {
        // A value whose bytes could not be read stays byte for byte as long
        // as the user has not set it.
        const auto unreadable = m_unreadable.constFind(value.key.keyName());
        if (unreadable != m_unreadable.cend() && *unreadable == storedText(value) && isUnreadable(ini, value))
            continue;
        writeValue(ini, value);
    }

    if (!ini.save())
        throwWriteError(ini.errorString());

    saveNgWords();
}

bool Settings::isUnreadable(const IniFile &ini, const StoredValue &value) const
{
    switch (value.kind) {
    case StoredValue::Kind::Password:
        // Unreadable when the key the password would come from is: a plain
        // password is still scrambled away as always.
        if (ini.isUnreadable(value.key.sectionName(), value.key.keyName()))
            return true;
        return ini.readString(value.key.sectionName(), value.key.keyName(), QString()).isEmpty()
            && ini.isUnreadable(value.scrambledKey.sectionName(), value.scrambledKey.keyName());
    case StoredValue::Kind::Font:
        return hasUnreadableFontValue(ini, value.key.keyName());
    default:
        return ini.isUnreadable(value.key.sectionName(), value.key.keyName());
    }
}

QString Settings::storedText(const StoredValue &value) const
{
    using K = StoredValue::Kind;
    switch (value.kind) {
    case K::Text:
    case K::Password:
        return this->*std::get<QString Settings::*>(value.member);
    case K::Integer:
        return QString::number(this->*std::get<qint32 Settings::*>(value.member));
    case K::Bool:
        return QString::number(int(this->*std::get<bool Settings::*>(value.member)));
    case K::Color:
        return colorToString(this->*std::get<BgrColor Settings::*>(value.member));
    case K::Font:
        if (const FontSpec *font = this->*std::get<FontSpec *Settings::*>(value.member)) {
            return QStringList{QString::number(font->style), QString::number(font->pitch),
                               colorToString(font->color), font->name, QString::number(font->size),
                               QString::number(font->charset)}
                .join(u'\n');
        }
        return {};
    }
    return {};
}

QStringList Settings::unreadableKeys() const
{
    QStringList keys = m_unreadable.keys();
    keys.sort();
    return keys;
}

int Settings::refreshTimerMsec(qint32 seconds)
{
    // QTimer takes an int of milliseconds; a longer interval waits as long
    // as the timer can.
    const qint64 msec = qint64(seconds) * 1000;
    return int(std::clamp<qint64>(msec, 0, std::numeric_limits<int>::max()));
}

// ---------------------------------------------------------------------------
// Window placement

void Settings::loadWindowPlacement(PlacedWindow &window)
{
    IniFile ini(m_iniFileName);
    ini.load();
    const QString section = window.placementName();
    const QRect current = window.normalBounds();
    const qint32 top = ini.readInteger(section, QLatin1String(key::placementTop), current.top());
    const qint32 left = ini.readInteger(section, QLatin1String(key::placementLeft), current.left());
    const qint32 width = ini.readInteger(section, QLatin1String(key::placementWidth), current.width());
    const qint32 height = ini.readInteger(section, QLatin1String(key::placementHeight), current.height());
    window.setNormalBounds(QRect(left, top, width, height));
    qint32 state = ini.readInteger(section, QLatin1String(key::placementState), 0);
    if (state < 0 || state > 2)
        state = 0; // no such state: normal
    window.setWindowStateValue(state);
}

void Settings::saveWindowPlacement(const PlacedWindow &window)
{
    IniFile ini(m_iniFileName);
    if (!ini.load())
        throwWriteError(ini.errorString());
    const QString section = window.placementName();
    const int state = window.windowStateValue();
    ini.writeInteger(section, QLatin1String(key::placementState), state);
    // A minimised or maximised window keeps the last normal bounds.
    if (state == 0) {
        const QRect bounds = window.normalBounds();
        ini.writeInteger(section, QLatin1String(key::placementTop), bounds.top());
        ini.writeInteger(section, QLatin1String(key::placementLeft), bounds.left());
        ini.writeInteger(section, QLatin1String(key::placementWidth), bounds.width());
        ini.writeInteger(section, QLatin1String(key::placementHeight), bounds.height());
    }
    if (!ini.save())
        throwWriteError(ini.errorString());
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
        throwWriteError(ini.errorString());
    ini.writeString(section, key, value);
    if (!ini.save())
        throwWriteError(ini.errorString());
}
