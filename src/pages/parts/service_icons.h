#pragma once

#include "pages/parts/service_sheet_calc.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/in_view_children.h"
#include "widgets/view/watching_widget.h"

#include <QList>

class ServiceIcon;
class Services;

// The grid of section icons at the foot of the services overlay: the user's order, row by row
// from the top left, `columns` to a row; the last row holds what is left, at its left. The
// icon at each position is kept when the grid is built again, so its state follows the
// position. Built again whenever `Services` notifies. Where the grid is scrolled (a low window
// at a large text scale), assistive technology is told only of the icons in view.
class ServiceIcons : public WatchingWidget, public AccessibleControl
{
    Q_OBJECT
public:
    explicit ServiceIcons(const ServiceSheetCalc &calc, QWidget *parent = nullptr);

    const ServiceSheetCalc &calc() const { return m_calc; }
    void setCalc(const ServiceSheetCalc &calc);

    const QList<ServiceIcon *> &icons() const { return m_icons; }
    int rows() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The part of the grid its parent lets show (all of it unless scrolled), and whether an
    // icon meets it.
    QRect shownRect() const;
    bool isIconInView(const QWidget *icon) const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    bool accessibleChildShown(const QWidget *child) const override { return isIconInView(child); }

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void place();
    void announceIconsInView();

    ServiceSheetCalc m_calc;
    QList<ServiceIcon *> m_icons;
    InViewChildren m_inView;
};
