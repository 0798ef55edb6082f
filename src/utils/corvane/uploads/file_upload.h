#pragma once

#include "framework/lifeline.h"
#include "framework/shared_run.h"
#include "utils/corvane/project.h"
#include "utils/corvane/uploads/cv_file_info.h"
#include "utils/corvane/uploads/file_upload_state.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QNetworkReply;

// One file being uploaded into a project of the service: a multipart POST of "comment" (when
// given), "projectid", "fileuploadkey" and "thefile" to "/uploader.cgi?type=api&response-
// format=JSON" with the session cookie. It reports its progress and state to its listeners
// and ends with the stored file (`value`) or none.
class FileUpload : public QObject
{
    Q_OBJECT
public:
    struct PickedFile
    {
        QString path;
        QString name;
        qint64 size = 0;

        // The file at `path` as a file picker hands it over: named by the last part of the
        // path, as large as the file is now (0 when there is none).
        static PickedFile fromPath(const QString &path);
    };

    static constexpr const char *uploadPath = "/uploader.cgi?type=api&response-format=JSON";

    FileUpload(PickedFile file, Project::Ptr project, std::optional<QString> comment = std::nullopt,
               QObject *parent = nullptr);
    ~FileUpload() override;

    // The registered upload of an identifier ("fid_<n>"), none once disposed.
    static FileUpload *find(const QString &id);

    const QString &id() const { return m_id; }
    const PickedFile &file() const { return m_file; }

    // Starts the upload the first time; every call answers the same result: the stored file,
    // or none when the upload failed, was refused, cancelled or disposed (never fails).
    QFuture<std::optional<CvFileInfo>> start();

    FileUploadState state() const { return m_state; }
    // Notes and notifies a new state; throws std::logic_error once disposed.
    void setState(FileUploadState state);

    // Cancels a running transfer (only while uploading); the upload then ends in `error`.
    void cancel();
    // Cancels, unregisters and ends the upload: it notifies no more.
    void dispose();

    qint64 sent() const { return m_sent; }
    // The reported total, or the file's size while none is reported.
    qint64 total() const { return m_total.value_or(m_file.size); }
    // The part sent, from 0 to 1.
    double ratio() const;
    // The state in words, for the editor's tooltip.
    QString toolTipMessage() const;
    const std::optional<CvFileInfo> &value() const { return m_value; }

    // The transfer's progress report: bytes sent and the total. All sent switches to
    // `processing`; a report that moves nothing is not noted; reports after the end are
    // ignored.
    void onProgress(qint64 sent, qint64 total);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<std::optional<CvFileInfo>> run();
    QCoro::Task<CvFileInfo> send();
    void notify();
    void fail();

    QString m_id;
    PickedFile m_file;
    Project::Ptr m_project;
    std::optional<QString> m_comment;
    FileUploadState m_state = FileUploadState::init;
    std::optional<CvFileInfo> m_value;
    qint64 m_sent = 0;
    std::optional<qint64> m_total;
    QPointer<QNetworkReply> m_reply;
    // The one run of the upload, whose answer every later `start` gets too.
    SharedRun<std::optional<CvFileInfo>> m_upload{
        SharedRun<std::optional<CvFileInfo>>::Keep::result};
    bool m_ended = false;
    Lifeline m_lifeline; // last: ends before the other members go
};
