#include "pages/services/services_overlay.h"

#include "pages/parts/avatars.h"
#include "pages/parts/overlay_scroll.h"
#include "pages/parts/service_icons.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/app_container/app_container_size.h"
#include "widgets/view/media_query.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

// A band that fades the people grid into the overlay's blue at one edge.
class ServicesOverlayBand : public QWidget
{
public:
    ServicesOverlayBand(bool top, QWidget *parent) : QWidget(parent), m_top(top)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        const QColor solid = CorvaneTheme::of(this).color(ColorRole::servicesOverlay);
        const QColor clear = CorvaneTheme::of(this).color(ColorRole::servicesOverlayClear);
        gradient.setColorAt(0, m_top ? solid : clear);
        gradient.setColorAt(1, m_top ? clear : solid);
        painter.fillRect(rect(), gradient);
    }

private:
    bool m_top;
};

} // namespace

ServicesOverlay::ServicesOverlay(QMargins safeArea, QWidget *parent)
    : WatchingWidget(parent), m_safeArea(safeArea), m_calc(ServiceSheetCalc::empty()),
      m_avatars(new Avatars(m_calc.iconSize, avatarsHeight, m_calc.columns, this)),
      m_icons(new ServiceIcons(m_calc)), m_iconsArea(new QScrollArea(this)),
      m_topBand(new ServicesOverlayBand(true, this)),
      m_bottomBand(new ServicesOverlayBand(false, this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    OverlayScroll::hold(m_iconsArea, m_icons);
    m_iconsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No stop of the keyboard itself (a pane without a name, which a screen reader would land
    // on first): the keyboard goes to its icons and people. The services page hears the ways
    // back for the whole window.
}

void ServicesOverlay::refresh()
{
    const AppContainerSize *pageSize = AppContainerSize::of(this);
    const double scale = MediaQuery::of(this).textScaleFactor();
    QSizeF usable = pageSize && pageSize->size().width() > 0 ? pageSize->size() : QSizeF(size());
    usable -=
        QSizeF(m_safeArea.left() + m_safeArea.right(), m_safeArea.top() + m_safeArea.bottom());
    m_calc = ServiceSheetCalc::safe(QSizeF(usable.width() - 12, usable.height()), scale);
    m_avatars->setGrid(m_calc.iconSize, m_calc.columns);
    m_icons->setCalc(m_calc);
    place();
}

void ServicesOverlay::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    refresh();
}

bool ServicesOverlay::event(QEvent *event)
{
    // The grid's rows or the first person came or went: the room is shared out anew.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return WatchingWidget::event(event);
}

void ServicesOverlay::place()
{
    const QRect area = rect().marginsRemoved(m_safeArea);
    const int wanted = m_icons->sizeHint().height();
    // At least one row of icons, then at least one row of people; the icons scroll in what is
    // left of the height they ask for.
    const int oneRow = std::min(wanted, int(std::ceil(m_calc.cellSize.height())));
    const int room = std::clamp(area.height() - m_avatars->leastHeight(),
                                std::min(oneRow, area.height()), std::max(0, area.height()));
    const int gridHeight = std::min(wanted, room);
    const QRect grid(area.left(), area.bottom() + 1 - gridHeight, area.width(), gridHeight);
    m_iconsArea->setGeometry(grid);
    const bool scrolls = gridHeight < wanted;
    const int barWidth = scrolls ? OverlayScroll::barWidth : 0;
    m_icons->resize(std::max(0, grid.width() - barWidth), wanted);
    const QRect people(area.left(), area.top(), area.width(), std::max(0, grid.top() - area.top()));
    m_avatars->setGeometry(people);
    m_topBand->setGeometry(people.left(), people.top(), people.width(), fadeBand);
    m_bottomBand->setGeometry(people.left(), people.bottom() + 1 - fadeBand, people.width(),
                              fadeBand);
    m_topBand->raise();
    m_bottomBand->raise();
}

void ServicesOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CorvaneTheme::of(this).color(ColorRole::servicesOverlay));
}
