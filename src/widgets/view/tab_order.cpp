#include "widgets/view/tab_order.h"

#include "widgets/view/retired_views.h"

#include <QWidget>

namespace {

bool tabOrderKept(const QWidget *widget)
{
    return !widget->isWindow() && !RetiredViews::isRetired(widget) && !widget->focusProxy();
}

void tabOrderCollect(const QWidget *parent, QList<QWidget *> &widgets)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow() || RetiredViews::isRetired(widget))
            continue;
        if (!widget->focusProxy())
            widgets.append(widget);
        tabOrderCollect(widget, widgets);
    }
}

// The toolkit orders only widgets that take the focus; every widget has its place in the
// chain all the same, so one that takes none is made to take Tab just while it is placed.
class TabOrderPlacing
{
public:
    explicit TabOrderPlacing(QWidget *widget) : m_widget(widget), m_policy(widget->focusPolicy())
    {
        if (m_policy == Qt::NoFocus)
            m_widget->setFocusPolicy(Qt::TabFocus);
    }
    ~TabOrderPlacing()
    {
        if (m_policy == Qt::NoFocus)
            m_widget->setFocusPolicy(Qt::NoFocus);
    }
    TabOrderPlacing(const TabOrderPlacing &) = delete;
    TabOrderPlacing &operator=(const TabOrderPlacing &) = delete;

private:
    QWidget *m_widget;
    Qt::FocusPolicy m_policy;
};

} // namespace

QList<QWidget *> TabOrder::widgetsIn(const QWidget *view)
{
    QList<QWidget *> widgets;
    if (!view || RetiredViews::isRetired(view))
        return widgets;
    if (!view->focusProxy())
        widgets.append(const_cast<QWidget *>(view));
    tabOrderCollect(view, widgets);
    return widgets;
}

QWidget *TabOrder::lastOf(QWidget *view)
{
    const QList<QWidget *> widgets = widgetsIn(view);
    return widgets.isEmpty() ? view : widgets.last();
}

void TabOrder::follow(QWidget *anchor, const QList<QWidget *> &views)
{
    if (!anchor || anchor->focusProxy())
        return;
    QWidget *previous = anchor;
    for (QWidget *view : views) {
        if (!view || view->window() != anchor->window())
            continue;
        for (QWidget *widget : widgetsIn(view)) {
            if (widget == previous || !tabOrderKept(widget))
                continue;
            const TabOrderPlacing before(previous);
            const TabOrderPlacing placed(widget);
            QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}
