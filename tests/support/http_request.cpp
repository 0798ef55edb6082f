#include "http_request.h"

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
    if (httpVersion == "HTTP/1.0")
        return connection.contains("keep-alive");
    return !connection.contains("close");
}
