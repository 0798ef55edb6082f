/*
 * Keeps one ServiceIcon per position of the user's section order and lays them out in rows.
 * refresh matches the number of icons to the order, hands each its section and state, then calls
 * place, which moves them and announces those in view. Resizing places them again, while a move of
 * the whole grid only renews the announcement.
 */
#include "pages/parts/service_icons.h"

#include "pages/parts/service_icon.h"
#include "utils/corvane/services/services.h"
#include "widgets/view/arrow_group.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <cmath>

ServiceIcons::ServiceIcons(const ServiceSheetCalc &calc, QWidget *parent)
    : WatchingWidget(parent), m_calc(calc)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Sections"));
    // One stop of Tab, entered on the section open, with the arrows among the icons.
    ArrowGroup::markGrid(this);
}

void ServiceIcons::setCalc(const ServiceSheetCalc &calc)
{
    if (calc.columns == m_calc.columns && calc.cellSize == m_calc.cellSize &&
        calc.iconSize == m_calc.iconSize && calc.fontSize == m_calc.fontSize)
        return;
    m_calc = calc;
    refresh();
    updateGeometry();
}

int ServiceIcons::rows() const
{
    const qsizetype count = m_icons.size();
    // Rounds up so that a partly filled row counts: 14 icons in 5 columns give (14 + 4) / 5 = 3
    // rows. Zero columns give 0 instead of a division by zero.
    return m_calc.columns > 0 ? int((count + m_calc.columns - 1) / m_calc.columns) : 0;
}

QSize ServiceIcons::sizeHint() const
{
    const int cellWidth = int(std::floor(m_calc.cellSize.width()));
    const int cellHeight = int(std::ceil(m_calc.cellSize.height()));
    return QSize(cellWidth * m_calc.columns, cellHeight * rows());
}

void ServiceIcons::refresh()
{
    Services *services = Provider::of<Services>(this);
    if (!services) {
        services = &Services::instance();
        watcher().watch(services);
    }
    const QList<ServiceType> &order = services->order();
    const ServiceType current = services->current();
    // Surplus icons go from the end, so the remaining positions keep theirs.
    while (m_icons.size() > order.size()) {
        ServiceIcon *gone = m_icons.takeLast();
        m_inView.forget(gone);
        RetiredViews::retire(gone);
    }
    for (qsizetype i = 0; i < order.size(); ++i) {
        const ServiceIconState state =
            order[i] == current ? ServiceIconState::active : ServiceIconState::off;
        if (i < m_icons.size()) {
            m_icons[i]->setIcon(m_calc, state, order[i]);
        } else {
            auto *icon = new ServiceIcon(m_calc, state, order[i], this);
            icon->setObjectName(QString::number(i));
            // Qt leaves a child hidden when it is added to a parent already visible, so it is
            // shown explicitly.
            icon->show();
            m_icons.append(icon);
        }
        ArrowGroup::markCurrent(m_icons[i], state == ServiceIconState::active);
    }
    place();
    updateGeometry();
}

void ServiceIcons::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    place();
}

void ServiceIcons::moveEvent(QMoveEvent *event)
{
    WatchingWidget::moveEvent(event);
    // Scrolled: other icons are in view.
    announceIconsInView();
}

QRect ServiceIcons::shownRect() const
{
    const QWidget *parent = parentWidget();
    // The parent's area is mapped into the grid's own coordinates: a grid at y = -100 in a parent
    // 200 high shows its rows from y = 100 to 300, cut to the grid's own rectangle.
    return parent ? rect() & QRect(mapFrom(parent, QPoint(0, 0)), parent->size()) : rect();
}

bool ServiceIcons::isIconInView(const QWidget *icon) const
{
    return icon->geometry().intersects(shownRect());
}

void ServiceIcons::announceIconsInView()
{
    const QList<QWidget *> icons(m_icons.cbegin(), m_icons.cend());
    m_inView.announce(icons, [this](const QWidget *icon) { return isIconInView(icon); });
}

void ServiceIcons::place()
{
    const int cellWidth = int(std::floor(m_calc.cellSize.width()));
    const int cellHeight = int(std::ceil(m_calc.cellSize.height()));
    const int columns = std::max(1, m_calc.columns);
    // The grid stands centred in the width it is given.
    const int left = std::max(0, (width() - cellWidth * columns) / 2);
    for (qsizetype i = 0; i < m_icons.size(); ++i) {
        const int row = int(i / columns);
        const int column = int(i % columns);
        // With a width of 370 and 5 cells of 72, `left` is 5; icon 7 falls in row 1, column 2, at
        // x = 5 + 2 * 72 = 149.
        m_icons[i]->move(left + column * cellWidth, row * cellHeight);
    }
    announceIconsInView();
}
