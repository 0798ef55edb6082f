#pragma once

#include "figma/src/client/figma_transport.h"
#include "figma/src/models/service/file_response.h"
#include "figma/src/models/service/user.h"
#include "figma/src/models/service/version.h"
#include "utils/extensions/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoroTask>

namespace figma {

// The design service's REST client: the owner of the access token, a file's whole document and
// a file's saved versions. It keeps nothing between requests but the token and the interface
// version ("v1", the first path segment of every request); each request travels on a
// connection of its own (`FigmaTransport`).
//
// A request takes what it needs from the client before its first wait, so the client may be
// dropped while requests run. Answers are checked and read into records on a worker thread: a
// design file can be tens of megabytes.
//
// Failures reach the caller as they are: the transport's (no answer at all), `FigmaError` for a
// status outside 200 to 299, `JsonReadError` for text that is not JSON, and `ReadError` for a
// body that is not UTF-8 or not a JSON object and for every record reader's complaint. The
// token goes only into its header, never into an address, a log or an error text.
class FigmaClient
{
public:
    // One answer: its status (200 when it named none) and its body as it came.
    struct Response
    {
        int status = 200;
        QByteArray body;
    };

    FigmaClient(QString token, QString apiVersion);

    const QString &apiVersion() const { return m_apiVersion; }

    // The user who owns the token ("/me").
    QCoro::Task<User> getMe() const;
    // The design file with that key, whole ("/files/<key>").
    QCoro::Task<FileResponse> getFile(QString key) const;
    // The file's saved versions as the service lists them, newest first ("/files/<key>/versions").
    // An empty list is an answer; an answer without "versions" fails.
    QCoro::Task<QList<Version>> getFileVersions(QString key) const;

    // The checked JSON object of the request of `path` (after the interface version).
    QCoro::Task<Json> _getFigma(QString path) const;
    // "Content-Type" and "X-Figma-Token", in this order.
    FigmaTransport::Headers _authHeaders() const;
    // One request through the installed transport.
    static QCoro::Task<Response> _send(QUrl address, FigmaTransport::Headers headers);

    // The address of `path`: https on the configured host, the interface version and the path,
    // no query. The caller has encoded values it put in the path.
    QUrl addressOf(const QString &path) const;
    // An answer's checked JSON object: the body must be UTF-8 (no sequence is replaced); a
    // status outside 200 to 299 throws FigmaError with the body as its message; a success must
    // be a JSON object.
    static Json readAnswer(const Response &response);
    // A design file's answer, checked as `readAnswer` checks one and read straight from its
    // text into the file (a design file runs to tens of megabytes).
    static FileResponse readFileAnswer(const Response &response);

private:
    QString m_token;
    QString m_apiVersion;
};

} // namespace figma
