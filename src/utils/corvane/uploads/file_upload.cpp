/*
 * Sends one picked file to the service as a hand-built multipart form and tracks how far it got.
 * `start` joins the shared `run`, which awaits `send`; `send` opens the body, posts it and checks
 * the answer, while the body device feeds `onProgress` with byte counts. A failure in `send`
 * travels as an exception to `run`, which answers none and, unless the upload is disposed, sets
 * the state `error`. The object can be destroyed during a wait, so both coroutines test a lifeline
 * guard before they touch members again.
 */
#include "utils/corvane/uploads/file_upload.h"

#include "framework/http_call.h"
#include "utils/corvane/upload_body_device.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "utils/corvane/cookie_client.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/upload_error.h"
#include "utils/extensions/num_ex.h"
#include "utils/extensions/string_colors.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QNetworkReply>

#include <cmath>
#include <stdexcept>

namespace {

// The registry does not own the uploads: its guarded pointers read as null once an object is gone.
// The constructor inserts the entry; `dispose` and the destructor both remove it.
QHash<QString, QPointer<FileUpload>> &uploadRegistry()
{
    static QHash<QString, QPointer<FileUpload>> map;
    return map;
}

// The constructor raises the counter before using it, so the first upload becomes "fid_1".
qint64 &uploadCounter()
{
    static qint64 counter = 0;
    return counter;
}

// A file name inside a quoted header parameter: quotes and line breaks cannot end it early.
QByteArray quotedFileName(const QString &name)
{
    // The percent forms keep the name on one header line: a"b.txt is sent as a%22b.txt.
    QByteArray text = name.toUtf8();
    text.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return text;
}

} // namespace

// Only the file's metadata is read here. The content is opened later in `send`, so a file that
// cannot be opened shows up there as an UploadError.
FileUpload::PickedFile FileUpload::PickedFile::fromPath(const QString &path)
{
    const QFileInfo info(path);
    return PickedFile{path, info.fileName(), info.size()};
}

FileUpload::FileUpload(PickedFile file, Project::Ptr project, std::optional<QString> comment,
                       QObject *parent)
    : QObject(parent), m_id(QStringLiteral("fid_%1").arg(++uploadCounter())),
      m_file(std::move(file)), m_project(std::move(project)), m_comment(std::move(comment))
{
    uploadRegistry().insert(m_id, this);
}

FileUpload::~FileUpload()
{
    // The lifeline must end before the abort: aborting can finish the reply at once, and a
    // coroutine woken by that has to find its guard false instead of using a half-destroyed
    // object.
    m_lifeline.end();
    if (m_reply)
        m_reply->abort();
    uploadRegistry().remove(m_id);
}

FileUpload *FileUpload::find(const QString &id)
{
    // An unknown identifier yields an empty guarded pointer, hence null.
    return uploadRegistry().value(id).data();
}

void FileUpload::notify()
{
    if (!m_ended)
        Q_EMIT changed();
}

void FileUpload::setState(FileUploadState state)
{
    // This test precedes the equality test, so even setting `disposed` a second time throws;
    // `dispose` avoids that by returning early.
    if (m_state == FileUploadState::disposed)
        throw std::logic_error(
            QStringLiteral("FileUpload (%1) has already been disposed").arg(m_id).toStdString());
    if (state == m_state)
        return;
    Log::note(
        StringColors::greenBold(QStringLiteral("FileUpload (%1) state change from \"%2\" "
                                               "to \"%3\"")
                                    .arg(m_id, enumQualified(m_state), enumQualified(state))));
    m_state = state;
    notify();
}

QFuture<std::optional<CvFileInfo>> FileUpload::start()
{
    return m_upload.join([this] { return run(); });
}

QCoro::Task<std::optional<CvFileInfo>> FileUpload::run()
{
    const auto alive = m_lifeline.guard();
    try {
        if (m_state != FileUploadState::init)
            throw std::logic_error(
                QStringLiteral("FileUpload (%1) already started").arg(m_id).toStdString());
        const CvFileInfo info = co_await send();
        if (!alive)
            co_return std::nullopt;
        // The value is set before the state, so a listener told of `success` can already read it.
        // If the upload was disposed during the wait, `setState` throws and the answer becomes
        // none.
        m_value = info;
        setState(FileUploadState::success);
        notify();
        co_return std::optional<CvFileInfo>(info);
    } catch (const std::exception &) {
        // The caller learns of the failure through the state and the answer none.
    }
    if (alive)
        fail();
    co_return std::nullopt;
}

void FileUpload::fail()
{
    // A disposed upload stays disposed, although its aborted transfer still arrives here as a
    // failure.
    if (m_state == FileUploadState::disposed)
        return;
    // Assigned directly, without the log line of `setState`. A cancelled upload passes through
    // here too, which turns `canceled` into `error`.
    m_state = FileUploadState::error;
    notify();
}

QCoro::Task<CvFileInfo> FileUpload::send()
{
    const auto alive = m_lifeline.guard();
    CookieClient *http = Corvane::require().transport().cookieClient();
    if (!http)
        throw CorvaneException(QStringLiteral("No signed-in session"));

    // The form is written out by hand, as the diagnostics upload does: the body is read from
    // the file in place and every chunk the network layer takes is reported as progress.
    const QByteArray boundary = UploadBodyDevice::newBoundary();
    QByteArray head;
    // An empty comment is still sent as a field; only an absent one leaves the field out.
    if (m_comment)
        head += UploadBodyDevice::formField(boundary, "comment", m_comment->toUtf8());
    // A text identifier is sent bare, because `dump` would put JSON quotes around it. The number
    // 42 becomes 42, and an upload without a project sends the word null.
    const Json projectId = m_project ? m_project->intId() : Json();
    head += UploadBodyDevice::formField(boundary, "projectid",
                                        QByteArray::fromStdString(projectId.is_string()
                                                                      ? projectId.get<std::string>()
                                                                      : projectId.dump()));
    head += UploadBodyDevice::formField(boundary, "fileuploadkey", m_id.toUtf8());
    head += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"thefile\"; filename=\"" +
            quotedFileName(m_file.name) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    // The line break before the closing boundary belongs to the delimiter, not to the file's
    // content.
    const QByteArray tail = "\r\n--" + boundary + "--\r\n";
    // The progress and reply callbacks hold this guarded pointer instead of `this`, since they may
    // be called after the upload is destroyed.
    const QPointer<FileUpload> self(this);
    auto *body = new UploadBodyDevice(head, m_file.path, tail, [self](qint64 sent, qint64 total) {
        if (self)
            self->onProgress(sent, total);
    });
    // Nothing has taken over the body yet, so it is deleted here by hand.
    if (!body->open(QIODevice::ReadOnly)) {
        delete body;
        throw UploadError(QStringLiteral("The file cannot be read"));
    }
    QNetworkRequest request = http->request(QString::fromLatin1(uploadPath));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("multipart/form-data; boundary=\"" + boundary + "\""));
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());

    // Set only after the session and the file have been checked, so a failure in either goes from
    // `init` straight to `error`.
    setState(FileUploadState::uploading);
    HttpAnswer reply;
    try {
        reply = co_await http->post(std::move(request), body, [self](QNetworkReply *sent) {
            if (self)
                self->m_reply = sent;
        });
    } catch (const HttpError &error) {
        // The guard comes first here as well: `m_reply` may no longer exist when an abort from the
        // destructor ends the wait.
        if (!alive)
            throw UploadError(QStringLiteral("The upload has ended"));
        m_reply = nullptr;
        throw UploadError(error.message());
    }
    if (!alive)
        throw UploadError(QStringLiteral("The upload has ended"));
    m_reply = nullptr;
    // Dropping the reported total makes `total` fall back to the file's size. With `m_sent` set to
    // that same size, a 2000-byte file reads 2000 of 2000.
    m_total.reset();
    m_sent = m_file.size;
    const Json answer = CorvaneTransport::toMap(QString::fromUtf8(reply.body));
    const Json result = answer.value("result", Json());
    // A missing or non-text result gives "Unknown Error"; any other text is taken as the service's
    // own message.
    if (result != Json("success"))
        throw UploadError(result.is_string() ? fromStd(result.get<std::string>())
                                             : QStringLiteral("Unknown Error"));
    co_return CvFileInfo::fromJson(answer.value("value", Json::object()));
}

void FileUpload::onProgress(qint64 sent, qint64 total)
{
    // Reports after the end (Qt sends a last 0 of 0) or of a disposed upload mean nothing.
    if (m_ended ||
        (m_state != FileUploadState::uploading && m_state != FileUploadState::processing))
        return;
    const bool sentMoved = sent != m_sent;
    m_sent = sent;
    // While no total is stored the comparison is unequal, so the first report counts as movement
    // even at 0 bytes.
    const bool totalMoved = m_total != total;
    m_total = total;
    // Both numbers are stored before the switch, so listeners called by `setState` read the new
    // ones.
    if (sent == total && m_state == FileUploadState::uploading)
        setState(FileUploadState::processing);
    if (sentMoved || totalMoved) {
        Log::note(StringColors::green(QStringLiteral("FileUpload (%1) Progress Update %2 of %3")
                                          .arg(m_id)
                                          .arg(sent)
                                          .arg(total)));
        notify();
    }
}

void FileUpload::cancel()
{
    if (m_state != FileUploadState::uploading)
        return;
    // No notification is sent here; listeners hear of the end when the aborted transfer reaches
    // `fail`.
    m_state = FileUploadState::canceled;
    if (m_reply)
        m_reply->abort();
}

void FileUpload::dispose()
{
    if (m_state == FileUploadState::disposed)
        return;
    cancel();
    uploadRegistry().remove(m_id);
    // The state changes before `m_ended` is set, so listeners still receive this last change and
    // nothing after it.
    setState(FileUploadState::disposed);
    m_ended = true;
}

double FileUpload::ratio() const
{
    // A total of 0 is replaced by 1 to avoid dividing by zero, so an empty file gives 0. With 750
    // of 1000 sent the result is 0.75, shown as 75% in the tooltip.
    const qint64 whole = total();
    const double part = double(m_sent) / double(whole > 0 ? whole : 1);
    return std::clamp(part, 0.0, 1.0);
}

QString FileUpload::toolTipMessage() const
{
    switch (m_state) {
    case FileUploadState::init:
        return QStringLiteral("Initializing upload for \"%1\"").arg(m_file.name);
    case FileUploadState::uploading:
        return QStringLiteral("Upload \"%1\", %2%, %3 of %4")
            .arg(m_file.name)
            .arg(qRound(ratio() * 100))
            .arg(NumEx::readableFileSize(m_sent), NumEx::readableFileSize(total()));
    case FileUploadState::processing:
        return QStringLiteral("Processing \"%1\" 100%, %2 of %3")
            .arg(m_file.name, NumEx::readableFileSize(m_sent), NumEx::readableFileSize(total()));
    case FileUploadState::success:
        return m_value ? m_value->tooltip() : QString();
    case FileUploadState::canceled:
    case FileUploadState::error:
    case FileUploadState::disposed:
        break;
    }
    return {};
}
