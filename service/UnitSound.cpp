#include "UnitSound.h"

#include "UnitUtil.h"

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

constexpr quint8 KindCount = 3;

// One player per kind, made on first use and owned by the application, so a
// sound played again restarts instead of piling up players.
std::array<QPointer<QSoundEffect>, KindCount> &Effects()
{
    static std::array<QPointer<QSoundEffect>, KindCount> effects;
    return effects;
}

void PlayOnGuiThread(quint8 kind)
{
    const QString file = NotifySoundFile(kind);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // Without an output device a player warns at every start and never
    // finishes, so nothing is started at all.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;

    QPointer<QSoundEffect> &effect = Effects()[kind];
    if (!effect)
        effect = new QSoundEffect(QCoreApplication::instance());
    const QUrl url = QUrl::fromLocalFile(file);
    if (effect->source() != url)
        effect->setSource(url);
    effect->play();
}

} // namespace

void PlayNotifySound(quint8 kind)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (kind >= KindCount || !app)
        return;
    if (QThread::currentThread() == app->thread())
        PlayOnGuiThread(kind);
    else
        QMetaObject::invokeMethod(app, [kind] { PlayOnGuiThread(kind); }, Qt::QueuedConnection);
}

const QSoundEffect *NotifySoundEffect(quint8 kind)
{
    return kind < KindCount ? Effects()[kind].data() : nullptr;
}
