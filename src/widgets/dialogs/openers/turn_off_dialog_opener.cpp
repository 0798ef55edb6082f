/*
 * Keeps the process's turn-off dialog opener, shared by the getter and the setter below.
 */
#include "widgets/dialogs/openers/turn_off_dialog_opener.h"

#include "framework/seam.h"

namespace {

Seam<TurnOffDialogOpener> &turnOffDialogOpenerSeam()
{
    // Both go through this one object, so an installed opener is what `instance` reads.
    static Seam<TurnOffDialogOpener> seam;
    return seam;
}

} // namespace

std::shared_ptr<TurnOffDialogOpener> TurnOffDialogOpener::instance()
{
    return turnOffDialogOpenerSeam().get();
}

void TurnOffDialogOpener::setInstance(std::shared_ptr<TurnOffDialogOpener> opener)
{
    turnOffDialogOpenerSeam().set(std::move(opener));
}
