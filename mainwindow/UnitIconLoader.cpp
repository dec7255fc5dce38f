#include "UnitIconLoader.h"

#include "UnitHttp.h"
#include "UnitLinks.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

// Several fetches may stall on a slow host at once; a few threads keep a new
// request from waiting behind them.
constexpr int MaxFetchThreads = 4;
// An icon is small; a header announcing more than this is refused before
// its pixels are allocated.
constexpr int MaxSourceSide = 4096;

} // namespace

QImage DecodeIcon(const QByteArray &body)
{
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.width() > MaxSourceSide || size.height() > MaxSourceSide)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.scaled(TIconLoader::IconSize, TIconLoader::IconSize, Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

TIconLoader::TIconLoader(QObject *parent) : QObject(parent)
{
    FPool.setMaxThreadCount(MaxFetchThreads);
}

TIconLoader::~TIconLoader()
{
    // Running fetches see the flag through HttpGetPlain and end within
    // milliseconds; queued ones return at once. Answers they may still have
    // posted die with this object.
    FStopping = true;
    FPool.clear();
    FPool.waitForDone();
}

bool TIconLoader::Request(const QString &url, const TServiceAccount &account)
{
    FLatestUrl = url;
    if (!IsOpenableUrl(url))
        return false;
    if (const auto cached = FCache.constFind(url); cached != FCache.constEnd()) {
        emit IconReady(url, *cached);
        return true;
    }
    if (!FPending.contains(url))
        Fetch(url, account);
    return true;
}

void TIconLoader::Fetch(const QString &url, const TServiceAccount &account)
{
    FPending.insert(url);
    FPool.start([this, url, account] {
        if (FStopping)
            return;
        QByteArray body;
        QImage image;
        if (HttpGetPlain(url, account, body, [this] { return FStopping.load(); }))
            image = DecodeIcon(body);
        if (FStopping)
            return;
        // Runs on this object's thread; dropped with the object if it is gone
        // by then (the destructor waits for this task, so `this` is valid here).
        QMetaObject::invokeMethod(this, [this, url, image] { Deliver(url, image); }, Qt::QueuedConnection);
    });
}

void TIconLoader::Deliver(const QString &url, const QImage &image)
{
    FPending.remove(url);
    if (image.isNull()) {
        emit IconFailed(url);
        return;
    }
    const QPixmap icon = QPixmap::fromImage(image);
    FCache.insert(url, icon);
    emit IconReady(url, icon);
}
