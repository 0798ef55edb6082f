#pragma once

#include <QPoint>

class QWidget;

// Pointer input that goes in through the window, as the platform delivers it: Qt finds the
// widget under the pointer (skipping those transparent for the mouse), keeps the mouse grab of
// the pressed widget and passes unhandled events up to the parents. Sending an event straight
// to a widget (QTest::mouseClick on a widget) skips all of that. The window is shown and
// exposed first; positions are in `window`'s coordinates.
namespace WindowPointer {

void press(QWidget *window, QPoint pos);
void release(QWidget *window, QPoint pos);
void move(QWidget *window, QPoint pos);
void click(QWidget *window, QPoint pos);
void doubleClick(QWidget *window, QPoint pos);

} // namespace WindowPointer
