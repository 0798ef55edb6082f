#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double pagerDragSlop = 6;
constexpr qint64 pagerVelocityWindowMs = 80;
// A release faster than this (pages per second) goes on to the next page.
constexpr double pagerFlingPages = 0.4;
constexpr int pagerSettleMs = 250;

} // namespace

ChooserPager::ChooserPager(int initialPage, double pageFraction, PageBuilder builder,
                           QWidget *parent)
    : ChooserPager(initialPage, pageFraction, std::move(builder), Behaviour(), parent)
{}

ChooserPager::ChooserPager(int initialPage, double pageFraction, PageBuilder builder,
                           Behaviour behaviour, QWidget *parent)
    : QWidget(parent), m_controller(initialPage), m_fraction(std::clamp(pageFraction, 0.01, 1.0)),
      m_builder(std::move(builder)), m_behaviour(behaviour), m_centred(initialPage)
{
    m_controller.attach(this);
    m_clock.start();
    m_neighbourTurn.setSingleShot(true);
    m_neighbourTurn.setInterval(0);
    connect(&m_neighbourTurn, &QTimer::timeout, this, &ChooserPager::buildNeighbour);
    connect(&m_controller, &PageController::positionChanged, this, [this](double position) {
        placePages();
        const int centred = int(std::lround(clampPage(position)));
        if (centred != m_centred) {
            m_centred = centred;
            Q_EMIT pageChanged(centred);
        }
    });
}

ChooserPager::~ChooserPager()
{
    m_controller.detach(this);
}

void ChooserPager::resizeEvent(QResizeEvent *)
{
    placePages();
}

int ChooserPager::lastPage() const
{
    return m_behaviour.pageCount ? std::max(0, *m_behaviour.pageCount - 1)
                                 : std::numeric_limits<int>::max();
}

double ChooserPager::clampPage(double page) const
{
    return std::clamp(page, 0.0, double(lastPage()));
}

void ChooserPager::buildNeighbour()
{
    // `placePages` builds the first missing neighbour it meets and waits again for the rest.
    m_buildingNeighbour = true;
    placePages();
    m_buildingNeighbour = false;
}

void ChooserPager::placePages()
{
    const double pageW = pageWidth();
    if (pageW <= 0)
        return;
    const double position = *m_controller.position();
    // The centred page's leading edge lies where it stands in the middle of the strip.
    const double originX = (extent() - pageW) / 2 - position * pageW;
    const int spare = m_behaviour.buildNeighbours ? 1 : 0;
    const int firstInView = std::max(0, int(std::floor(-originX / pageW)));
    const int lastInView = int(std::min<double>(std::ceil((extent() - originX) / pageW),
                                                double(lastPage()) + 1)); // excluded
    const int first = std::max(0, firstInView - spare);
    const int last = int(std::min<double>(double(lastInView) + spare, double(lastPage()) + 1));
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (it.key() < first || it.key() >= last) {
            m_inView.forget(it.value());
            // A page dragged away may hold the press the drag began with.
            RetiredViews::retire(it.value());
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }
    bool declined = false;
    for (int page = first; page < last; ++page) {
        QWidget *widget = m_pages.value(page);
        const bool inView = page >= firstInView && page < lastInView;
        if (!widget && !inView && !m_buildingNeighbour) {
            // Out of view: built in a turn of its own (none after a builder declined one, until
            // the strip moves).
            if (!declined)
                m_neighbourTurn.start();
            continue;
        }
        if (!widget) {
            if (!inView)
                m_buildingNeighbour = false;
            widget = m_builder ? m_builder(this, page) : nullptr;
            if (!widget) {
                declined = declined || !inView;
                continue;
            }
            widget->setParent(this);
            placeInTabOrder(page, widget);
            if (m_behaviour.dragFromPages) {
                widget->installEventFilter(this);
                for (QWidget *inner : widget->findChildren<QWidget *>())
                    inner->installEventFilter(this);
            }
            widget->show();
            m_pages.insert(page, widget);
        }
        const int start = int(std::lround(originX + page * pageW));
        const int end = int(std::lround(originX + (page + 1) * pageW));
        if (vertical())
            widget->setGeometry(0, start, width(), end - start);
        else
            widget->setGeometry(start, 0, end - start, height());
        takeKeysWhileInView(widget, inView);
    }
    announcePagesInView();
}

void ChooserPager::placeInTabOrder(int page, QWidget *widget)
{
    // Built as it slides in, it would join the window's tab chain at its end, after whatever
    // stands below or beside the pager: it goes after the page before it, else first in the
    // pager.
    QWidget *anchor = this;
    const auto before = m_pages.lowerBound(page);
    if (before != m_pages.begin()) {
        const QList<QWidget *> previous = TabOrder::chainOf(std::prev(before).value());
        if (!previous.isEmpty())
            anchor = previous.last();
    }
    TabOrder::move(anchor, widget);
}

void ChooserPager::takeKeysWhileInView(QWidget *page, bool inView)
{
    // A neighbour built ahead lies beside the strip, where nobody sees it: Tab would stop on
    // its controls with no mark on screen, and Return would press them. It takes no keys until
    // it slides into view (disabled, it is passed over; it is not seen meanwhile).
    if (page->testAttribute(Qt::WA_ForceDisabled) != inView)
        return;
    if (!inView) {
        // The focus leaves a page as it slides away, to nothing rather than along the chain
        // to whatever stands after the page.
        QWidget *focus = QApplication::focusWidget();
        if (focus && page->isAncestorOf(focus))
            focus->clearFocus();
    }
    page->setEnabled(inView);
}

bool ChooserPager::isPageInView(const QWidget *page) const
{
    return page->geometry().intersects(rect());
}

bool ChooserPager::accessibleChildShown(const QWidget *child) const
{
    for (const QWidget *page : m_pages) {
        if (page == child)
            return isPageInView(page);
    }
    return true;
}

void ChooserPager::announcePagesInView()
{
    m_inView.announce(m_pages.values(), [this](const QWidget *page) { return isPageInView(page); });
}

void ChooserPager::rebuild()
{
    for (QWidget *page : std::as_const(m_pages))
        RetiredViews::retire(page);
    m_pages.clear();
    m_inView.clear();
    placePages();
}

void ChooserPager::dragBy(double dx)
{
    const double pageW = pageWidth();
    if (pageW <= 0)
        return;
    m_controller.setPosition(clampPage(*m_controller.position() - dx / pageW));
}

void ChooserPager::letGo(double velocityPages)
{
    const double position = *m_controller.position();
    double target = std::round(position);
    if (velocityPages > pagerFlingPages)
        target = std::floor(position) + 1;
    else if (velocityPages < -pagerFlingPages)
        target = std::ceil(position) - 1;
    target = clampPage(target);
    if (target != position)
        m_controller.animateToPage(int(target), pagerSettleMs, QEasingCurve::OutCubic);
}

void ChooserPager::mousePressEvent(QMouseEvent *event)
{
    // Pages that scroll themselves hand their drags over; a press they leave is not a drag.
    if (event->button() != Qt::LeftButton || !m_behaviour.dragFromPages) {
        event->ignore();
        return;
    }
    m_pressX = m_lastX = along(event->position());
    m_dragging = false;
    m_trail = {{m_clock.elapsed(), m_lastX}};
}

void ChooserPager::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressX)
        return;
    const double x = along(event->position());
    if (!m_dragging && std::abs(x - *m_pressX) < pagerDragSlop)
        return;
    m_dragging = true;
    dragBy(x - m_lastX);
    m_lastX = x;
    m_trail.append({m_clock.elapsed(), x});
    while (m_trail.size() > 2 && m_clock.elapsed() - m_trail.first().first > pagerVelocityWindowMs)
        m_trail.removeFirst();
}

void ChooserPager::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressX)
        return;
    mouseMoveEvent(event);
    double velocity = 0;
    if (m_dragging && m_trail.size() > 1 && pageWidth() > 0) {
        const auto &[t0, x0] = m_trail.first();
        const auto &[t1, x1] = m_trail.last();
        if (t1 > t0)
            velocity = -(x1 - x0) / pageWidth() * 1000.0 / double(t1 - t0);
    }
    const bool dragged = m_dragging;
    m_pressX.reset();
    m_dragging = false;
    if (dragged)
        letGo(velocity);
}

void ChooserPager::wheelEvent(QWheelEvent *event)
{
    if (!m_behaviour.wheel) {
        // Left to the view the strip stands in (a menu that scrolls).
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    const int across = vertical() ? delta.y() : delta.x();
    const int other = vertical() ? delta.x() : delta.y();
    const int turn = across != 0 || !m_behaviour.verticalWheel ? across : other;
    const int notches = -turn / 120;
    if (notches == 0) {
        event->ignore();
        return;
    }
    const int from = m_controller.isAnimating() && m_controller.animationTarget()
                         ? *m_controller.animationTarget()
                         : m_centred;
    m_controller.animateToPage(int(clampPage(from + notches)), pagerSettleMs,
                               QEasingCurve::OutCubic);
    event->accept();
}

bool ChooserPager::eventFilter(QObject *watched, QEvent *event)
{
    // Presses on the pages' items still drag the strip; a drag takes the release from the item.
    auto *inner = qobject_cast<QWidget *>(watched);
    if (!inner || !isAncestorOf(inner))
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove &&
        event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    QMouseEvent mapped(mouse->type(), inner->mapTo(this, mouse->position()),
                       mouse->globalPosition(), mouse->button(), mouse->buttons(),
                       mouse->modifiers());
    if (event->type() == QEvent::MouseButtonPress) {
        mousePressEvent(&mapped);
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        mouseMoveEvent(&mapped);
        return m_dragging;
    }
    if (m_dragging) {
        mouseReleaseEvent(&mapped);
        return true;
    }
    m_pressX.reset();
    return false;
}
