// The sound player over Qt Multimedia, built as a module of its own: Qt
// Multimedia, PulseAudio and the codecs load with the first sound, not at
// start (sounds are off by default). notifysound.cpp loads it.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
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

} // namespace

extern "C" {

// On the application's thread, with an existing file.
Q_DECL_EXPORT void wrenletPlaySound(quint8 kind, const QString &file)
{
    if (kind >= kindCount)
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

Q_DECL_EXPORT const QSoundEffect *wrenletSoundEffect(quint8 kind)
{
    return kind < kindCount ? effects()[kind].data() : nullptr;
}

} // extern "C"
