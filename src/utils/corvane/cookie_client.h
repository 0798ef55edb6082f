#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QHttpMultiPart;
class QNetworkReply;

// The HTTP client that carries the session cookie, for file uploads and downloads from the
// service. It is made for one token: the transport builds a new one whenever the token
// changes, so a client never carries the cookie of an ended session.
//
// Requests go to the base address followed by a path, with the fixed "user-agent" and
// "Cookie: <cookie name>=token=<token>" headers, a connect time-out (no sign of a connection
// within it aborts the request) and a receive time-out (no data moving for that long aborts
// it). Redirects are followed only within the same host, so the cookie never leaves it.
class CookieClient : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultConnectTimeout{3000};
    static constexpr std::chrono::milliseconds defaultReceiveTimeout{60000};

    CookieClient(QUrl baseUrl, std::optional<QString> token, QObject *parent = nullptr);

    const QUrl &baseUrl() const { return m_baseUrl; }
    const std::optional<QString> &token() const { return m_token; }

    // The "Cookie" header value for `token`: "<cookie name>=token=<token>".
    static QByteArray cookieHeader(const QString &token);

    // A request for the base address followed by `path`, with the client's headers.
    QNetworkRequest request(const QString &path) const;

    // Sends a request made by `request` (its headers may be added to). The reply belongs to
    // this client; the caller deletes it when done (deleteLater).
    QNetworkReply *get(const QNetworkRequest &request);
    QNetworkReply *post(const QNetworkRequest &request, const QByteArray &body);
    QNetworkReply *post(const QNetworkRequest &request, QHttpMultiPart *multiPart);

    // Tests shorten the time-outs.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive);

private:
    QNetworkReply *watch(QNetworkReply *reply);

    QUrl m_baseUrl;
    std::optional<QString> m_token;
    QNetworkAccessManager m_manager;
    std::chrono::milliseconds m_connectTimeout = defaultConnectTimeout;
    std::chrono::milliseconds m_receiveTimeout = defaultReceiveTimeout;
};
