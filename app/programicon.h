// The program's own pictures, drawn in code: the window and tray icon (a
// small wren) and the About box logo.
#pragma once

#include <QIcon>
#include <QPixmap>

QIcon wrenletIcon();
// The About box picture, 254 × 79.
QPixmap wrenletLogo();
