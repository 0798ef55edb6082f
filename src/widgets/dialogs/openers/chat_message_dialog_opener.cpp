/*
 * Keeps the one chat message opener of the process, which `setInstance` replaces and `instance`
 * reads.
 */
#include "widgets/dialogs/openers/chat_message_dialog_opener.h"

#include "framework/seam.h"

namespace {

Seam<ChatMessageDialogOpener> &chatMessageDialogOpenerSeam()
{
    // Made on first use, so callers need not mind static initialisation order.
    static Seam<ChatMessageDialogOpener> seam;
    return seam;
}

} // namespace

std::shared_ptr<ChatMessageDialogOpener> ChatMessageDialogOpener::instance()
{
    return chatMessageDialogOpenerSeam().get();
}

void ChatMessageDialogOpener::setInstance(std::shared_ptr<ChatMessageDialogOpener> opener)
{
    chatMessageDialogOpenerSeam().set(std::move(opener));
}
