#include "widgets/view/tab_order.h"

#include "widgets/view/retired_views.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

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

// Puts `widgets` right after `anchor` in the chain, in the order given.
void tabOrderPlace(QWidget *anchor, const QList<QWidget *> &widgets)
{
    QWidget *previous = anchor;
    for (QWidget *widget : widgets) {
        if (widget == previous || !tabOrderKept(widget))
            continue;
        const TabOrderPlacing before(previous);
        const TabOrderPlacing placed(widget);
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

int tabOrderDepth(const QWidget *widget)
{
    int depth = 0;
    for (; widget && !widget->isWindow(); widget = widget->parentWidget())
        ++depth;
    return depth;
}

// The views kept at the end of their window's chain. A view made later joins the chain at its
// end, after them; the keyboard moving in the window (and a kept view showing) puts them back
// before the next Tab can pass them.
class TabOrderTail : public QObject
{
public:
    static TabOrderTail &instance()
    {
        static QPointer<TabOrderTail> tail;
        if (!tail) {
            tail = new TabOrderTail;
            if (qApp)
                tail->setParent(qApp);
        }
        return *tail;
    }

    void add(QWidget *view)
    {
        if (!m_views.contains(view))
            m_views.append(view);
        view->installEventFilter(this);
        placeIn(view->window());
    }

    void placeIn(QWidget *window)
    {
        if (!window)
            return;
        m_views.removeAll(nullptr);
        QList<QWidget *> kept;
        for (const QPointer<QWidget> &view : std::as_const(m_views)) {
            if (view->window() == window && !view->isWindow() && !RetiredViews::isRetired(view))
                kept.append(view);
        }
        std::stable_sort(kept.begin(), kept.end(), [](const QWidget *a, const QWidget *b) {
            return tabOrderDepth(a) > tabOrderDepth(b);
        });
        if (kept.isEmpty() || endsChain(window, kept))
            return;
        // The toolkit counts a widget that takes no focus as no place in the chain: without the
        // window taking Tab meanwhile, a view right after it (round the chain) would count as
        // after the last control already, and stay the first from where nothing has the focus.
        const TabOrderPlacing ringEnd(window);
        for (QWidget *view : std::as_const(kept)) {
            const auto within = [view](const QWidget *widget) {
                return widget == view || view->isAncestorOf(widget);
            };
            QWidget *last = window->previousInFocusChain();
            while (last != window && within(last))
                last = last->previousInFocusChain();
            // Its widgets keep the order they have among themselves (the developer buttons
            // from left to right).
            TabOrder::move(last, view);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) {
            if (auto *view = qobject_cast<QWidget *>(watched))
                placeIn(view->window());
        }
        return false;
    }

private:
    // Whether the chain ends with the widgets of `kept`, from the innermost view to the
    // outermost: mostly they are, and the chain is walked back only as far as they go.
    static bool endsChain(QWidget *window, const QList<QWidget *> &kept)
    {
        QWidget *at = window->previousInFocusChain();
        for (auto view = kept.crbegin(); view != kept.crend(); ++view) {
            for (qsizetype n = TabOrder::widgetsIn(*view).size(); n > 0; --n) {
                if (at == window || !(at == *view || (*view)->isAncestorOf(at)))
                    return false;
                at = at->previousInFocusChain();
            }
        }
        return true;
    }

    TabOrderTail()
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
            if (QWidget *moved = now ? now : old)
                placeIn(moved->window());
        });
    }

    QList<QPointer<QWidget>> m_views;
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
    QList<QWidget *> widgets;
    for (QWidget *view : views) {
        if (view && view->window() == anchor->window())
            widgets += widgetsIn(view);
    }
    tabOrderPlace(anchor, widgets);
}

void TabOrder::keepLast(QWidget *view)
{
    if (view)
        TabOrderTail::instance().add(view);
}

QList<QWidget *> TabOrder::chainOf(QWidget *view)
{
    QList<QWidget *> widgets;
    if (!view || RetiredViews::isRetired(view))
        return widgets;
    QWidget *window = view->window();
    for (QWidget *at = window->nextInFocusChain(); at && at != window;
         at = at->nextInFocusChain()) {
        if ((at == view || view->isAncestorOf(at)) && tabOrderKept(at))
            widgets.append(at);
    }
    return widgets;
}

void TabOrder::move(QWidget *anchor, QWidget *view)
{
    if (!anchor || anchor->focusProxy() || !view || view->window() != anchor->window() ||
        view == anchor || view->isAncestorOf(anchor))
        return;
    tabOrderPlace(anchor, chainOf(view));
}
