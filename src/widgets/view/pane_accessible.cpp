/*
 * Ties a pane's focus flags to the application's focus widget, replacing what the plain widget's
 * state says.
 */
#include "widgets/view/pane_accessible.h"

#include <QAbstractScrollArea>
#include <QApplication>

PaneAccessible::PaneAccessible(QWidget *pane) : PlainWidgetAccessible(pane) {}

QAccessible::State PaneAccessible::state() const
{
    QAccessible::State state = PlainWidgetAccessible::state();
    const bool own = QApplication::focusWidget() == widget();
    state.focused = own;
    state.focusable = own;
    return state;
}

bool PaneAccessible::isViewport(const QWidget *widget)
{
    const auto *area =
        widget ? qobject_cast<const QAbstractScrollArea *>(widget->parentWidget()) : nullptr;
    // An inner widget whose focus proxy is not the scroll area does not count.
    return area && area->viewport() == widget && widget->focusProxy() == area;
}
