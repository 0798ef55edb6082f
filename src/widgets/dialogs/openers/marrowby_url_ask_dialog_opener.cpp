/*
 * Holds the installed asker of the web-or-text question in one seam that `instance` and
 * `setInstance` share.
 */
#include "widgets/dialogs/openers/marrowby_url_ask_dialog_opener.h"

#include "framework/seam.h"

namespace {

Seam<MarrowbyUrlAskDialogOpener> &marrowbyUrlAskDialogOpenerSeam()
{
    static Seam<MarrowbyUrlAskDialogOpener> seam;
    return seam;
}

} // namespace

std::shared_ptr<MarrowbyUrlAskDialogOpener> MarrowbyUrlAskDialogOpener::instance()
{
    // Returned as a shared pointer, so a caller holding it keeps its opener alive through a
    // replacement.
    return marrowbyUrlAskDialogOpenerSeam().get();
}

void MarrowbyUrlAskDialogOpener::setInstance(std::shared_ptr<MarrowbyUrlAskDialogOpener> opener)
{
    marrowbyUrlAskDialogOpenerSeam().set(std::move(opener));
}
