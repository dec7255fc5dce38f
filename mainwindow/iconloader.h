// Author icons for the detail pane: fetched off the window's thread through
// the account's proxy settings, scaled to 75 x 75 and kept in memory by URL.
#pragma once

#include "servicerequest.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <atomic>

class IconLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int iconSize = 75;

    explicit IconLoader(QObject *parent = nullptr);
    // Asks every fetch to stop and joins them; no signal is emitted from then on.
    ~IconLoader() override;

    // Asks for the icon at url and remembers it as the latest request.
    // - cached: iconReady is emitted before this returns;
    // - otherwise it is fetched in the background (once, however often it is
    //   asked for meanwhile) and iconReady or iconFailed follows on this
    //   object's thread;
    // - only http:// and https:// addresses are fetched: any other url
    //   returns false and nothing is emitted.
    // Answers come in the order the fetches end, not the order of the
    // requests: a receiver that shows one icon should take an answer only
    // when its url equals latestUrl(), so that a slow answer for a row shown
    // earlier never replaces the icon of the row shown now.
    bool request(const QString &url, const ServiceAccount &account);

    QString latestUrl() const { return m_latestUrl; }
    bool isCached(const QString &url) const { return m_cache.contains(url); }
    // Fetches still running or waiting for a thread.
    int pendingCount() const { return int(m_pending.size()); }

signals:
    void iconReady(const QString &url, const QPixmap &icon);
    // The fetch or the decoding failed. Nothing is remembered: a later
    // Request for the same url tries again.
    void iconFailed(const QString &url);

private:
    void fetch(const QString &url, const ServiceAccount &account);
    void deliver(const QString &url, const QImage &image);

    QThreadPool m_pool;
    std::atomic<bool> m_stopping{false};
    QHash<QString, QPixmap> m_cache;
    QSet<QString> m_pending;
    QString m_latestUrl;
};

// The body of an answer decoded as an image and scaled to 75 x 75 (the
// icon is stretched, as the service's pages show it); a null image when the
// body is no image this program can read.
QImage decodeIcon(const QByteArray &body);
