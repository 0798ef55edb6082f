#pragma once

#include "utils/corvane/project.h"
#include "utils/corvane/uploads/file_upload.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTextCursor>

#include <functional>

class QTextDocument;
class QTextEdit;

// The document of the chat input with the uploads started from it. Files picked for upload are
// embedded in the text as file blocks ({"fileEmbed": <upload id>}, drawn by `FileEmbedBuilder`)
// while they upload; `sendText` turns the document into the message to post, each finished
// block into a link to its file's permanent address, named by the file.
//
// The editor that shows the document registers itself (`setEditor`): the selection is then the
// editor's, and the editor is the focus node that takes the focus after an insert. Any change of
// the document, and any progress of an upload, notifies `changed`.
//
// The owner (the chat page) disposes the controller when it closes; uploads still running are
// cancelled then.
class ChatInputController : public QObject
{
    Q_OBJECT
public:
    // The address `insertLink` links to.
    static constexpr const char *linkAddress = "https://example.com/";

    // Uses `document` (not owned) or a new empty one of its own.
    explicit ChatInputController(QTextDocument *document = nullptr, QObject *parent = nullptr);
    ~ChatInputController() override;

    QTextDocument *document() const { return m_document; }

    void setEditor(QTextEdit *editor);
    QTextEdit *editor() const { return m_editor; }

    // The selection (start before end); a collapsed one is the cursor.
    int selectionStart() const;
    int selectionEnd() const;
    void setSelection(int start, int end);

    // Every upload started here, by id, until `dispose`.
    const QHash<QString, QPointer<FileUpload>> &fileUploads() const { return m_fileUploads; }

    // Starts uploading `file` into `project` and embeds its block in place of the selection,
    // with a blank before it (unless at the start of the text or of a line, or after a blank)
    // and after it (unless a
    // blank follows); the cursor goes after them. Answers the upload (owned here).
    FileUpload *uploadFile(const FileUpload::PickedFile &file, Project::Ptr project);

    // The message the document makes, to be trimmed and posted: its text with "<", ">" and
    // "&" escaped (what is typed is text, never markup), each file block as a link to its
    // file's permanent address named by the file once stored (`fileLinkOf`), else
    // "[Unknown File]", any other object of ours as its value in square brackets, and nothing
    // for other objects.
    QString sendText() const;
    // <a href="<permanent link>"><file name></a>, both escaped; for a stored upload only.
    static QString fileLinkOf(const FileUpload &upload);

    // What is written, as it is kept while the person is away from the discussion (`ChatDrafts`)
    // and put back after a refused send: the text as typed, each file block of a stored upload
    // as its file's permanent address. A block whose upload has not ended is left out: the
    // page's close cancels it.
    QString draftText() const;
    // Starts the document with a draft kept before; the cursor goes to its end.
    void setDraft(const QString &text);
    // Puts `text` (a message that did not go out) before what is written, on lines of its own.
    void putBack(const QString &text);

    // Whether an embedded upload has not ended yet (starting, uploading or processing): the
    // message waits for it.
    bool needToFinish() const;

    // Visits the uploads of this controller embedded in the document, in document order, until
    // `visitor` answers true; answers whether it did.
    bool eachFileUpload(const std::function<bool(FileUpload *)> &visitor) const;

    // Inserts `text` at the selection as a link to `linkAddress`, with blanks around it as the
    // place needs.
    void insertLink(const QString &text);

    // Empties the document (after a send); the uploads stay.
    void clear();

    // Cancels, unregisters and drops every upload and lets go of the document and the editor;
    // the controller notifies no more. Called by the destructor at the latest.
    void dispose();
    bool isDisposed() const { return m_disposed; }

    // "<", ">" and "&" as character references.
    static QString escapeText(const QString &text);

    // Puts the keyboard in the editor (after an insert, after a send).
    void focusEditor();

Q_SIGNALS:
    void changed();

private:
    void notify();
    QTextCursor cursor() const;
    // The JSON map of a custom object's text, empty for anything else.
    static Json customMapOf(const QVariant &custom);

    QPointer<QTextDocument> m_document;
    QPointer<QTextEdit> m_editor;
    QTextCursor m_cursor;
    QHash<QString, QPointer<FileUpload>> m_fileUploads;
    QMetaObject::Connection m_subscription;
    bool m_disposed = false;
};
