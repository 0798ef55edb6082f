/*
 * Cuts complete HTTP/1.x requests out of a growing byte buffer. next parses a head once and stores
 * it with its framing, then answers NeedMore until the body, measured by Content-Length or by its
 * chunks, has arrived whole. It then hands the request out and removes its bytes, which leaves a
 * pipelined follower at the front of the buffer. One feed can complete several requests, so next
 * has to be called until it stops answering Complete.
 */
#include "http_request_parser.h"

#include <QUrl>

#include <algorithm>

namespace {

// A single command carries its arguments in the address, so a long memo or agenda makes a
// request line of megabytes; the bound only stops a sender that never ends its head.
constexpr qsizetype maxHeadSize = qsizetype(32) << 20;
// One GiB, applied to the announced length and to the running sum of the chunk sizes.
constexpr qint64 maxBodySize = qint64(1) << 30;

// True for a non-empty run of visible ASCII without separators. Where char is signed, bytes above
// 127 are negative and fall under the first test; where it is unsigned, the second one catches
// them.
bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c <= ' ' || c >= 127 || QByteArrayView("()<>@,;:\\\"/[]?={}").contains(c))
            return false;
    }
    return true;
}

} // namespace

// `why` must not be empty: next takes a non-empty m_error as the sign that the parser is broken.
HttpRequestParser::Status HttpRequestParser::fail(const QString &why)
{
    m_error = why;
    return Status::Error;
}

bool HttpRequestParser::parseHead(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    QByteArray requestLine = lines.first();
    if (!requestLine.endsWith('\r'))
        return fail(QStringLiteral("request line not ended by CRLF")), false;
    requestLine.chop(1);
    // Two spaces in a row make an empty extra part, so such a request line fails the count of
    // three.
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty() ||
        !(parts[2] == "HTTP/1.1" || parts[2] == "HTTP/1.0"))
        return fail(QStringLiteral("bad request line: ") + QString::fromLatin1(requestLine)), false;

    HttpRequest request;
    request.method = parts[0];
    request.httpVersion = parts[2];
    QByteArray origin = parts[1];
    if (origin.startsWith("http://") || origin.startsWith("https://")) {
        const QUrl url(QString::fromLatin1(origin));
        origin = url.path(QUrl::FullyEncoded).toLatin1();
        if (url.hasQuery())
            origin += "?" + url.query(QUrl::FullyEncoded).toLatin1();
    }
    if (!origin.startsWith('/') && origin != "*")
        return fail(QStringLiteral("bad request target: ") + QString::fromLatin1(origin)), false;
    request.setTarget(origin);
    // The target as it was sent, also in absolute form.
    request.target = parts[1];

    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (!line.endsWith('\r'))
            return fail(QStringLiteral("header line not ended by CRLF")), false;
        line.chop(1);
        const qsizetype colon = line.indexOf(':');
        // This also refuses a folded header line, since its leading space is no token character.
        if (colon <= 0 || !isToken(line.left(colon)))
            return fail(QStringLiteral("bad header line: ") + QString::fromLatin1(line)), false;
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }

    m_chunked = request.header("transfer-encoding").toLower().contains("chunked");
    m_contentLength = 0;
    if (!m_chunked) {
        QByteArray length;
        // All headers are walked because header() would show only the first: repeated equal
        // lengths are accepted, differing ones are refused.
        for (const auto &header : request.headers) {
            if (header.first.compare("content-length", Qt::CaseInsensitive) != 0)
                continue;
            if (!length.isNull() && length != header.second)
                return fail(QStringLiteral("conflicting Content-Length headers")), false;
            length = header.second;
        }
        if (!length.isNull()) {
            bool ok = false;
            m_contentLength = length.toLongLong(&ok);
            // The digit test is needed besides `ok`, because toLongLong also accepts a sign, as in
            // +5.
            if (!ok || m_contentLength < 0 || m_contentLength > maxBodySize ||
                !std::all_of(length.begin(), length.end(),
                             [](char c) { return c >= '0' && c <= '9'; }))
                return fail(QStringLiteral("bad Content-Length: ") + QString::fromLatin1(length)),
                       false;
        }
    }
    m_expectsContinue = request.header("expect").toLower() == "100-continue";
    m_request = request;
    return true;
}

// Decodes from the start of the body at every call and keeps no state in between, so `body` and
// `consumed` count only when the result is Complete. For a body of 4 CRLF Wiki CRLF 0 CRLF CRLF,
// the data begins at offset 3, the next size line at 9, and the request ends at 14.
HttpRequestParser::Status HttpRequestParser::readChunked(QByteArray &body,
                                                         qsizetype &consumed) const
{
    qsizetype pos = m_bodyStart;
    while (true) {
        const qsizetype lineEnd = m_buffer.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return Status::NeedMore;
        QByteArray sizeText = m_buffer.mid(pos, lineEnd - pos);
        // A chunk extension is dropped: 5;name=x reads as size 5.
        if (const qsizetype semicolon = sizeText.indexOf(';'); semicolon >= 0)
            sizeText.truncate(semicolon);
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        // `size` is bounded on its own first, so that the sum after it cannot overflow.
        if (!ok || size < 0 || size > maxBodySize || body.size() + size > maxBodySize)
            return Status::Error;
        pos = lineEnd + 2;
        if (size == 0) {
            // Trailer lines until an empty one.
            while (true) {
                const qsizetype end = m_buffer.indexOf("\r\n", pos);
                if (end < 0)
                    return Status::NeedMore;
                // A line end found right at `pos` means an empty line, which closes the trailer.
                const bool last = end == pos;
                pos = end + 2;
                if (last) {
                    consumed = pos;
                    return Status::Complete;
                }
            }
        }
        // The two extra bytes are the CRLF that follows the chunk's data.
        if (m_buffer.size() < pos + size + 2)
            return Status::NeedMore;
        if (m_buffer.mid(pos + size, 2) != "\r\n")
            return Status::Error;
        body += m_buffer.mid(pos, size);
        pos += size + 2;
    }
}

HttpRequestParser::Status HttpRequestParser::next(HttpRequest &request)
{
    if (!m_error.isEmpty())
        return Status::Error;
    if (!m_haveHead) {
        // Tolerate blank lines between requests, as the protocol allows.
        while (m_buffer.startsWith("\r\n"))
            m_buffer.remove(0, 2);
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_buffer.size() > maxHeadSize)
                return fail(QStringLiteral("request head too long"));
            return Status::NeedMore;
        }
        // Up to the CR of the last header line, so every line split at LF ends with CR.
        if (!parseHead(m_buffer.left(end + 1)))
            return Status::Error;
        m_haveHead = true;
        // The offset stays valid across calls, because feed only appends and nothing is removed
        // from the front until the request is complete.
        m_bodyStart = end + 4;
    }

    QByteArray body;
    qsizetype consumed = 0;
    if (m_chunked) {
        const Status status = readChunked(body, consumed);
        if (status == Status::Error)
            return fail(QStringLiteral("bad chunked body"));
        if (status == Status::NeedMore)
            return Status::NeedMore;
    } else {
        if (m_buffer.size() - m_bodyStart < m_contentLength)
            return Status::NeedMore;
        body = m_buffer.mid(m_bodyStart, m_contentLength);
        consumed = m_bodyStart + m_contentLength;
    }
    // The caller's object is written only here, so it is unchanged after NeedMore or Error.
    request = m_request;
    request.body = body;
    m_buffer.remove(0, consumed);
    m_haveHead = false;
    // A body that came along with its head needs no interim answer, so the wish for one is dropped
    // with the request.
    m_expectsContinue = false;
    m_request = HttpRequest{};
    return Status::Complete;
}

// Worth asking after next has answered NeedMore, when the head is parsed and the body is still
// due. The flag is cleared on reading, so the interim answer goes out once.
bool HttpRequestParser::takeContinueRequest()
{
    if (!m_haveHead || !m_expectsContinue)
        return false;
    m_expectsContinue = false;
    return true;
}
