#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

// How long a second start waits for the running copy to take its message.
constexpr int handoverMsec = 3000;

const QByteArray activateMessage("activate\n");

} // namespace

SingleInstance::SingleInstance(const QString &settingsFileName, QObject *parent)
    : QObject(parent)
{
    const QFileInfo settings(settingsFileName);
    m_lockFileName = settings.absoluteDir().filePath(settings.completeBaseName() + QStringLiteral(".lock"));
    // Socket paths are short; the name stands for the lock's full path, so
    // copies on other settings files run side by side.
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(m_lockFileName), QCryptographicHash::Sha1);
    m_serverName = QStringLiteral("wrenlet-") + QString::fromLatin1(hash.toHex().left(16));
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Start SingleInstance::start()
{
    m_lock = std::make_unique<QLockFile>(m_lockFileName);
    // Never stale by age: a lock is stale only when its process is gone.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen();
        return Start::First;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        m_error = m_lock->error() == QLockFile::PermissionError ? qt_error_string(EACCES)
                                                                : QStringLiteral("unknown error");
        m_lock.reset();
        return Start::LockFailed;
    }
    m_lock.reset();

    // Another copy holds the lock: ask it to show its window. Should it not
    // answer (it is just starting or busy), this copy still ends: two copies
    // on one settings file would lose one's changes.
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (socket.waitForConnected(handoverMsec)) {
        socket.write(activateMessage);
        socket.waitForBytesWritten(handoverMsec);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(handoverMsec);
    }
    return Start::Running;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a copy that crashed would block the name; the
    // lock says no copy is running, so it can go.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName))
        return; // the lock still guards the files; only the raising is lost
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            const auto read = [this, socket] {
                if (socket->readAll().contains('\n'))
                    emit activationRequested();
            };
            connect(socket, &QLocalSocket::readyRead, this, read);
            if (socket->bytesAvailable() > 0)
                read();
        }
    });
}

QString SingleInstance::lockFailedMessage() const
{
    return QStringLiteral("ロックファイル \"%1\" を作成できません。%2\n"
                          "二重起動を防げないまま起動します。")
        .arg(QDir::toNativeSeparators(m_lockFileName), m_error);
}
