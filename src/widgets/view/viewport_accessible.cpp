/*
 * Reports a scroll area's viewport to assistive technology as a client area that never has the
 * focus.
 */
#include "widgets/view/viewport_accessible.h"

#include <QAbstractScrollArea>

ViewportAccessible::ViewportAccessible(QWidget *viewport)
    : QAccessibleWidget(viewport, QAccessible::Client)
{}

QAccessible::State ViewportAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.focused = false;
    return state;
}

bool ViewportAccessible::isViewport(const QWidget *widget)
{
    // A null or parentless `widget` leaves `area` null, so the answer is false.
    const auto *area =
        widget ? qobject_cast<const QAbstractScrollArea *>(widget->parentWidget()) : nullptr;
    return area && area->viewport() == widget && widget->focusProxy() == area;
}
