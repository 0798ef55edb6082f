#pragma once

#include "framework/http_call.h"
#include "framework/lifeline.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <optional>

class QIODevice;

// The HTTP client that carries the session cookie, for file uploads and downloads from the
// service. It is made for one token: the transport builds a new one whenever the token
// changes, so a client never carries the cookie of an ended session.
//
// Requests go to the base address followed by a path, with the fixed "user-agent" and
// "Cookie: <cookie name>=token=<token>" headers, through HttpCall: a connect time-out (no sign
// of a connection within it ends the request), a receive time-out (no data moving for that
// long ends it), a deadline sized to the body it sends (HttpCallOptions::uploadDeadline),
// answers of at most `maxAnswerBytes`, redirects only within the same origin, and exactly the
// cookie set here (no cookie a server sets is kept or sent back).
class CookieClient : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultConnectTimeout{3000};
    static constexpr std::chrono::milliseconds defaultReceiveTimeout{60000};
    // The service answers an upload with a short JSON record.
    static constexpr qint64 maxAnswerBytes = 1024 * 1024;

    CookieClient(QUrl baseUrl, std::optional<QString> token, QObject *parent = nullptr);
    ~CookieClient() override;

    const QUrl &baseUrl() const { return m_baseUrl; }
    const std::optional<QString> &token() const { return m_token; }

    // The "Cookie" header value for `token`: "<cookie name>=token=<token>".
    static QByteArray cookieHeader(const QString &token);

    // A request for the base address followed by `path`, with the client's headers.
    QNetworkRequest request(const QString &path) const;

    // Sends a request made by `request` (its headers may be added to). Fails as HttpCall does.
    QCoro::Task<HttpAnswer> get(QNetworkRequest request);
    QCoro::Task<HttpAnswer> post(QNetworkRequest request, QByteArray body);
    // The device goes to the request, which deletes it; it must be open for reading.
    QCoro::Task<HttpAnswer> post(QNetworkRequest request, QIODevice *body,
                                 std::function<void(QNetworkReply *)> onSent = {});

    // Tests shorten the time-outs.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive);

    // The client is no longer handed out: it deletes itself once its requests have ended
    // (at once when none is running).
    void retire();

private:
    HttpCallOptions options(qint64 bodyBytes) const;
    QCoro::Task<HttpAnswer> counted(QCoro::Task<HttpAnswer> call);

    QUrl m_baseUrl;
    std::optional<QString> m_token;
    QNetworkAccessManager m_manager;
    std::chrono::milliseconds m_connectTimeout = defaultConnectTimeout;
    std::chrono::milliseconds m_receiveTimeout = defaultReceiveTimeout;
    int m_running = 0;
    bool m_retired = false;
    Lifeline m_lifeline;
};
