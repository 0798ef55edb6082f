/*
 * Performs a single GET and reports the outcome as a `Result`, turning HTTP errors into text. The
 * constructor sets up the network manager with its cookie jar, redirect policy and optional disk
 * cache; `get` then checks the address, builds the request, runs it through `HttpCall` and moves
 * the answer into the result. On failure `answered` stays false and `error` says why.
 */
#include "utils/platform/outside_fetch.h"

#include "framework/http_call.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>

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
    // Replaces the manager's default jar, which would hold cookies in memory and send them back.
    // The manager takes ownership of the new one.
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
    // A relative address has an empty scheme and is refused here.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QCoro::Task<OutsideFetch::Result> OutsideFetch::get(QUrl url, Limits limits)
{
    Result result;
    result.finalUrl = url;
    // Checked before a request is built, so a refused address causes no traffic; `finalUrl` is
    // then the address as given.
    if (!isFetchable(url)) {
        result.error = QStringLiteral("not an http or https address");
        co_return result;
    }
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    // Keeps the manager from reusing credentials it cached for an earlier request.
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // An answer the disk cache still holds as usable is taken without asking the server. Without a
    // cache folder there is nothing to prefer.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setRawHeader("User-Agent", "CorvaneDesktop/1.0");

    HttpCallOptions options;
    options.transferTimeout = limits.timeout;
    options.deadline = limits.deadline;
    options.maxAnswerBytes = limits.maxBytes;
    // Nothing secret rides along: any redirect but one from https down to http is followed.
    options.redirects = HttpRedirects::noLessSafe;
    options.owner = m_lifeline.guard();
    // Where the answer came from after redirects; the reply is gone once the call has ended.
    auto finalUrl = std::make_shared<QUrl>(url);
    // The handler stores the reply's last address in a shared `QUrl`, which both it and this
    // coroutine keep alive.
    options.onSent = [finalUrl](QNetworkReply *reply) {
        QObject::connect(reply, &QNetworkReply::finished, reply,
                         [finalUrl, reply] { *finalUrl = reply->url(); });
    };
    try {
        HttpAnswer answer = co_await HttpCall::get(m_network, std::move(request), options);
        result.answered = true;
        result.status = answer.status;
        result.contentType = QString::fromLatin1(answer.header("Content-Type"));
        result.body = std::move(answer.body);
    } catch (const HttpAbandonedError &) {
        result.error = QStringLiteral("request gone");
    } catch (const HttpError &error) {
        // HttpCall's texts hold no query of an address.
        result.error = error.message();
    }
    // Set after a failure too: it is the address asked for unless the reply finished at another
    // one.
    result.finalUrl = *finalUrl;
    co_return result;
}
