#pragma once

class QWidget;

// Keys typed while a build replaces the control that had the keyboard focus.
//
// Between a retired view letting go of the focus and the control built in its place taking it
// (`FocusHandOver`, a turn or a few of the event loop), nothing holds the focus: a key typed
// then goes to the window, which drops it or takes it as its own (Esc would leave the page),
// and a key already queued for the old control goes into that hidden control, whose text goes
// with it. A person typing on through a rebuild (a poll, a drawer built anew after "Reset")
// loses those keys. So while a hand-over is under way, the key presses and releases meant for
// the window or for a retired view are held, and once a control of the build has the focus
// they are given to it in the order they came, before any key that comes after them. A
// hand-over that ends with nothing to focus gives them to the window, as they would have gone.
class HeldKeys
{
public:
    // A hand-over in `window` begins: keys for the window or for retired views are held.
    static void begin(QWidget *window);
    // A hand-over ends (its control has the focus, or it gave up): when no other is under
    // way, the held keys go to the control with the focus, else to the window.
    static void end();
    // Whether keys are being held now.
    static bool isHolding();
};
