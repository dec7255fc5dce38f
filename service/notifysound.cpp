#include "notifysound.h"

#include "soundfile.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <array>

namespace {

constexpr quint8 kindCount = 3;

// One player per kind, made on first use and owned by the application, so a
// sound played again restarts instead of piling up players.
std::array<QPointer<QSoundEffect>, kindCount> &effects()
{
    static std::array<QPointer<QSoundEffect>, kindCount> effects;
    return effects;
}

void playOnGuiThread(quint8 kind)
{
    const QString file = notifySoundFile(kind);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // Without an output device a player warns at every start and never
    // finishes, so nothing is started at all.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;

    QPointer<QSoundEffect> &effect = effects()[kind];
    if (!effect)
        effect = new QSoundEffect(QCoreApplication::instance());
    const QUrl url = QUrl::fromLocalFile(file);
    if (effect->source() != url)
        effect->setSource(url);
    effect->play();
}

} // namespace

void playNotifySound(quint8 kind)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (kind >= kindCount || !app)
        return;
    if (QThread::currentThread() == app->thread())
        playOnGuiThread(kind);
    else
        QMetaObject::invokeMethod(app, [kind] { playOnGuiThread(kind); }, Qt::QueuedConnection);
}

const QSoundEffect *notifySoundEffect(quint8 kind)
{
    return kind < kindCount ? effects()[kind].data() : nullptr;
}
