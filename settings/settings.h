// The settings object: every user setting, read from the INI file at start,
// kept in memory while the program runs and written back at shutdown; the
// NG-word list in its own file; the main window's placement.
#pragma once

#include "colors.h"
#include "fonts.h"
#include "serviceaccount.h"
#include "textcodec.h"

#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

class IniFile;

// What the store needs of a window to restore and save its placement, so the
// store itself needs no widgets.
class PlacedWindow {
public:
    virtual ~PlacedWindow() = default;
    virtual QString placementName() const = 0;      // "FormMain"
    virtual QRect normalBounds() const = 0;          // left, top, width, height
    virtual void setNormalBounds(const QRect &bounds) = 0;
    virtual int windowStateValue() const = 0;        // 0 normal, 1 minimised, 2 maximised
    virtual void setWindowStateValue(int state) = 0;
};

// Raised when a file of the store cannot be read or written; the message is
// the one shown to the user.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};


class Settings {
public:
    // Files beside the program, or in the user's configuration folder for an
    // installed copy (see settingsFolder).
    Settings();
    // Explicit files, for tests and tools.
    Settings(QString iniFileName, QString ngFileName);
    ~Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    // Loads every value (the defaults where a file cannot be read) and
    // removes temporary files left by a save that was killed. Throws
    // SettingsError after loading when the settings file or the NG-word file
    // exists but cannot be read (one line for each); such a file is never
    // written over.
    void loadSettings();
    // Throws SettingsError ("%s に書き込めません" and the reason on a second
    // line, or the NG-word message).
    void saveSettings();
    // Writes only the NG-word file (the preferences dialog does so on OK),
    // and only when its words changed.
    void saveNgWords();
    // Keys of the settings file whose lines could not be decoded ("Username",
    // "PasswordC"'s plain key "Password", "List" for the list font): they
    // read as their defaults and stay in the file as they are until the user
    // sets them.
    QStringList unreadableKeys() const;

    // The refresh timer's milliseconds for an interval in seconds, computed
    // in 64 bits and capped at the longest interval QTimer takes.
    static int refreshTimerMsec(qint32 seconds);
    void loadWindowPlacement(PlacedWindow &window);
    void saveWindowPlacement(const PlacedWindow &window);

    const QString &iniFileName() const { return m_iniFileName; }
    const QString &NGFileName() const { return m_ngFileName; }

    // Read-only [Service] overrides of the API and web-site addresses.
    QString apiBaseUrl() const { return m_apiBaseUrl; }    // "http://api.timelog.jp"
    QString siteBaseUrl() const { return m_siteBaseUrl; }  // "http://timelog.jp/" (ends in "/")
    ServiceAccount account() const;
    // Requests are made only with both a user name and a password.
    bool hasAccount() const { return !m_username.isEmpty() && !m_password.isEmpty(); }

    // Default INI and NG-word file names for this program (beside the program
    // file, else the configuration folder).
    static QString defaultIniFileName();
    static QString defaultNgFileName();
    // The folder of both files: the program's folder for a built copy; the
    // configuration folder (when known) for a copy installed under /usr or
    // /opt, or one whose folder cannot be written.
    static QString settingsFolder(const QString &programDir, bool programDirWritable,
                                  const QString &configDir);

    // The NG-word file as read: its words, its encoding (as the settings
    // file's, detectFileEncoding) and the bytes of each word that did not
    // decode, by the text it reads as.
    struct NgWordFile {
        QStringList words;
        FileEncoding encoding = FileEncoding::Cp932;
        QHash<QString, QByteArray> undecodable;
    };
    // The NG-word file's text: one word per line (CR LF, CR or LF); a break
    // at the end adds no word. Written with CR LF after every word, in the
    // file's encoding (a new file is CP932, or UTF-8 with a mark when CP932
    // cannot hold a word).
    static NgWordFile readNgWordFile(const QByteArray &bytes);
    static QStringList parseNgWords(const QByteArray &bytes);
    static QByteArray formatNgWords(const QStringList &words, const NgWordFile &original);
    static QByteArray formatNgWords(const QStringList &words);

    // One-value accessors: each opens the settings file, reads or writes one
    // value and closes it again. The writers throw SettingsError.
    bool readBoolValue(const QString &section, const QString &key, bool def) const;
    qint32 readIntegerValue(const QString &section, const QString &key, qint32 def) const;
    QString readStringValue(const QString &section, const QString &key, const QString &def) const;
    void writeBoolValue(const QString &section, const QString &key, bool value);
    void writeIntegerValue(const QString &section, const QString &key, qint32 value);
    void writeStringValue(const QString &section, const QString &key, const QString &value);

#define WREN_PROP(Type, name, Name) \
    Type name() const { return m_##name; } \
    void set##Name(const Type &value) { m_##name = value; }
    WREN_PROP(QString, username, Username)
    WREN_PROP(QString, password, Password)
    WREN_PROP(qint32, interval, Interval)
    WREN_PROP(bool, enableBalloon, EnableBalloon)
    WREN_PROP(bool, useProxy, UseProxy)
    WREN_PROP(QString, proxyUser, ProxyUser)
    WREN_PROP(QString, proxyPass, ProxyPass)
    WREN_PROP(qint32, proxyPort, ProxyPort)
    WREN_PROP(QString, proxyServer, ProxyServer)
    WREN_PROP(bool, visibleIcon, VisibleIcon)
    WREN_PROP(bool, showUsername, ShowUsername)
    WREN_PROP(bool, enableJapanize, EnableJapanize)
    WREN_PROP(bool, addWrenSign, AddWrenSign)
    WREN_PROP(bool, minimizeOnClose, MinimizeOnClose)
    WREN_PROP(bool, minimizeInTaskTray, MinimizeInTaskTray)
    WREN_PROP(bool, topMost, TopMost)
    WREN_PROP(QStringList, ngWords, NgWords)
    WREN_PROP(bool, enableSort, EnableSort)
    WREN_PROP(BgrColor, listReplyColor, ListReplyColor)
    WREN_PROP(BgrColor, listStatusColor, ListStatusColor)
    WREN_PROP(qint32, doubleClickAction, DoubleClickAction)
    WREN_PROP(BgrColor, listReplyToColor, ListReplyToColor)
    WREN_PROP(BgrColor, listReplyToTextColor, ListReplyToTextColor)
    WREN_PROP(BgrColor, listReplyTextColor, ListReplyTextColor)
    WREN_PROP(BgrColor, listStatusTextColor, ListStatusTextColor)
    WREN_PROP(bool, enableUpdateBlock, EnableUpdateBlock)
    WREN_PROP(qint32, detailPaneHeight, DetailPaneHeight)
    WREN_PROP(bool, sndReply, SndReply)
    WREN_PROP(bool, sndStatus, SndStatus)
    WREN_PROP(bool, sndMessage, SndMessage)
    WREN_PROP(bool, enableUnreadManager, EnableUnreadManager)
#undef WREN_PROP

    // The font is a reference the holder points at a font before each use.
    FontSpec *listFont() const { return m_listFont; }
    void setListFont(FontSpec *font) { m_listFont = font; }

private:
    struct StoredValue;
    static const std::vector<StoredValue> &storedValues();
    void readValue(const IniFile &ini, const StoredValue &value);
    void writeValue(IniFile &ini, const StoredValue &value) const;
    bool isUnreadable(const IniFile &ini, const StoredValue &value) const;
    // The value as it would be written, to tell whether it changed.
    QString storedText(const StoredValue &value) const;

    static QString defaultFileName(const QString &extension);
    [[noreturn]] void throwWriteError(const QString &reason) const;

    QString m_iniFileName;
    QString m_ngFileName;
    QString m_apiBaseUrl;
    QString m_siteBaseUrl;
    // Keys whose lines did not decode, with their value as loaded.
    QHash<QString, QString> m_unreadable;
    NgWordFile m_ngFile;        // as last read or written
    bool m_ngFileRead = false;  // m_ngFile is the file's content
    bool m_ngUnreadable = false;
    QString m_ngReadError;

    QString m_username;
    QString m_password;
    qint32 m_interval = 0;
    bool m_enableBalloon = false;
    bool m_useProxy = false;
    QString m_proxyUser;
    QString m_proxyPass;
    qint32 m_proxyPort = 0;
    QString m_proxyServer;
    bool m_visibleIcon = false;
    bool m_showUsername = false;
    bool m_enableJapanize = false;
    bool m_addWrenSign = false;
    bool m_minimizeOnClose = false;
    bool m_minimizeInTaskTray = false;
    bool m_topMost = false;
    FontSpec *m_listFont = nullptr;
    QStringList m_ngWords;
    bool m_enableSort = false;
    BgrColor m_listReplyColor = 0;
    BgrColor m_listStatusColor = 0;
    qint32 m_doubleClickAction = 0;
    BgrColor m_listReplyToColor = 0;
    BgrColor m_listReplyToTextColor = 0;
    BgrColor m_listReplyTextColor = 0;
    BgrColor m_listStatusTextColor = 0;
    bool m_enableUpdateBlock = false;
    qint32 m_detailPaneHeight = 0;
    bool m_sndReply = false;
    bool m_sndStatus = false;
    bool m_sndMessage = false;
    bool m_enableUnreadManager = false;
};
