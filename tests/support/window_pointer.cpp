/*
 * Sends mouse events to the native window that holds a widget instead of to the widget itself.
 * Each function pairs exposedWindowOf(), which shows the top-level widget if need be and gives its
 * window, with inTopWindow(), which translates the position.
 */
#include "support/window_pointer.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

QWindow *exposedWindowOf(QWidget *window)
{
    QWidget *top = window->window();
    // A window already visible is not waited for again, so a release after a press goes out at
    // once.
    if (!top->isVisible()) {
        top->show();
        if (!QTest::qWaitForWindowExposed(top))
            qWarning("The window was not exposed");
    }
    // A widget has no window handle until its native window exists, which show() brings about.
    return top->windowHandle();
}

QPoint inTopWindow(QWidget *window, QPoint pos)
{
    // For a child placed at (10, 20) in its window, (1, 1) becomes (11, 21); a top-level widget's
    // position stays the same.
    return window->mapTo(window->window(), pos);
}

} // namespace

namespace WindowPointer {

void press(QWidget *window, QPoint pos)
{
    QTest::mousePress(exposedWindowOf(window), Qt::LeftButton, {}, inTopWindow(window, pos));
}

void release(QWidget *window, QPoint pos)
{
    QTest::mouseRelease(exposedWindowOf(window), Qt::LeftButton, {}, inTopWindow(window, pos));
}

void move(QWidget *window, QPoint pos)
{
    QTest::mouseMove(exposedWindowOf(window), inTopWindow(window, pos));
}

void click(QWidget *window, QPoint pos)
{
    QTest::mouseClick(exposedWindowOf(window), Qt::LeftButton, {}, inTopWindow(window, pos));
}

void doubleClick(QWidget *window, QPoint pos)
{
    QTest::mouseDClick(exposedWindowOf(window), Qt::LeftButton, {}, inTopWindow(window, pos));
}

} // namespace WindowPointer
