/*
 * Gives the views one process-wide place to find the installed persona opener.
 */
#include "widgets/dialogs/openers/persona_dialog_opener.h"

#include "framework/seam.h"

namespace {

Seam<PersonaDialogOpener> &personaDialogOpenerSeam()
{
    // A function-local static: built at the first call, whether that reads or installs.
    static Seam<PersonaDialogOpener> seam;
    return seam;
}

} // namespace

std::shared_ptr<PersonaDialogOpener> PersonaDialogOpener::instance()
{
    return personaDialogOpenerSeam().get();
}

void PersonaDialogOpener::setInstance(std::shared_ptr<PersonaDialogOpener> opener)
{
    personaDialogOpenerSeam().set(std::move(opener));
}
