#include "framework/http_call.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <memory>
#include <utility>

namespace {

// Resumes the waiting call when its reply has finished, or when the reply is destroyed without
// finishing because its manager went away (QCoro's own awaiter would wait for ever then).
class HttpReplyEnd
{
public:
    explicit HttpReplyEnd(QNetworkReply *reply) : m_reply(reply) {}

    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto pending = std::make_shared<std::coroutine_handle<>>(waiting);
        const auto resume = [pending] {
            if (const auto handle = std::exchange(*pending, {}))
                handle.resume();
        };
        QObject::connect(m_reply, &QNetworkReply::finished, resume);
        QObject::connect(m_reply, &QObject::destroyed, resume);
    }

    void await_resume() const noexcept {}

private:
    QPointer<QNetworkReply> m_reply;
};

QString secondsText(std::chrono::milliseconds time)
{
    return QString::number(double(time.count()) / 1000.0, 'g', 6) + QStringLiteral(" s");
}

QString bytesText(qint64 bytes)
{
    constexpr qint64 kb = 1024;
    if (bytes >= kb * kb && bytes % (kb * kb) == 0)
        return QString::number(bytes / (kb * kb)) + QStringLiteral(" MB");
    if (bytes >= kb && bytes % kb == 0)
        return QString::number(bytes / kb) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" bytes");
}

// What of the call's own limits cut the request off, if any.
enum class CutOff { none, connectTimeout, deadline, tooLarge };

// The limits Qt has no setting for: a connect time-out (disarmed by any sign of a standing
// connection: TLS done, body bytes leaving, the request written, an answer arriving), the
// overall deadline and the cap on the answer's size (as announced, and as it arrives).
// Answers which of them cut the request off.
std::shared_ptr<CutOff> watchLimits(QNetworkReply *reply, const HttpCallOptions &options)
{
    auto cut = std::make_shared<CutOff>(CutOff::none);
    const auto cutOff = [reply, cut](CutOff why) {
        if (*cut == CutOff::none && reply->isRunning()) {
            *cut = why;
            reply->abort();
        }
    };
    const auto startTimer = [reply](std::chrono::milliseconds timeout, auto fired) {
        auto *timer = new QTimer(reply);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply, fired);
        timer->start(timeout);
        return timer;
    };
    if (options.connectTimeout) {
        auto *timer =
            startTimer(*options.connectTimeout, [cutOff] { cutOff(CutOff::connectTimeout); });
        const auto disarm = [timer] { timer->stop(); };
        QObject::connect(reply, &QNetworkReply::encrypted, timer, disarm);
        QObject::connect(reply, &QNetworkReply::requestSent, timer, disarm);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, disarm);
        QObject::connect(reply, &QNetworkReply::readyRead, timer, disarm);
        QObject::connect(reply, &QNetworkReply::finished, timer, disarm);
        QObject::connect(reply, &QNetworkReply::uploadProgress, timer,
                         [timer](qint64 sent, qint64) {
                             if (sent > 0)
                                 timer->stop();
                         });
    }
    if (options.deadline > std::chrono::milliseconds::zero())
        startTimer(options.deadline, [cutOff] { cutOff(CutOff::deadline); });
    if (const qint64 cap = options.maxAnswerBytes; cap > 0) {
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, cutOff] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > cap)
                cutOff(CutOff::tooLarge);
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [cap, cutOff](qint64 received, qint64) {
                             if (received > cap)
                                 cutOff(CutOff::tooLarge);
                         });
    }
    return cut;
}

// The error Qt gives a reply for its HTTP status alone (qnetworkreplyhttpimpl.cpp): any other
// error of a reply with a status is the network layer's own (a body it could not decode, say)
// and leaves the answer incomplete.
QNetworkReply::NetworkError errorOfStatus(int status)
{
    if (status < 400)
        return QNetworkReply::NoError;
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        return status > 500 ? QNetworkReply::UnknownServerError
                            : QNetworkReply::UnknownContentError;
    }
}

QNetworkRequest::RedirectPolicy redirectPolicy(HttpRedirects redirects)
{
    switch (redirects) {
    case HttpRedirects::sameOrigin:
        break;
    case HttpRedirects::noLessSafe:
        return QNetworkRequest::NoLessSafeRedirectPolicy;
    case HttpRedirects::none:
        return QNetworkRequest::ManualRedirectPolicy;
    }
    return QNetworkRequest::SameOriginRedirectPolicy;
}

// Moves what the reply holds to the end of `body`, with one copy.
void takeAvailable(QNetworkReply *reply, QByteArray &body)
{
    for (qint64 available; (available = reply->bytesAvailable()) > 0;) {
        const qsizetype at = body.size();
        body.resize(at + qsizetype(available));
        const qint64 read = reply->read(body.data() + at, available);
        body.resize(at + qsizetype(std::max<qint64>(read, 0)));
        if (read <= 0)
            return;
    }
}

// How much of an answer the network layer reads ahead of the call: it pauses the connection
// there until the call has taken it. Without a bound, a fast connection hands over pieces
// faster than the loop turns, and one turn takes tens of megabytes.
constexpr qint64 readAheadBytes = 1024 * 1024;

// The answer's body taken from the reply as it arrives, a piece at a time, so that no turn of
// the event loop copies a large answer whole (50 MB held the window for a quarter of a
// second); room for a stated length within the cap is made at once, so the body is not moved
// as it grows.
std::shared_ptr<QByteArray> collectBody(QNetworkReply *reply, qint64 cap)
{
    reply->setReadBufferSize(readAheadBytes);
    auto body = std::make_shared<QByteArray>();
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, body, cap] {
        if (!body->isEmpty() || !reply->rawHeader("Content-Encoding").isEmpty())
            return;
        bool stated = false;
        const qint64 length = reply->rawHeader("Content-Length").toLongLong(&stated);
        if (stated && length > 0 && (cap <= 0 || length <= cap))
            body->reserve(qsizetype(length));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, body] { takeAvailable(reply, *body); });
    return body;
}

} // namespace

QByteArray HttpAnswer::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpError::HttpError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{}

HttpNoAnswerError::HttpNoAnswerError(Reason reason, const QString &message)
    : HttpError(message), m_reason(reason)
{}

std::chrono::milliseconds HttpCallOptions::uploadDeadline(qint64 bytes)
{
    // 256 kbit/s is 32 bytes per millisecond.
    return std::chrono::milliseconds(60000 + std::max<qint64>(bytes, 0) / 32);
}

QCoro::Task<HttpAnswer> HttpCall::get(QNetworkAccessManager &network, QNetworkRequest request,
                                      HttpCallOptions options)
{
    return run(network, Method::get, std::move(request), {}, nullptr, std::move(options));
}

QCoro::Task<HttpAnswer> HttpCall::post(QNetworkAccessManager &network, QNetworkRequest request,
                                       QByteArray body, HttpCallOptions options)
{
    return run(network, Method::post, std::move(request), std::move(body), nullptr,
               std::move(options));
}

QCoro::Task<HttpAnswer> HttpCall::post(QNetworkAccessManager &network, QNetworkRequest request,
                                       QIODevice *body, HttpCallOptions options)
{
    return run(network, Method::post, std::move(request), {}, body, std::move(options));
}

QCoro::Task<HttpAnswer> HttpCall::run(QNetworkAccessManager &network, Method method,
                                      QNetworkRequest request, QByteArray bytes, QIODevice *device,
                                      HttpCallOptions options)
{
    // Only what the caller put on the request goes out, and nothing a server answers is kept.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         redirectPolicy(options.redirects));
    request.setTransferTimeout(int(options.transferTimeout.count()));

    QPointer<QNetworkReply> reply;
    if (method == Method::get)
        reply = network.get(request);
    else if (device)
        reply = network.post(request, device);
    else
        reply = network.post(request, bytes);
    if (device)
        device->setParent(reply);
    const std::shared_ptr<CutOff> cut = watchLimits(reply, options);
    const std::shared_ptr<QByteArray> body = collectBody(reply, options.maxAnswerBytes);
    if (options.onSent)
        options.onSent(reply);

    co_await HttpReplyEnd(reply);

    // Deleted later, not now: the reply may be inside its own signal.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> release(
        reply.data(), [](QNetworkReply *r) {
            if (r)
                r->deleteLater();
        });
    if ((options.owner && !*options.owner) || !reply)
        throw HttpAbandonedError(QStringLiteral("The request was abandoned: its client is gone"));

    const auto tooLarge = [&] {
        return HttpNoAnswerError(HttpNoAnswerError::Reason::tooLarge,
                                 QStringLiteral("The answer was larger than %1; it was not read")
                                     .arg(bytesText(options.maxAnswerBytes)));
    };
    switch (*cut) {
    case CutOff::none:
        break;
    case CutOff::connectTimeout:
        throw HttpNoAnswerError(HttpNoAnswerError::Reason::timedOut,
                                QStringLiteral("The request timed out: no connection within %1")
                                    .arg(secondsText(*options.connectTimeout)));
    case CutOff::deadline:
        throw HttpNoAnswerError(HttpNoAnswerError::Reason::timedOut,
                                QStringLiteral("The request timed out: it did not end within %1")
                                    .arg(secondsText(options.deadline)));
    case CutOff::tooLarge:
        throw tooLarge();
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // Only a reply with a status whose error, if any, is the one its status gives is a whole
    // answer. The rest is none: no status at all (not HTTP), a network-layer error (a body cut
    // short, a time-out), or an error of decoding the body after the status arrived.
    if (!status.isValid() ||
        (error != QNetworkReply::NoError && error != errorOfStatus(status.toInt()))) {
        if (error == QNetworkReply::OperationCanceledError)
            // Only Qt's transfer time-out cancels a request whose owner lives and that none of
            // the limits above cut off.
            throw HttpNoAnswerError(HttpNoAnswerError::Reason::timedOut,
                                    QStringLiteral("The request timed out: no data moved for %1")
                                        .arg(secondsText(options.transferTimeout)));
        if (error == QNetworkReply::InsecureRedirectError)
            throw HttpNoAnswerError(
                HttpNoAnswerError::Reason::redirectRefused,
                QStringLiteral("The answer redirected the request to another site; "
                               "the redirect was not followed"));
        throw HttpNoAnswerError(HttpNoAnswerError::Reason::network,
                                withoutQueries(reply->errorString()));
    }

    HttpAnswer answer;
    answer.status = status.toInt();
    takeAvailable(reply, *body);
    answer.body = std::move(*body);
    // A connection closed in the middle of the body usually fails the reply, but not always:
    // under load a reply has ended without an error and with the body cut short. A body that
    // is not encoded (an encoded one is decoded and so has another length) shorter than its
    // stated length is no answer.
    if (reply->rawHeader("Content-Encoding").isEmpty()) {
        bool stated = false;
        const qint64 length = reply->rawHeader("Content-Length").toLongLong(&stated);
        if (stated && answer.body.size() < length)
            throw HttpNoAnswerError(
                HttpNoAnswerError::Reason::network,
                QStringLiteral("The connection closed before the whole answer arrived "
                               "(%1 of %2)")
                    .arg(bytesText(answer.body.size()), bytesText(length)));
    }
    // A cached answer arrives without progress reports: its size is checked here.
    if (options.maxAnswerBytes > 0 && answer.body.size() > options.maxAnswerBytes)
        throw tooLarge();
    answer.headers = reply->rawHeaderPairs();
    co_return answer;
}

QString HttpCall::withoutQueries(const QString &text)
{
    // Only queries of addresses are cut: a "?" elsewhere in the text stays.
    static const QRegularExpression address(
        QStringLiteral(R"re([a-zA-Z][a-zA-Z0-9+.-]*://\S*|/\S*)re"));
    static const QRegularExpression query(QStringLiteral(R"re([?#][^\s"'<>]*)re"));
    QString out;
    qsizetype last = 0;
    auto it = address.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += match.captured(0).remove(query);
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}
