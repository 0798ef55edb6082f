#pragma once

#include "framework/lifeline.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class ChatInputController;
class TextButton;

namespace toolbox::text_editor {

// The editor test's formatting toolbar, bound to a `ChatInputController` and the editor that
// shows its document. It holds only what the chat document keeps: "Undo", "Redo" and "Link"
// (the selection becomes a link to an address the user types, or plain text again when it
// already is one). Bold or italic would promise what the posted text loses. The buttons follow
// the document's undo stack and the editor's selection.
class EditorToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit EditorToolbar(ChatInputController *controller, QWidget *parent = nullptr);

    TextButton *undoButton() const { return m_undo; }
    TextButton *redoButton() const { return m_redo; }
    TextButton *linkButton() const { return m_link; }

    // Makes the selection a link to `address`; an empty address makes it plain text again.
    void linkSelection(const QString &address);
    // "Link": removes the selection's link, or asks for an address and links the selection.
    QCoro::Task<> link();

private:
    void follow();

    QPointer<ChatInputController> m_controller;
    TextButton *m_undo;
    TextButton *m_redo;
    TextButton *m_link;
    Lifeline m_lifeline;
};

} // namespace toolbox::text_editor
