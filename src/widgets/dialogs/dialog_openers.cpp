/*
 * Connects the abstract opener interfaces to the real dialogs: small adapters forward each call,
 * and one function registers an instance of each. Some calls start a dialog and return at once,
 * others hand back a task whose result the caller awaits. The window to use comes in with every
 * call as `context`, and the adapters add no data of their own, so one instance serves all
 * windows.
 */
#include "widgets/dialogs/dialog_openers.h"

#include "framework/detached.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/dialogs/chat_message.h"
#include "widgets/dialogs/dialog_date_time_pickers.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/dialogs.h"
#include "widgets/dialogs/marrowby_url_ask_dialog.h"
#include "widgets/dialogs/openers/chat_message_dialog_opener.h"
#include "widgets/dialogs/openers/marrowby_url_ask_dialog_opener.h"
#include "widgets/dialogs/openers/notice_dialog_opener.h"
#include "widgets/dialogs/openers/persona_dialog_opener.h"
#include "widgets/dialogs/openers/turn_off_dialog_opener.h"
#include "widgets/dialogs/persona.h"
#include "widgets/dialogs/turn_off.h"
#include "widgets/general/text/styled_text.h"

namespace {

class PersonaCardOpener : public PersonaDialogOpener
{
public:
    void open(QWidget *context, QSharedPointer<Persona> persona) override
    {
        // Nobody awaits this task, so it is handed to `detached` together with a text that says
        // what was being done.
        detached(showPersonaDialog(context, std::move(persona)),
                 QStringLiteral("Showing a person's card"));
    }
};

class ChatMessageExtraOpener : public ChatMessageDialogOpener
{
public:
    void open(QWidget *context, QSharedPointer<ChatMessage> message) override
    {
        detached(showChatMessageExtra(context, std::move(message)),
                 QStringLiteral("Showing a chat message's dialog"));
    }
};

class TurnOffAsker : public TurnOffDialogOpener
{
public:
    QCoro::Task<std::optional<TurnOffDialogAnswer>> ask(QWidget *context) override
    {
        // The task is passed on as it is; awaiting it here would only add a second coroutine
        // around it.
        return showTurnOffDialog(context);
    }
};

class UrlFormAsker : public MarrowbyUrlAskDialogOpener
{
public:
    QCoro::Task<std::optional<CorvaneUrlAskAnswer>>
    ask(QWidget *context, std::optional<QString> settingSaveString) override
    {
        return MarrowbyUrlAskDialog::ask(context, std::move(settingSaveString));
    }
};

class SelectableNotice : public NoticeDialogOpener
{
public:
    void tell(QWidget *context, const QString &text) override
    {
        // The cast holds because `makeAskDialog` ends by creating an `AlertDialog`. It is
        // unchecked, so it must change together with that function if another type is ever
        // returned.
        auto *alert = static_cast<AlertDialog *>(makeAskDialog({QStringLiteral("OK")}, text));
        // Lets the user select the notice's text, and so copy it, with the mouse or the keyboard.
        alert->message()->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                  Qt::TextSelectableByKeyboard);
        // The future is dropped on purpose: the single OK button carries no choice to act on.
        DialogHost::open(context, alert);
    }
};

} // namespace

void installDialogOpeners()
{
    PersonaDialogOpener::setInstance(std::make_shared<PersonaCardOpener>());
    TurnOffDialogOpener::setInstance(std::make_shared<TurnOffAsker>());
    ChatMessageDialogOpener::setInstance(std::make_shared<ChatMessageExtraOpener>());
    MarrowbyUrlAskDialogOpener::setInstance(std::make_shared<UrlFormAsker>());
    NoticeDialogOpener::setInstance(std::make_shared<SelectableNotice>());
    DateTimePickers::setInstance(std::make_shared<DialogDateTimePickers>());
}
