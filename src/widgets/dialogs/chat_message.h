#pragma once

#include "utils/corvane/chat/chat_tracked.h"
#include "utils/corvane/chat/hold_type.h"
#include "widgets/dialogs/dialog_card.h"

#include <QCoroTask>
#include <QSharedPointer>

class ChatMessage;
class ChatTagsController;
class MenuCancelSave;
class MenuIconRowValue;
class QLineEdit;
class QVBoxLayout;

// Sets one chat message's priority (its hold), marks or clears the user's question on it and
// edits its project and private tags. It edits a copy of the message (`ChatTagsController`);
// only "OK" touches the message, handing it the copy (`ChatMessage::saveFrom`, which sends
// what differs) without waiting for the server, and closes. "Cancel" or a click outside
// closes and changes nothing.
class ChatMessageDialog : public DialogCard
{
    Q_OBJECT
public:
    static constexpr int tagLabelGap = 6;
    static constexpr int tagFieldMinWidth = 180;

    explicit ChatMessageDialog(QSharedPointer<ChatMessage> message, QWidget *parent = nullptr);

    const QSharedPointer<ChatMessage> &message() const { return m_message; }
    ChatTagsController *controller() const { return m_controller; }

    // The priority rows (cold, simmer, warm, hot) and the question row, as shown now.
    const QList<MenuIconRowValue *> &holdRows() const { return m_holdRows; }
    MenuIconRowValue *questionRow() const { return m_questionRow; }
    QLineEdit *publicTagsField() const { return m_publicTags; }
    QLineEdit *privateTagsField() const { return m_privateTags; }
    MenuCancelSave *cancelSave() const { return m_cancelSave; }

    // "OK": hands the copy to the message and closes.
    void save();

protected:
    void refresh() override;

private:
    void buildChoices();

    QSharedPointer<ChatMessage> m_message;
    ChatTagsController *m_controller;
    QWidget *m_choices = nullptr;
    QVBoxLayout *m_choicesLayout = nullptr;
    // What the priority and question rows show now.
    struct ChoicesShown
    {
        HoldType hold = HoldType::cold;
        ChatTracked tracked = ChatTracked::none;
        QString label;
        friend bool operator==(const ChoicesShown &, const ChoicesShown &) = default;
    };
    ChoicesShown m_choicesShown;
    QList<MenuIconRowValue *> m_holdRows;
    MenuIconRowValue *m_questionRow = nullptr;
    QLineEdit *m_publicTags = nullptr;
    QLineEdit *m_privateTags = nullptr;
    MenuCancelSave *m_cancelSave = nullptr;
};

// Shows the dialog of `message` over the window of `context`; completes when it has closed.
QCoro::Task<> showChatMessageExtra(QWidget *context, QSharedPointer<ChatMessage> message);
