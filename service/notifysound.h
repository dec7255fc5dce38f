// The notification sounds: "memo.wav", "reply.wav" and "message.wav" in the
// program's sound folder, played without waiting for them.
#pragma once

#include <QtGlobal>

class QSoundEffect;

// Plays the sound of a kind (SoundStatus, SoundReply, SoundMessage) and
// returns at once. A missing file or folder, an unknown kind or a machine
// without an audio device plays nothing, and nothing is reported.
void playNotifySound(quint8 kind);

// The player of a kind once a sound of it has been started, else null.
const QSoundEffect *notifySoundEffect(quint8 kind);
