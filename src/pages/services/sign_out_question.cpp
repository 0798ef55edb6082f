#include "pages/services/sign_out_question.h"

#include "framework/navigator.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/focus_trap.h"

#include <QPointer>

#include <memory>

QCoro::Task<bool> SignOutQuestion::ask(QWidget *context)
{
    auto *question = new StyledText(QString::fromUtf8(text));
    question->setWordWrap(true);
    CustomDialog::Options options;
    // Each button closes the dialog it stands in with its answer.
    auto inDialog = std::make_shared<QPointer<QWidget>>();
    auto *yes = TextButton::text(QStringLiteral("Yes"), [inDialog] {
        if (*inDialog)
            DialogHost::close(*inDialog, true);
    });
    auto *no = TextButton::text(QStringLiteral("No"), [inDialog] {
        if (*inDialog)
            DialogHost::close(*inDialog, false);
    });
    // The question opens on "No": Return, or a Space typed on, does not end the session.
    FocusTrap::markStart(no);
    options.actions = {yes, no};
    auto *dialog = new CustomDialog(question, options);
    *inDialog = question;
    const QVariant answer = co_await DialogHost::open(context, dialog);
    if (!answer.toBool())
        co_return false;
    if (const auto navigator = Navigator::instance())
        navigator->replaceAll({SignOutRoute()});
    co_return true;
}
