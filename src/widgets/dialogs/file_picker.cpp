#include "widgets/dialogs/file_picker.h"

#include "framework/completer.h"
#include "framework/seam.h"

#include <QCoroFuture>
#include <QFileDialog>
#include <QPointer>

namespace {

Seam<FilePicker> &filePickerSeam()
{
    static Seam<FilePicker> seam([] { return std::make_shared<DialogFilePicker>(); });
    return seam;
}

} // namespace

std::shared_ptr<FilePicker> FilePicker::instance()
{
    return filePickerSeam().get();
}

void FilePicker::setInstance(std::shared_ptr<FilePicker> picker)
{
    filePickerSeam().set(std::move(picker));
}

QCoro::Task<QStringList> DialogFilePicker::pickFiles(QWidget *context, const QString &title,
                                                     bool multiple)
{
    QWidget *window = context ? context->window() : nullptr;
    auto *dialog = new QFileDialog(window, title);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::WindowModal);
    // The answer arrives by signal: the dialog is opened, never run in a loop of its own. It
    // also ends when the window (and with it the dialog) goes away.
    auto answer = std::make_shared<Completer<QStringList>>();
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        // The window that opened the dialog takes the keyboard back, also where no window
        // manager hands it back (a virtual X server).
        if (QWidget *owner = dialog->parentWidget())
            owner->activateWindow();
        answer->complete(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
        dialog->deleteLater();
    });
    QObject::connect(dialog, &QObject::destroyed, [answer] { answer->complete({}); });
    dialog->open();
    co_return co_await answer->future();
}
