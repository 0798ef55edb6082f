#pragma once

#include "fake_reply.h"
#include "http_request_parser.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

// One client connection of the service double. Parses requests one at a time and writes
// the answer the service picks; the next request on a keep-alive connection is read only
// after the previous one has been answered, as HTTP/1.1 requires.
class FakeConnection : public QObject
{
    Q_OBJECT
public:
    FakeConnection(QTcpSocket *socket, int id, QObject *parent);

    int id() const { return m_id; }

    // Answers the request that was handed out with requestReady().
    void respond(const FakeReply &reply);

    // Closes the connection at once (the service is shutting down or a test drops it).
    void drop();

Q_SIGNALS:
    void requestReady(FakeConnection *connection, const HttpRequest &request);
    void closed(FakeConnection *connection);

private:
    void readMore();
    void processBuffered();
    void write(const FakeReply &reply);
    void writeError(int status, const QString &message);
    void finish(bool keepOpen);
    void trickle(QByteArray rest, int msPerByte, bool keepOpen);

    QPointer<QTcpSocket> m_socket;
    HttpRequestParser m_parser;
    int m_id;
    bool m_busy = false;
    bool m_headRequest = false;
    bool m_keepAlive = true;
    bool m_closing = false;
};
