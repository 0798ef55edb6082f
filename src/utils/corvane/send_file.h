#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include "utils/corvane/upload_error.h"
#include <functional>
#include <optional>

// The diagnostics upload: a consistent copy of the local database, posted to the service's web
// host for a developer to look at.

// The server's answer; its status is not looked at by the upload itself.
struct SendFileResponse
{
    int statusCode = 0;
    QByteArray body;
};

// Bytes of the request body sent so far, and the body's total length.
using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

// Posts "/app/api/upload-debug-file" on the web host as multipart form data: "user" (the
// signed-in login name, "Unknown" when there is none), "type" = "sqlite" and the part "file"
// named "db.sqlite". Fails when the copy cannot be made or read, or the request cannot be sent.
QCoro::Task<SendFileResponse> sendDatabase(UploadProgress onProgress);

// Where the upload learns the signed-in user's login name; none while nobody is signed in.
// Without a source set, the signed-in user of the service client is asked.
using LoginNameSource = std::function<std::optional<QString>()>;
void setLoginNameSource(LoginNameSource source);
