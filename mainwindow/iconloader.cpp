#include "iconloader.h"

#include "httpclient.h"
#include "links.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

// Several fetches may stall on a slow host at once; a few threads keep a new
// request from waiting behind them.
constexpr int maxFetchThreads = 4;
// An icon is small; a header announcing more than this is refused before
// its pixels are allocated.
constexpr int maxSourceSide = 4096;

} // namespace

QImage decodeIcon(const QByteArray &body)
{
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.width() > maxSourceSide || size.height() > maxSourceSide)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.scaled(IconLoader::iconSize, IconLoader::iconSize, Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

IconLoader::IconLoader(QObject *parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(maxFetchThreads);
}

IconLoader::~IconLoader()
{
    // Running fetches see the flag through httpGetPlain and end within
    // milliseconds; queued ones return at once. Answers they may still have
    // posted die with this object.
    m_stopping = true;
    m_pool.clear();
    m_pool.waitForDone();
}

bool IconLoader::request(const QString &url, const ServiceAccount &account)
{
    m_latestUrl = url;
    if (!isOpenableUrl(url))
        return false;
    if (const auto cached = m_cache.constFind(url); cached != m_cache.constEnd()) {
        emit iconReady(url, *cached);
        return true;
    }
    if (!m_pending.contains(url))
        fetch(url, account);
    return true;
}

void IconLoader::fetch(const QString &url, const ServiceAccount &account)
{
    m_pending.insert(url);
    m_pool.start([this, url, account] {
        if (m_stopping)
            return;
        QByteArray body;
        QImage image;
        if (httpGetPlain(url, account, body, [this] { return m_stopping.load(); }))
            image = decodeIcon(body);
        if (m_stopping)
            return;
        // Runs on this object's thread; dropped with the object if it is gone
        // by then (the destructor waits for this task, so `this` is valid here).
        QMetaObject::invokeMethod(this, [this, url, image] { deliver(url, image); }, Qt::QueuedConnection);
    });
}

void IconLoader::deliver(const QString &url, const QImage &image)
{
    m_pending.remove(url);
    if (image.isNull()) {
        emit iconFailed(url);
        return;
    }
    const QPixmap icon = QPixmap::fromImage(image);
    m_cache.insert(url, icon);
    emit iconReady(url, icon);
}
