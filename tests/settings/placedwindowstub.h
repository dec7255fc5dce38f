// A window whose placement the settings load and save, without a window.
#pragma once

#include "settings.h"

#include <QRect>

class PlacedWindowStub : public PlacedWindow {
public:
    QString placementName() const override { return QStringLiteral("FormMain"); }
    QRect normalBounds() const override { return bounds; }
    void setNormalBounds(const QRect &value) override { bounds = value; }
    int windowStateValue() const override { return state; }
    void setWindowStateValue(int value) override { state = value; }

    QRect bounds{913, 137, 360, 480}; // the window's design values
    int state = 0;
};
