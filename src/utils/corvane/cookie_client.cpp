/*
 * Sends requests with the session cookie and keeps count of those still running. `request` builds
 * the address and headers, `get` and `post` add the limits from `options`, and both pass through
 * `counted`, whose number tells a retired client when it may delete itself. The lifeline guard
 * tells a call that outlives the client not to touch it.
 */
#include "utils/corvane/cookie_client.h"

#include "utils/service_config.h"

#include <QIODevice>
#include <QNetworkRequest>

namespace {

const QByteArray cookieClientUserAgent = QByteArrayLiteral("CorvaneDesktop/1.0");

} // namespace

CookieClient::CookieClient(QUrl baseUrl, std::optional<QString> token, QObject *parent)
    : QObject(parent), m_baseUrl(std::move(baseUrl)), m_token(std::move(token))
{}

CookieClient::~CookieClient()
{
    m_lifeline.end();
}

QByteArray CookieClient::cookieHeader(const QString &token)
{
    return (ServiceConfig::foreverCookieName() + QStringLiteral("=token=") + token).toUtf8();
}

QNetworkRequest CookieClient::request(const QString &path) const
{
    // Only the base's trailing slash is dropped, so `path` has to bring its own leading one.
    QNetworkRequest request(QUrl(m_baseUrl.toString(QUrl::StripTrailingSlash) + path));
    request.setRawHeader("user-agent", cookieClientUserAgent);
    // Without a session there is no cookie to carry.
    if (m_token)
        request.setRawHeader("Cookie", cookieHeader(*m_token));
    return request;
}

HttpCallOptions CookieClient::options(qint64 bodyBytes) const
{
    HttpCallOptions options;
    options.connectTimeout = m_connectTimeout;
    options.transferTimeout = m_receiveTimeout;
    options.deadline = HttpCallOptions::uploadDeadline(bodyBytes);
    options.maxAnswerBytes = maxAnswerBytes;
    options.redirects = HttpRedirects::sameOrigin;
    options.owner = m_lifeline.guard();
    return options;
}

QCoro::Task<HttpAnswer> CookieClient::get(QNetworkRequest request)
{
    return counted(HttpCall::get(m_manager, std::move(request), options(0)));
}

QCoro::Task<HttpAnswer> CookieClient::post(QNetworkRequest request, QByteArray body)
{
    // The size is taken in a statement of its own: the call below moves the body, and the order in
    // which arguments are evaluated is not fixed.
    HttpCallOptions callOptions = options(body.size());
    return counted(HttpCall::post(m_manager, std::move(request), std::move(body), callOptions));
}

QCoro::Task<HttpAnswer> CookieClient::post(QNetworkRequest request, QIODevice *body,
                                           std::function<void(QNetworkReply *)> onSent)
{
    HttpCallOptions callOptions = options(body->size());
    callOptions.onSent = std::move(onSent);
    return counted(HttpCall::post(m_manager, std::move(request), body, std::move(callOptions)));
}

QCoro::Task<HttpAnswer> CookieClient::counted(QCoro::Task<HttpAnswer> call)
{
    // A retired client waits for its running calls; one destroyed with its parent ends them.
    const auto alive = m_lifeline.guard();
    ++m_running;
    std::optional<HttpAnswer> answer;
    // Held back so that the count goes down for a failed call too, before the error reaches the
    // caller.
    std::exception_ptr failure;
    try {
        answer = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    // `alive` is tested first because the members are gone once the client is. With two calls
    // running at `retire`, the first to end leaves 1, and the second reaches 0 and deletes the
    // client.
    if (alive && --m_running == 0 && m_retired)
        deleteLater();
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*answer);
}

void CookieClient::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive)
{
    m_connectTimeout = connect;
    m_receiveTimeout = receive;
}

void CookieClient::retire()
{
    setParent(nullptr);
    m_retired = true;
    if (m_running == 0)
        deleteLater();
}
