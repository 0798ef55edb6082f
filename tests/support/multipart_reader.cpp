/*
 * Splits a multipart body into parts, and each part into headers, data and its form-data names.
 * read gets the mark from the content type, walks from delimiter to delimiter and gives the bytes
 * in between to readPart. Both the mark and the part names are taken out of header values by
 * parameter. Broken framing throws MultipartError, so a caller never gets a partial list.
 */
#include "multipart_reader.h"

namespace {

using MultipartReader::MultipartError;

// Splits a header value at ';' outside quotes: `form-data; name="a;b"; filename="x"`.
QList<QByteArray> splitParameters(const QByteArray &value)
{
    QList<QByteArray> pieces;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // An escaped character is copied together with its backslash, so an escaped quote does not
        // end the quoted text. The backslash stays in the piece for parameter to remove.
        if (quoted && c == '\\' && i + 1 < value.size()) {
            current += c;
            current += value[++i];
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            pieces << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // The last piece has no ';' behind it; a value without any ';' comes back as one piece.
    pieces << current.trimmed();
    return pieces;
}

// `key=value` or `key="quoted \" value"`; the value unquoted.
std::optional<QByteArray> parameter(const QByteArray &headerValue, const QByteArray &key)
{
    const QList<QByteArray> pieces = splitParameters(headerValue);
    // Piece 0 is the value itself, such as form-data, so parameters start at 1. Only the piece's
    // name is lowered, so `key` has to be passed in lower case.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype eq = pieces[i].indexOf('=');
        if (eq < 0 || pieces[i].left(eq).trimmed().toLower() != key)
            continue;
        QByteArray value = pieces[i].mid(eq + 1).trimmed();
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
            value = value.mid(1, value.size() - 2);
            QByteArray unescaped;
            for (qsizetype j = 0; j < value.size(); ++j) {
                // The backslash is skipped and the character after it is kept, so a\"b becomes
                // a"b; a backslash at the very end stays.
                if (value[j] == '\\' && j + 1 < value.size())
                    ++j;
                unescaped += value[j];
            }
            value = unescaped;
        }
        return value;
    }
    return std::nullopt;
}

MultipartPart readPart(const QByteArray &raw)
{
    const qsizetype headerEnd = raw.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        throw MultipartError("multipart part without the blank line after its headers");
    MultipartPart part;
    const QByteArray head = raw.left(headerEnd);
    if (!head.isEmpty()) {
        for (const QByteArray &line : head.split('\n')) {
            // The last header line has no CR, because `head` ends just before the CRLF pair.
            const QByteArray trimmedLine = line.endsWith('\r') ? line.chopped(1) : line;
            const qsizetype colon = trimmedLine.indexOf(':');
            if (colon <= 0)
                throw MultipartError("bad multipart header line: " + trimmedLine.toStdString());
            part.headers.append(
                {trimmedLine.left(colon).trimmed(), trimmedLine.mid(colon + 1).trimmed()});
        }
    }
    // Skips the two CRLFs and keeps the rest byte for byte, line breaks included.
    part.data = raw.mid(headerEnd + 4);
    part.contentType = part.header("content-type");
    const QByteArray disposition = part.header("content-disposition");
    if (!disposition.trimmed().toLower().startsWith("form-data"))
        throw MultipartError("part without Content-Disposition: form-data");
    const auto name = parameter(disposition, "name");
    if (!name)
        throw MultipartError("form-data part without a name");
    part.name = QString::fromUtf8(*name);
    if (const auto fileName = parameter(disposition, "filename"))
        part.fileName = QString::fromUtf8(*fileName);
    return part;
}

} // namespace

QByteArray MultipartPart::header(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

namespace MultipartReader {

QByteArray boundary(const QByteArray &contentType)
{
    if (!contentType.trimmed().toLower().startsWith("multipart/"))
        return {};
    // Empty both for another content type and for a missing boundary; read refuses the two alike.
    return parameter(contentType, "boundary").value_or(QByteArray());
}

QList<MultipartPart> read(const QByteArray &contentType, const QByteArray &body)
{
    const QByteArray mark = boundary(contentType);
    if (mark.isEmpty())
        throw MultipartError("not a multipart content type: " + contentType.toStdString());
    const QByteArray delimiter = "--" + mark;

    // The first delimiter starts the body or follows a preamble line; each later one
    // follows the CRLF that ends the previous part's data.
    qsizetype pos = body.startsWith(delimiter) ? 0 : body.indexOf("\r\n" + delimiter);
    if (pos < 0)
        throw MultipartError("multipart body without its first boundary");
    // The search found the CRLF in front of the delimiter; stepping over it puts `pos` on the
    // dashes, as when the body starts with them.
    if (pos > 0)
        pos += 2;
    QList<MultipartPart> parts;
    while (true) {
        pos += delimiter.size();
        // Two dashes after the mark close the body; what follows them is ignored.
        if (body.mid(pos, 2) == "--")
            return parts;
        if (body.mid(pos, 2) != "\r\n")
            throw MultipartError("boundary line not ended by CRLF");
        pos += 2;
        // The CRLF before a delimiter belongs to the delimiter and not to the data. With the mark
        // B and the body --B CRLF H CRLF CRLF hi CRLF --B--, `pos` is 5 and `next` is 12, so the
        // part is the 7 bytes from H to hi, and the walk goes on at 14.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            throw MultipartError("multipart body without its closing boundary");
        parts << readPart(body.mid(pos, next - pos));
        pos = next + 2;
    }
}

// When several parts share the name, the first one is returned.
std::optional<MultipartPart> find(const QList<MultipartPart> &parts, const QString &name)
{
    for (const MultipartPart &part : parts) {
        if (part.name == name)
            return part;
    }
    return std::nullopt;
}

} // namespace MultipartReader
