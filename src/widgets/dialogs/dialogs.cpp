/*
 * Turns a list of possible answers into an alert whose buttons each close it with their own value,
 * and shows a map as text in a scrolling dialog. For a question the members are checked first,
 * then a button is made for each, then the alert is opened and its value awaited. Because the
 * check of all members comes before the first widget is made, a refused list leaves no widgets
 * behind.
 */
#include "widgets/dialogs/dialogs.h"

#include "framework/format_error.h"
#include "utils/extensions/map_ex.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/scroll/free_scroll_view.h"
#include "widgets/general/text/styled_text.h"

#include <QPointer>

namespace {

// The members as `Answer`s; a member of another kind fails the whole question.
QList<Answer> askDialogAnswers(const QVariantList &answers)
{
    QList<Answer> checked;
    for (const QVariant &member : answers) {
        // The stored type must match exactly. A number could be converted to text but is still
        // refused: 5 fails with "5 must be a Answer or a String".
        if (member.metaType() == QMetaType::fromType<QString>()) {
            checked.append(Answer{member.toString(), member.toString()});
        } else if (member.metaType() == QMetaType::fromType<Answer>()) {
            checked.append(member.value<Answer>());
        } else {
            // A member with no text form is named by its type in the message.
            const QString written = member.canConvert<QString>()
                                        ? member.toString()
                                        : QString::fromLatin1(member.typeName());
            throw FormatError(written + QStringLiteral(" must be a Answer or a String"));
        }
    }
    return checked;
}

QWidget *askDialogButtonChild(const Answer &answer)
{
    if (std::holds_alternative<QString>(answer.child))
        return nullptr; // a text button of its own
    const auto &make = std::get<std::function<QWidget *()>>(answer.child);
    return make ? make() : nullptr;
}

} // namespace

QWidget *makeAskDialog(const QVariantList &answers, const QString &question)
{
    const QList<Answer> checked = askDialogAnswers(answers);
    QList<QWidget *> buttons;
    for (const Answer &answer : checked) {
        const QString value = answer.value;
        // The button closes the dialog it is in with its answer.
        auto closeWith = std::make_shared<QPointer<QWidget>>();
        // The handler has to exist before the button it closes from, so both share a holder that
        // is filled once the button is made. The inner pointer turns null when the button is
        // deleted, and a late press then does nothing.
        const auto press = [closeWith, value] {
            if (*closeWith)
                DialogHost::close(*closeWith, value);
        };
        TextButton *button = nullptr;
        if (QWidget *view = askDialogButtonChild(answer))
            button = new TextButton(view, press);
        else
            button = TextButton::text(std::get<QString>(answer.child), press);
        *closeWith = button;
        buttons.append(button);
    }
    return new AlertDialog(question, buttons);
}

// A `FormatError` thrown in here is kept in the task and comes out where the caller awaits it. The
// references are read only before the first suspension, so the arguments need not outlive the
// call; keep it so when adding code after the await.
QCoro::Task<std::optional<QString>> askDialog(const QVariantList &answers, const QString &question,
                                              QWidget *context)
{
    // Made before anything is shown: a bad member fails here.
    QWidget *dialog = makeAskDialog(answers, question);
    co_return co_await showDialog<QString>(context, dialog);
}

QCoro::Task<> showMap(QWidget *context, const Json &map)
{
    // The map is turned into text before the first suspension, so `map` may go away while the
    // dialog is open.
    auto *text = new StyledText(MapEx::encoded(map));
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    text->setContentsMargins(0, 0, 0, 0);
    auto *dialog = new CustomDialog(new FreeScrollView(text));
    // The value is ignored; the await only makes the task last as long as the dialog.
    co_await DialogHost::open(context, dialog);
}
