// One copy of the program per settings file: the first start holds a lock
// file beside the settings and listens on a local socket; a second start
// asks the first to bring its window to the front and ends, so that two
// copies never overwrite each other's settings and NG words.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        First,      // this copy holds the lock: go on and start the window
        Running,    // another copy runs (and was asked to come to the front): end
        LockFailed, // no lock for another reason (errorString): go on unguarded
    };

    // settingsFileName: the settings file the lock guards ("wrenlet.ini"
    // gives "wrenlet.lock" beside it).
    explicit SingleInstance(const QString &settingsFileName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock (a lock left by a copy that crashed is taken over) or
    // tells the running copy to come to the front.
    Start start();
    QString lockFileName() const { return m_lockFileName; }
    QString errorString() const { return m_error; }
    // The local socket's name, the same for every copy on these settings.
    QString serverName() const { return m_serverName; }

    // The text shown when the lock could not be had (the program goes on).
    QString lockFailedMessage() const;

signals:
    // A second start asked this copy to show its window.
    void activationRequested();

private:
    void listen();

    QString m_lockFileName;
    QString m_serverName;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
