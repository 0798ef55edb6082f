/*
 * Accepts client sockets, wraps them in connection objects for the protocol they speak and picks
 * an answer for each request these hand over. A request is first stamped and recorded, then
 * matched against the script tables; its answer goes back through the same connection at once,
 * after a timer, or on releaseHeld(). This runs on the event loop, so a test must let the loop
 * turn, for instance in waitFor(), before it sees a request. Scripts are looked up on arrival, so
 * they have to be in place before the client sends.
 */
#include "fake_service.h"

#include "block_reader.h"
#include "fake_connection.h"
#include "fake_http2_connection.h"
#include "test_certificate.h"
#include "utils/figma_config.h"
#include "utils/service_config.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QSslServer>
#include <QTcpServer>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>

#include <algorithm>

namespace {

// Both kinds are handled as a QTcpServer from here on; code that needs the TLS side asks with
// qobject_cast. A certificate that cannot be had is logged and does not stop construction.
QTcpServer *makeServer(FakeService::Protocol protocol, QObject *parent)
{
    if (protocol == FakeService::Protocol::http1)
        return new QTcpServer(parent);
    auto *server = new QSslServer(parent);
    try {
        const TestCertificate &own = TestCertificate::shared();
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(own.certificate);
        ssl.setPrivateKey(own.key);
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
        server->setSslConfiguration(ssl);
    } catch (const std::exception &error) {
        qWarning("FakeService: no certificate: %s", error.what());
    }
    return server;
}

} // namespace

FakeService::FakeService(QObject *parent, quint16 port, Protocol protocol)
    : QObject(parent), m_protocol(protocol), m_server(makeServer(protocol, this)),
      m_tlsProtocols({QSslConfiguration::ALPNProtocolHTTP2})
{
    // Arrival times count from here and are not reset by clearRequests(), so they stay comparable
    // across a whole test.
    m_clock.start();
    setTlsProtocols(m_tlsProtocols);
    // A TLS connection is pending only once its handshake is done, which newConnection() (sent
    // as it arrives) does not wait for.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &FakeService::accept);
    // A failed listen only warns, so a caller that asks for a fixed port finds out through
    // isListening().
    if (!m_server->listen(QHostAddress::LocalHost, port))
        qWarning("FakeService: cannot listen on 127.0.0.1: %s",
                 qPrintable(m_server->errorString()));
}

FakeService::~FakeService()
{
    // Reset only what this instance pointed here, so a double that never touched the configuration
    // leaves it as it was.
    if (m_pointedClient)
        ServiceConfig::reset();
    if (m_pointedFigmaClient)
        FigmaConfig::reset();
    // Stop listening first, so no new client gets in while the open ones are dropped. Dropping
    // belongs in this body because the closed() handler still needs m_connections.
    m_server->close();
    dropConnections();
}

bool FakeService::isListening() const
{
    return m_server->isListening();
}

// The port actually bound, which is how a caller learns the number after asking for 0.
quint16 FakeService::port() const
{
    return m_server->serverPort();
}

QUrl FakeService::baseUrl() const
{
    return QUrl((m_protocol == Protocol::http1 ? QStringLiteral("http://127.0.0.1:%1")
                                               : QStringLiteral("https://127.0.0.1:%1"))
                    .arg(port()));
}

QUrl FakeService::url(const QString &pathAndQuery) const
{
    // Joined as text so that a "?" still starts the query. The path needs its leading "/", or it
    // would run into the port number.
    return QUrl(baseUrl().toString() + pathAndQuery);
}

void FakeService::pointClientHere()
{
    ServiceConfig::setBaseUrl(baseUrl());
    ServiceConfig::setWebUrl(baseUrl());
    m_pointedClient = true;
}

void FakeService::pointFigmaClientHere()
{
    Q_ASSERT(m_protocol == Protocol::http2);
    FigmaConfig::setApiUrl(baseUrl());
    FigmaConfig::setWebHost(QStringLiteral("127.0.0.1:%1").arg(port()));
    FigmaConfig::setExtraCaCertificates({certificate()});
    m_pointedFigmaClient = true;
}

// The server hands out its configuration by value, so it is copied, changed and set again, which
// keeps the certificate and key. On a plain server the list is only stored.
void FakeService::setTlsProtocols(const QList<QByteArray> &protocols)
{
    m_tlsProtocols = protocols;
    if (auto *tls = qobject_cast<QSslServer *>(m_server)) {
        QSslConfiguration ssl = tls->sslConfiguration();
        ssl.setAllowedNextProtocols(protocols);
        tls->setSslConfiguration(ssl);
    }
}

QSslCertificate FakeService::certificate() const
{
    // A plain server has no certificate to show and yields a null one.
    if (auto *tls = qobject_cast<QSslServer *>(m_server))
        return tls->sslConfiguration().localCertificate();
    return QSslCertificate();
}

// The first script for a key creates its entry. A further Always replaces the standing answer,
// while a further Once joins the end of the queue.
void FakeService::answerPath(const QString &path, Responder responder, Repeat repeat)
{
    m_paths[path].add(std::move(responder.handler), repeat);
}

void FakeService::answerPathPrefix(const QString &prefix, Responder responder, Repeat repeat)
{
    m_prefixes[prefix].add(std::move(responder.handler), repeat);
}

void FakeService::answerCommand(const QString &func, Responder responder, Repeat repeat)
{
    m_commands[func].add(std::move(responder.handler), repeat);
}

// Kept apart from the single commands: a name scripted with answerCommand() does not answer inside
// a gateway batch, nor the other way round.
void FakeService::answerGateway(const QString &command, GatewayResponder responder, Repeat repeat)
{
    m_gateway[command].add(std::move(responder.handler), repeat);
}

void FakeService::answerGatewayBatch(Responder responder, Repeat repeat)
{
    m_gatewayBatch.add(std::move(responder.handler), repeat);
}

void FakeService::answerClientDatabase(const QString &path, const ClientDbScript &script,
                                       Repeat repeat)
{
    // The text is produced now, so later changes to `script` do not reach the answer.
    answerPath(path, FakeReply::text(script.text(), 200, "application/javascript; charset=utf-8"),
               repeat);
}

void FakeService::setLatency(int ms, std::function<int(int quarter)> jitter)
{
    m_latencyMs = std::max(ms, 0);
    m_jitter = jitter ? std::move(jitter) : [](int quarter) {
        // bounded() excludes its upper end, hence the + 1: a quarter of 125 gives offsets from
        // -125 to 125.
        return QRandomGenerator::global()->bounded(-quarter, quarter + 1);
    };
}

// With 500 ms the quarter is 125 and the result lies between 375 and 625; the clamp keeps a test's
// own jitter inside that range too. Below 4 ms the quarter is 0 and nothing varies.
int FakeService::latencyNow()
{
    if (m_latencyMs == 0)
        return 0;
    const int quarter = m_latencyMs / 4;
    return m_latencyMs + std::clamp(m_jitter(quarter), -quarter, quarter);
}

bool FakeService::answersCommand(const QString &name) const
{
    // Generic because the two tables hold different handler types. A key alone proves nothing:
    // once its Once answers are used up the entry remains, but empty.
    const auto scripted = [&name](const auto &scripts) {
        const auto found = scripts.find(name);
        return found != scripts.end() && !found->empty();
    };
    return scripted(m_commands) || scripted(m_gateway);
}

// Ended tokens, held replies and recorded requests are not scripts and stay.
void FakeService::clearScripts()
{
    m_paths.clear();
    m_prefixes.clear();
    m_commands.clear();
    m_gateway.clear();
    m_gatewayBatch = {};
    m_gatewayDelayMs = 0;
    m_latencyMs = 0;
    m_refused.clear();
}

void FakeService::releaseHeld(int count)
{
    // A negative count takes all, and a count beyond the list is capped. The entries leave m_held
    // before any is answered, so a reply held during the loop waits for the next release.
    const qsizetype taken = count < 0 ? m_held.size() : std::min<qsizetype>(count, m_held.size());
    const QList<HeldReply> held = m_held.mid(0, taken);
    m_held.remove(0, taken);
    for (const HeldReply &waiting : held) {
        // The client has gone; its entry is used up all the same and counts towards `count`.
        if (!waiting.connection)
            continue;
        // respond() sends nothing for a held reply, so the copy is switched to a normal answer.
        FakeReply now = waiting.reply;
        now.mode = FakeReply::Mode::Answer;
        waiting.connection->respond(waiting.request, now);
    }
}

void FakeService::dropConnections()
{
    // A dropped connection leaves m_connections at once (closed()), so walk a copy.
    const QList<FakeServerConnection *> connections = m_connections;
    for (FakeServerConnection *connection : connections)
        connection->drop();
}

HttpRequest FakeService::lastRequest() const
{
    return m_requests.isEmpty() ? HttpRequest{} : m_requests.last();
}

QList<HttpRequest> FakeService::requestsTo(const QString &path) const
{
    QList<HttpRequest> matching;
    for (const HttpRequest &request : m_requests) {
        if (request.path == path)
            matching << request;
    }
    return matching;
}

// Looks at single commands only; those sent in a batch are found through gatewayBatches().
QList<HttpRequest> FakeService::commandRequests(const QString &func) const
{
    QList<HttpRequest> matching;
    for (const HttpRequest &request : m_requests) {
        if (request.path == QLatin1String(apiPath) && request.func() == func)
            matching << request;
    }
    return matching;
}

QList<GatewayBatch> FakeService::gatewayBatches() const
{
    QList<GatewayBatch> batches;
    for (const HttpRequest &request : m_requests) {
        if (request.path != QLatin1String(gatewayPath))
            continue;
        try {
            batches << GatewayBatch::read(request.body);
        } catch (const std::exception &) {
            // Unreadable bodies were answered 400; the raw request is still in requests().
        }
    }
    return batches;
}

// Indexes start again at 0, since handle() numbers a request by the list's size; connection ids
// carry on.
void FakeService::clearRequests()
{
    m_requests.clear();
}

// Counts everything recorded since the last clearRequests(), so it returns at once if enough
// requests came before the call.
bool FakeService::waitForRequests(int count, int timeoutMs)
{
    return waitFor([this, count] { return requestCount() >= count; }, timeoutMs);
}

bool FakeService::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

void FakeService::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto *tls = qobject_cast<QSslSocket *>(socket);
        if (!tls) {
            addConnection(new FakeConnection(socket, m_nextConnectionId++, this));
        } else if (tls->isEncrypted()) {
            startTls(tls);
        } else {
            // The protocol is known once the handshake is done.
            connect(tls, &QSslSocket::encrypted, this, [this, tls] { startTls(tls); });
        }
    }
}

void FakeService::startTls(QSslSocket *socket)
{
    // Any other outcome, including no agreed protocol, is served as HTTP/1.1.
    if (socket->sslConfiguration().nextNegotiatedProtocol() == QSslConfiguration::ALPNProtocolHTTP2)
        addConnection(new FakeHttp2Connection(socket, m_nextConnectionId++, this));
    else
        addConnection(new FakeConnection(socket, m_nextConnectionId++, this));
}

void FakeService::addConnection(FakeServerConnection *connection)
{
    m_connections << connection;
    connect(connection, &FakeServerConnection::requestReady, this, &FakeService::handle);
    // The signal comes from the connection itself, so it is deleted later, not while its own code
    // is still running.
    connect(connection, &FakeServerConnection::closed, this, [this](FakeServerConnection *closed) {
        m_connections.removeOne(closed);
        closed->deleteLater();
    });
}

void FakeService::handle(FakeServerConnection *connection, HttpRequest request)
{
    request.index = int(m_requests.size());
    request.connectionId = connection->id();
    request.arrivalMs = m_clock.elapsed();
    request.arrivalTime = QDateTime::currentDateTime();
    // Recorded before a script runs, so a handler finds the current request in requests(), and one
    // that throws still leaves its request behind.
    m_requests << request;
    Q_EMIT requestReceived(request);

    FakeReply reply;
    try {
        reply = replyFor(request);
    } catch (const std::exception &error) {
        // A throwing test handler: answer visibly rather than leave the client hanging.
        reply = FakeReply::text(QByteArray("handler failed: ") + error.what(), 500);
    }
    // A held reply gets no latency because releaseHeld() decides its time. Otherwise latency adds
    // to the reply's own delay: delayed(200) with 375 ms of latency goes out after 575 ms.
    if (reply.mode == FakeReply::Mode::Held)
        m_held.append({QPointer<FakeServerConnection>(connection), request, reply});
    else
        reply.delayMs += latencyNow();
    if (reply.delayMs <= 0) {
        connection->respond(request, reply);
        return;
    }
    FakeReply later = reply;
    later.delayMs = 0;
    // The connection is the timer's context, so if it is destroyed first the answer is dropped
    // with it.
    QTimer::singleShot(reply.delayMs, connection,
                       [connection, request, later] { connection->respond(request, later); });
}

// Once answers are used up here, in order of arrival, even if delays let the answers overtake each
// other. Refusals return before take() and so leave the queue untouched.
FakeReply FakeService::replyFor(const HttpRequest &request)
{
    if (request.path == QLatin1String(gatewayPath))
        return gatewayReply(request);

    const QString func = request.func();
    if (request.path == QLatin1String(apiPath) && !func.isNull()) {
        if (!m_endedTokens.isEmpty() && m_endedTokens.contains(request.queryValue("token")))
            return FakeReply::apiFailure(Json{{"errobj", {{"errorid", "Requires-login"}}}});
        if (m_refused.contains(func))
            return FakeReply::apiFailure(
                Json{{"errobj",
                      {{"errorid", refusedError},
                       {"msg", "The service refused the command \"" + toStd(func) + "\""}}}});
        auto command = m_commands.find(func);
        // take() returns a copy of the handler, so a handler may change the scripts while it runs.
        if (command != m_commands.end() && !command->empty())
            return command->take()(request);
        return FakeReply::notFound("no script for command " + func.toUtf8());
    }

    auto exact = m_paths.find(request.path);
    if (exact != m_paths.end() && !exact->empty())
        return exact->take()(request);

    QString longest;
    for (auto it = m_prefixes.begin(); it != m_prefixes.end(); ++it) {
        // With "/changes/" and "/changes/7" scripted, "/changes/71" takes the second. Used-up
        // scripts are skipped, so the shorter prefix then answers again.
        if (!it->empty() && request.path.startsWith(it.key()) && it.key().size() > longest.size())
            longest = it.key();
    }
    if (!longest.isNull())
        return m_prefixes[longest].take()(request);

    return FakeReply::notFound("no script for " + request.path.toUtf8());
}

FakeReply FakeService::gatewayReply(const HttpRequest &request)
{
    // A whole-batch script bypasses the body check, refusals, ended tokens and the gateway delay.
    if (!m_gatewayBatch.empty())
        return m_gatewayBatch.take()(request);

    GatewayBatch batch;
    try {
        batch = GatewayBatch::read(request.body);
    } catch (const std::exception &error) {
        return FakeReply::text(QByteArray("not a gateway batch: ") + error.what(), 400);
    }

    QList<std::pair<int, GatewayAnswer>> answers;
    int delayMs = m_gatewayDelayMs;
    bool held = false;
    const bool ended = m_endedTokens.contains(batch.token());
    for (const GatewayCommand &command : std::as_const(batch.commands)) {
        if (ended) {
            answers.append(
                {command.position, GatewayAnswer::error(QStringLiteral("Requires-login"))});
            continue;
        }
        if (m_refused.contains(command.name)) {
            answers.append(
                {command.position, GatewayAnswer::error(QLatin1String(refusedError),
                                                        Json{{"command", toStd(command.name)}})});
            continue;
        }
        auto script = m_gateway.find(command.name);
        const GatewayAnswer answer =
            script != m_gateway.end() && !script->empty()
                ? script->take()(command)
                : GatewayAnswer::error(QStringLiteral("Unscripted"),
                                       Json{{"command", toStd(command.name)}});
        // The batch is one reply, so it waits for its slowest command: a gateway delay of 50 with
        // commands of 200 and 100 gives 200, not the sum. Likewise a single command that holds
        // holds them all.
        delayMs = std::max(delayMs, answer.delayMs);
        held |= answer.holdsBatch;
        answers.append({command.position, answer});
    }
    const FakeReply reply =
        FakeReply::text(GatewayAnswer::groupXml(answers), 200, "text/xml; charset=utf-8")
            .delayed(delayMs);
    return held ? reply.held() : reply;
}
