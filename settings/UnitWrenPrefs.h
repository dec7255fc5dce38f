// The settings object: every user setting, read from the INI file at start,
// kept in memory while the program runs and written back at shutdown; the
// NG-word list in its own file; the main window's placement.
#pragma once

#include "UnitRaderadWorker.h"
#include "UnitUtil.h"

#include <QRect>
#include <stdexcept>

#include <QString>
#include <QStringList>

// What the store needs of a window to restore and save its placement, so the
// store itself needs no widgets.
class IWindowPlacement {
public:
    virtual ~IWindowPlacement() = default;
    virtual QString PlacementName() const = 0;      // "FormMain"
    virtual QRect NormalBounds() const = 0;          // left, top, width, height
    virtual void SetNormalBounds(const QRect &bounds) = 0;
    virtual int WindowStateValue() const = 0;        // 0 normal, 1 minimised, 2 maximised
    virtual void SetWindowStateValue(int state) = 0;
};

// Raised when a file of the store cannot be read or written; the message is
// the one shown to the user.
class EWrenPrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};


class TWrenPrefs {
public:
    // Files beside the program, or in the user's configuration folder for an
    // installed copy (see SettingsFolder).
    TWrenPrefs();
    // Explicit files, for tests and tools.
    TWrenPrefs(QString iniFileName, QString ngFileName);
    ~TWrenPrefs();
    TWrenPrefs(const TWrenPrefs &) = delete;
    TWrenPrefs &operator=(const TWrenPrefs &) = delete;

    // Throws EWrenPrefsError when the NG-word file exists but cannot be read.
    void LoadSettings();
    // Throws EWrenPrefsError ("%s に書き込めません", or the NG-word message).
    void SaveSettings();
    // Writes only the NG-word file (the preferences dialog does so on OK).
    void SaveNGWords();
    void LoadWindowPlacement(IWindowPlacement &window);
    void SaveWindowPlacement(const IWindowPlacement &window);

    const QString &IniFileName() const { return FIniFileName; }
    const QString &NGFileName() const { return FNGFileName; }

    // Read-only [Service] overrides of the API and web-site addresses.
    QString ApiBaseUrl() const { return FApiBaseUrl; }    // "http://api.timelog.jp"
    QString SiteBaseUrl() const { return FSiteBaseUrl; }  // "http://timelog.jp/" (ends in "/")
    TServiceAccount Account() const;
    // Requests are made only with both a user name and a password.
    bool HasAccount() const { return !FUsername.isEmpty() && !FPassword.isEmpty(); }

    // Default INI and NG-word file names for this program (beside the program
    // file, else the configuration folder).
    static QString DefaultIniFileName();
    static QString DefaultNGFileName();
    // The folder of both files: the program's folder for a built copy; the
    // configuration folder (when known) for a copy installed under /usr or
    // /opt, or one whose folder cannot be written.
    static QString SettingsFolder(const QString &programDir, bool programDirWritable,
                                  const QString &configDir);

    // The NG-word file's text: one word per line (CR LF, CR or LF); a break
    // at the end adds no word. Written with CR LF after every word.
    static QStringList ParseNGWords(const QByteArray &bytes);
    static QByteArray FormatNGWords(const QStringList &words);

    // One-value accessors: each opens the settings file, reads or writes one
    // value and closes it again. The writers throw EWrenPrefsError.
    bool ReadBoolValue(const QString &section, const QString &key, bool def) const;
    qint32 ReadIntegerValue(const QString &section, const QString &key, qint32 def) const;
    QString ReadStringValue(const QString &section, const QString &key, const QString &def) const;
    void WriteBoolValue(const QString &section, const QString &key, bool value);
    void WriteIntegerValue(const QString &section, const QString &key, qint32 value);
    void WriteStringValue(const QString &section, const QString &key, const QString &value);

#define WREN_PROP(Type, Name) \
    Type Name() const { return F##Name; } \
    void Set##Name(const Type &value) { F##Name = value; }
    WREN_PROP(QString, Username)
    WREN_PROP(QString, Password)
    WREN_PROP(qint32, Interval)
    WREN_PROP(bool, EnableBalloon)
    WREN_PROP(bool, UseProxy)
    WREN_PROP(QString, ProxyUser)
    WREN_PROP(QString, ProxyPass)
    WREN_PROP(qint32, ProxyPort)
    WREN_PROP(QString, ProxyServer)
    WREN_PROP(bool, VisibleIcon)
    WREN_PROP(bool, ShowUsername)
    WREN_PROP(bool, EnableJapanize)
    WREN_PROP(bool, AddWrenSign)
    WREN_PROP(bool, MinimizeOnClose)
    WREN_PROP(bool, MinimizeInTaskTray)
    WREN_PROP(bool, TopMost)
    WREN_PROP(QStringList, NGWordList)
    WREN_PROP(bool, EnableSort)
    WREN_PROP(TColor, ListReplyColor)
    WREN_PROP(TColor, ListStatusColor)
    WREN_PROP(qint32, ListDubbleClickMode)
    WREN_PROP(TColor, ListReplyToColor)
    WREN_PROP(TColor, ListReplyToTextColor)
    WREN_PROP(TColor, ListReplyTextColor)
    WREN_PROP(TColor, ListStatusTextColor)
    WREN_PROP(bool, EnableUpdateBlock)
    WREN_PROP(qint32, StatusDiaplayHeight)
    WREN_PROP(bool, SndReply)
    WREN_PROP(bool, SndStatus)
    WREN_PROP(bool, SndMessage)
    WREN_PROP(bool, EnableUnreadManager)
#undef WREN_PROP

    // The font is a reference the holder points at a font before each use.
    TFontSpec *ListFont() const { return FListFont; }
    void SetListFont(TFontSpec *font) { FListFont = font; }

private:
    static QString DefaultFileName(const QString &extension);
    [[noreturn]] void ThrowWriteError() const;

    QString FIniFileName;
    QString FNGFileName;
    QString FApiBaseUrl;
    QString FSiteBaseUrl;

    QString FUsername;
    QString FPassword;
    qint32 FInterval = 0;
    bool FEnableBalloon = false;
    bool FUseProxy = false;
    QString FProxyUser;
    QString FProxyPass;
    qint32 FProxyPort = 0;
    QString FProxyServer;
    bool FVisibleIcon = false;
    bool FShowUsername = false;
    bool FEnableJapanize = false;
    bool FAddWrenSign = false;
    bool FMinimizeOnClose = false;
    bool FMinimizeInTaskTray = false;
    bool FTopMost = false;
    TFontSpec *FListFont = nullptr;
    QStringList FNGWordList;
    bool FEnableSort = false;
    TColor FListReplyColor = 0;
    TColor FListStatusColor = 0;
    qint32 FListDubbleClickMode = 0;
    TColor FListReplyToColor = 0;
    TColor FListReplyToTextColor = 0;
    TColor FListReplyTextColor = 0;
    TColor FListStatusTextColor = 0;
    bool FEnableUpdateBlock = false;
    qint32 FStatusDiaplayHeight = 0;
    bool FSndReply = false;
    bool FSndStatus = false;
    bool FSndMessage = false;
    bool FEnableUnreadManager = false;
};
