/*
 * Plays one of three notification sound kinds through a plug-in module loaded on the first play
 * that has a file, always on the GUI thread. notifySoundEffect reads the module only through
 * loadedModule, so it never loads it and gives null until a sound has.
 */
#include "notifysound.h"

#include "moduleloader.h"
#include "soundfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <atomic>

namespace {

constexpr quint8 kindCount = 3;

using PlayFunction = void (*)(quint8, const QString &);
using EffectFunction = const QSoundEffect *(*)(quint8);

struct SoundModule {
    PlayFunction play = nullptr;
    EffectFunction effect = nullptr;
};

// Set once soundModule has run, so other threads can see the module without loading it.
std::atomic<const SoundModule *> loadedModule{nullptr};

// Loaded on the first sound that has a file to play.
const SoundModule &soundModule()
{
    // Filled once, on first call; a missing module or symbol leaves a null pointer and plays do
    // nothing.
    static const SoundModule module{
        reinterpret_cast<PlayFunction>(resolveModuleFunction("wrenlet_soundplayer", "wrenletPlaySound")),
        reinterpret_cast<EffectFunction>(resolveModuleFunction("wrenlet_soundplayer", "wrenletSoundEffect")),
    };
    loadedModule.store(&module);
    return module;
}

void playOnGuiThread(quint8 kind)
{
    const QString file = notifySoundFile(kind);
    // Checked before soundModule, so kinds without a file never load the module.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    if (PlayFunction play = soundModule().play)
        play(kind, file);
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
    const SoundModule *module = loadedModule.load();
    return module && module->effect && kind < kindCount ? module->effect(kind) : nullptr;
}
