#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <stdexcept>

// One part of a multipart/form-data body.
struct MultipartPart
{
    QList<QPair<QByteArray, QByteArray>> headers; // as sent, in order
    QString name;                                 // "name" of Content-Disposition
    std::optional<QString> fileName;              // "filename", when the part is a file
    QByteArray contentType;                       // empty when the part has none
    QByteArray data;

    QByteArray header(const QByteArray &name) const; // first match, case-insensitive
    QString text() const { return QString::fromUtf8(data); }
};

// Splits multipart/form-data bodies into their parts. Strict about the framing (boundary
// lines, CRLF, the closing delimiter) so that a malformed upload fails the test.
namespace MultipartReader {

class MultipartError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The boundary parameter of a Content-Type header; empty when it is not multipart.
QByteArray boundary(const QByteArray &contentType);

QList<MultipartPart> read(const QByteArray &contentType, const QByteArray &body);

// The first part named `name`.
std::optional<MultipartPart> find(const QList<MultipartPart> &parts, const QString &name);

} // namespace MultipartReader
