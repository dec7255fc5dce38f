// ImageListStatus: the three 13 × 13 row marks, drawn by the program so that
// they need no image files: red "N" (unread), blue "!" (addressed to the
// user), teal speech bubble (the user's own).
#pragma once

#include <QImage>
#include <QString>

constexpr int stateImageSize = 13;

// The image of a state index (StateIndexUnread, StateIndexReplyToMe,
// StateIndexOwn); a null image for -1 and any other value.
const QImage &stateImage(int state);
// The same mark as words, for screen readers; empty where no image is drawn.
QString stateText(int state);
