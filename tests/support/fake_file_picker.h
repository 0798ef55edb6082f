#pragma once

#include "framework/completer.h"
#include "widgets/dialogs/file_picker.h"

#include <QCoroFuture>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// A file picker that records how it was opened and answers what the test scripts, at once or
// when the test releases it (to see what happens while the dialog is open).
//
//     auto picker = FakeFilePicker::install();   // ProcessState::reset() removes it
//     picker->files = {"/tmp/a.txt", "/tmp/b.txt"};
//     picker->holdAnswers = true;                // ... then picker->release();
//
// Or, for an upload: `holdingFile(dir, "notes.txt", 64 * 1024)` writes that file of filler
// bytes and installs a picker held open that answers with it.
class FakeFilePicker : public FilePicker
{
public:
    struct Call
    {
        QPointer<QWidget> context;
        QString title;
        bool multiple = false;
    };

    QList<Call> calls;
    // The answer of every dialog (empty: cancelled).
    QStringList files;
    // The dialogs stay open until `release()`.
    bool holdAnswers = false;

    QCoro::Task<QStringList> pickFiles(QWidget *context, const QString &title,
                                       bool multiple) override
    {
        calls.append(Call{context, title, multiple});
        if (!holdAnswers)
            co_return files;
        auto answer = std::make_shared<Completer<QStringList>>();
        m_held.append(answer);
        co_return co_await answer->future();
    }

    // Answers the dialogs held open with `files`.
    void release()
    {
        const auto held = std::exchange(m_held, {});
        for (const auto &answer : held)
            answer->complete(files);
    }

    static std::shared_ptr<FakeFilePicker> install()
    {
        auto picker = std::make_shared<FakeFilePicker>();
        FilePicker::setInstance(picker);
        return picker;
    }

    // Null when the file cannot be written.
    static std::shared_ptr<FakeFilePicker> holdingFile(const QTemporaryDir &dir,
                                                       const QString &name, qint64 bytes)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray(bytes, 'x')) != bytes)
            return nullptr;
        auto picker = install();
        picker->files = {path};
        picker->holdAnswers = true;
        return picker;
    }

private:
    QList<std::shared_ptr<Completer<QStringList>>> m_held;
};
