#pragma once

// One HTTP request, the one way. Every request the client makes goes through `HttpCall`:
//
//     HttpCallOptions options;
//     options.owner = m_lifeline.guard();
//     const HttpAnswer answer = co_await HttpCall::get(m_network, request, options);
//     // here the owner is known to be alive
//
// What every call gets:
// - a transfer time-out (Qt's own per request: no byte moving for that long ends it), 30 s
//   unless the caller names another; optionally a connect time-out as well;
// - an overall deadline: however the bytes trickle in, the whole request (sending, waiting,
//   reading the answer) ends within it (two minutes unless the caller sizes it to its job);
// - a cap on the answer's size (8 MB unless given): an answer that announces or reaches more is
//   cut off and fails, it is never handed on truncated;
// - exactly the cookies the caller put on the request: the manager's cookie store is neither
//   read nor filled, so a cookie a server sets never rides along on a later request, nor does
//   a stored one replace a session cookie set by hand;
// - redirects followed only to the same origin (scheme, host and port), so a token in the
//   query or a session cookie never reaches another site; requests that carry neither may
//   allow Qt's usual rule (no step from https down to http), and a client whose service never
//   redirects may follow none and judge the 3xx answer itself;
// - the answer read whole, taken from the reply as it arrives (never copied whole in one turn of
//   the event loop), and the reply deleted, also when its manager goes away first;
// - after the wait, the owner checked: when it has gone, `HttpAbandonedError`, and nothing of
//   the owner is touched;
// - an answer of any HTTP status is an answer (the caller judges the status); no complete HTTP
//   answer (refused, cut short, TLS failure, time-out, a refused redirect, a body the network
//   layer could not decode, one over the cap) is `HttpNoAnswerError`, whose text never holds
//   the query of an address (queries carry tokens and arguments).

#include "framework/lifeline.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

class QIODevice;
class QNetworkAccessManager;

// An HTTP answer: the status, whatever it is, and the whole body.
struct HttpAnswer
{
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    // The first header of that name (any case); empty when there is none.
    QByteArray header(const QByteArray &name) const;
};

// Which redirects a request may follow.
enum class HttpRedirects {
    sameOrigin, // only to the same scheme, host and port: for anything carrying credentials
    noLessSafe, // any, except from https down to http: for requests that carry nothing secret
    none,       // none: a redirect is an answer like any other, for the caller to judge
};

struct HttpCallOptions
{
    static constexpr std::chrono::milliseconds defaultTransferTimeout{30000};
    static constexpr std::chrono::milliseconds defaultDeadline{120000};
    static constexpr qint64 defaultMaxAnswerBytes = 8 * 1024 * 1024;

    // No byte moving in either direction for this long ends the request. Zero: no time-out.
    std::chrono::milliseconds transferTimeout = defaultTransferTimeout;
    // The whole request ends within this, however slowly its bytes move. Zero: no deadline.
    std::chrono::milliseconds deadline = defaultDeadline;
    // An answer body (as decoded) larger than this fails the call. Zero: no cap.
    qint64 maxAnswerBytes = defaultMaxAnswerBytes;
    // No sign of a connection (TLS done, the request written, an answer begun) within this long
    // ends the request. Qt has no such time-out of its own.
    std::optional<std::chrono::milliseconds> connectTimeout;
    HttpRedirects redirects = HttpRedirects::sameOrigin;
    // Checked after the wait: the call fails with HttpAbandonedError when the owner has gone.
    std::optional<Lifeline::Guard> owner;
    // Handed the reply as soon as the request is sent, for a caller that may abort it (a
    // cancelled upload); an aborted request fails like a timed-out one. The reply is gone once
    // the call has ended: keep it in a QPointer.
    std::function<void(QNetworkReply *)> onSent;

    // A deadline for sending `bytes`: a minute to spare plus the time the bytes take at a slow
    // line's pace (256 kbit/s), so a large upload is not cut off while it moves.
    static std::chrono::milliseconds uploadDeadline(qint64 bytes);
};

// Every failure of a call.
class HttpError : public std::runtime_error
{
public:
    explicit HttpError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The request got no HTTP answer.
class HttpNoAnswerError : public HttpError
{
public:
    enum class Reason {
        network,         // refused, cut short, TLS, host not found, a body that could not
                         // be decoded ... (Qt's text, no queries)
        timedOut,        // a time-out or the deadline of the call ended it
        redirectRefused, // the answer sent the request to another origin
        tooLarge,        // the answer was larger than the call's cap
    };

    HttpNoAnswerError(Reason reason, const QString &message);
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// The call's owner went away while it waited, or the manager was destroyed under the request.
class HttpAbandonedError : public HttpError
{
public:
    using HttpError::HttpError;
};

class HttpCall
{
public:
    static QCoro::Task<HttpAnswer> get(QNetworkAccessManager &network, QNetworkRequest request,
                                       HttpCallOptions options = {});
    static QCoro::Task<HttpAnswer> post(QNetworkAccessManager &network, QNetworkRequest request,
                                        QByteArray body, HttpCallOptions options = {});
    // The device is handed to the reply, which deletes it; it must be open for reading.
    static QCoro::Task<HttpAnswer> post(QNetworkAccessManager &network, QNetworkRequest request,
                                        QIODevice *body, HttpCallOptions options = {});

    // `text` with the query and fragment cut from every address in it: network error texts
    // may quote the request address, which can carry a token and the arguments.
    static QString withoutQueries(const QString &text);

private:
    enum class Method { get, post };
    static QCoro::Task<HttpAnswer> run(QNetworkAccessManager &network, Method method,
                                       QNetworkRequest request, QByteArray bytes, QIODevice *device,
                                       HttpCallOptions options);
};
