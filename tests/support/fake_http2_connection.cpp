/*
 * Lets an nghttp2 server session translate between a TLS socket and requests and replies.
 * readMore() feeds received bytes to the session, whose callbacks collect each request in
 * m_streams and list the finished ones in m_complete; these are then emitted. respond() submits
 * the head and queues body bytes, which the session pulls through readBody() whenever flush() asks
 * it for output. The session just queues frames, so each step that submits or resumes something
 * has to be followed by flush().
 */
#include "fake_http2_connection.h"

#include <QTimer>

#include <nghttp2/nghttp2.h>

#include <algorithm>
#include <cstring>
#include <utility>

// The C callbacks of the session, friends of the connection.
struct FakeHttp2Callbacks
{
    // The user pointer is the `this` given to nghttp2_session_server_new().
    static FakeHttp2Connection *connection(void *user)
    {
        return static_cast<FakeHttp2Connection *>(user);
    }

    static int beginHeaders(nghttp2_session *, const nghttp2_frame *frame, void *user)
    {
        // Header blocks of another category, such as trailers, must not replace the request
        // collected so far. The stream id is stored in the request because respond() finds its
        // stream by it.
        if (frame->hd.type == NGHTTP2_HEADERS && frame->headers.cat == NGHTTP2_HCAT_REQUEST) {
            FakeHttp2Connection::Stream stream;
            stream.request.httpVersion = "HTTP/2";
            stream.request.streamId = frame->hd.stream_id;
            connection(user)->m_streams[frame->hd.stream_id] = stream;
        }
        return 0;
    }

    static int header(nghttp2_session *, const nghttp2_frame *frame, const uint8_t *name,
                      size_t nameLength, const uint8_t *value, size_t valueLength, uint8_t,
                      void *user)
    {
        auto &streams = connection(user)->m_streams;
        // Looked up with find(), since operator[] would create an empty stream for an unknown id.
        const auto found = streams.find(frame->hd.stream_id);
        if (found == streams.end())
            return 0;
        HttpRequest &request = found->second.request;
        const QByteArray key(reinterpret_cast<const char *>(name), qsizetype(nameLength));
        const QByteArray text(reinterpret_cast<const char *>(value), qsizetype(valueLength));
        request.headers.append({key, text});
        // Method and path arrive as pseudo-header fields, ahead of the ordinary ones. They stay in
        // the header list too.
        if (key == ":method")
            request.method = text;
        else if (key == ":path")
            request.setTarget(text);
        return 0;
    }

    static int dataChunk(nghttp2_session *, uint8_t, int32_t streamId, const uint8_t *data,
                         size_t length, void *user)
    {
        auto &streams = connection(user)->m_streams;
        const auto found = streams.find(streamId);
        if (found != streams.end())
            found->second.request.body.append(reinterpret_cast<const char *>(data),
                                              qsizetype(length));
        return 0;
    }

    static int frameReceived(nghttp2_session *, const nghttp2_frame *frame, void *user)
    {
        // The end flag sits on HEADERS when the request has no body and on the last DATA frame
        // when it has one, so both types are checked.
        const bool requestFrame =
            frame->hd.type == NGHTTP2_HEADERS || frame->hd.type == NGHTTP2_DATA;
        if (!requestFrame || !(frame->hd.flags & NGHTTP2_FLAG_END_STREAM))
            return 0;
        // The request is noted and not emitted here: a slot could answer at once, and nghttp2
        // forbids calling its send function from inside a callback. The stream itself stays in the
        // map for its answer.
        FakeHttp2Connection *self = connection(user);
        const auto found = self->m_streams.find(frame->hd.stream_id);
        if (found != self->m_streams.end())
            self->m_complete.append(found->second.request);
        return 0;
    }

    static int streamClosed(nghttp2_session *, int32_t streamId, uint32_t, void *user)
    {
        // From here on a late respond() or a timed body part finds no stream and does nothing.
        connection(user)->m_streams.erase(streamId);
        return 0;
    }

    // Called by the session during flush() when it has room for a DATA frame. It copies what is
    // queued and not yet sent, at most `length` bytes; the rest follows in later calls, starting
    // at `sent`.
    static ssize_t readBody(nghttp2_session *, int32_t streamId, uint8_t *buffer, size_t length,
                            uint32_t *flags, nghttp2_data_source *, void *user)
    {
        auto &streams = connection(user)->m_streams;
        const auto found = streams.find(streamId);
        if (found == streams.end())
            return NGHTTP2_ERR_TEMPORAL_CALLBACK_FAILURE;
        FakeHttp2Connection::Stream &stream = found->second;
        const qsizetype available = stream.outgoing.size() - stream.sent;
        // Parks the body until queueMore() resumes it. With "abcdef" in 3 parts, "ab" goes out,
        // then `available` is 0 and the stream waits for "cd".
        if (available == 0 && !stream.allQueued)
            return NGHTTP2_ERR_DEFERRED;
        const qsizetype count = std::min<qsizetype>(available, qsizetype(length));
        std::memcpy(buffer, stream.outgoing.constData() + stream.sent, size_t(count));
        stream.sent += count;
        // Ends the stream together with its last bytes. An empty body gets here with a count of 0
        // and ends at once.
        if (stream.allQueued && stream.sent == stream.outgoing.size())
            *flags |= NGHTTP2_DATA_FLAG_EOF;
        return ssize_t(count);
    }
};

FakeHttp2Connection::FakeHttp2Connection(QSslSocket *socket, int id, QObject *parent)
    : FakeServerConnection(id, parent), m_socket(socket)
{
    socket->setParent(this);
    nghttp2_session_callbacks *callbacks = nullptr;
    nghttp2_session_callbacks_new(&callbacks);
    nghttp2_session_callbacks_set_on_begin_headers_callback(callbacks,
                                                            &FakeHttp2Callbacks::beginHeaders);
    nghttp2_session_callbacks_set_on_header_callback(callbacks, &FakeHttp2Callbacks::header);
    nghttp2_session_callbacks_set_on_data_chunk_recv_callback(callbacks,
                                                              &FakeHttp2Callbacks::dataChunk);
    nghttp2_session_callbacks_set_on_frame_recv_callback(callbacks,
                                                         &FakeHttp2Callbacks::frameReceived);
    nghttp2_session_callbacks_set_on_stream_close_callback(callbacks,
                                                           &FakeHttp2Callbacks::streamClosed);
    nghttp2_session_server_new(&m_session, callbacks, this);
    // The session has its own copy of the callbacks, so the table can go right away.
    nghttp2_session_callbacks_del(callbacks);

    // A server has to open with a SETTINGS frame. This one allows 100 streams at a time and is
    // sent by the flush() below.
    const nghttp2_settings_entry settings[] = {{NGHTTP2_SETTINGS_MAX_CONCURRENT_STREAMS, 100}};
    nghttp2_submit_settings(m_session, NGHTTP2_FLAG_NONE, settings, 1);

    connect(socket, &QSslSocket::readyRead, this, &FakeHttp2Connection::readMore);
    connect(socket, &QSslSocket::disconnected, this, [this] {
        m_closing = true;
        Q_EMIT closed(this);
    });
    flush();
    // Bytes may have arrived before the connection object existed.
    QTimer::singleShot(0, this, &FakeHttp2Connection::readMore);
}

FakeHttp2Connection::~FakeHttp2Connection()
{
    nghttp2_session_del(m_session);
}

void FakeHttp2Connection::readMore()
{
    if (!m_socket || m_closing)
        return;
    const QByteArray data = m_socket->readAll();
    if (!data.isEmpty()) {
        // Runs the receiving callbacks before it returns, so m_streams and m_complete are up to
        // date afterwards.
        const ssize_t read = nghttp2_session_mem_recv(
            m_session, reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
        if (read < 0) {
            // Not HTTP/2 from this client: whatever the session says goes out, then it ends.
            flush();
            closeAfterWriting();
            return;
        }
    }
    // Reading may have queued acknowledgements, or a window update may let a stalled body go on.
    flush();
    // Handed out after the session is done reading: the answers may be written at once.
    const QList<HttpRequest> complete = std::exchange(m_complete, {});
    // Walks a local list, so a slot that leads back into readMore() cannot change it during the
    // loop.
    for (const HttpRequest &request : complete)
        Q_EMIT requestReady(this, request);
}

void FakeHttp2Connection::flush()
{
    if (!m_socket || m_closing)
        return;
    for (;;) {
        const uint8_t *data = nullptr;
        // Yields one block of output per call, valid until the next call, so it is written to the
        // socket at once. Zero means that nothing can go out for now, for example because a body
        // is deferred or its flow-control window is used up.
        const ssize_t length = nghttp2_session_mem_send(m_session, &data);
        if (length <= 0)
            break;
        m_socket->write(reinterpret_cast<const char *>(data), length);
    }
    // The session wants neither direction once the protocol has ended, for instance after a
    // GOAWAY.
    if (!nghttp2_session_want_read(m_session) && !nghttp2_session_want_write(m_session))
        closeAfterWriting();
}

void FakeHttp2Connection::respond(const HttpRequest &request, const FakeReply &reply)
{
    // The stream may have been closed while its answer was held. The check also protects
    // writeAnswer(), whose m_streams[streamId] would create a missing entry.
    if (!m_socket || m_closing || !m_streams.contains(request.streamId))
        return;
    switch (reply.mode) {
    // The stream stays open and unanswered, while other streams on the connection carry on.
    case FakeReply::Mode::NeverAnswer:
    case FakeReply::Mode::Held: // the service keeps it and calls respond() again later
        return;
    case FakeReply::Mode::CutBeforeAnswer:
        closeAfterWriting();
        return;
    case FakeReply::Mode::CutMidBody:
    case FakeReply::Mode::Answer:
        writeAnswer(request.streamId, reply);
        return;
    }
}

void FakeHttp2Connection::writeAnswer(int streamId, const FakeReply &reply)
{
    const bool cut = reply.mode == FakeReply::Mode::CutMidBody;
    const bool head = m_streams[streamId].request.method == "HEAD";
    const bool hasBody = !head && reply.status != 204 && reply.status != 304;

    QList<std::pair<QByteArray, QByteArray>> fields;
    // Pseudo-header fields have to come before the regular ones.
    fields.append({":status", QByteArray::number(reply.status)});
    for (const auto &[name, value] : reply.headers) {
        // HTTP/2 requires field names in lower case.
        const QByteArray lower = name.toLower();
        // Connection-specific fields are not allowed in HTTP/2.
        if (lower == "connection" || lower == "keep-alive" || lower == "transfer-encoding")
            continue;
        fields.append({lower, value});
    }
    // Measured before a cut, so the client sees fewer bytes than announced.
    if (hasBody && reply.header("content-length").isNull())
        fields.append({"content-length", QByteArray::number(reply.body.size())});
    QList<nghttp2_nv> headers;
    // The entries point into `fields` and own nothing. The loop takes references for that reason,
    // and `fields` must stay unchanged until the response is submitted, when nghttp2 copies the
    // names and values.
    for (auto &[name, value] : fields) {
        headers.append({reinterpret_cast<uint8_t *>(name.data()),
                        reinterpret_cast<uint8_t *>(value.data()), size_t(name.size()),
                        size_t(value.size()), NGHTTP2_NV_FLAG_NONE});
    }

    // Without a data provider the head itself ends the stream.
    if (!hasBody) {
        nghttp2_submit_response(m_session, streamId, headers.constData(), size_t(headers.size()),
                                nullptr);
        flush();
        return;
    }

    QByteArray body = reply.body;
    if (cut)
        body.truncate(body.size() / 2);
    // A cut body is queued as one part that is not marked as the last. For "abcdef" readBody()
    // hands over "abc" without the end flag, and the connection then closes on an unfinished
    // stream.
    const int pieces = cut ? 1 : reply.pieces;
    const qsizetype size = (body.size() + pieces - 1) / std::max(1, pieces);
    // Queued before the submission, so that the first pull by the session already finds data.
    queueMore(streamId, body.left(size), pieces == 1 && !cut);
    nghttp2_data_provider provider{};
    provider.read_callback = &FakeHttp2Callbacks::readBody;
    nghttp2_submit_response(m_session, streamId, headers.constData(), size_t(headers.size()),
                            &provider);
    flush();
    if (cut) {
        closeAfterWriting();
        return;
    }
    for (int piece = 1; piece < pieces; ++piece) {
        // Captures the stream id and not a reference, because the stream may be gone when the
        // timer fires.
        QTimer::singleShot(piece * reply.pieceGapMs, this,
                           [this, streamId, part = body.mid(piece * size, size),
                            last = piece == pieces - 1] { queueMore(streamId, part, last); });
    }
}

void FakeHttp2Connection::queueMore(int streamId, const QByteArray &part, bool last)
{
    const auto found = m_streams.find(streamId);
    if (found == m_streams.end() || m_closing)
        return;
    found->second.outgoing += part;
    // Has to be set before the resume, or readBody() would send the last bytes without ending the
    // stream.
    found->second.allQueued = last;
    // A no-op before the answer is submitted; afterwards it wakes the deferred body.
    nghttp2_session_resume_data(m_session, streamId);
    flush();
}

void FakeHttp2Connection::closeAfterWriting()
{
    if (!m_socket || m_closing)
        return;
    // Bytes already handed to the socket still go out; what the session holds does not, as flush()
    // returns once this is set.
    m_closing = true;
    m_socket->disconnectFromHost();
}

void FakeHttp2Connection::drop()
{
    m_closing = true;
    if (m_socket)
        m_socket->abort();
}
