/*
 * Splits a request target into path and query and looks up headers and query items by name. A
 * lookup answers null only for something absent; a present but empty value comes back empty and
 * not null, which hasHeader and hasQueryItem depend on.
 */
#include "http_request.h"

namespace {

QString decoded(const QByteArray &raw)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

} // namespace

void HttpRequest::setTarget(const QByteArray &origin)
{
    target = origin;
    const qsizetype question = origin.indexOf('?');
    path = decoded(question < 0 ? origin : origin.left(question));
    rawQuery.clear();
    queryItems.clear();
    if (question < 0)
        return;
    rawQuery = origin.mid(question + 1);
    // Split before decoding, so an encoded separator stays inside its value: a=1%262 gives the
    // value 1&2.
    for (const QByteArray &item : rawQuery.split('&')) {
        if (item.isEmpty())
            continue;
        // Only the first '=' separates, so a=b=c has the value b=c.
        const qsizetype eq = item.indexOf('=');
        queryItems.append({decoded(eq < 0 ? item : item.left(eq)),
                           eq < 0 ? QString() : decoded(item.mid(eq + 1))});
    }
}

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second.isNull() ? QByteArray("") : header.second;
    }
    return {};
}

QString HttpRequest::queryValue(const QString &name) const
{
    for (const auto &item : queryItems) {
        if (item.first == name)
            return item.second.isNull() ? QStringLiteral("") : item.second;
    }
    return {};
}

QList<MultipartPart> HttpRequest::multipartParts() const
{
    return MultipartReader::read(header("content-type"), body);
}

bool HttpRequest::keepAlive() const
{
    const QByteArray connection = header("connection").toLower();
    // HTTP/1.0 closes unless the client asks to keep the connection; later versions keep it unless
    // told to close.
    if (httpVersion == "HTTP/1.0")
        return connection.contains("keep-alive");
    return !connection.contains("close");
}
