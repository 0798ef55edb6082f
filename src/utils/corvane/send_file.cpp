#include "utils/corvane/send_file.h"

#include "database/database.h"
#include "framework/http_call.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/upload_body_device.h"
#include "utils/corvane/user_data.h"
#include "utils/service_config.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// A server that stops answering ends the upload instead of leaving it waiting for ever.
constexpr std::chrono::milliseconds uploadTransferTimeout{60000};
// The web host answers with a short record.
constexpr qint64 uploadAnswerBytes = 1024 * 1024;

LoginNameSource &loginNameSource()
{
    static LoginNameSource source;
    return source;
}

QString userField()
{
    const LoginNameSource &source = loginNameSource();
    std::optional<QString> name;
    if (source) {
        name = source();
    } else if (const Corvane *client = Corvane::existing()) {
        if (const auto user = client->user())
            name = user->cname;
    }
    return name && !name->isEmpty() ? *name : QStringLiteral("Unknown");
}

} // namespace

void setLoginNameSource(LoginNameSource source)
{
    loginNameSource() = std::move(source);
}

QCoro::Task<SendFileResponse> sendDatabase(UploadProgress onProgress)
{
    // The live file may be written while it is read: send a copy made between two statements.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw UploadError(QStringLiteral("Cannot create a folder for the database copy: ") +
                          folder.errorString());
    const QString copy = folder.filePath(QStringLiteral("db.sqlite"));
    co_await Database::instance().backupTo(copy);

    // The form is written out here rather than by QHttpMultiPart, whose progress reports are
    // spaced 100 ms apart: the caller hears of every chunk the network layer takes.
    const QByteArray boundary = UploadBodyDevice::newBoundary();
    const QByteArray head = UploadBodyDevice::formField(boundary, "user", userField().toUtf8()) +
                            UploadBodyDevice::formField(boundary, "type", "sqlite") + "--" +
                            boundary +
                            "\r\nContent-Disposition: form-data; name=\"file\"; "
                            "filename=\"db.sqlite\"\r\n"
                            "Content-Type: application/octet-stream\r\n\r\n";
    const QByteArray tail = "\r\n--" + boundary + "--\r\n";
    auto *body = new UploadBodyDevice(head, copy, tail, onProgress);
    if (!body->open(QIODevice::ReadOnly)) {
        const QString error = body->errorString();
        delete body;
        throw UploadError(QStringLiteral("Cannot read the database copy: ") + error);
    }

    QUrl url = ServiceConfig::webUrl();
    url.setPath(QStringLiteral("/app/api/upload-debug-file"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("multipart/form-data; boundary=\"" + boundary + "\""));
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());

    HttpCallOptions options;
    options.transferTimeout = uploadTransferTimeout;
    options.deadline = HttpCallOptions::uploadDeadline(body->size());
    options.maxAnswerBytes = uploadAnswerBytes;
    // The body is the user's whole database: a redirect may not carry it to another site.
    options.redirects = HttpRedirects::sameOrigin;
    // A client of its own for this one request, gone with the answer.
    QNetworkAccessManager manager;
    HttpAnswer answer;
    try {
        answer = co_await HttpCall::post(manager, request, body, options);
    } catch (const HttpError &error) {
        throw UploadError(QStringLiteral("The database upload failed: ") + error.message());
    }
    co_return SendFileResponse{answer.status, std::move(answer.body)};
}
