/*
 * Hands the watcher a callback that reaches a subclass's `refresh` virtually.
 */
#include "widgets/view/watching_widget.h"

WatchingWidget::WatchingWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_watcher(this, [this] { refresh(); })
{}

void WatchingWidget::refresh()
{
    update();
}
