#pragma once

// The service double: a scripted HTTP/1.1 server on 127.0.0.1 that stands in for the
// Corvane service in tests. Nothing in a test talks to the real network.
//
// Set-up
//     FakeService service;                 // listens on a free port of 127.0.0.1
//     service.pointClientHere();           // ServiceConfig base and web address -> the double
//                                          // (restored by the destructor)
//     service.baseUrl(), service.url("/changes/7?v=1")
//
// The same double speaks HTTP/2 over TLS (libnghttp2), as the design service does:
//     FakeService design(nullptr, 0, FakeService::Protocol::http2);
//     design.pointFigmaClientHere();       // FigmaConfig's hosts -> the double, and its
//                                          // certificate trusted (restored by the destructor)
//     design.baseUrl()                     // "https://127.0.0.1:<port>"
// It offers only "h2" in the TLS handshake unless told otherwise (setTlsProtocols); a
// connection that negotiates anything else is answered over HTTP/1.1 by the same scripts, so
// a client that falls back would be seen to. The certificate is made for the process
// (TestCertificate, by the openssl command) and never built in. Recorded HTTP/2 requests carry
// their pseudo-headers (":method", ":path", ":authority" ...) first among their headers and the
// stream in `streamId`.
//
// Scripting answers. Every `answer...` takes a FakeReply (or GatewayAnswer) or a function
// of the request that returns one, and `Repeat::Once` answers that are used up in order
// before the standing (`Repeat::Always`) answer of the same key:
//     service.answerCommand("calendar.prefs.get", FakeReply::apiSuccess({{"a", 1}}));
//     service.answerPath("/app/files/versions.json", FakeReply::json(versions));
//     service.answerPathPrefix("/changes/", FakeReply::json({{"changeid", 3}}));
//     service.answerPath("/uploader.cgi", FakeReply::json(ok).delayed(200), FakeService::Once);
//     service.answerGateway("session.self", GatewayAnswer::success(self));
//     service.answerGateway("chat.getMessagesByProject",
//                           [](const GatewayCommand &c) { return GatewayAnswer::json(...); });
//     service.answerGatewayBatch(FakeReply::text("oops", 500));   // whole gateway reply
//     service.setGatewayDelay(50);                                // every batch
//     service.setLatency(500);            // every answer 500 ms late, give or take 125 ms
//     service.refuseCommands({"calendar.event.set", "chat.clearmessages"});
//                                        // the service's failure answer, no script runs
//     service.answerClientDatabase("/clientdb/db-42.js", ClientDbScript::sample());
//                                        // the client-database script (client_db_script.h):
//                                        // noise, project and person lines, a broken line,
//                                        // a person of another type
// Delivery variants live in FakeReply: delayed(ms), cutMidBody(), cutBeforeAnswer(),
// neverAnswer(), held() (+ releaseHeld()), chunkedBody(), closingConnection(),
// trickled(pieces, gap).
// Note: QNetworkAccessManager resends a request once when its connection closes before
// any byte of the answer, so a cutBeforeAnswer() meant to fail the client is scripted
// Always (both attempts are cut); a Once cut is followed by the next scripted answer.
//
// Which script answers a request, first match wins:
//  1. "/thrumlet.fcgi": a scripted whole-batch answer; else the body is read as a gateway
//     batch and every command is answered by the script of its name, built into one
//     "group" document with the positions taken from the request lines. Unscripted
//     commands get error="Unscripted" errordata={"command": name}; a body that is not a
//     gateway batch gets 400 with the reason.
//  2. "/api" with a "func" query item: the script of that command.
//  3. The script of the exact path, then the longest matching path prefix.
//  4. Otherwise 404 ("no script for ..."), also for an unscripted command.
//
// Recorded requests (HttpRequest: method, path, raw query, decoded query items, headers,
// body, arrival time, connection id) stay until clearRequests():
//     service.requests(), lastRequest(), requestsTo("/api"), commandRequests("login.normal"),
//     gatewayBatches() (GatewayBatch: header, token(), commands with name/position/args)
//     request.multipartParts(), BlockReader::readArgs(request.queryValue("args"))
//     QVERIFY(service.waitForRequests(2));    // runs the event loop, 5 s limit by default
//     QVERIFY(service.waitFor([&] { return service.gatewayBatches().size() == 1; }));
// requestReceived(HttpRequest) is emitted for every request as it arrives, before it is
// answered. A handler that throws is answered 500 with the exception's text.
//
// Asserting on values: BlockReader (block_reader.h) reads block notation into Json;
// BlockReader::sameValue tells 2 from 2.0; include json_print.h so QCOMPARE prints Json.
// moc reads raw string literals as ordinary ones: in test files keep raw strings free of
// unbalanced quotes after escapes (R"(^")" or R"(\"...)") and of '#' between quoted parts.
//
// Extending: a new endpoint of the service is a path or prefix script in the tests that
// need it; a new kind of delivery is a FakeReply mode handled in FakeConnection::respond and
// FakeHttp2Connection::respond.
// A family of commands with state of its own gets a helper beside the double:
//   FakeCalendar (fake_calendar.h): "calendar.events.get2" (gateway), "calendar.event.get",
//   "calendar.event.set", "calendar.event.new", "calendar.event.delete" and
//   "calendar.event.state.set" over a small calendar of events.
//   FakeChat (fake_chat.h): "chat.getChannel", "chat.getMessages", "chat.updateChannel",
//   "chat.postmsg", "chat.holdMessage", "chat.trackMessage", "chat.tagMessage" and the
//   gateway's "chat.clearmessages"/"chat.unclearmessages" over a few channels and messages.
//   FakeUpdates (fake_updates.h): the change poll "/changes/", "calendar.events.get", the
//   online poll "clientdb.online.get", the counts "project.invite.count" and
//   "tasks.getNewTasksCount", and the upload endpoint "/uploader.cgi".
//   FakePeople (fake_people.h): "persona.lookup" by person id or e-mail address, with
//   answers that can be held (the invitation by e-mail).
//
// A command the client starts to send also gets demo data in the stand-in service
// (tools/standin/demo_service.cpp), so the screens that use it can be walked by hand.
//
// The double is a library of its own (cmake/ServiceDouble.cmake) without the test framework:
// the stand-in service links it too.

#include "client_db_script.h"
#include "fake_reply.h"
#include "gateway_answer.h"
#include "gateway_batch.h"
#include "http_request.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QUrl>

#include <concepts>
#include <deque>
#include <functional>

class FakeServerConnection;
class QSslSocket;
class QTcpServer;
class QTcpSocket;

class FakeService : public QObject
{
    Q_OBJECT
public:
    enum Repeat { Always, Once };
    enum class Protocol {
        http1, // plain HTTP/1.1
        http2, // HTTP/2 over TLS
    };

    using Handler = std::function<FakeReply(const HttpRequest &)>;
    using GatewayHandler = std::function<GatewayAnswer(const GatewayCommand &)>;

    // A fixed reply or a function of the request.
    struct Responder
    {
        Responder(const FakeReply &reply) : handler([reply](const HttpRequest &) { return reply; })
        {}
        template <typename F>
        requires std::is_invocable_r_v<FakeReply, F, const HttpRequest &> Responder(F function)
            : handler(std::move(function))
        {}
        Handler handler;
    };

    struct GatewayResponder
    {
        GatewayResponder(const GatewayAnswer &answer)
            : handler([answer](const GatewayCommand &) { return answer; })
        {}
        template <typename F>
        requires std::is_invocable_r_v<GatewayAnswer, F, const GatewayCommand &>
        GatewayResponder(F function) : handler(std::move(function))
        {}
        GatewayHandler handler;
    };

    static constexpr const char *apiPath = "/api";
    static constexpr const char *gatewayPath = "/thrumlet.fcgi";

    // Listens on `port` of 127.0.0.1; 0 takes a free one.
    explicit FakeService(QObject *parent = nullptr, quint16 port = 0,
                         Protocol protocol = Protocol::http1);
    ~FakeService() override;

    bool isListening() const;
    quint16 port() const;
    Protocol protocol() const { return m_protocol; }
    // "http://127.0.0.1:<port>" (for ServiceConfig::setBaseUrl / setWebUrl), or "https://..."
    // over HTTP/2.
    QUrl baseUrl() const;
    // The base address followed by a path and optional query ("/changes/7?v=1").
    QUrl url(const QString &pathAndQuery) const;
    // Points ServiceConfig's base and web addresses here; the destructor resets them.
    void pointClientHere();
    // HTTP/2 only: points FigmaConfig's API and web hosts here and trusts the double's
    // certificate; the destructor resets them.
    void pointFigmaClientHere();
    // HTTP/2 only: the application protocols the TLS handshake may agree on, in order of
    // preference (default "h2" alone). Later connections use them.
    void setTlsProtocols(const QList<QByteArray> &protocols);
    // HTTP/2 only: the certificate the double presents.
    QSslCertificate certificate() const;

    // --- scripts -------------------------------------------------------------------------
    void answerPath(const QString &path, Responder responder, Repeat repeat = Always);
    void answerPathPrefix(const QString &prefix, Responder responder, Repeat repeat = Always);
    void answerCommand(const QString &func, Responder responder, Repeat repeat = Always);
    void answerGateway(const QString &command, GatewayResponder responder, Repeat repeat = Always);
    void answerGatewayBatch(Responder responder, Repeat repeat = Always);
    // The client-database script at `path` (served as JavaScript).
    void answerClientDatabase(const QString &path, const ClientDbScript &script,
                              Repeat repeat = Always);
    void setGatewayDelay(int ms) { m_gatewayDelayMs = ms; }
    // A slow service: every answer (commands, gateway batches, paths) comes `ms` later than it
    // would, give or take a quarter of that, so that answers to requests sent close together
    // may overtake each other. `jitter` picks each answer's offset from -quarter to +quarter
    // (a test fixes it); by default it is random. 0: at once.
    void setLatency(int ms, std::function<int(int quarter)> jitter = {});
    // A refusing service: the commands named, single and gateway commands alike, get the
    // service's failure answer (`refusedError`) before any script runs, so nothing they would
    // change changes. The other commands of a gateway batch are answered as ever.
    void refuseCommands(const QSet<QString> &names) { m_refused = names; }
    static constexpr const char *refusedError = "Refused";
    // Whether a script answers the command `name`, as a single or a gateway command.
    bool answersCommand(const QString &name) const;
    // Ends the session of `token` as the service's sign-out does: from now on a command that
    // carries it is refused with "Requires-login" (a single command's returncode, each command
    // of a gateway batch), before any script. Signing in again with it lifts that
    // (`reviveToken`).
    void endToken(const QString &token) { m_endedTokens.insert(token); }
    void reviveToken(const QString &token) { m_endedTokens.remove(token); }
    bool isTokenEnded(const QString &token) const { return m_endedTokens.contains(token); }
    void clearScripts();

    // Answers the requests held back by FakeReply::held(), in arrival order: every one, or the
    // first `count` (answers racing over separate connections arrive in any order; releasing
    // them one by one fixes it).
    void releaseHeld(int count = -1);
    int heldCount() const { return int(m_held.size()); }

    // Closes every open client connection at once.
    void dropConnections();
    int connectionCount() const { return int(m_connections.size()); }

    // --- recorded requests ---------------------------------------------------------------
    const QList<HttpRequest> &requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }
    HttpRequest lastRequest() const;
    QList<HttpRequest> requestsTo(const QString &path) const;
    QList<HttpRequest> commandRequests(const QString &func) const;
    // Every readable gateway request, in arrival order.
    QList<GatewayBatch> gatewayBatches() const;
    void clearRequests();

    // Run the event loop until the condition holds or the time is up; false on time-out.
    bool waitForRequests(int count, int timeoutMs = 5000);
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

Q_SIGNALS:
    void requestReceived(const HttpRequest &request);

private:
    template <typename H> struct Script
    {
        std::deque<H> once;
        H always;
        bool empty() const { return once.empty() && !always; }
        H take()
        {
            if (once.empty())
                return always;
            H next = std::move(once.front());
            once.pop_front();
            return next;
        }
        void add(H handler, Repeat repeat)
        {
            if (repeat == Once)
                once.push_back(std::move(handler));
            else
                always = std::move(handler);
        }
    };

    void accept();
    void startTls(QSslSocket *socket);
    void addConnection(FakeServerConnection *connection);
    void handle(FakeServerConnection *connection, HttpRequest request);
    FakeReply replyFor(const HttpRequest &request);
    FakeReply gatewayReply(const HttpRequest &request);

    Protocol m_protocol;
    QTcpServer *m_server;
    QList<QByteArray> m_tlsProtocols;
    QElapsedTimer m_clock;
    int m_nextConnectionId = 0;
    QList<FakeServerConnection *> m_connections;
    QHash<QString, Script<Handler>> m_paths;
    QHash<QString, Script<Handler>> m_prefixes;
    QHash<QString, Script<Handler>> m_commands;
    QHash<QString, Script<GatewayHandler>> m_gateway;
    Script<Handler> m_gatewayBatch;
    int m_gatewayDelayMs = 0;
    // The delay `setLatency` adds to the next answer.
    int latencyNow();
    int m_latencyMs = 0;
    std::function<int(int quarter)> m_jitter;
    QSet<QString> m_refused;
    QSet<QString> m_endedTokens;
    struct HeldReply
    {
        QPointer<FakeServerConnection> connection;
        HttpRequest request;
        FakeReply reply;
    };
    QList<HeldReply> m_held;
    QList<HttpRequest> m_requests;
    bool m_pointedClient = false;
    bool m_pointedFigmaClient = false;
};
