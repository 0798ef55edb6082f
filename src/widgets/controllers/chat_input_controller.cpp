/*
 * Edits a rich text document that mixes typed text with embedded file blocks, and reads it back as
 * an HTML message or a plain draft. Each block carries an id, by which the readers find the upload
 * that `uploadFile` started. The selection lives in the editor while that shows this document, and
 * in `m_cursor` otherwise, so code here asks `cursor` for it. Changes of the text and of the
 * uploads both go out through `notify`, until `dispose` silences it.
 */
#include "widgets/controllers/chat_input_controller.h"

#include "utils/extensions/json_reader.h"
#include "widgets/general/uploads/file_block_embed.h"
#include "widgets/view/rich_text_document.h"

#include <QTextDocument>
#include <QTextEdit>

namespace {

bool chatInputBlankAt(const QTextDocument &document, int position)
{
    return RichTextDocument::charAt(document, position) == QLatin1Char(' ');
}

QString chatInputValueText(const Json &value)
{
    // `dump` would put quotes around a string, and an id in quotes would match no upload. Other
    // values have only their JSON form: the number 12 becomes "12".
    return value.is_string() ? fromStd(value.get<std::string>()) : fromStd(value.dump());
}

} // namespace

// A document made here is a child of this object and goes with it; one passed in keeps its own
// parent.
ChatInputController::ChatInputController(QTextDocument *document, QObject *parent)
    : QObject(parent), m_document(document ? document : new QTextDocument(this))
{
    m_cursor = QTextCursor(m_document);
    m_subscription =
        connect(m_document, &QTextDocument::contentsChanged, this, &ChatInputController::notify);
}

ChatInputController::~ChatInputController()
{
    dispose();
}

void ChatInputController::setEditor(QTextEdit *editor)
{
    // The outgoing editor holds the latest selection, so it is saved before the switch. With a
    // null editor, `cursor` falls back on this copy.
    if (m_editor && m_editor != editor && m_editor->document() == m_document)
        m_cursor = m_editor->textCursor();
    m_editor = editor;
    // The editor starts where the selection stood.
    if (editor && editor->document() == m_document)
        editor->setTextCursor(m_cursor);
}

QTextCursor ChatInputController::cursor() const
{
    if (m_editor && m_editor->document() == m_document)
        return m_editor->textCursor();
    return m_cursor;
}

int ChatInputController::selectionStart() const
{
    return cursor().selectionStart();
}

int ChatInputController::selectionEnd() const
{
    return cursor().selectionEnd();
}

void ChatInputController::setSelection(int start, int end)
{
    if (!m_document)
        return;
    const int last = RichTextDocument::length(*m_document);
    QTextCursor selection(m_document);
    // `start` becomes the anchor and `end` the caret, in either order. Positions past the text are
    // pulled in: with 5 characters, (9, 9) puts the caret at 5.
    selection.setPosition(std::clamp(start, 0, last));
    selection.setPosition(std::clamp(end, 0, last), QTextCursor::KeepAnchor);
    m_cursor = selection;
    if (m_editor && m_editor->document() == m_document)
        m_editor->setTextCursor(selection);
}

void ChatInputController::focusEditor()
{
    if (m_editor)
        m_editor->setFocus(Qt::OtherFocusReason);
}

void ChatInputController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

FileUpload *ChatInputController::uploadFile(const FileUpload::PickedFile &file,
                                            Project::Ptr project)
{
    if (m_disposed || !m_document)
        return nullptr;
    auto *upload = new FileUpload(file, std::move(project), std::nullopt, this);
    m_fileUploads.insert(upload->id(), upload);
    // The handler needs its own connection to disconnect itself, but that exists only once
    // `connect` returns. The shared holder is captured empty and filled by the assignment.
    auto listener = std::make_shared<QMetaObject::Connection>();
    *listener = connect(upload, &FileUpload::changed, this, [this, upload, listener] {
        if (upload->state() == FileUploadState::disposed) {
            disconnect(*listener);
            return;
        }
        notify();
    });
    upload->start();

    QTextDocument &document = *m_document;
    // Taken before the removal, which leaves the start of the selection where it was.
    const int s = selectionStart();
    RichTextDocument::remove(document, s, selectionEnd());
    RichTextDocument::insertCustom(document, s, FileBlockEmbed::fromFileUpload(*upload).toJson());
    // The block fills one position, so `p` is just behind it. With "ab" and the caret at 2, the
    // block goes in at 2, a blank before it moves it to 3 and `p` to 4, and a blank behind it
    // leaves the caret at 5.
    int p = s + 1;
    // The start of a line needs no blank before the block, as the start of the text does not.
    if (s > 0 && !chatInputBlankAt(document, s - 1) &&
        RichTextDocument::charAt(document, s - 1) != QLatin1Char('\n')) {
        RichTextDocument::insertText(document, s, QStringLiteral(" "));
        p = s + 2;
    }
    // A blank that already follows is reused, and the caret stays in front of it.
    if (!chatInputBlankAt(document, p)) {
        RichTextDocument::insertText(document, p, QStringLiteral(" "));
        ++p;
    }
    setSelection(p, p);
    focusEditor();
    notify();
    return upload;
}

QString ChatInputController::escapeText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // One pass over the characters keeps the ampersands written here from being escaped again.
    // Quotes pass unchanged, so text for an attribute needs them replaced by the caller.
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

// The upload must have its `value()` already, as it is dereferenced untested.
QString ChatInputController::fileLinkOf(const FileUpload &upload)
{
    // The message is HTML: the permanent link as a link that shows the file's name, as the
    // service shows a stored file in a message, rather than a bare address.
    const CvFileInfo &stored = *upload.value();
    // The picked file's name steps in only when no name is stored; a stored but empty one stays
    // empty and is shown as "unknown".
    const QString name = stored.filename.value_or(upload.file().name);
    // Both arguments go into one `arg` call, which fills the places in a single pass. With chained
    // calls, a "%2F" inside the link would be taken for the second place.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(escapeText(stored.permalink()).replace(QLatin1Char('"'), QLatin1String("&quot;")),
             escapeText(name.isEmpty() ? QStringLiteral("unknown") : name));
}

// Accepts a variant map or JSON text. Anything else, valid JSON such as a list included, gives an
// empty object, so callers loop over nothing.
Json ChatInputController::customMapOf(const QVariant &custom)
{
    if (custom.typeId() == QMetaType::QVariantMap) {
        Json map = Json::object();
        const QVariantMap entries = custom.toMap();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            map[toStd(it.key())] = toStd(it.value().toString());
        return map;
    }
    if (custom.typeId() == QMetaType::QString) {
        try {
            Json map = readJson(custom.toString().toUtf8());
            if (map.is_object())
                return map;
        } catch (const JsonReadError &) {
            // Not JSON: the object adds nothing.
        }
    }
    return Json::object();
}

QString ChatInputController::sendText() const
{
    if (!m_document)
        return {};
    QString text;
    for (const RichTextOp &op : RichTextDocument::operations(*m_document)) {
        if (!op.isEmbed) {
            text += escapeText(op.text);
            continue;
        }
        if (!op.embed.contains(QStringLiteral("custom")))
            continue;
        const Json map = customMapOf(op.embed.value(QStringLiteral("custom")));
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.key() == FileBlockEmbed::kindName) {
                // An upload without a stored file yet becomes the placeholder, so ask
                // `needToFinish` before sending.
                const FileUpload *upload = FileUpload::find(chatInputValueText(it.value()));
                text += upload && upload->value() ? fileLinkOf(*upload)
                                                  : QStringLiteral("[Unknown File]");
            } else {
                text += QLatin1Char('[') + escapeText(chatInputValueText(it.value())) +
                        QLatin1Char(']');
            }
        }
    }
    return text;
}

// The text is left unescaped because `setDraft` takes it back as plain text. A file comes back as
// its bare link, not as a block; one without a stored file, and every other custom embed, is left
// out.
QString ChatInputController::draftText() const
{
    if (!m_document)
        return {};
    QString text;
    for (const RichTextOp &op : RichTextDocument::operations(*m_document)) {
        if (!op.isEmbed) {
            text += op.text;
            continue;
        }
        if (!op.embed.contains(QStringLiteral("custom")))
            continue;
        const Json map = customMapOf(op.embed.value(QStringLiteral("custom")));
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.key() != FileBlockEmbed::kindName)
                continue;
            const FileUpload *upload = FileUpload::find(chatInputValueText(it.value()));
            if (upload && upload->value())
                text += upload->value()->permalink();
        }
    }
    // The document ends with a line break of its own.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

void ChatInputController::setDraft(const QString &text)
{
    if (m_disposed || !m_document || text.isEmpty())
        return;
    // Replaces the whole content, file blocks too, and resets the undo history. Uploads of
    // replaced blocks remain in `m_fileUploads`.
    m_document->setPlainText(text);
    const int end = RichTextDocument::length(*m_document);
    setSelection(end, end);
}

void ChatInputController::putBack(const QString &text)
{
    if (m_disposed || !m_document || text.isEmpty())
        return;
    // Read before the insertion, since it decides both the line break and the caret. "old" put
    // back before "new" gives two lines, and the selection is not set here.
    const bool empty = RichTextDocument::length(*m_document) == 0;
    RichTextDocument::insertText(*m_document, 0, empty ? text : text + u'\n');
    if (empty) {
        const int end = RichTextDocument::length(*m_document);
        setSelection(end, end);
    }
}

// Goes by the blocks in the document, not by `m_fileUploads`: an upload whose block was deleted is
// not visited. Stops with true at the first upload the visitor accepts.
bool ChatInputController::eachFileUpload(const std::function<bool(FileUpload *)> &visitor) const
{
    if (!m_document)
        return false;
    for (const RichTextOp &op : RichTextDocument::operations(*m_document)) {
        if (!op.isEmbed || !op.embed.contains(QStringLiteral("custom")))
            continue;
        const Json map = customMapOf(op.embed.value(QStringLiteral("custom")));
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.key() != FileBlockEmbed::kindName)
                continue;
            FileUpload *upload = m_fileUploads.value(chatInputValueText(it.value())).data();
            if (upload && visitor(upload))
                return true;
        }
    }
    return false;
}

bool ChatInputController::needToFinish() const
{
    return eachFileUpload([](FileUpload *upload) {
        const FileUploadState state = upload->state();
        return state == FileUploadState::init || state == FileUploadState::uploading ||
               state == FileUploadState::processing;
    });
}

void ChatInputController::insertLink(const QString &text)
{
    if (m_disposed || !m_document || text.isEmpty())
        return;
    QTextDocument &document = *m_document;
    const QString address = QString::fromLatin1(linkAddress);
    const int s = selectionStart();
    const int e = selectionEnd();
    int linkStart = s;
    int after = 0;
    if (s != e) {
        // A selection is replaced by the link alone, with no blanks added.
        RichTextDocument::remove(document, s, e);
        RichTextDocument::insertText(document, s, text, address);
        after = s + int(text.size());
    } else if (s == 0) {
        // The link goes in at 0 after the blank and pushes it right. A text of 4 characters puts
        // the caret at 5, behind the blank.
        RichTextDocument::insertText(document, 0, QStringLiteral(" "));
        RichTextDocument::insertText(document, 0, text, address);
        after = int(text.size()) + 1;
    } else if (chatInputBlankAt(document, s - 1)) {
        // The blank before the caret is taken out, then two are put in with the link between them.
        // For "Hi " with the caret at 3 and the text "Site", the link starts at 3 and the caret
        // ends at 8. If that blank was the first character, it is dropped and the link opens the
        // text.
        RichTextDocument::remove(document, s - 1, s);
        if (s - 1 == 0) {
            linkStart = 0;
            RichTextDocument::insertText(document, 0, QStringLiteral(" "));
            RichTextDocument::insertText(document, 0, text, address);
            after = int(text.size()) + 1;
        } else {
            linkStart = s;
            RichTextDocument::insertText(document, s - 1, QStringLiteral("  "));
            RichTextDocument::insertText(document, s, text, address);
            after = s + int(text.size()) + 1;
        }
    } else {
        linkStart = s + 1;
        // The same result without a blank to reuse: "Hi" with the caret at 2 also gets the link at
        // 3 and the caret at 8.
        RichTextDocument::insertText(document, s, QStringLiteral("  "));
        RichTextDocument::insertText(document, s + 1, text, address);
        after = s + int(text.size()) + 2;
    }
    Q_UNUSED(linkStart);
    setSelection(after, after);
    focusEditor();
}

void ChatInputController::clear()
{
    // Empties the document only; the uploads are kept until `dispose`.
    if (m_document)
        m_document->clear();
}

void ChatInputController::dispose()
{
    if (m_disposed)
        return;
    // Set first, so that uploads changing state below cause no more `changed`. It also makes the
    // destructor's call harmless after an explicit one.
    m_disposed = true;
    disconnect(m_subscription);
    // The loop runs over a copy with the member already empty, so whatever a disposal sets off
    // cannot disturb the iteration.
    const auto uploads = m_fileUploads;
    m_fileUploads.clear();
    for (const QPointer<FileUpload> &upload : uploads) {
        // The upload may have been deleted elsewhere, which leaves the pointer null.
        if (!upload)
            continue;
        if (upload->state() != FileUploadState::disposed)
            upload->dispose();
        upload->deleteLater();
    }
    m_editor = nullptr;
}
