#include "framework/http_call.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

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

// Qt has no connect time-out: a timer that any sign of a standing connection (TLS done, body
// bytes leaving, the request written, an answer arriving) disarms. Answers whether it fired.
std::shared_ptr<bool> watchConnection(QNetworkReply *reply, std::chrono::milliseconds timeout)
{
    auto fired = std::make_shared<bool>(false);
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, fired] {
        if (reply->isRunning()) {
            *fired = true;
            reply->abort();
        }
    });
    const auto disarm = [timer] { timer->stop(); };
    QObject::connect(reply, &QNetworkReply::encrypted, timer, disarm);
    QObject::connect(reply, &QNetworkReply::requestSent, timer, disarm);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, disarm);
    QObject::connect(reply, &QNetworkReply::readyRead, timer, disarm);
    QObject::connect(reply, &QNetworkReply::finished, timer, disarm);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, [timer](qint64 sent, qint64) {
        if (sent > 0)
            timer->stop();
    });
    timer->start(timeout);
    return fired;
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
    const auto connectTimedOut =
        options.connectTimeout ? watchConnection(reply, *options.connectTimeout) : nullptr;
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

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int error = reply->error();
    // Network-layer errors are numbered below 200; anything else that left no status (a reply
    // that is not HTTP) is no answer either. A body cut short is a network error too.
    if ((error > 0 && error < 200) || !status.isValid()) {
        if (error == QNetworkReply::OperationCanceledError) {
            // Only the time-outs cancel a request whose owner lives.
            const bool connect = connectTimedOut && *connectTimedOut;
            throw HttpNoAnswerError(
                HttpNoAnswerError::Reason::timedOut,
                connect ? QStringLiteral("The request timed out: no connection within %1")
                              .arg(secondsText(*options.connectTimeout))
                        : QStringLiteral("The request timed out: no data moved for %1")
                              .arg(secondsText(options.transferTimeout)));
        }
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
    answer.body = reply->readAll();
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
