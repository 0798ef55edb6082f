/*
 * Offers undo, redo and linking on the document of a chat input controller. `follow` is the one
 * place that sets which buttons are enabled, and the constructor connects it to the signals that
 * can change this. `link` is a coroutine: it reads the selection, may wait for the address dialog,
 * and hands the result to `linkSelection`. The controller is held weakly and may end first, so it
 * is tested before use.
 */
#include "pages/toolbox/text_editor/editor_toolbar.h"

#include "framework/detached.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/dialogs/dialog_field.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/layout/flow_layout.h"
#include "widgets/view/rich_text_document.h"
#include "widgets/view/view_watcher.h"

#include <QLineEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace toolbox::text_editor {

namespace {

// The dialog that asks for a link's address: a field, "Cancel" and "OK" (also Enter).
QWidget *linkDialog()
{
    auto *field = new QLineEdit;
    field->setAccessibleName(QStringLiteral("Link address"));
    const QString hint = QStringLiteral("https://");
    // The field's dress follows the theme.
    new ViewWatcher(field, [field, hint] { decorateDialogField(field, false, hint); });
    auto *cancel = TextButton::text(QStringLiteral("Cancel"), {});
    auto *ok = TextButton::text(QStringLiteral("OK"), {});
    auto *dialog = new AlertDialog(QStringLiteral("Link"), field, {cancel, ok});
    // Closes without a value, where "OK" and Enter hand over the trimmed text; `link` treats both
    // no value and an empty text as nothing to do.
    cancel->setOnTap([dialog] { DialogHost::close(dialog); });
    ok->setOnTap([dialog, field] { DialogHost::close(dialog, field->text().trimmed()); });
    QObject::connect(field, &QLineEdit::returnPressed, dialog,
                     [dialog, field] { DialogHost::close(dialog, field->text().trimmed()); });
    field->setFocus();
    return dialog;
}

} // namespace

EditorToolbar::EditorToolbar(ChatInputController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("EditorToolbar"));
    m_undo = TextButton::text(QStringLiteral("Undo"), [this] {
        if (m_controller && m_controller->document())
            m_controller->document()->undo();
    });
    m_redo = TextButton::text(QStringLiteral("Redo"), [this] {
        if (m_controller && m_controller->document())
            m_controller->document()->redo();
    });
    m_link = TextButton::text(QStringLiteral("Link"), [this] {
        detached(link(), QStringLiteral("Linking the selection"));
    });
    auto *layout = new FlowLayout(this);
    for (TextButton *button : {m_undo, m_redo, m_link}) {
        // Shown as unavailable while there is nothing to do, not as a plain pane.
        button->setAccessibleRole(QAccessible::Button);
        layout->addWidget(button);
    }
    // Wired once, to the document and the editor the controller has at this moment, so the editor
    // has to be attached before the toolbar is built.
    if (controller) {
        connect(controller, &ChatInputController::changed, this, &EditorToolbar::follow);
        if (QTextDocument *document = controller->document()) {
            connect(document, &QTextDocument::undoAvailable, this, &EditorToolbar::follow);
            connect(document, &QTextDocument::redoAvailable, this, &EditorToolbar::follow);
        }
        if (QTextEdit *editor = controller->editor())
            connect(editor, &QTextEdit::selectionChanged, this, &EditorToolbar::follow);
    }
    follow();
}

// Ignores what the signals carry and works everything out anew; without a controller all three
// buttons are off.
void EditorToolbar::follow()
{
    QTextDocument *document = m_controller ? m_controller->document() : nullptr;
    m_undo->setEnabled(document && document->isUndoAvailable());
    m_redo->setEnabled(document && document->isRedoAvailable());
    m_link->setEnabled(m_controller &&
                       m_controller->selectionStart() != m_controller->selectionEnd());
}

void EditorToolbar::linkSelection(const QString &address)
{
    if (!m_controller || !m_controller->document())
        return;
    RichTextDocument::setLink(*m_controller->document(), m_controller->selectionStart(),
                              m_controller->selectionEnd(), address);
}

QCoro::Task<> EditorToolbar::link()
{
    if (!m_controller || !m_controller->document())
        co_return;
    // Kept from before the dialog, since the selection can change while it is open.
    const int start = m_controller->selectionStart();
    const int end = m_controller->selectionEnd();
    if (start == end)
        co_return;
    // Only the start of the selection decides: a link there means removal, and no dialog opens.
    if (!RichTextDocument::linkAt(*m_controller->document(), start).isEmpty()) {
        linkSelection({});
        co_return;
    }
    const auto alive = m_lifeline.guard();
    const std::optional<QString> address = co_await showDialog<QString>(this, linkDialog());
    // `alive` comes first because the other members may be gone with the toolbar. An empty address
    // must stop here: passed on, it would remove a link instead of setting one.
    if (!alive || !m_controller || !address || address->isEmpty())
        co_return;
    // The selection the dialog was opened for, whatever the editor shows now.
    m_controller->setSelection(start, end);
    linkSelection(*address);
}

} // namespace toolbox::text_editor
