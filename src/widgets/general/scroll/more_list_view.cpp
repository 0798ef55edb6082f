/*
 * Shows a column of built items between two arrows and scrolls it by moving one content widget to
 * minus `m_offset`. A drag may pull the offset past either end; how far it got is remembered and
 * reported as requests for more when the drag ends, after which an animation springs the list back
 * or lets it coast. relayout and updateFits call each other until the bottom arrow's place, in the
 * column or over the view's bottom edge, agrees with whether the content fits.
 */
#include "widgets/general/scroll/more_list_view.h"

#include "widgets/general/scroll/more_arrow.h"
#include "widgets/view/retired_views.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Past an end the list follows the pointer at half speed, so a pull feels elastic.
constexpr double moreListOverscrollResistance = 0.5;

} // namespace

MoreListView::MoreListView(ItemBuilder itemBuilder, QWidget *parent)
    : QWidget(parent), m_itemBuilder(std::move(itemBuilder)), m_content(new QWidget(this)),
      m_column(new QVBoxLayout(m_content)),
      m_topArrow(new MoreArrow(false, [this] { Q_EMIT moreRequested(MoreRequested{false}); })),
      m_bottomArrow(new MoreArrow(true, [this] { Q_EMIT moreRequested(MoreRequested{true}); }))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // relayout sets the content's geometry itself, so the layout must not force a size on it.
    m_column->setSizeConstraint(QLayout::SetNoConstraint);
    m_column->addWidget(m_topArrow);
    // The bottom arrow starts over the bottom edge: the content fits until measured.
    m_bottomArrow->setParent(this);
    m_content->installEventFilter(this);
    m_settle.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_settle, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOffset(value.toDouble()); });
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    rebuild();
}

void MoreListView::rebuild()
{
    for (QWidget *item : std::as_const(m_items))
        RetiredViews::retire(item);
    m_items.clear();
    for (int index = 0; index < itemCount; ++index) {
        QWidget *item = m_itemBuilder ? m_itemBuilder(this, index) : nullptr;
        if (!item)
            item = new QWidget;
        m_items.append(item);
        // Place 0 in the column is the top arrow's, and a bottom arrow already in the column is
        // pushed down behind the items.
        m_column->insertWidget(1 + index, item);
    }
    relayout();
}

QList<QWidget *> MoreListView::rows() const
{
    QList<QWidget *> rows{m_topArrow};
    rows.append(m_items);
    if (!m_fits)
        rows.append(m_bottomArrow);
    return rows;
}

double MoreListView::maxScrollOffset() const
{
    return std::max(0, m_content->height() - height());
}

void MoreListView::relayout()
{
    const int contentHeight = m_content->hasHeightForWidth() ? m_content->heightForWidth(width())
                                                             : m_content->sizeHint().height();
    m_content->setGeometry(0, int(std::lround(-m_offset)), width(), contentHeight);
    if (m_fits) {
        const int arrowHeight = m_bottomArrow->sizeHint().height();
        m_bottomArrow->setGeometry(0, height() - arrowHeight, width(), arrowHeight);
        m_bottomArrow->raise();
        m_bottomArrow->show();
    }
    updateFits();
}

// The arrow's own height cannot make this flip back and forth: joining the column makes content
// that is too tall taller still, and leaving it makes content that fits shorter. `m_fits` is set
// before relayout runs, so the nested call finds nothing changed and returns.
void MoreListView::updateFits()
{
    const bool fits = maxScrollOffset() <= 0;
    if (fits == m_fits)
        return;
    m_fits = fits;
    if (fits) {
        m_column->removeWidget(m_bottomArrow);
        m_bottomArrow->setParent(this);
    } else {
        m_column->addWidget(m_bottomArrow);
    }
    // Changing the parent hides a widget, and a layout gives a hidden one no room, so the arrow is
    // shown before relayout measures.
    m_bottomArrow->show();
    relayout();
}

// Does not clamp, since a drag and the spring back both need offsets past the ends; callers that
// must stay in range clamp first.
void MoreListView::setOffset(double offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    m_content->move(0, int(std::lround(-m_offset)));
}

void MoreListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
    // A drag or a running animation may rightly stand past an end, so only a list at rest is
    // pulled into range.
    if (!m_pressed && !isSettling())
        setOffset(std::clamp(m_offset, 0.0, maxScrollOffset()));
}

bool MoreListView::eventFilter(QObject *watched, QEvent *event)
{
    // Items that change their size move the rows below them and may change whether the list
    // fits.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void MoreListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    m_settle.stop();
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->position();
    m_lastAt = m_pressAt;
    m_offsetAtPress = m_offset;
    m_velocity = 0;
    m_sinceLastMove.start();
}

void MoreListView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const QPointF at = event->position();
    if (!m_dragging) {
        if (std::abs(at.y() - m_pressAt.y()) < QApplication::startDragDistance())
            return;
        m_dragging = true;
    }
    // Two moves within the same millisecond would otherwise divide by zero.
    const double seconds = std::max(0.001, m_sinceLastMove.restart() / 1000.0);
    // Pixels per second, positive downwards, weighted to the newest move: from rest, 10 pixels in
    // 10 ms give 1000 * 0.8 = 800, and the same again gives 160 + 800 = 960.
    m_velocity = m_velocity * 0.2 + ((at.y() - m_lastAt.y()) / seconds) * 0.8;
    m_lastAt = at;
    // Within the range the list follows the pointer; past an end, half as fast.
    const double wanted = m_offsetAtPress - (at.y() - m_pressAt.y());
    const double top = 0;
    const double bottom = maxScrollOffset();
    // A press at offset 20 pulled down by 60 wants -40 and gets -20.
    double offset = wanted;
    if (wanted < top)
        offset = top + (wanted - top) * moreListOverscrollResistance;
    else if (wanted > bottom)
        offset = bottom + (wanted - bottom) * moreListOverscrollResistance;
    if (!m_tracking) {
        m_tracking = true;
        m_leastOffset = 0;
        m_greatestOverscroll = 0;
    }
    // The extremes are kept, not the last position, so a pull past an end counts even if the
    // pointer comes back before release.
    m_leastOffset = std::min(m_leastOffset, offset);
    m_greatestOverscroll = std::max(m_greatestOverscroll, offset - bottom);
    setOffset(offset);
}

void MoreListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    endDrag();
}

// Also runs when the list is hidden in mid-drag. The drag's flags are cleared before the signals
// go out, so a handler that calls back in finds no drag under way.
void MoreListView::endDrag()
{
    m_pressed = false;
    const bool dragged = m_dragging;
    m_dragging = false;
    // The list moves on by itself now: what the drag reached is reported, earlier first.
    if (m_tracking) {
        m_tracking = false;
        if (m_leastOffset < 0)
            Q_EMIT moreRequested(MoreRequested{false});
        if (m_greatestOverscroll > 0)
            Q_EMIT moreRequested(MoreRequested{true});
    }
    const double bottom = maxScrollOffset();
    double target = std::clamp(m_offset, 0.0, bottom);
    int duration = springBackMs;
    // A pointer held still for more than 100 ms before release has no speed left, so the list does
    // not coast.
    const double velocity =
        m_sinceLastMove.isValid() && m_sinceLastMove.elapsed() <= 100 ? m_velocity : 0;
    if (dragged && target == m_offset && std::abs(velocity) >= 50) {
        // Let go while moving within the range: coast, stopping at the ends.
        target = std::clamp(m_offset - std::clamp(velocity, -8000.0, 8000.0) * 0.2, 0.0, bottom);
        duration = 600;
    }
    if (target == m_offset)
        return;
    m_settle.stop();
    m_settle.setDuration(duration);
    m_settle.setStartValue(m_offset);
    m_settle.setEndValue(target);
    m_settle.start();
}

void MoreListView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    m_settle.stop();
    // Pixel deltas are used as they come; otherwise 120 units of angle make one `wheelStep`.
    // Turning up gives positive deltas, which must lower the offset. Unlike a drag, the wheel
    // stops at the ends and requests nothing.
    const double steps = !event->pixelDelta().isNull()
                             ? -event->pixelDelta().y()
                             : -event->angleDelta().y() / 120.0 * wheelStep;
    setOffset(std::clamp(m_offset + steps, 0.0, maxScrollOffset()));
}

void MoreListView::hideEvent(QHideEvent *event)
{
    // The drag is closed here so that its requests still go out. endDrag may start the animation,
    // so the stop has to come after it, and the clamp then puts the list in range at once.
    if (m_pressed)
        endDrag();
    m_settle.stop();
    setOffset(std::clamp(m_offset, 0.0, maxScrollOffset()));
    QWidget::hideEvent(event);
}
