// Author icons for the detail pane: fetched off the window's thread through
// the account's proxy settings, scaled to 75 x 75 and kept in memory by URL.
#pragma once

#include "UnitRaderadWorker.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <atomic>

class TIconLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int IconSize = 75;

    explicit TIconLoader(QObject *parent = nullptr);
    // Asks every fetch to stop and joins them; no signal is emitted from then on.
    ~TIconLoader() override;

    // Asks for the icon at url and remembers it as the latest request.
    // - cached: IconReady is emitted before this returns;
    // - otherwise it is fetched in the background (once, however often it is
    //   asked for meanwhile) and IconReady or IconFailed follows on this
    //   object's thread;
    // - only http:// and https:// addresses are fetched: any other url
    //   returns false and nothing is emitted.
    // Answers come in the order the fetches end, not the order of the
    // requests: a receiver that shows one icon should take an answer only
    // when its url equals LatestUrl(), so that a slow answer for a row shown
    // earlier never replaces the icon of the row shown now.
    bool Request(const QString &url, const TServiceAccount &account);

    QString LatestUrl() const { return FLatestUrl; }
    bool IsCached(const QString &url) const { return FCache.contains(url); }
    // Fetches still running or waiting for a thread.
    int PendingCount() const { return int(FPending.size()); }

signals:
    void IconReady(const QString &url, const QPixmap &icon);
    // The fetch or the decoding failed. Nothing is remembered: a later
    // Request for the same url tries again.
    void IconFailed(const QString &url);

private:
    void Fetch(const QString &url, const TServiceAccount &account);
    void Deliver(const QString &url, const QImage &image);

    QThreadPool FPool;
    std::atomic<bool> FStopping{false};
    QHash<QString, QPixmap> FCache;
    QSet<QString> FPending;
    QString FLatestUrl;
};

// The body of an answer decoded as an image and scaled to 75 x 75 (the
// icon is stretched, as the service's pages show it); a null image when the
// body is no image this program can read.
QImage DecodeIcon(const QByteArray &body);
