/*
 * Puts off notifying the listeners until a post-frame callback, registered with this notifier as
 * its owner.
 */
#include "utils/extensions/safe_change_notifier.h"

#include "framework/frame_callbacks.h"

void SafeChangeNotifier::safeNotify()
{
    FrameCallbacks::instance().addPostFrameCallback(this, [this] { notifyListeners(); });
}
