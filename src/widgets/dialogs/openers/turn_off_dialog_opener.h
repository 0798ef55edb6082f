#pragma once

#include "widgets/dialogs/openers/turn_off_dialog_answer.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class QWidget;

// Asks the turn-off dialog (how long the audio alarm stays silent). The "System" settings block
// reaches it through this seam, so the block does not depend on the dialog; the dialog installs
// itself at start-up (`installDialogOpeners`), and tests install one that answers as they chose.
// Without one, switching the silence on changes nothing.
class TurnOffDialogOpener
{
public:
    virtual ~TurnOffDialogOpener() = default;

    // The dialog's answer, or none when it was dismissed.
    virtual QCoro::Task<std::optional<TurnOffDialogAnswer>> ask(QWidget *context) = 0;

    // The installed opener, null when none (see framework/seam.h).
    static std::shared_ptr<TurnOffDialogOpener> instance();
    static void setInstance(std::shared_ptr<TurnOffDialogOpener> opener);
};
