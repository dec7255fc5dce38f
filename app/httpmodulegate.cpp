/*
 * Places a hold on the HTTP client's module and releases it when the given window first paints, or
 * after one second. A watcher object parented to the window does the release and then deletes
 * itself.
 */
#include "httpmodulegate.h"

#include "httpclient.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QWidget *window) : QObject(window)
    {
        window->installEventFilter(this);
        // This timer covers a window that is never shown, such as one started hidden in the tray.
        QTimer::singleShot(1000, this, &FirstPaintWatcher::release);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Released on the next turn of the event loop, once this paint is
        // done.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &FirstPaintWatcher::release);
        return QObject::eventFilter(watched, event);
    }

private:
    void release()
    {
        HttpClient::releaseModule();
        deleteLater();
    }
};

} // namespace

void holdHttpModuleUntilPainted(QWidget *window)
{
    HttpClient::holdModule();
    new FirstPaintWatcher(window);
}
