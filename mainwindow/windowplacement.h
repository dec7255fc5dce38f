// The main window's place on the desktop: its normal bounds and state as the
// settings store them, the way back from a minimised or tray-only window,
// leaving the taskbar when minimised to the tray, and staying on top.
#pragma once

#include "settings.h"

#include <QObject>
#include <QRect>

class QWidget;
class TrayHostInterface;

class WindowPlacement : public QObject, public PlacedWindow {
    Q_OBJECT
public:
    // Follows `window`'s moves, sizes and states from now on.
    WindowPlacement(QWidget *window, Settings &settings, TrayHostInterface *trayHost);

    // Tray icon click or double click: the window comes back to the front,
    // maximised again when it was before it was minimised.
    void restore();
    // With the "always on top" setting the window gets the flag the first
    // time the application loses the focus.
    void applyTopMost();
    // The window is closing: it no longer leaves the taskbar or changes its flags.
    void stop() { m_stopped = true; }

    // PlacedWindow
    QString placementName() const override;
    QRect normalBounds() const override;
    void setNormalBounds(const QRect &bounds) override;
    int windowStateValue() const override;
    void setWindowStateValue(int state) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onMinimized();

    QWidget *m_window;
    Settings &m_settings;
    TrayHostInterface *m_trayHost;
    QRect m_normalBounds;
    bool m_maximizedBeforeMinimize = false;
    bool m_stopped = false;
};
