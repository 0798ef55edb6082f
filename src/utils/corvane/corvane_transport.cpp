#include "utils/corvane/corvane_transport.h"

#include "database/database.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "utils/corvane/cookie_client.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/corvane_session_state.h"
#include "utils/extensions/duration_ex.h"
#include "utils/extensions/string_colors.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"

#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

using namespace std::chrono;

namespace {

// The arguments and the answer of the sign-in carry the password and the token: they are
// never written to a log row or into a failure text.
const QString loginCommand = QStringLiteral("login.normal");

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// A reply that ended without any HTTP answer (network-layer errors are numbered below 200).
bool noHttpAnswer(QNetworkReply *reply)
{
    const int error = reply->error();
    return (error > 0 && error < 200) ||
           !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

// A URI component: all but letters, digits and - _ . ! ~ * ' ( ) as %XX of the UTF-8 bytes.
QString percentEncoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!~*'()"));
}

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

Settings &CorvaneTransport::settings() const
{
    return m_settings ? *m_settings : Settings::instance();
}

CorvaneCommandInfo CorvaneTransport::getCommandInfo(const QString &command)
{
    auto it = m_commandInfos.find(command);
    if (it == m_commandInfos.end())
        it = m_commandInfos.insert(command, CorvaneCommandInfo{command, std::nullopt});
    return *it;
}

void CorvaneTransport::setCommandInfo(const QString &command, const CorvaneCommandInfo &info)
{
    m_commandInfos.insert(command, info);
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
    // Uploads still running on the old client keep it alive until they end.
    if (m_cookieClient) {
        m_cookieClient->setParent(nullptr);
        m_cookieClient->deleteLater();
    }
    m_cookieClient = nullptr;
}

QCoro::Task<QString> CorvaneTransport::getString(QString path,
                                                 std::optional<milliseconds> receiveTimeout)
{
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QStringLiteral("//")))
        throw CorvaneException(QStringLiteral("Refusing to fetch \"%1\" with the session cookie")
                                   .arg(stripQueries(path)));
    QNetworkRequest request(QUrl(baseAddress() + path));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    if (const auto token = m_session.token())
        request.setRawHeader("Cookie", CookieClient::cookieHeader(*token));
    if (receiveTimeout)
        request.setTransferTimeout(int(receiveTimeout->count()));
    const auto alive = m_lifeline.guard();
    ReplyPtr reply(m_network.get(request));
    co_await reply.get();
    if (!alive)
        throw CorvaneException(QStringLiteral("Orphened session call"));
    if (reply->error() != QNetworkReply::NoError)
        throw CorvaneNetworkException(stripQueries(reply->errorString()));
    co_return QString::fromUtf8(reply->readAll());
}

QCoro::Task<Json> CorvaneTransport::send(QString command, CorvaneArgs args)
{
    const CorvaneCommandInfo info = getCommandInfo(command);
    const QDateTime startTime = QDateTime::currentDateTime();
    QElapsedTimer clock;
    clock.start();

    const bool logResults = settings().logSiteResults();
    const bool logging = settings().logSiteCalls() || logResults;
    const bool isLogin = command == loginCommand;
    Json logMap = Json::object();

    const QString argText = args.text();
    const QString prefix = baseAddress() + QStringLiteral("/api?response-format=JSON&func=") +
                           percentEncoded(command) + QStringLiteral("&args=");
    const QString stamp = QStringLiteral("&_ver_=") + takeCallStamp();
    const QString address = prefix + percentEncoded(argText) + stamp;
    // What may be shown or logged: the address without the token, and for the sign-in without
    // the credentials either.
    const QString shownAddress = isLogin ? prefix + stamp : address;
    const QString shownArgs = isLogin ? QString() : argText;
    if (logging)
        logMap["url"] = toStd(shownAddress);

    const std::optional<QString> requestToken = m_session.token();
    QString requestAddress = address;
    if (requestToken)
        requestAddress += QStringLiteral("&token=") + percentEncoded(*requestToken);

    const std::optional<microseconds> hold =
        info.delay ? info.delay : m_commandInfos.value(QString()).delay;

    const auto alive = m_lifeline.guard();

    // Everything in the address is percent-encoded already: it goes out as written.
    ReplyPtr reply(m_network.get(QNetworkRequest(QUrl::fromEncoded(requestAddress.toUtf8()))));
    co_await reply.get();
    if (hold && alive) {
        const auto left = *hold - duration_cast<microseconds>(milliseconds(clock.elapsed()));
        if (left > microseconds::zero()) {
            auto wait = m_holdWait(left);
            co_await wait;
        }
    }

    if (!alive || m_session.token() != requestToken)
        throw CorvaneException(QStringLiteral("Orphened session call"));

    if (noHttpAnswer(reply.get()))
        throw CorvaneNetworkException(stripQueries(reply->errorString()));

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString body = QString::fromUtf8(reply->readAll());
    const QString shownBody = isLogin ? QString() : body;

    const auto writeLog = [&](bool failed) {
        if (!logging)
            return;
        Json error = nullptr;
        if (failed)
            error = Json{{"body", toStd(shownBody)}};
        writeLogRow(QStringLiteral("corvane_send"), logMap, error, startTime, body.size());
    };

    if (logging) {
        logMap["took"] = toStd(DurationEx::shortText(
            duration_cast<microseconds>(nanoseconds(clock.nsecsElapsed())), {.precise = true}));
        logMap["statusCode"] = status;
    }

    if (status != 200) {
        writeLog(true);
        throw CorvaneException(QStringLiteral("Command \"%1\" returned with status %2\n\targs: %3")
                                   .arg(command, QString::number(status), shownArgs));
    }

    Json answer = toMap(body, !isLogin);
    const Json &returncode = answer.contains("returncode") ? answer["returncode"] : Json(nullptr);
    if (returncode == "success") {
        if (logging && logResults && !isLogin)
            logMap["body"] = answer;
        writeLog(false);
        co_return answer.contains("data") ? answer["data"] : Json(nullptr);
    }

    writeLog(true);
    if (returncode == "parse_failed" || returncode == "parse_error") {
        const QString msg = returncode == "parse_failed"
                                ? QStringLiteral("Cmd \"%1\" return parse failed").arg(command)
                                : QStringLiteral("Parse Error from body");
        throw CorvaneParseException(Json{{"msg", toStd(msg)},
                                         {"url", toStd(shownAddress)},
                                         {"args", toStd(shownArgs)},
                                         {"returned_body", toStd(shownBody)}});
    }

    const QString shownAnswer = isLogin ? QString() : plainText(answer);
    const bool requiresLogin = returncode.is_object() && returncode.contains("errobj") &&
                               returncode["errobj"].is_object() &&
                               returncode["errobj"].value("errorid", Json()) == "Requires-login";
    if (requiresLogin && requestToken) {
        Log::note(
            StringColors::redBold(QStringLiteral("*** Token is invalid. Invalidaing token ***")));
        co_await m_session.signOutRejectedSession();
        throw CorvaneException(QStringLiteral("Cmd \"%1\", token is invalid\nurl: %2\nargs: %3%4")
                                   .arg(command, shownAddress, shownArgs, shownAnswer));
    }
    throw CorvaneException(QStringLiteral("Cmd \"%1\" returned unsuccesfully\nurl: %2\nargs: %3%4")
                               .arg(command, shownAddress, shownArgs, shownAnswer));
}

// ---------------------------------------------------------------------------------------------
// Reading answers

namespace {

// Script dates some commands answer with, and bare keys or apostrophes that are not JSON.
const QRegularExpression &rxDate()
{
    static const QRegularExpression rx(QStringLiteral(
        R"re(("starttime"|"endtime")\s*\:\s*\(\s*new\s*Date\(\s*([0-9]+)\s*,\s*([0-9]+)\s*,\s*([0-9]+)\s*(?:,\s*([0-9]+))?(?:,\s*([0-9]+))?(?:,\s*([0-9]+))?(?:,\s*([0-9]+))?\)\)\.getTime\(\s*\)(,?))re"));
    return rx;
}

const QRegularExpression &rxDate2()
{
    static const QRegularExpression rx(QStringLiteral(
        R"re(("endDate"|"(?:channel_)?post_date")\s*\:\s*\(\s*new\s*Date\(\s*([0-9]+)[\.]?[0-9]?\)\))re"));
    return rx;
}

const QRegularExpression &rxFix2()
{
    static const QRegularExpression rx(QStringLiteral(R"re(([{,])\s*projectid:)re"));
    return rx;
}

const QRegularExpression &rxFix3()
{
    static const QRegularExpression rx(QStringLiteral(R"re("actors":\{.+?(?=\}\})\}\})re"));
    return rx;
}

const QRegularExpression &rxFix6()
{
    static const QRegularExpression rx(QStringLiteral(R"re((involvement|state|email|me)\:)re"));
    return rx;
}

// Replaces every match of `rx` in `text` by what `replacement` makes of it.
template <typename F>
QString replaceAll(const QString &text, const QRegularExpression &rx, F replacement)
{
    QString out;
    qsizetype last = 0;
    auto it = rx.globalMatch(text);
    if (!it.hasNext())
        return text;
    while (it.hasNext()) {
        const auto match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += replacement(match);
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// Milliseconds of a local date and time whose fields may run over (month 0 is December of the
// year before, hour 25 the next day), as the local date constructor of a script normalises them.
std::optional<qint64> localMillis(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                                  qint64 second, qint64 millis)
{
    if (year > 9999 || month > 120000 || day > 3650000)
        return std::nullopt;
    second += millis / 1000;
    millis %= 1000;
    minute += second / 60;
    second %= 60;
    hour += minute / 60;
    minute %= 60;
    day += hour / 24;
    hour %= 24;
    const QDate date =
        QDate(static_cast<int>(year), 1, 1).addMonths(static_cast<int>(month - 1)).addDays(day - 1);
    const QTime clock{int(hour), int(minute), int(second), int(millis)};
    const QDateTime time(date, clock);
    if (time.isValid())
        return time.toMSecsSinceEpoch();
    // A local time that a clock change skips (02:30 when the clocks go from 02:00 to 03:00) is
    // read with the offset in force before the change, as a script's date constructor does
    // (it becomes 03:30), rather than leaving the whole answer unreadable.
    const QDateTime asUtc(date, clock, Qt::UTC);
    if (!asUtc.isValid())
        return std::nullopt;
    const qint64 utcMillis = asUtc.toMSecsSinceEpoch();
    const int offsetBefore = QDateTime::fromMSecsSinceEpoch(utcMillis - 86400000).offsetFromUtc();
    return utcMillis - qint64(offsetBefore) * 1000;
}

QString repairOnce(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\\'"), QStringLiteral("'"));
    s.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    s = replaceAll(s, rxDate(), [](const QRegularExpressionMatch &m) {
        const auto field = [&m](int group) {
            return m.capturedLength(group) ? m.captured(group).toLongLong() : 0;
        };
        const auto millis =
            localMillis(field(2), field(3), field(4), field(5), field(6), field(7), field(8));
        if (!millis)
            return m.captured(0);
        return m.captured(1) + QLatin1Char(':') + QString::number(*millis) + m.captured(9);
    });
    s = replaceAll(s, rxDate2(), [](const QRegularExpressionMatch &m) {
        return m.captured(1) + QStringLiteral(": ") + m.captured(2);
    });
    return s;
}

QString repairFurther(const QString &text)
{
    QString s = replaceAll(text, rxFix2(), [](const QRegularExpressionMatch &m) {
        return m.captured(1) + QStringLiteral("\"projectid\":");
    });
    s = replaceAll(s, rxFix3(), [](const QRegularExpressionMatch &m) {
        QString actors = m.captured(0);
        actors.replace(QStringLiteral(":'"), QStringLiteral(":\""));
        actors.replace(QStringLiteral("',"), QStringLiteral("\","));
        actors.replace(QStringLiteral("'}"), QStringLiteral("\"}"));
        return replaceAll(actors, rxFix6(), [](const QRegularExpressionMatch &key) {
            return QLatin1Char('"') + key.captured(1) + QStringLiteral("\":");
        });
    });
    s.replace(QStringLiteral("\"recurrence-id\":none"), QStringLiteral("\"recurrence-id\":null"));
    return s;
}

Json asAnswer(Json value)
{
    if (value.is_object())
        return value;
    return Json{{"success", std::move(value)}};
}

} // namespace

Json CorvaneTransport::toMap(const QString &text)
{
    return toMap(text, true);
}

Json CorvaneTransport::toMap(const QString &text, bool logText)
{
    const std::string first = text.toStdString();
    if (Json value = Json::parse(first, nullptr, false); !value.is_discarded())
        return asAnswer(std::move(value));

    const QString repaired = repairOnce(text);
    if (Json value = Json::parse(repaired.toStdString(), nullptr, false); !value.is_discarded())
        return asAnswer(std::move(value));

    try {
        return asAnswer(Json::parse(repairFurther(repaired).toStdString()));
    } catch (const std::exception &error) {
        std::string err = error.what();
        // The decoder's message quotes the text around the fault ("; last read: '...'"): that
        // text stays out of the row when the answer must.
        if (!logText)
            err = err.substr(0, err.find("; last read"));
        writeLogRow(QStringLiteral("parse_error"), Json{{"str", logText ? first : std::string()}},
                    Json{{"err", err}});
    }
    return Json{{"returncode", "parse_error"}};
}

// ---------------------------------------------------------------------------------------------
// Addresses and texts

namespace {

// "http(s)://" and the "www." or "api." host of the domain, whose final letter may be missing.
// Compiled again only when the domain changes: every person stored rewrites two addresses, and
// the client database stores tens of thousands at once.
const QRegularExpression &rxFix()
{
    static std::optional<QString> keptDomain;
    static QRegularExpression kept;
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
    return out.replace(rxFix(), baseAddress());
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
    static const QRegularExpression rx(QStringLiteral(R"re([?#][^\s"'<>]*)re"));
    // Only queries of addresses are cut: a "?" outside an address stays.
    static const QRegularExpression address(
        QStringLiteral(R"re([a-zA-Z][a-zA-Z0-9+.-]*://\S*|/\S*)re"));
    return replaceAll(text, address, [](const QRegularExpressionMatch &m) {
        QString a = m.captured(0);
        return a.remove(rx);
    });
}

QString CorvaneTransport::plainText(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::object: {
        QStringList entries;
        for (const auto &[key, item] : value.items())
            entries << fromStd(key) + QStringLiteral(": ") + plainText(item);
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case Json::value_t::array: {
        QStringList items;
        for (const auto &item : value)
            items << plainText(item);
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Json::value_t::string:
        return fromStd(value.get<std::string>());
    case Json::value_t::number_float: {
        const double d = value.get<double>();
        QString s = fromStd(value.dump());
        if (std::isfinite(d) && !s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
            s += QStringLiteral(".0");
        return s;
    }
    default:
        return fromStd(value.dump());
    }
}
