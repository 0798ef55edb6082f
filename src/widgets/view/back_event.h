#pragma once

class QEvent;

// The keyboard's and the mouse's ways of asking to go back: Esc, Alt+Left, the Back key and
// the mouse's back button. A key held down counts once.
namespace BackEvent {

bool is(const QEvent *event);

} // namespace BackEvent
