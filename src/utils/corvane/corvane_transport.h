#pragma once

// Single server commands and what surrounds them.
//
// `CorvaneTransport` runs one named server command as one GET of
//   <base>/api?response-format=JSON&func=<command>&args=<args>&_ver_=<startMillis>-<counter>
// plus "&token=<token>" while signed in, and completes with the "data" of a "success" answer.
// It also owns the per-command settings (`getCommandInfo`), the call counter that the change
// poll shares (`takeCallStamp`), the HTTP client with the session cookie (`cookieClient`) and
// the cookie-carrying download (`getString`). `toMap` reads every JSON answer of the service,
// repairing the script-like texts some commands answer with; `uri`/`uriString` point links at
// the service's other hosts to the base address.
//
// `send` goes in three steps: the address (with the call counter and, apart from what is shown
// or logged, the token), the request with the command's hold, and the reading of the answer.
// Every request of the service client (commands, gateway batches, downloads) goes out through
// `httpGet`/`httpPost`, one HttpCall path with the transport's time-out, the deadline and
// answer cap of its kind (`Limits`) and the owner check. Answers too large to read in one
// turn of the event loop are read on a worker thread.
//
// The service client (`Corvane`) owns one transport and hands it its session through
// `CorvaneSessionState`; its `send` is this `send`. Failures are `CorvaneException`s (see
// corvane_exception.h) whose texts never hold the token or the password.

#include "framework/http_call.h"
#include "framework/lifeline.h"
#include "utils/corvane/corvane_args.h"
#include "utils/corvane/corvane_command_info.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_kept_text.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class CookieClient;
class CorvaneSessionState;
class Settings;

class CorvaneTransport : public QObject
{
    Q_OBJECT
public:
    // What a request is for, which sizes its deadline and the cap on its answer.
    enum class RequestKind {
        command,  // a single command or the change poll
        gateway,  // a gateway batch: several commands' answers in one
        download, // a file with the session cookie (the client-database script)
    };

    // The bound of every request of a kind: it ends within the deadline, and an answer larger
    // than the cap fails it. Tests shrink them.
    struct Limits
    {
        std::chrono::milliseconds commandDeadline{60000};
        qint64 commandMaxBytes = 8 * 1024 * 1024;
        std::chrono::milliseconds gatewayDeadline{90000};
        qint64 gatewayMaxBytes = 16 * 1024 * 1024;
        // The client-database script of a team of 10,000 projects and 50,000 people is about
        // 16 MB: four times that, and ten minutes to fetch it on a slow line.
        std::chrono::milliseconds downloadDeadline{600000};
        qint64 downloadMaxBytes = 64 * 1024 * 1024;
    };

    // Answers longer than this many characters are read on a worker thread.
    static constexpr qsizetype offThreadAnswerChars = 256 * 1024;
    // A log row keeps at most this many characters of an answer, and its length.
    static constexpr qsizetype loggedAnswerChars = 4096;

    // `session` must outlive the transport.
    explicit CorvaneTransport(CorvaneSessionState &session, QObject *parent = nullptr);
    ~CorvaneTransport() override;

    // Runs one command; completes with the answer's "data" (null when it has none). `keep`:
    // the members of the "data" kept as text (`readJsonKeeping`, its path from the "data");
    // none reads every value.
    QCoro::Task<Json> send(QString command, CorvaneArgs args = {},
                           std::shared_ptr<const JsonKeptMembers> keep = {});

    // The settings of a command, created without a hold on first use and kept.
    CorvaneCommandInfo getCommandInfo(const QString &command);
    // Replaces the settings of a command; the empty name is the default entry ("Default").
    void setCommandInfo(const QString &command, const CorvaneCommandInfo &info);
    // The names with settings in order of first use, the default entry (the empty name) first.
    const QStringList &commandNames() const { return m_commandNames; }

Q_SIGNALS:
    // A command name got its settings, or settings were replaced.
    void commandInfosChanged();

public:
    // Milliseconds since the epoch when the transport was made; never changes.
    qint64 startMillis() const { return m_startMillis; }
    qint64 callCounter() const { return m_callCounter; }
    // "<startMillis>-<callCounter>" for the "_ver_" parameter; advances the counter. Every single
    // command and every change poll takes one.
    QString takeCallStamp();

    // The client with the session cookie of the present token, built on first use and built
    // anew once the token has changed.
    CookieClient *cookieClient();
    void dropCookieClient();

    // GET of the base address followed by `path` with the session cookie; the body as text
    // (decoded on a worker when longer than `offThreadAnswerChars`).
    // `path` must be a path on the base host (one leading "/"): anything else is refused,
    // as the cookie must not reach another host. With `transferTimeout`, a download whose data
    // stops moving for that long fails (otherwise after the transport's time-out).
    QCoro::Task<QString> getString(QString path,
                                   std::optional<std::chrono::milliseconds> transferTimeout = {});

    // One request through the plain client of single commands, the gateway and the change poll
    // (HttpCall): the transfer time-out below unless one is given, the deadline and answer cap
    // of its kind, redirects only within the same origin, exactly the cookies the request
    // carries. A request without a complete HTTP answer fails with CorvaneNetworkException; one
    // whose transport went away meanwhile with "Orphened session call". An answer of any status
    // is an answer.
    QCoro::Task<HttpAnswer> httpGet(QNetworkRequest request,
                                    RequestKind kind = RequestKind::command,
                                    std::optional<std::chrono::milliseconds> transferTimeout = {});
    QCoro::Task<HttpAnswer> httpPost(QNetworkRequest request, QByteArray body,
                                     RequestKind kind = RequestKind::gateway);

    // No byte moving for this long ends a request (30 s; tests shorten it).
    std::chrono::milliseconds transferTimeout() const { return m_transferTimeout; }
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }
    const Limits &limits() const { return m_limits; }
    void setLimits(const Limits &limits) { m_limits = limits; }

    // The preferences that switch call logging and the gateway's one-at-a-time mode: the shared
    // `Settings` unless another was set (tests).
    Settings &settings() const;
    void setSettings(Settings *settings) { m_settings = settings; } // must outlive the transport

    // The session this transport sends for.
    CorvaneSessionState &session() const { return m_session; }

    // Whether an answer says "Requires-login", the service's word for a session it has ended:
    // a single command's "returncode" {"errobj": {"errorid": "Requires-login"}}, a gateway
    // command's error name.
    static bool requiresLogin(const Json &returncode);
    static bool requiresLogin(const QString &gatewayError);
    // A command sent under `sentToken` met "Requires-login". While that is still the session in
    // force it is signed out as rejected (`CorvaneSessionState::signOutRejectedSession`) and
    // this completes after that, so the command fails only once the client has signed out;
    // an answer to a session that already ended or was replaced ends nothing. Every path that
    // reads a command's answer (single commands, gateway batches) comes here. Never fails.
    QCoro::Task<> endRejectedSession(std::optional<QString> sentToken);

    // How the rest of a command's hold is waited out: by default a precise timer; tests
    // record the waits instead of sleeping.
    using HoldWait = std::function<QCoro::Task<>(std::chrono::microseconds left)>;
    void setHoldWait(HoldWait wait);

    // Reads an answer (AnswerReader): a JSON object as it is, any other JSON value v as
    // {"success": v}, after up to two rounds of repairs; an unreadable text (also one nested
    // deeper than jsonMaxDepth) is written as a "parse_error" log row and read as
    // {"returncode": "parse_error"}. Never fails.
    static Json toMap(const QString &text);
    // As `toMap`; with `logText` false the "parse_error" row leaves the text out.
    static Json toMap(const QString &text, bool logText);
    // The "parse_error" row of an unreadable answer: the start of the text (left out with
    // `logText` false), its length and the reader's message.
    static void logParseError(const QString &text, const std::string &failure, bool logText = true);
    // The same row from what was kept of the text: its start and its length.
    static void writeParseErrorRow(const QString &excerpt, qsizetype length,
                                   const std::string &failure, bool logText = true);
    // What a log row keeps of an answer: its first `loggedAnswerChars` characters.
    static QString loggedExcerpt(const QString &text);
    // The same of text in UTF-8 (`loggedExcerpt(QString::fromUtf8(utf8))`), and the length of
    // that text in characters (`QString::fromUtf8(utf8).size()`), without the text in UTF-16.
    static QString loggedExcerptOfUtf8(std::string_view utf8);
    static qsizetype lengthOfUtf8(std::string_view utf8);

    // Links to the service's "www." and "api." hosts rewritten to the base address.
    static QUrl uri(const QString &text);
    static QString uriString(const QString &text);
    static QString uriString(const QUrl &url);

    // The session cookie's name (see ServiceConfig::foreverCookieName).
    static QString foreverCookieName();

    // `text` with the query and fragment cut from every address in it (HttpCall::withoutQueries).
    static QString stripQueries(const QString &text);

    // Writes a diagnostic row (not waited for; never fails).
    static void writeLogRow(const QString &type, const Json &data, const Json &error = nullptr,
                            std::optional<QDateTime> ts = {}, std::optional<qint64> value = {});
    // The same for a record handed over (a large one: the client database's download row):
    // not copied, and made into the row's text on the database's thread.
    static void writeLogRow(const QString &type, Json &&data);
    static void writeLogRow(const QString &type, std::shared_ptr<const Json> data);

    // The plain text form of a value in failure messages: maps as "{key: value, ...}",
    // lists as "[a, b]", texts without quotes.
    static QString plainText(const Json &value);
    // Its first `maxChars` characters, for a value that may be as large as an answer: the walk
    // stops there, so the work is bounded by `maxChars` rather than by the value.
    static QString plainText(const Json &value, qsizetype maxChars);

private:
    struct CommandCall;
    CommandCall commandAddress(const QString &command, const QString &argText);
    QCoro::Task<> holdRest(const CommandCall &call);
    QCoro::Task<Json> answerOf(const CommandCall &call, const HttpAnswer &reply,
                               std::shared_ptr<const JsonKeptMembers> keep);
    HttpCallOptions callOptions(RequestKind kind,
                                std::optional<std::chrono::milliseconds> transferTimeout) const;

    CorvaneSessionState &m_session;
    Settings *m_settings = nullptr; // not owned
    QNetworkAccessManager m_network;
    QPointer<CookieClient> m_cookieClient;
    // The settings by name, and the names in order of first use.
    QHash<QString, CorvaneCommandInfo> m_commandInfos;
    QStringList m_commandNames;
    HoldWait m_holdWait;
    std::chrono::milliseconds m_transferTimeout = HttpCallOptions::defaultTransferTimeout;
    Limits m_limits;
    qint64 m_startMillis = 0;
    qint64 m_callCounter = 0;
    // Ended when the transport goes away, so that suspended calls end instead of touching it.
    Lifeline m_lifeline;
};
