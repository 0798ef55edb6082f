#include "utils/platform/outside_fetch.h"

#include <QCoroNetworkReply>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace {

// Keeps no cookie and offers none: nothing a site sets travels to another request.
class NoCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

constexpr qint64 kOutsideDiskCacheBytes = 64 * 1024 * 1024;

} // namespace

OutsideFetch::OutsideFetch(const QString &cacheFolder, QObject *parent) : QObject(parent)
{
    m_network.setCookieJar(new NoCookieJar(&m_network));
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!cacheFolder.isEmpty()) {
        auto *cache = new QNetworkDiskCache(&m_network);
        cache->setCacheDirectory(cacheFolder);
        cache->setMaximumCacheSize(kOutsideDiskCacheBytes);
        m_network.setCache(cache);
    }
}

bool OutsideFetch::isFetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QCoro::Task<OutsideFetch::Result> OutsideFetch::get(QUrl url, Limits limits)
{
    Result result;
    result.finalUrl = url;
    if (!isFetchable(url)) {
        result.error = QStringLiteral("not an http or https address");
        co_return result;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(int(limits.timeout.count()));
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setRawHeader("User-Agent", "CorvaneDesktop/1.0");

    QPointer<QNetworkReply> reply = m_network.get(request);
    // Shared with the reply's handlers, which may outlive this frame.
    const auto tooLarge = std::make_shared<bool>(false);
    QNetworkReply *raw = reply.data();
    connect(raw, &QNetworkReply::downloadProgress, raw,
            [tooLarge, raw, limits](qint64 received, qint64 total) {
                if (received > limits.maxBytes || total > limits.maxBytes) {
                    *tooLarge = true;
                    raw->abort();
                }
            });
    connect(raw, &QNetworkReply::metaDataChanged, raw, [tooLarge, raw, limits] {
        const auto length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxBytes) {
            *tooLarge = true;
            raw->abort();
        }
    });
    co_await qCoro(reply.data()).waitForFinished();
    if (!reply) {
        result.error = QStringLiteral("request gone");
        co_return result;
    }
    reply->deleteLater();
    result.finalUrl = reply->url();
    if (*tooLarge) {
        result.error = QStringLiteral("answer larger than %1 bytes").arg(limits.maxBytes);
        co_return result;
    }
    const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        // Only the address, without its query, goes into texts that may be shown or logged.
        result.error =
            reply->errorString().replace(url.toString(), url.toString(QUrl::RemoveQuery));
        co_return result;
    }
    result.answered = true;
    result.status = status.toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    result.body = reply->readAll();
    if (result.body.size() > limits.maxBytes) {
        result = Result{};
        result.finalUrl = reply->url();
        result.error = QStringLiteral("answer larger than %1 bytes").arg(limits.maxBytes);
    }
    co_return result;
}
