#include "widgets/view/plain_widget_accessible.h"

#include <QWidget>

PlainWidgetAccessible::PlainWidgetAccessible(QWidget *widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{}

QAccessible::State PlainWidgetAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (!state.invisible && !isSeen(widget()))
        state.offscreen = true;
    // A pane that hands its focus to a control (the outline around a sign-in field) is not
    // where the keyboard is: the toolkit would say it has the focus whenever that control has
    // it, and one field would read as two focused objects, the first without a name.
    if (widget()->focusProxy()) {
        state.focused = false;
        state.focusable = false;
    }
    return state;
}

bool PlainWidgetAccessible::isPlain(const QWidget *widget)
{
    // A window keeps the accessible the toolkit makes for it.
    if (widget->isWindow())
        return false;
    // The client's own classes do not begin with a Q; the first that does is the toolkit's.
    for (const QMetaObject *meta = widget->metaObject(); meta; meta = meta->superClass()) {
        const char *name = meta->className();
        if (name[0] == 'Q')
            return qstrcmp(name, "QWidget") == 0;
    }
    return false;
}

bool PlainWidgetAccessible::isSeen(const QWidget *widget)
{
    if (!widget || widget->isWindow())
        return true;
    QRect seen(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    for (const QWidget *above = widget->parentWidget(); above && !seen.isEmpty();
         above = above->parentWidget())
        seen &= QRect(above->mapTo(above->window(), QPoint(0, 0)), above->size());
    return !seen.isEmpty();
}
