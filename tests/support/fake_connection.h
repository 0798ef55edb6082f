#pragma once

#include "fake_server_connection.h"
#include "http_request_parser.h"

#include <QPointer>
#include <QTcpSocket>

// One HTTP/1.1 client connection of the service double (plain or, as a QSslSocket, over TLS).
// Parses requests one at a time and writes the answer the service picks; the next request on
// a keep-alive connection is read only after the previous one has been answered, as HTTP/1.1
// requires.
class FakeConnection : public FakeServerConnection
{
    Q_OBJECT
public:
    FakeConnection(QTcpSocket *socket, int id, QObject *parent);

    void respond(const HttpRequest &request, const FakeReply &reply) override;
    void drop() override;

private:
    void readMore();
    void processBuffered();
    void write(const FakeReply &reply);
    // The head and the body in the reply's parts, its gap apart; finishes after the last.
    void writePieces(const QByteArray &head, const QByteArray &body, const FakeReply &reply,
                     bool keepOpen);
    void writeError(int status, const QString &message);
    void finish(bool keepOpen);

    QPointer<QTcpSocket> m_socket;
    HttpRequestParser m_parser;
    bool m_busy = false;
    bool m_headRequest = false;
    bool m_keepAlive = true;
    bool m_closing = false;
};
