#pragma once

#include "http_request.h"

#include <QByteArray>
#include <QString>

// Incremental HTTP/1.1 request parser of the service double: request line, headers, and a
// body framed by Content-Length or chunked transfer coding. Feed it the bytes of one
// connection as they arrive and take complete requests out in order (keep-alive and
// pipelined requests follow each other in the same buffer).
class HttpRequestParser
{
public:
    enum class Status { NeedMore, Complete, Error };

    void feed(const QByteArray &data) { m_buffer += data; }

    // Takes the next complete request out of the buffer into `request`. After Error the
    // parser stays broken; error() says why.
    Status next(HttpRequest &request);

    // True once for a request whose headers asked for "Expect: 100-continue" and whose
    // body has not fully arrived yet: the connection then sends the interim answer.
    bool takeContinueRequest();

    QString error() const { return m_error; }

private:
    Status fail(const QString &why);
    bool parseHead(const QByteArray &head);
    Status readChunked(QByteArray &body, qsizetype &consumed) const;

    QByteArray m_buffer;
    bool m_haveHead = false;
    HttpRequest m_request;
    qsizetype m_bodyStart = 0;
    qint64 m_contentLength = 0;
    bool m_chunked = false;
    bool m_expectsContinue = false;
    QString m_error;
};
