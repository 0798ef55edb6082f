#pragma once

#include "framework/change_notifier.h"

// An observable that can notify after the next painted frame of the main window rather than
// at once: a change made while the screen is being laid out reaches its listeners once that
// frame is on screen. The page frame's size and the roll-up controller are of this kind.
class SafeChangeNotifier : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;

    // Notifies the listeners after the next painted frame. It asks for no frame itself; each
    // call is one notification, so two calls before a frame notify twice after it.
    void safeNotify();
};
