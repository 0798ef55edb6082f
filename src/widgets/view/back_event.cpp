/*
 * Sorts the event by its type, then tests the key with its modifiers or the mouse button, keeping
 * no state between calls.
 */
#include "widgets/view/back_event.h"

#include <QKeyEvent>
#include <QMouseEvent>

bool BackEvent::is(const QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->isAutoRepeat())
            return false;
        // Arrows of the number pad carry this flag, which would fail the exact match with Alt.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        return (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
               key->key() == Qt::Key_Back ||
               (key->key() == Qt::Key_Left && modifiers == Qt::AltModifier);
    }
    if (event->type() == QEvent::MouseButtonPress)
        return static_cast<const QMouseEvent *>(event)->button() == Qt::BackButton;
    return false;
}
