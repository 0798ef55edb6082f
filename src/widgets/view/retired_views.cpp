#include "widgets/view/retired_views.h"

#include "widgets/view/focus_hand_over.h"

#include <QLayout>
#include <QWidget>

namespace {

constexpr char retiredProperty[] = "corvaneRetired";

// Removes `view`'s item from `layout` or from a layout nested in it.
bool removeFrom(QLayout *layout, QWidget *view)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == view) {
            delete layout->takeAt(i);
            return true;
        }
        if (QLayout *inner = item->layout(); inner && removeFrom(inner, view))
            return true;
    }
    return false;
}

} // namespace

void RetiredViews::retire(QWidget *view)
{
    if (!view || isRetired(view))
        return;
    // The focus inside goes to what the build puts in its place, not along the tab chain to a
    // neighbour as hiding the view would send it.
    FocusHandOver::takeFrom(view);
    view->setProperty(retiredProperty, true);
    // Hidden while whole: the pointer's leave and the enter of what lies beneath are told now,
    // to views that are all still what they are.
    view->hide();
    if (QWidget *parent = view->parentWidget(); parent && parent->layout())
        removeFrom(parent->layout(), view);
    view->deleteLater();
}

void RetiredViews::retireChildren(QWidget *parent, const QList<QWidget *> &keep)
{
    if (!parent)
        return;
    for (QWidget *child : liveChildren(parent)) {
        if (!keep.contains(child))
            retire(child);
    }
}

bool RetiredViews::isRetired(const QWidget *view)
{
    return view && view->property(retiredProperty).toBool();
}

QList<QWidget *> RetiredViews::liveChildren(const QWidget *parent)
{
    QList<QWidget *> children;
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!isRetired(child))
            children << child;
    }
    return children;
}
