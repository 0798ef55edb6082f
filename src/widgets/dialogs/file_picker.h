#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// The platform's file-open dialog, as the pages that upload files open it. It answers the
// chosen files, none when the user cancelled or the window went away. Tests put in a picker
// that answers what they script.
class FilePicker
{
public:
    virtual ~FilePicker() = default;

    // Opens the dialog titled `title` over the window of `context`, which it blocks while it is
    // open; `multiple` lets the user choose several files.
    virtual QCoro::Task<QStringList> pickFiles(QWidget *context, const QString &title,
                                               bool multiple) = 0;

    // The picker in force: the platform's dialog unless a test has put another in.
    static std::shared_ptr<FilePicker> instance();
    static void setInstance(std::shared_ptr<FilePicker> picker);
};

// The platform's dialog (QFileDialog, window-modal, opened without a nested event loop).
class DialogFilePicker : public FilePicker
{
public:
    QCoro::Task<QStringList> pickFiles(QWidget *context, const QString &title,
                                       bool multiple) override;
};
