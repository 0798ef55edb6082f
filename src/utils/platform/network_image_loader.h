#pragma once

#include "framework/shared_run.h"
#include "utils/platform/outside_fetch.h"

#include <QByteArray>
#include <QCache>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

// The one loader of pictures named by address (avatars, project pictures, site icons), shared
// by every view: answers are kept on disk (see `OutsideFetch`) and decoded pictures in memory,
// and views that ask for the same address while it loads share one request. Requests carry no
// session and are capped in size and time. An address that failed is not asked again for a
// minute, so a list of people with a broken picture does not ask for it once per row.
class NetworkImageLoader : public QObject
{
    Q_OBJECT
public:
    static NetworkImageLoader &instance();

    // Bitmap pictures larger than this many pixels are refused before they are decoded.
    static constexpr qint64 maxPixels = 4096LL * 4096LL;

    // The decoded bitmap of an address, none when it cannot be fetched or read.
    QCoro::Task<std::optional<QImage>> loadImage(QUrl url);
    // The bitmap already held in memory, without a request.
    std::optional<QImage> cachedImage(const QUrl &url) const;
    // Holds a picture read elsewhere as the one of `url`.
    void keep(const QUrl &url, const QImage &image);
    // The raw answer (an SVG picture, say), none when it cannot be fetched.
    QCoro::Task<std::optional<QByteArray>> loadBytes(QUrl url);

    // Decodes bitmap data (PNG, JPEG, GIF, ICO ...); none when it is not a picture or too large.
    static std::optional<QImage> decode(const QByteArray &data);

    // Where answers are kept on disk; the default is "images" in the user's cache folder.
    void setCacheFolder(const QString &folder);
    void setLimits(OutsideFetch::Limits limits) { m_limits = limits; }
    OutsideFetch::Limits limits() const { return m_limits; }
    // Forgets what is held in memory and the failed addresses (tests, sign-out).
    void clearMemory();
    // How many requests went out (tests).
    int requestCount() const { return m_requestCount; }

private:
    NetworkImageLoader();
    OutsideFetch &fetcher();
    QCoro::Task<std::optional<QByteArray>> fetchBytes(QUrl url);
    bool recentlyFailed(const QString &key) const;

    std::unique_ptr<OutsideFetch> m_fetch;
    QString m_cacheFolder;
    OutsideFetch::Limits m_limits;
    QCache<QString, QImage> m_images;
    QHash<QString, QDateTime> m_failed;
    KeyedSharedRun<QString, std::optional<QByteArray>> m_running;
    int m_requestCount = 0;
};
