#include "fake_service.h"

#include "block_reader.h"
#include "fake_connection.h"
#include "utils/service_config.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QtCore/qtestsupport_core.h>

FakeService::FakeService(QObject *parent, quint16 port)
    : QObject(parent), m_server(new QTcpServer(this))
{
    m_clock.start();
    connect(m_server, &QTcpServer::newConnection, this, &FakeService::accept);
    if (!m_server->listen(QHostAddress::LocalHost, port))
        qWarning("FakeService: cannot listen on 127.0.0.1: %s",
                 qPrintable(m_server->errorString()));
}

FakeService::~FakeService()
{
    if (m_pointedClient)
        ServiceConfig::reset();
    m_server->close();
    dropConnections();
}

bool FakeService::isListening() const
{
    return m_server->isListening();
}

quint16 FakeService::port() const
{
    return m_server->serverPort();
}

QUrl FakeService::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

QUrl FakeService::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl().toString() + pathAndQuery);
}

void FakeService::pointClientHere()
{
    ServiceConfig::setBaseUrl(baseUrl());
    ServiceConfig::setWebUrl(baseUrl());
    m_pointedClient = true;
}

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
    answerPath(path, FakeReply::text(script.text(), 200, "application/javascript; charset=utf-8"),
               repeat);
}

void FakeService::clearScripts()
{
    m_paths.clear();
    m_prefixes.clear();
    m_commands.clear();
    m_gateway.clear();
    m_gatewayBatch = {};
    m_gatewayDelayMs = 0;
}

void FakeService::releaseHeld()
{
    const auto held = std::exchange(m_held, {});
    for (const auto &[connection, reply] : held) {
        if (!connection)
            continue;
        FakeReply now = reply;
        now.mode = FakeReply::Mode::Answer;
        connection->respond(now);
    }
}

void FakeService::dropConnections()
{
    // A dropped connection leaves m_connections at once (closed()), so walk a copy.
    const QList<FakeConnection *> connections = m_connections;
    for (FakeConnection *connection : connections)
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

void FakeService::clearRequests()
{
    m_requests.clear();
}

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
        auto *connection = new FakeConnection(socket, m_nextConnectionId++, this);
        m_connections << connection;
        connect(connection, &FakeConnection::requestReady, this, &FakeService::handle);
        connect(connection, &FakeConnection::closed, this, [this](FakeConnection *closed) {
            m_connections.removeOne(closed);
            closed->deleteLater();
        });
    }
}

void FakeService::handle(FakeConnection *connection, HttpRequest request)
{
    request.index = int(m_requests.size());
    request.connectionId = connection->id();
    request.arrivalMs = m_clock.elapsed();
    request.arrivalTime = QDateTime::currentDateTime();
    m_requests << request;
    Q_EMIT requestReceived(request);

    FakeReply reply;
    try {
        reply = replyFor(request);
    } catch (const std::exception &error) {
        // A throwing test handler: answer visibly rather than leave the client hanging.
        reply = FakeReply::text(QByteArray("handler failed: ") + error.what(), 500);
    }
    if (reply.mode == FakeReply::Mode::Held)
        m_held.append({QPointer<FakeConnection>(connection), reply});
    connection->respond(reply);
}

FakeReply FakeService::replyFor(const HttpRequest &request)
{
    if (request.path == QLatin1String(gatewayPath))
        return gatewayReply(request);

    const QString func = request.func();
    if (request.path == QLatin1String(apiPath) && !func.isNull()) {
        auto command = m_commands.find(func);
        if (command != m_commands.end() && !command->empty())
            return command->take()(request);
        return FakeReply::notFound("no script for command " + func.toUtf8());
    }

    auto exact = m_paths.find(request.path);
    if (exact != m_paths.end() && !exact->empty())
        return exact->take()(request);

    QString longest;
    for (auto it = m_prefixes.begin(); it != m_prefixes.end(); ++it) {
        if (!it->empty() && request.path.startsWith(it.key()) && it.key().size() > longest.size())
            longest = it.key();
    }
    if (!longest.isNull())
        return m_prefixes[longest].take()(request);

    return FakeReply::notFound("no script for " + request.path.toUtf8());
}

FakeReply FakeService::gatewayReply(const HttpRequest &request)
{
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
    for (const GatewayCommand &command : std::as_const(batch.commands)) {
        auto script = m_gateway.find(command.name);
        const GatewayAnswer answer =
            script != m_gateway.end() && !script->empty()
                ? script->take()(command)
                : GatewayAnswer::error(QStringLiteral("Unscripted"),
                                       Json{{"command", toStd(command.name)}});
        delayMs = std::max(delayMs, answer.delayMs);
        answers.append({command.position, answer});
    }
    return FakeReply::text(GatewayAnswer::groupXml(answers), 200, "text/xml; charset=utf-8")
        .delayed(delayMs);
}
