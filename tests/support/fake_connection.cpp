/*
 * Turns the bytes of one client socket into requests and writes the scripted answers back. Data
 * runs from readyRead through the parser to the requestReady signal; the answer comes in through
 * respond(), is built by write() and ends in finish(). m_busy is set from handing a request out
 * until its answer is written, so bytes that arrive meanwhile wait in the parser. m_closing is set
 * once the connection begins to end, and it turns later reads, answers and timers into no-ops.
 */
#include "fake_connection.h"

#include <QTimer>

namespace {

// Used when the reply brings no reason of its own. A status not listed still gets a complete
// status line: 418 gives "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

} // namespace

FakeConnection::FakeConnection(QTcpSocket *socket, int id, QObject *parent)
    : FakeServerConnection(id, parent), m_socket(socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &FakeConnection::readMore);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        // Set before the signal, so a slot that calls back into this object returns early.
        m_closing = true;
        Q_EMIT closed(this);
    });
    // Bytes may have arrived before the connection object existed.
    QTimer::singleShot(0, this, &FakeConnection::readMore);
}

void FakeConnection::readMore()
{
    if (!m_socket || m_closing)
        return;
    // Fed even while an answer is pending; processBuffered() decides whether a request may be
    // taken out yet.
    m_parser.feed(m_socket->readAll());
    processBuffered();
}

void FakeConnection::processBuffered()
{
    if (m_busy || m_closing || !m_socket)
        return;
    HttpRequest request;
    switch (m_parser.next(request)) {
    case HttpRequestParser::Status::NeedMore:
        // A client that waits for "100 Continue" may hold its body back, so the interim line goes
        // out while the request is still incomplete.
        if (m_parser.takeContinueRequest())
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        return;
    case HttpRequestParser::Status::Error:
        // After a parse error the start of the next request is unknown, so the connection is given
        // up once the 400 is written.
        m_keepAlive = false;
        writeError(400, m_parser.error());
        return;
    case HttpRequestParser::Status::Complete:
        break;
    }
    // All three are set before the signal: a slot may call respond() at once, and setting m_busy
    // afterwards would undo what finish() cleared and block the connection.
    m_busy = true;
    m_headRequest = request.method == "HEAD";
    m_keepAlive = request.keepAlive();
    Q_EMIT requestReady(this, request);
}

void FakeConnection::respond(const HttpRequest &, const FakeReply &reply)
{
    // One request at a time: the answer is for the one handed out last.
    if (!m_socket || m_closing)
        return;
    switch (reply.mode) {
    // Both leave m_busy set, so a request behind this one waits as well.
    case FakeReply::Mode::NeverAnswer:
    case FakeReply::Mode::Held: // the service keeps it and calls respond() again later
        return;
    case FakeReply::Mode::CutBeforeAnswer:
        finish(false);
        return;
    case FakeReply::Mode::CutMidBody:
    case FakeReply::Mode::Answer:
        write(reply);
        return;
    }
}

void FakeConnection::write(const FakeReply &reply)
{
    const bool cut = reply.mode == FakeReply::Mode::CutMidBody;
    const bool keepOpen = m_keepAlive && !reply.closeAfter && !cut;
    // HTTP allows no body after HEAD or with 1xx, 204 and 304; stray bytes would be read as the
    // start of the next answer.
    const bool hasBody =
        !m_headRequest && reply.status >= 200 && reply.status != 204 && reply.status != 304;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                      (reply.reason.isEmpty() ? reasonPhrase(reply.status) : reply.reason) + "\r\n";
    for (const auto &header : reply.headers)
        head += header.first + ": " + header.second + "\r\n";
    // The length is that of the full body, also for HEAD or a cut: "abcdef" cut in half announces
    // 6 bytes and sends 3. A Content-Length from the script is kept.
    if (reply.chunked && hasBody)
        head += "Transfer-Encoding: chunked\r\n";
    else if (reply.header("content-length").isNull() && reply.status != 204 && reply.status != 304)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    if (reply.header("connection").isNull())
        head += keepOpen ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";

    QByteArray body = hasBody ? reply.body : QByteArray();
    if (reply.chunked && hasBody) {
        QByteArray chunked;
        // Two chunks, so that readers really have to join them.
        const qsizetype half = body.size() / 2;
        for (const QByteArray &piece : {body.left(half), body.mid(half)}) {
            // "abcde" becomes chunks of 2 and 3 bytes. A single byte gives an empty first half,
            // which is skipped because a chunk of size 0 would end the body.
            if (!piece.isEmpty())
                chunked += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        }
        body = chunked + "0\r\n\r\n";
    }
    // Cuts the framed bytes, so a chunked body loses its closing zero chunk and the client can
    // tell that it is incomplete.
    if (cut)
        body.truncate(body.size() / 2);
    if (reply.pieces > 1 && !body.isEmpty()) {
        writePieces(head, body, reply, keepOpen);
        return;
    }
    m_socket->write(head + body);
    finish(keepOpen);
}

void FakeConnection::writePieces(const QByteArray &head, const QByteArray &body,
                                 const FakeReply &reply, bool keepOpen)
{
    // Rounded up so that the parts cover the body: 10 bytes in 4 parts go out as 3, 3, 3 and 1.
    // With more parts than bytes the last ones are empty, but the final timer still calls
    // finish().
    const qsizetype size = (body.size() + reply.pieces - 1) / reply.pieces;
    m_socket->write(head + body.left(size));
    for (int piece = 1; piece < reply.pieces; ++piece) {
        const bool last = piece == reply.pieces - 1;
        // Each delay counts from now, hence the multiplication. The lambda owns its part because
        // `body` belongs to the caller, and the timers lapse with this object.
        QTimer::singleShot(piece * reply.pieceGapMs, this,
                           [this, part = body.mid(piece * size, size), last, keepOpen] {
                               if (!m_socket || m_closing)
                                   return;
                               m_socket->write(part);
                               if (last)
                                   finish(keepOpen);
                           });
    }
}

void FakeConnection::writeError(int status, const QString &message)
{
    FakeReply reply = FakeReply::text(message.toUtf8(), status);
    m_busy = true;
    write(reply);
}

void FakeConnection::finish(bool keepOpen)
{
    if (!keepOpen) {
        // disconnectFromHost() first lets the bytes already written go out, and m_closing keeps
        // anything more from being added.
        m_closing = true;
        m_socket->disconnectFromHost();
        return;
    }
    // The next request is taken from the event loop, not by a direct call: finish() may still be
    // running inside the requestReady signal, and pipelined requests would nest.
    m_busy = false;
    // A pipelined request may already wait in the buffer.
    QTimer::singleShot(0, this, &FakeConnection::processBuffered);
}

void FakeConnection::drop()
{
    // Unlike finish(false), abort() discards what is not yet sent.
    m_closing = true;
    if (m_socket)
        m_socket->abort();
}
