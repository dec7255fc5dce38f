// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main thread, so
// that logging out, `kill` or Ctrl+C in a terminal end the program the way
// "終了" does, settings saved. The handler only writes a byte into a pipe;
// everything else runs from the event loop.
#pragma once

#include <QObject>

class QSocketNotifier;

class SignalWatcher : public QObject {
    Q_OBJECT
public:
    // One watcher per process; it installs the handlers and restores the
    // previous ones when destroyed.
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

    bool isWatching() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
