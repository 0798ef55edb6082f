#include "widgets/view/lent_views.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

// Set on a view while it is lent: where it came from (none for a view its lender holds by
// pointer only).
constexpr char lenderProperty[] = "corvaneLender";

} // namespace

bool LentViews::borrow(QWidget *view, QWidget *place, const QWidget *borrower)
{
    if (!view || !place)
        return false;
    if (holds(place, view))
        return true;
    if (view->isVisible() && borrower && !borrower->isVisible())
        return false;
    // A view lent on keeps the lender it had: the borrower it leaves is no home for it.
    if (!view->property(lenderProperty).isValid())
        view->setProperty(lenderProperty,
                          QVariant::fromValue(QPointer<QWidget>(view->parentWidget())));
    view->setParent(place);
    return true;
}

bool LentViews::holds(const QWidget *place, const QWidget *view)
{
    return place && view && view->parentWidget() == place;
}

void LentViews::giveBack(QWidget *view, const QWidget *place)
{
    if (!holds(place, view))
        return;
    const QVariant lender = view->property(lenderProperty);
    view->setProperty(lenderProperty, QVariant());
    view->hide();
    view->setParent(lender.value<QPointer<QWidget>>().data());
}
