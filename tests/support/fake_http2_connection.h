#pragma once

#include "fake_server_connection.h"

#include <QList>
#include <QPointer>
#include <QSslSocket>

#include <map>

struct nghttp2_session;

// One HTTP/2 client connection of the service double, on a TLS socket that negotiated "h2";
// libnghttp2 is the server side of the protocol. Each stream is a request of its own and the
// answers go out in whatever order the scripts give them. What FakeReply says of HTTP/1.1
// framing (chunked coding, "Connection: close") has no meaning here and is ignored; a reply cut
// before its answer or in its body closes the whole connection, as a failing server would.
class FakeHttp2Connection : public FakeServerConnection
{
    Q_OBJECT
public:
    FakeHttp2Connection(QSslSocket *socket, int id, QObject *parent);
    ~FakeHttp2Connection() override;

    void respond(const HttpRequest &request, const FakeReply &reply) override;
    void drop() override;

private:
    friend struct FakeHttp2Callbacks;

    // One request stream: the request as it arrives, then the answer's body as far as it may
    // go out (a trickled body grows piece by piece).
    struct Stream
    {
        HttpRequest request;
        QByteArray outgoing;
        qsizetype sent = 0;
        bool allQueued = false;
    };

    void readMore();
    void flush();
    void writeAnswer(int streamId, const FakeReply &reply);
    void queueMore(int streamId, const QByteArray &part, bool last);
    void closeAfterWriting();

    QPointer<QSslSocket> m_socket;
    nghttp2_session *m_session = nullptr;
    std::map<int, Stream> m_streams;
    QList<HttpRequest> m_complete; // read in this turn, handed out after the read
    bool m_closing = false;
};
