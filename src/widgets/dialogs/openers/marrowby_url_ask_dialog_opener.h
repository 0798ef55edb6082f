#pragma once

#include "widgets/dialogs/openers/corvane_url_ask_answer.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

// Asks how a service page with a web and a text-only form opens (`MarrowbyUrlAskDialog`).
// Opening a service address (`corvaneUrl`) reaches the question through this seam, so the links
// do not depend on the dialog; the dialog installs itself at start-up (`installDialogOpeners`).
// Without one nothing opens, as when the question is closed unanswered.
class MarrowbyUrlAskDialogOpener
{
public:
    virtual ~MarrowbyUrlAskDialogOpener() = default;

    // The answer, or none when the question was closed unanswered. With `settingSaveString`
    // the question has a box, so labelled, to remember the answer.
    virtual QCoro::Task<std::optional<CorvaneUrlAskAnswer>>
    ask(QWidget *context, std::optional<QString> settingSaveString) = 0;

    // The installed opener, null when none (see framework/seam.h).
    static std::shared_ptr<MarrowbyUrlAskDialogOpener> instance();
    static void setInstance(std::shared_ptr<MarrowbyUrlAskDialogOpener> opener);
};
