#include "widgets/general/scroll/in_view_column.h"

#include <QChildEvent>
#include <QEvent>

InViewColumn::InViewColumn(QWidget *parent) : QWidget(parent) {}

QRect InViewColumn::shownRect() const
{
    const QWidget *parent = parentWidget();
    return parent ? rect() & QRect(mapFrom(parent, QPoint(0, 0)), parent->size()) : rect();
}

bool InViewColumn::isChildInView(const QWidget *child) const
{
    return child->geometry().intersects(shownRect());
}

void InViewColumn::announce()
{
    QList<QWidget *> rows;
    for (QObject *child : children()) {
        if (child->isWidgetType())
            rows << static_cast<QWidget *>(child);
    }
    m_inView.announce(rows, [this](const QWidget *row) { return isChildInView(row); });
}

bool InViewColumn::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // The layout has just placed the rows anew (a row came, went or changed its height).
        announce();
        break;
    case QEvent::ChildRemoved:
        // Only the address is looked at: the child may be half destroyed.
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            m_inView.forget(static_cast<QWidget *>(child));
        break;
    default:
        break;
    }
    return handled;
}

void InViewColumn::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Scrolled: other rows are in view.
    announce();
}

void InViewColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    announce();
}
