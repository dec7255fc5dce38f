#include "windowplacement.h"

#include "trayhostinterface.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>

WindowPlacement::WindowPlacement(QWidget *window, Settings &settings, TrayHostInterface *trayHost)
    : QObject(window), m_window(window), m_settings(settings), m_trayHost(trayHost),
      m_normalBounds(window->geometry())
{
    setObjectName(QStringLiteral("windowPlacement"));
    window->installEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // Qt reports the maximised geometry while maximised; the placement
        // keeps the last normal bounds.
        if (m_window->isVisible() && m_window->windowState() == Qt::WindowNoState)
            m_normalBounds = m_window->geometry();
        break;
    case QEvent::WindowStateChange: {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        if (!(change->oldState() & Qt::WindowMinimized) && (m_window->windowState() & Qt::WindowMinimized)) {
            m_maximizedBeforeMinimize = change->oldState() & Qt::WindowMaximized;
            onMinimized();
        }
        // Showing the window again brings its taskbar entry back; nothing to
        // do on restoring.
        break;
    }
    default:
        break;
    }
    return false;
}

void WindowPlacement::onMinimized()
{
    if (m_stopped || !m_settings.minimizeInTaskTray() || !m_trayHost || !m_trayHost->isTrayAvailable())
        return;
    // Leave the taskbar: only the tray icon remains. Hiding is deferred out
    // of the state-change notification.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_window->isMinimized())
                m_window->hide();
        },
        Qt::QueuedConnection);
}

void WindowPlacement::restore()
{
    Qt::WindowStates state = m_window->windowState();
    if (state & Qt::WindowMinimized) {
        state &= ~Qt::WindowMinimized;
        if (m_maximizedBeforeMinimize)
            state |= Qt::WindowMaximized;
    }
    m_window->setWindowState(state);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void WindowPlacement::applyTopMost()
{
    if (m_stopped || !m_settings.topMost() || (m_window->windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    const bool visible = m_window->isVisible();
    const Qt::WindowStates state = m_window->windowState();
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_window->setWindowState(state);
    if (visible && !m_window->isVisible())
        m_window->show();
}

// The INI section of the placement, as existing files spell it.
QString WindowPlacement::placementName() const
{
    return QStringLiteral("FormMain");
}

QRect WindowPlacement::normalBounds() const
{
    return m_normalBounds;
}

void WindowPlacement::setNormalBounds(const QRect &bounds)
{
    QRect rect = bounds;
    // Before the first show the layout holds the window to its minimum size
    // itself; asking for the hint here would lay the window out before show.
    if (m_window->isVisible()) {
        rect.setWidth(std::max(rect.width(), m_window->minimumSizeHint().width()));
        rect.setHeight(std::max(rect.height(), m_window->minimumSizeHint().height()));
    }
    // A hand-edited size beyond the screens would make a window of gigabytes.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        rect.setSize(rect.size().boundedTo(screen->availableVirtualSize()));
    // A placement saved on a screen that is gone would leave the window
    // unreachable: bring it onto the primary screen.
    bool onScreen = false;
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(rect);
    if (!onScreen)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            rect.moveTopLeft(screen->availableGeometry().topLeft());
    m_window->setGeometry(rect);
    m_normalBounds = rect;
}

int WindowPlacement::windowStateValue() const
{
    if (m_window->isMaximized())
        return 2;
    // A window minimised or in the tray comes back as it was before.
    if (m_window->isMinimized())
        return m_maximizedBeforeMinimize ? 2 : 0;
    return 0;
}

void WindowPlacement::setWindowStateValue(int state)
{
    const Qt::WindowStates current = m_window->windowState();
    switch (state) {
    case 1:
        m_window->setWindowState(current | Qt::WindowMinimized);
        break;
    case 2:
        m_window->setWindowState((current & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        m_window->setWindowState(current & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
}
