/*
 * Turns picture addresses into bitmaps, trying the memory cache first, then a request shared per
 * address, then `OutsideFetch`. `loadImage` gets its data from `loadBytes`, decodes it and keeps
 * the result; callers that want the raw data use `loadBytes` directly. A failed request and
 * undecodable data both enter the address in `m_failed`, which `loadBytes` consults before it asks
 * again. The fully encoded URL is the key for bitmaps, failures and running requests alike.
 */
#include "utils/platform/network_image_loader.h"

#include "framework/log.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QImageReader>
#include <QStandardPaths>

namespace {

constexpr qint64 kImageMemoryBytes = 64 * 1024 * 1024;
constexpr qint64 kRetryFailedAfterMs = 60'000;

QString imageKey(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

NetworkImageLoader &NetworkImageLoader::instance()
{
    // Allocated and not deleted, so its destructor does not run among the static destructors at
    // exit.
    static auto *loader = new NetworkImageLoader;
    return *loader;
}

// The budget is counted in KiB, 65536 of them, the unit `keep` charges in.
NetworkImageLoader::NetworkImageLoader() : m_images(int(kImageMemoryBytes / 1024)) {}

OutsideFetch &NetworkImageLoader::fetcher()
{
    if (!m_fetch) {
        QString folder = m_cacheFolder;
        if (folder.isEmpty()) {
            const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
            if (!cache.isEmpty())
                folder = QDir(cache).filePath(QStringLiteral("images"));
        }
        m_fetch = std::make_unique<OutsideFetch>(folder);
    }
    return *m_fetch;
}

void NetworkImageLoader::setCacheFolder(const QString &folder)
{
    m_cacheFolder = folder;
    // The folder is read only when a fetcher is built, so the next `fetcher()` call makes one for
    // the new folder.
    m_fetch.reset();
}

void NetworkImageLoader::clearMemory()
{
    m_images.clear();
    m_failed.clear();
}

bool NetworkImageLoader::recentlyFailed(const QString &key) const
{
    const auto found = m_failed.constFind(key);
    // A failure exactly 60000 ms old no longer counts. Old entries stay in the hash until the
    // address succeeds or memory is cleared.
    return found != m_failed.cend() &&
           found->msecsTo(QDateTime::currentDateTimeUtc()) < kRetryFailedAfterMs;
}

std::optional<QImage> NetworkImageLoader::decode(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The product is taken in 64 bits, as two large `int` sides could overflow. A 4096 x 4096
    // picture still passes, and data whose size the reader cannot tell is refused.
    if (!size.isValid() || qint64(size.width()) * size.height() > maxPixels)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> NetworkImageLoader::cachedImage(const QUrl &url) const
{
    if (const QImage *image = m_images.object(imageKey(url)))
        return *image;
    return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> NetworkImageLoader::loadBytes(QUrl url)
{
    const QString key = imageKey(url);
    if (!OutsideFetch::isFetchable(url) || recentlyFailed(key))
        co_return std::nullopt;
    auto future = m_running.join(key, [this, url] { return fetchBytes(url); });
    co_return co_await future;
}

QCoro::Task<std::optional<QByteArray>> NetworkImageLoader::fetchBytes(QUrl url)
{
    ++m_requestCount;
    const auto answer = co_await fetcher().get(url, m_limits);
    if (!answer.ok()) {
        m_failed.insert(imageKey(url), QDateTime::currentDateTimeUtc());
        Log::note(
            QStringLiteral("Picture not loaded from ") + url.toString(QUrl::RemoveQuery) +
            QStringLiteral(": ") +
            (answer.answered ? QStringLiteral("status %1").arg(answer.status) : answer.error));
        co_return std::nullopt;
    }
    m_failed.remove(imageKey(url));
    co_return answer.body;
}

QCoro::Task<std::optional<QImage>> NetworkImageLoader::loadImage(QUrl url)
{
    if (auto held = cachedImage(url))
        co_return held;
    const auto bytes = co_await loadBytes(url);
    if (!bytes)
        co_return std::nullopt;
    auto image = decode(*bytes);
    if (!image) {
        // `fetchBytes` cleared the failure when the bytes arrived, so it is set again here and
        // undecodable data also waits out the minute.
        m_failed.insert(imageKey(url), QDateTime::currentDateTimeUtc());
        co_return std::nullopt;
    }
    keep(url, *image);
    co_return image;
}

void NetworkImageLoader::keep(const QUrl &url, const QImage &image)
{
    // A picture under 1 KiB would cost 0 and escape the budget, hence the minimum of 1. At 4 bytes
    // a pixel, 256 x 256 costs 256. The cache owns the copy and deletes it at once if it costs
    // more than the whole budget.
    m_images.insert(imageKey(url), new QImage(image),
                    int(std::max<qint64>(1, image.sizeInBytes() / 1024)));
}
