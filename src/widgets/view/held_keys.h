#pragma once

#include <functional>

class QWidget;

// Keys typed while a build replaces the control that had the keyboard focus.
//
// Between a retired view letting go of the focus and the control built in its place taking it
// (`FocusHandOver`, a turn or a few of the event loop), nothing holds the focus: a key typed
// then goes to the window, which drops it or takes it as its own (Esc would leave the page),
// and a key already queued for the old control goes into that hidden control, whose text goes
// with it. A person typing on through a rebuild (a poll, a drawer built anew after "Reset")
// loses those keys. So while a hand-over is under way, the key presses and releases meant for
// the window or for a retired view are held, and once the control built in the old one's place
// (its counterpart: the same field, the same card's button) has the focus they are given to it
// in the order they came, before any key that comes after them. They go to no other control:
// a Space typed on one card's reply would press the same reply of the next card, a Return typed
// in a field that is not built again the button the focus falls to. When the focus goes
// anywhere but to the counterpart, or nowhere, the held keys are dropped.
class HeldKeys
{
public:
    // Whether a control is the counterpart of the one the keys were typed into.
    using Counterpart = std::function<bool(const QWidget *control)>;

    // A hand-over in `window` begins: keys for the window or for retired views are held, for
    // the control `isCounterpart` accepts.
    static void begin(QWidget *window, Counterpart isCounterpart);
    // A hand-over ends (its control has the focus, or it gave up): when no other is under way,
    // the held keys go to the control with the focus if it is a counterpart, else nowhere.
    static void end();
    // Whether keys are being held now.
    static bool isHolding();
};
