/*
 * Maps a sound kind to the path of its WAV file. It tries, in order, the sound folder beside the
 * program, the share folder of an install prefix and the generic data locations, and falls back to
 * the path beside the program.
 */
#include "soundfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// ---------------------------------------------------------------------------
// Sound files

QString notifySoundFile(quint8 kind)
{
    const char *name = nullptr;
    switch (kind) {
    case SoundStatus: name = "memo.wav"; break;
    case SoundReply: name = "reply.wav"; break;
    case SoundMessage: name = "message.wav"; break;
    default: return {};
    }
    const QString fileName = QString::fromLatin1(name);
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString beside = QDir(appDir).filePath(QStringLiteral("sound/") + fileName);
    if (QFileInfo::exists(beside))
        return beside;

    // An installed copy: <prefix>/bin/wrenlet with <prefix>/share/wrenlet/sound.
    const QString relative = QStringLiteral("wrenlet/sound/") + fileName;
    // The path climbs out of the program's folder, so cleanPath folds the ".." away:
    // /usr/bin/../share becomes /usr/share.
    const QString prefixShare = QDir(appDir).filePath(QStringLiteral("../share/") + relative);
    if (QFileInfo::exists(prefixShare))
        return QDir::cleanPath(prefixShare);
    const QString located = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
    if (!located.isEmpty())
        return located;
    return beside;
}
