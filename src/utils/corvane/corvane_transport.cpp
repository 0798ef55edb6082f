#include "utils/corvane/corvane_transport.h"

#include "database/database.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "framework/off_thread.h"
#include "utils/corvane/answer_reader.h"
#include "utils/corvane/cookie_client.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/corvane_session_state.h"
#include "utils/extensions/duration_ex.h"
#include "utils/extensions/string_colors.h"
#include "utils/extensions/string_extension.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

#include <limits>
#include <string_view>

using namespace std::chrono;

namespace {

// The arguments and the answer of the sign-in carry the password and the token: they are
// never written to a log row or into a failure text.
const QString loginCommand = QStringLiteral("login.normal");

QString baseAddress()
{
    return ServiceConfig::baseUrl().toString(QUrl::StripTrailingSlash);
}

QCoro::Task<> waitOutHold(microseconds left)
{
    // A coarse timer may fire up to 5% early; the hold is a lower bound.
    QTimer wait;
    wait.setTimerType(Qt::PreciseTimer);
    wait.setSingleShot(true);
    wait.start(ceil<milliseconds>(left));
    co_await wait;
}

} // namespace

CorvaneTransport::CorvaneTransport(CorvaneSessionState &session, QObject *parent)
    : QObject(parent), m_session(session), m_startMillis(QDateTime::currentMSecsSinceEpoch())
{
    m_commandInfos.insert(QString(), CorvaneCommandInfo{QStringLiteral("Default"), std::nullopt});
    m_commandNames.append(QString());
    m_holdWait = waitOutHold;
}

void CorvaneTransport::setHoldWait(HoldWait wait)
{
    m_holdWait = wait ? std::move(wait) : HoldWait(waitOutHold);
}

CorvaneTransport::~CorvaneTransport()
{
    m_lifeline.end();
    // Let suspended calls resume now (and fail) rather than wait for replies that die with us.
    for (auto *reply : m_network.findChildren<QNetworkReply *>())
        reply->abort();
}

void CorvaneTransport::writeLogRow(const QString &type, const Json &data, const Json &error,
                                   std::optional<QDateTime> ts, std::optional<qint64> value)
{
    LogEntryOptions options;
    options.data = DataValue(data);
    if (!error.is_null())
        options.error = DataValue(error);
    options.ts = std::move(ts);
    options.value = value;
    // Not waited for: writing a row never fails its caller.
    detached(Database::instance().insertLogEntry(type, std::move(options)),
             QStringLiteral("Writing a log row"));
}

void CorvaneTransport::writeLogRow(const QString &type, Json &&data)
{
    writeLogRow(type, std::make_shared<const Json>(std::move(data)));
}

void CorvaneTransport::writeLogRow(const QString &type, std::shared_ptr<const Json> data)
{
    LogEntryOptions options;
    options.jsonData = std::move(data);
    detached(Database::instance().insertLogEntry(type, std::move(options)),
             QStringLiteral("Writing a log row"));
}

Settings &CorvaneTransport::settings() const
{
    return m_settings ? *m_settings : Settings::instance();
}

CorvaneCommandInfo CorvaneTransport::getCommandInfo(const QString &command)
{
    auto it = m_commandInfos.find(command);
    if (it != m_commandInfos.end())
        return *it;
    const CorvaneCommandInfo info{command, std::nullopt};
    m_commandInfos.insert(command, info);
    m_commandNames.append(command);
    Q_EMIT commandInfosChanged();
    return info;
}

void CorvaneTransport::setCommandInfo(const QString &command, const CorvaneCommandInfo &info)
{
    if (!m_commandInfos.contains(command))
        m_commandNames.append(command);
    else if (m_commandInfos.value(command) == info)
        return;
    m_commandInfos.insert(command, info);
    Q_EMIT commandInfosChanged();
}

QString CorvaneTransport::takeCallStamp()
{
    return QString::number(m_startMillis) + QLatin1Char('-') + QString::number(m_callCounter++);
}

CookieClient *CorvaneTransport::cookieClient()
{
    const auto token = m_session.token();
    if (m_cookieClient && m_cookieClient->token() != token)
        dropCookieClient();
    if (!m_cookieClient)
        m_cookieClient = new CookieClient(ServiceConfig::baseUrl(), token, this);
    return m_cookieClient;
}

void CorvaneTransport::dropCookieClient()
{
    // Uploads still running on the old client keep it until they end.
    if (m_cookieClient)
        m_cookieClient->retire();
    m_cookieClient = nullptr;
}

QCoro::Task<QString> CorvaneTransport::getString(QString path,
                                                 std::optional<milliseconds> transferTimeout)
{
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QStringLiteral("//")))
        throw CorvaneException(QStringLiteral("Refusing to fetch \"%1\" with the session cookie")
                                   .arg(stripQueries(path)));
    QNetworkRequest request(QUrl(baseAddress() + path));
    if (const auto token = m_session.token())
        request.setRawHeader("Cookie", CookieClient::cookieHeader(*token));
    const HttpAnswer answer =
        co_await httpGet(std::move(request), RequestKind::download, transferTimeout);
    if (answer.status < 200 || answer.status >= 300)
        throw CorvaneException(QStringLiteral("Downloading \"%1\" returned with status %2")
                                   .arg(stripQueries(path))
                                   .arg(answer.status));
    // A download may be tens of megabytes (the client database): decoded on a worker, as a
    // large answer is read.
    if (answer.body.size() <= offThreadAnswerChars)
        co_return QString::fromUtf8(answer.body);
    const auto alive = m_lifeline.guard();
    QString text = co_await offThread([body = answer.body] { return QString::fromUtf8(body); });
    if (!alive)
        throw CorvaneException(QStringLiteral("Orphened session call"));
    co_return text;
}

HttpCallOptions CorvaneTransport::callOptions(RequestKind kind,
                                              std::optional<milliseconds> transferTimeout) const
{
    HttpCallOptions options;
    options.transferTimeout = transferTimeout.value_or(m_transferTimeout);
    switch (kind) {
    case RequestKind::command:
        options.deadline = m_limits.commandDeadline;
        options.maxAnswerBytes = m_limits.commandMaxBytes;
        break;
    case RequestKind::gateway:
        options.deadline = m_limits.gatewayDeadline;
        options.maxAnswerBytes = m_limits.gatewayMaxBytes;
        break;
    case RequestKind::download:
        options.deadline = m_limits.downloadDeadline;
        options.maxAnswerBytes = m_limits.downloadMaxBytes;
        break;
    }
    // Commands carry the token in their query, the gateway in its body, downloads the cookie.
    options.redirects = HttpRedirects::sameOrigin;
    options.owner = m_lifeline.guard();
    return options;
}

namespace {

// The failures of the HTTP layer as the service client's own.
QCoro::Task<HttpAnswer> asCommandFailures(QCoro::Task<HttpAnswer> call)
{
    try {
        co_return co_await std::move(call);
    } catch (const HttpAbandonedError &) {
        throw CorvaneException(QStringLiteral("Orphened session call"));
    } catch (const HttpNoAnswerError &error) {
        throw CorvaneNetworkException(error.message(), error.reason());
    }
}

} // namespace

QCoro::Task<HttpAnswer> CorvaneTransport::httpGet(QNetworkRequest request, RequestKind kind,
                                                  std::optional<milliseconds> transferTimeout)
{
    return asCommandFailures(
        HttpCall::get(m_network, std::move(request), callOptions(kind, transferTimeout)));
}

QCoro::Task<HttpAnswer> CorvaneTransport::httpPost(QNetworkRequest request, QByteArray body,
                                                   RequestKind kind)
{
    return asCommandFailures(
        HttpCall::post(m_network, std::move(request), std::move(body), callOptions(kind, {})));
}

// One single command on its way: what `send` worked out before the request went out.
struct CorvaneTransport::CommandCall
{
    QString command;
    CorvaneCommandInfo info;
    bool isLogin = false;
    // The request address without the token, and what of it may be shown or logged (for the
    // sign-in nothing after "&args=" either).
    QString address;
    QString shownAddress;
    QString shownArgs;
    // The token the request carries.
    std::optional<QString> token;
    QNetworkRequest request;
    QDateTime startTime;
    QElapsedTimer clock;
    bool logging = false;
    bool logResults = false;
};

CorvaneTransport::CommandCall CorvaneTransport::commandAddress(const QString &command,
                                                               const QString &argText)
{
    CommandCall call;
    call.command = command;
    call.info = getCommandInfo(command);
    call.startTime = QDateTime::currentDateTime();
    call.clock.start();
    call.logResults = settings().logSiteResults();
    call.logging = settings().logSiteCalls() || call.logResults;
    call.isLogin = command == loginCommand;

    const QString prefix = baseAddress() + QStringLiteral("/api?response-format=JSON&func=") +
                           StringExtension::encodeUriComponent(command) + QStringLiteral("&args=");
    const QString stamp = QStringLiteral("&_ver_=") + takeCallStamp();
    call.address = prefix + StringExtension::encodeUriComponent(argText) + stamp;
    call.shownAddress = call.isLogin ? prefix + stamp : call.address;
    call.shownArgs = call.isLogin ? QString() : argText;

    call.token = m_session.token();
    QString requestAddress = call.address;
    if (call.token)
        requestAddress +=
            QStringLiteral("&token=") + StringExtension::encodeUriComponent(*call.token);
    // Everything in the address is percent-encoded already: it goes out as written.
    call.request = QNetworkRequest(QUrl::fromEncoded(requestAddress.toUtf8()));
    return call;
}

QCoro::Task<> CorvaneTransport::holdRest(const CommandCall &call)
{
    const std::optional<microseconds> hold =
        call.info.delay ? call.info.delay : m_commandInfos.value(QString()).delay;
    if (!hold)
        co_return;
    const auto left = *hold - duration_cast<microseconds>(milliseconds(call.clock.elapsed()));
    if (left > microseconds::zero()) {
        auto wait = m_holdWait(left);
        co_await wait;
    }
}

QCoro::Task<Json> CorvaneTransport::send(QString command, CorvaneArgs args,
                                         std::shared_ptr<const JsonKeptMembers> keep)
{
    const CommandCall call = commandAddress(command, args.text());
    const auto alive = m_lifeline.guard();

    // The hold counts from the start and applies to a failed request as well.
    std::optional<HttpAnswer> reply;
    std::exception_ptr failure;
    try {
        reply = co_await httpGet(call.request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive)
        co_await holdRest(call);

    if (!alive || m_session.token() != call.token)
        throw CorvaneException(QStringLiteral("Orphened session call"));
    if (failure)
        std::rethrow_exception(failure);
    co_return co_await answerOf(call, *reply, std::move(keep));
}

namespace {

// A command's answer as read: the answer (AnswerReader), and what a log row or a failure text
// may show of its text.
struct BodyReading
{
    AnswerReader::Reading reading;
    QString excerpt;
    qsizetype length = 0;
};

BodyReading readBody(const QByteArray &bytes, const JsonKeptMembers *keep)
{
    const std::string_view utf8(bytes.constData(), std::size_t(bytes.size()));
    return {AnswerReader::read(utf8, keep), CorvaneTransport::loggedExcerptOfUtf8(utf8),
            CorvaneTransport::lengthOfUtf8(utf8)};
}

} // namespace

QCoro::Task<Json> CorvaneTransport::answerOf(const CommandCall &call, const HttpAnswer &reply,
                                             std::shared_ptr<const JsonKeptMembers> keep)
{
    Json logMap = Json::object();
    if (call.logging) {
        logMap["url"] = toStd(call.shownAddress);
        logMap["took"] = toStd(DurationEx::shortText(
            duration_cast<microseconds>(nanoseconds(call.clock.nsecsElapsed())),
            {.precise = true}));
        logMap["statusCode"] = reply.status;
    }
    // What a log row or a failure text shows of the answer: its start and its length.
    const auto writeLog = [&](const QString &excerpt, qsizetype length, bool failed) {
        if (!call.logging)
            return;
        Json error = nullptr;
        if (failed)
            error =
                Json{{"body", call.isLogin ? std::string() : toStd(excerpt)}, {"length", length}};
        writeLogRow(QStringLiteral("corvane_send"), logMap, error, call.startTime, length);
    };

    const QString &command = call.command;
    if (reply.status != 200) {
        const QString body = QString::fromUtf8(reply.body);
        writeLog(loggedExcerpt(body), body.size(), true);
        throw CorvaneException(QStringLiteral("Command \"%1\" returned with status %2\n\targs: %3")
                                   .arg(command, QString::number(reply.status), call.shownArgs));
    }

    // A large answer is read on a worker thread. What is left for this thread is bounded
    // whatever the answer holds: the "data" is moved to the caller, and the log row and the
    // failure texts keep the start of a long answer.
    const auto alive = m_lifeline.guard();
    const QByteArray bytes = reply.body;
    // The caller names members of the "data"; the answer holds it under "data".
    std::shared_ptr<const JsonKeptMembers> keepInAnswer;
    if (keep) {
        JsonKeptMembers inAnswer = *keep;
        inAnswer.path.insert(inAnswer.path.begin(), "data");
        keepInAnswer = std::make_shared<const JsonKeptMembers>(std::move(inAnswer));
    }
    BodyReading body = bytes.size() <= offThreadAnswerChars
                           ? readBody(bytes, keepInAnswer.get())
                           : co_await offThread([bytes, keepInAnswer] {
                                 return readBody(bytes, keepInAnswer.get());
                             });
    if (!alive)
        throw CorvaneException(QStringLiteral("Orphened session call"));
    if (body.reading.failure)
        writeParseErrorRow(body.excerpt, body.length, *body.reading.failure, !call.isLogin);
    Json &answer = body.reading.answer;
    const QString shownBody = call.isLogin ? QString() : body.excerpt;
    const Json &returncode = jsonMemberOrNull(answer, "returncode");
    if (returncode == "success") {
        if (call.logResults && !call.isLogin) {
            if (body.length <= loggedAnswerChars) {
                // Values kept as text are written out as the JSON they are.
                logMap["body"] = JsonKeptText::read(answer);
            } else {
                logMap["body"] = toStd(body.excerpt);
                logMap["length"] = body.length;
            }
        }
        writeLog(body.excerpt, body.length, false);
        Json *data = answer.is_object() ? &answer["data"] : nullptr;
        co_return data ? std::move(*data) : Json(nullptr);
    }

    writeLog(body.excerpt, body.length, true);
    if (returncode == "parse_failed" || returncode == "parse_error") {
        const QString msg = returncode == "parse_failed"
                                ? QStringLiteral("Cmd \"%1\" return parse failed").arg(command)
                                : QStringLiteral("Parse Error from body");
        throw CorvaneParseException(Json{{"msg", toStd(msg)},
                                         {"url", toStd(call.shownAddress)},
                                         {"args", toStd(call.shownArgs)},
                                         {"returned_body", toStd(shownBody)}});
    }

    // The answer as plain text, cut as the log cuts it.
    const QString shownAnswer = call.isLogin ? QString() : plainText(answer, loggedAnswerChars);
    if (requiresLogin(returncode) && call.token) {
        co_await endRejectedSession(call.token);
        throw CorvaneException(QStringLiteral("Cmd \"%1\", token is invalid\nurl: %2\nargs: %3%4")
                                   .arg(command, call.shownAddress, call.shownArgs, shownAnswer));
    }
    throw CorvaneException(QStringLiteral("Cmd \"%1\" returned unsuccesfully\nurl: %2\nargs: %3%4")
                               .arg(command, call.shownAddress, call.shownArgs, shownAnswer));
}

bool CorvaneTransport::requiresLogin(const Json &returncode)
{
    const Json &errorId = jsonMemberOrNull(jsonMemberOrNull(returncode, "errobj"), "errorid");
    return errorId.is_string() && requiresLogin(fromStd(errorId.get<std::string>()));
}

bool CorvaneTransport::requiresLogin(const QString &gatewayError)
{
    return gatewayError == QLatin1String("Requires-login");
}

QCoro::Task<> CorvaneTransport::endRejectedSession(std::optional<QString> sentToken)
{
    if (!sentToken || m_session.token() != sentToken)
        co_return;
    Log::note(StringColors::redBold(QStringLiteral("*** Token is invalid. Invalidaing token ***")));
    // Nothing of the transport is touched after this wait: signing out may end the client.
    co_await m_session.signOutRejectedSession();
}

// ---------------------------------------------------------------------------------------------
// Reading answers

Json CorvaneTransport::toMap(const QString &text)
{
    return toMap(text, true);
}

Json CorvaneTransport::toMap(const QString &text, bool logText)
{
    AnswerReader::Reading reading = AnswerReader::read(text);
    if (reading.failure)
        logParseError(text, *reading.failure, logText);
    return std::move(reading.answer);
}

QString CorvaneTransport::loggedExcerptOfUtf8(std::string_view utf8)
{
    // A character takes at most three bytes, or four for two characters: the excerpt lies
    // inside this start, and a sequence cut at its end is left beyond it.
    const std::string_view start = utf8.substr(0, std::size_t(4 * loggedAnswerChars));
    return loggedExcerpt(QString::fromUtf8(start.data(), qsizetype(start.size())));
}

qsizetype CorvaneTransport::lengthOfUtf8(std::string_view utf8)
{
    // Decoded a piece at a time; the decoder carries a sequence cut between two pieces over.
    constexpr std::size_t piece = 64 * 1024;
    QStringDecoder decoder(QStringDecoder::Utf8);
    qsizetype length = 0;
    for (std::size_t at = 0; at < utf8.size(); at += piece) {
        const std::string_view part = utf8.substr(at, piece);
        length += QString(decoder(QByteArrayView(part.data(), qsizetype(part.size())))).size();
    }
    return length + QString(decoder(QByteArrayView())).size();
}

QString CorvaneTransport::loggedExcerpt(const QString &text)
{
    if (text.size() <= loggedAnswerChars)
        return text;
    qsizetype end = loggedAnswerChars;
    // Not between the two halves of a surrogate pair.
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

void CorvaneTransport::logParseError(const QString &text, const std::string &failure, bool logText)
{
    writeParseErrorRow(loggedExcerpt(text), text.size(), failure, logText);
}

void CorvaneTransport::writeParseErrorRow(const QString &excerpt, qsizetype length,
                                          const std::string &failure, bool logText)
{
    std::string err = failure;
    // The reader's message quotes the text around the fault ("; last read: '...'"): that text
    // stays out of the row when the answer must.
    if (!logText)
        err = err.substr(0, err.find("; last read"));
    // An answer may be megabytes: the row keeps its start and how long it was.
    writeLogRow(QStringLiteral("parse_error"),
                Json{{"str", logText ? toStd(excerpt) : std::string()}, {"length", length}},
                Json{{"err", err}});
}

// ---------------------------------------------------------------------------------------------
// Addresses and texts

namespace {

// "http(s)://" and the "www." or "api." host of the domain, whose final letter may be missing.
// Compiled again only when the domain changes: every person stored rewrites two addresses, and
// the client database stores tens of thousands at once. Kept per thread: the client database's
// reading thread writes the stored form of the people.
const QRegularExpression &serviceHostVariant()
{
    static thread_local std::optional<QString> keptDomain;
    static thread_local QRegularExpression kept;
    const QString domain = ServiceConfig::domain();
    if (keptDomain == domain)
        return kept;
    keptDomain = domain;
    kept = domain.isEmpty()
               ? QRegularExpression(QStringLiteral("(?!)"))
               : QRegularExpression(
                     QStringLiteral("https?://(?:www|api)\\.") +
                         QRegularExpression::escape(domain.chopped(1)) + QStringLiteral("(?:") +
                         QRegularExpression::escape(domain.right(1)) + QStringLiteral(")?"),
                     QRegularExpression::CaseInsensitiveOption);
    return kept;
}

} // namespace

QString CorvaneTransport::uriString(const QString &text)
{
    QString out = text;
    return out.replace(serviceHostVariant(), baseAddress());
}

QString CorvaneTransport::uriString(const QUrl &url)
{
    return uriString(url.toString());
}

QUrl CorvaneTransport::uri(const QString &text)
{
    return QUrl(uriString(text));
}

QString CorvaneTransport::foreverCookieName()
{
    return ServiceConfig::foreverCookieName();
}

QString CorvaneTransport::stripQueries(const QString &text)
{
    return HttpCall::withoutQueries(text);
}

namespace {

// Appends UTF-8 `text` to `out`, converting no more of it than `out` can still take of
// `maxChars` characters (a character takes at most three bytes; a cut sequence lands past the
// end).
void appendCut(QString &out, std::string_view text, qsizetype maxChars)
{
    const auto room = std::size_t(maxChars - out.size());
    if (room < text.size() / 3)
        text = text.substr(0, 3 * room + 3);
    out += QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Appends the plain text form of `value` to `out` until `out` holds `maxChars` characters.
void appendPlainText(QString &out, const Json &value, qsizetype maxChars)
{
    if (out.size() >= maxChars)
        return;
    switch (value.type()) {
    case Json::value_t::object:
    case Json::value_t::array: {
        const bool object = value.is_object();
        out += object ? QLatin1Char('{') : QLatin1Char('[');
        for (auto item = value.begin(); item != value.end(); ++item) {
            if (out.size() >= maxChars)
                return;
            if (item != value.begin())
                out += QStringLiteral(", ");
            if (object) {
                appendCut(out, item.key(), maxChars);
                out += QStringLiteral(": ");
            }
            appendPlainText(out, item.value(), maxChars);
        }
        out += object ? QLatin1Char('}') : QLatin1Char(']');
        return;
    }
    case Json::value_t::string:
        appendCut(out, value.get_ref<const std::string &>(), maxChars);
        return;
    case Json::value_t::binary:
        // A value kept as text reads as the value it is.
        if (JsonKeptText::textOf(value)) {
            appendPlainText(out, JsonKeptText::read(value), maxChars);
            return;
        }
        out += fromStd(value.dump());
        return;
    case Json::value_t::number_float: {
        const double d = value.get<double>();
        QString s = fromStd(value.dump());
        if (std::isfinite(d) && !s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
            s += QStringLiteral(".0");
        out += s;
        return;
    }
    default:
        out += fromStd(value.dump());
        return;
    }
}

} // namespace

QString CorvaneTransport::plainText(const Json &value)
{
    QString out;
    appendPlainText(out, value, std::numeric_limits<qsizetype>::max());
    return out;
}

QString CorvaneTransport::plainText(const Json &value, qsizetype maxChars)
{
    QString out;
    appendPlainText(out, value, maxChars);
    if (out.size() > maxChars) {
        qsizetype end = maxChars;
        // Not between the two halves of a surrogate pair.
        if (end > 0 && out.at(end - 1).isHighSurrogate())
            --end;
        out.truncate(end);
    }
    return out;
}
