// Where the notification sounds are found.
#pragma once

#include <QString>
#include <QtGlobal>

// Sound kinds of playNotifySound.
enum : quint8 { SoundStatus = 0, SoundReply = 1, SoundMessage = 2 };
// "<program folder>/sound/memo.wav" etc., or empty for an unknown kind. An
// installed copy finds its sounds in "<prefix>/share/wrenlet/sound/"; when no
// file exists the path beside the program is returned (it plays nothing).
QString notifySoundFile(quint8 kind);
