#pragma once

#include "framework/lifeline.h"
#include "utils/corvane/project.h"
#include "widgets/general/busy/busy_box.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

class ButtonBox;
class FileUpload;
class ProjectBox;
class QVBoxLayout;
class SettingsPageFrame;

namespace toolbox::upload {

// Registers the tool "Upload Test" (route "upload").
void init();

// The upload test: uploads files the user picks into a chosen project (project 1 at first)
// with the upload objects the chat input uses, each shown as it goes. A tap on the project
// opens the project picker. An upload that is disposed leaves the list; leaving the page
// disposes every upload it started, which cancels a transfer still running.
class ExamplePage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr const char *pickTitle = "Pick a file to upload";
    static constexpr const char *uploadComment = "test page";

    explicit ExamplePage(QWidget *parent = nullptr);
    ~ExamplePage() override;

    const Project::Ptr &project() const { return m_project; }
    void setProject(Project::Ptr project);
    bool isPicking() const { return m_picking; }
    QList<FileUpload *> uploads() const;

    // "Upload File": picks files and starts one upload per file (none without a project).
    QCoro::Task<> pickAndUpload();
    // The project box: the picker's choice becomes the project.
    // `search`: text typed on the project box, for the picker's search.
    QCoro::Task<> pickProject(QString search = QString());

    SettingsPageFrame *frame() const { return m_frame; }
    ButtonBox *uploadButton() const { return m_uploadButton; }
    ProjectBox *projectBox() const { return m_projectBox; }
    BusyBox *busyBox() const { return m_busy; }

protected:
    void refresh() override;

private:
    void listen(FileUpload *upload);
    void uploadChanged();
    void buildProjectBox();

    Project::Ptr m_project;
    bool m_picking = false;
    QList<QPointer<FileUpload>> m_uploads;
    bool m_uploadsShown = false;
    QColor m_borderColor;

    SettingsPageFrame *m_frame;
    ButtonBox *m_uploadButton;
    QVBoxLayout *m_projectSlot;
    ProjectBox *m_projectBox = nullptr;
    QVBoxLayout *m_uploadRows;
    BusyBox *m_busy;
    Lifeline m_lifeline; // last
};

} // namespace toolbox::upload
