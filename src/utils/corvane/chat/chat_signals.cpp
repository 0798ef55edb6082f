/*
 * Creates the one shared signal object on first use and never deletes it.
 */
#include "utils/corvane/chat/chat_signals.h"

ChatSignals &ChatSignals::instance()
{
    static ChatSignals *shared = new ChatSignals;
    return *shared;
}
