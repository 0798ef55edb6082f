#pragma once

#include "framework/lifeline.h"
#include "pages/toolbox/upload_database/page_state.h"
#include "utils/corvane/send_file.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>

#include <functional>

class QStackedWidget;
class RaisedButton;
class SettingsPageFrame;

namespace toolbox::upload_database {

class UploadProgressBar;

// Registers the tool "Upload Database" (route "upload-database").
void init();

// The database upload: sends a copy of the local database to the service's diagnostics upload
// after a warning and a confirmation ("Upload db.sqlite": "no" sends nothing). While it runs,
// a bar shows the part sent; then "Finished uploading file", or "Error" when the copy or the
// request failed or the service answered outside 2xx. The page never returns to waiting; it
// starts so again when it is opened again.
class ExamplePage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr const char *dialogTitle = "Upload db.sqlite";
    static constexpr const char *dialogText =
        "Are you sure you really want to upload the datbase file to the server?";

    // How the database is sent (`sendDatabase` unless a test puts another in).
    using Sender = std::function<QCoro::Task<SendFileResponse>(UploadProgress)>;

    explicit ExamplePage(Sender sender = {}, QWidget *parent = nullptr);
    ~ExamplePage() override;

    PageState state() const { return m_state; }
    qint64 sent() const { return m_sent; }
    qint64 total() const { return m_total; }

    // "UPLOAD": asks first, then uploads on "yes".
    QCoro::Task<> askAndUpload();
    // Uploads without asking.
    QCoro::Task<> upload();

    SettingsPageFrame *frame() const { return m_frame; }
    RaisedButton *uploadButton() const { return m_uploadButton; }
    UploadProgressBar *progressBar() const { return m_bar; }

protected:
    void refresh() override;

private:
    Sender m_sender;
    PageState m_state = PageState::waiting;
    qint64 m_sent = 0;
    qint64 m_total = 1;
    bool m_asking = false;

    SettingsPageFrame *m_frame;
    QStackedWidget *m_pages;
    RaisedButton *m_uploadButton;
    UploadProgressBar *m_bar;
    Lifeline m_lifeline; // last
};

} // namespace toolbox::upload_database
