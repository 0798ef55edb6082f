#pragma once

#include "widgets/view/accessible_control.h"
#include "widgets/view/in_view_children.h"

#include <QWidget>

// The column of a scrolling list whose rows stay made while they are scrolled out of view (a
// day's cards): assistive technology is told of the rows in view only, and of rows as they
// come into view and leave it, so a screen reader reads what is on screen and the rows far
// below are not "showing". The column is the scroll area's widget; what its viewport shows of
// it counts as in view.
class InViewColumn : public QWidget, public AccessibleControl
{
    Q_OBJECT
public:
    explicit InViewColumn(QWidget *parent = nullptr);

    // Whether `child` lies (partly) in the part of the column its parent shows.
    bool isChildInView(const QWidget *child) const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Client; }
    bool accessibleChildShown(const QWidget *child) const override { return isChildInView(child); }

protected:
    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The part of the column its parent shows, in the column's coordinates.
    QRect shownRect() const;
    void announce();

    InViewChildren m_inView;
};
