#pragma once

#include "pages/parts/service_sheet_calc.h"
#include "widgets/view/watching_widget.h"

#include <QList>

class ServiceIcon;
class Services;

// The grid of section icons at the foot of the services overlay: the user's order, row by row
// from the top left, `columns` to a row; the last row holds what is left, at its left. The
// icon at each position is kept when the grid is built again, so its state follows the
// position. Built again whenever `Services` notifies.
class ServiceIcons : public WatchingWidget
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

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    ServiceSheetCalc m_calc;
    QList<ServiceIcon *> m_icons;
};
