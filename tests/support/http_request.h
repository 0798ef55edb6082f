#pragma once

#include "multipart_reader.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

// One request as the service double received it.
struct HttpRequest
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    int index = -1;                            // position among all requests the double received
    int connectionId = -1;                     // same id = same TCP connection (keep-alive)
    int streamId = 0;                          // the HTTP/2 stream; 0 over HTTP/1.1
    QByteArray method;                         // "GET", "POST" ...
    QByteArray target;                         // request target as sent: path and query
    QByteArray httpVersion;                    // "HTTP/1.1", "HTTP/2"
    QString path;                              // percent-decoded path, without the query
    QByteArray rawQuery;                       // the text after "?", as sent (not decoded)
    QList<QPair<QString, QString>> queryItems; // decoded ('+' stays '+'), in order
    Headers headers;       // as sent, in order (over HTTP/2 the pseudo-headers ":path" ... first)
    QByteArray body;       // Content-Length or de-chunked body
    qint64 arrivalMs = 0;  // when the request was complete, ms since the double started
    QDateTime arrivalTime; // the same moment on the wall clock

    // Sets `target` and what it holds: `path`, `rawQuery` and `queryItems`. `origin` is a
    // path with an optional query ("/a%20b?x=1").
    void setTarget(const QByteArray &origin);

    // First header of that name (case-insensitive); a null array when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const { return !header(name).isNull(); }

    // First query item of that name; a null string when absent.
    QString queryValue(const QString &name) const;
    bool hasQueryItem(const QString &name) const { return !queryValue(name).isNull(); }

    // The server command of a single-command GET ("func" of "/api?...").
    QString func() const { return queryValue(QStringLiteral("func")); }

    QString bodyText() const { return QString::fromUtf8(body); }

    // The multipart/form-data parts of the body; throws MultipartReader::MultipartError.
    QList<MultipartPart> multipartParts() const;

    // Whether the connection stays open after the answer (HTTP/1.1 default).
    bool keepAlive() const;
};

Q_DECLARE_METATYPE(HttpRequest)
