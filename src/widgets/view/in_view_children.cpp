/*
 * Compares each child's visibility with the set of children last found out of view, and acts only
 * on those that changed sides.
 */
#include "widgets/view/in_view_children.h"

#include <QAccessible>
#include <QWidget>

void InViewChildren::announce(const QList<QWidget *> &children, const InView &inView)
{
    for (QWidget *child : children) {
        const bool shown = inView(child);
        if (shown != m_outOfView.contains(child))
            continue;
        if (shown)
            m_outOfView.remove(child);
        else
            m_outOfView.insert(child);
        // The set is updated first, so it stays right while no assistive technology listens.
        if (!QAccessible::isActive())
            continue;
        QAccessibleEvent event(child, shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&event);
    }
}
