#include "utils/corvane/cookie_client.h"

#include "utils/service_config.h"

#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

const QByteArray userAgent = QByteArrayLiteral("CorvaneDesktop/1.0");

} // namespace

CookieClient::CookieClient(QUrl baseUrl, std::optional<QString> token, QObject *parent)
    : QObject(parent), m_baseUrl(std::move(baseUrl)), m_token(std::move(token))
{
    m_manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

QByteArray CookieClient::cookieHeader(const QString &token)
{
    return (ServiceConfig::foreverCookieName() + QStringLiteral("=token=") + token).toUtf8();
}

QNetworkRequest CookieClient::request(const QString &path) const
{
    QNetworkRequest request(QUrl(m_baseUrl.toString(QUrl::StripTrailingSlash) + path));
    request.setRawHeader("user-agent", userAgent);
    // Without a session there is no cookie to carry.
    if (m_token)
        request.setRawHeader("Cookie", cookieHeader(*m_token));
    request.setTransferTimeout(static_cast<int>(m_receiveTimeout.count()));
    return request;
}

QNetworkReply *CookieClient::get(const QNetworkRequest &request)
{
    return watch(m_manager.get(request));
}

QNetworkReply *CookieClient::post(const QNetworkRequest &request, const QByteArray &body)
{
    return watch(m_manager.post(request, body));
}

QNetworkReply *CookieClient::post(const QNetworkRequest &request, QHttpMultiPart *multiPart)
{
    return watch(m_manager.post(request, multiPart));
}

void CookieClient::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive)
{
    m_connectTimeout = connect;
    m_receiveTimeout = receive;
}

QNetworkReply *CookieClient::watch(QNetworkReply *reply)
{
    // Qt has no connect time-out of its own: any sign that the connection stands (TLS done,
    // body bytes leaving, the request written, an answer arriving) disarms the timer.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    auto disarm = [timer] { timer->stop(); };
    connect(reply, &QNetworkReply::encrypted, timer, disarm);
    connect(reply, &QNetworkReply::requestSent, timer, disarm);
    connect(reply, &QNetworkReply::metaDataChanged, timer, disarm);
    connect(reply, &QNetworkReply::readyRead, timer, disarm);
    connect(reply, &QNetworkReply::finished, timer, disarm);
    connect(reply, &QNetworkReply::uploadProgress, timer, [timer](qint64 sent, qint64) {
        if (sent > 0)
            timer->stop();
    });
    timer->start(m_connectTimeout);
    return reply;
}
