#include "widgets/general/scroll/free_scroll_view.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

FreeScrollView::FreeScrollView(QWidget *child, QWidget *parent)
    : QScrollArea(parent), m_surface(new QWidget(this))
{
    setFrameShape(QFrame::NoFrame);
    // No stop of Tab itself: the keyboard goes to what it holds, which scrolls into view.
    setFocusPolicy(Qt::NoFocus);
    // The content keeps at least its own size and fills the view when smaller.
    setWidgetResizable(true);
    setWidget(child);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    viewport()->setAutoFillBackground(false);
    if (child)
        child->setAutoFillBackground(false);
    // The drag surface: over the content, under the scroll bars.
    m_surface->setAttribute(Qt::WA_NoSystemBackground);
    m_surface->setCursor(Qt::OpenHandCursor);
    m_surface->installEventFilter(this);
    // The viewport shrinks when scroll bars appear; the surface keeps covering it.
    viewport()->installEventFilter(this);
    m_surface->setFocusPolicy(Qt::NoFocus);
    m_coast.setDuration(coastMs);
    m_coast.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_coast, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { scrollTo(value.toPointF()); });
}

QPoint FreeScrollView::scrollOffset() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void FreeScrollView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    m_surface->setGeometry(viewport()->geometry());
    m_surface->raise();
}

void FreeScrollView::hideEvent(QHideEvent *event)
{
    m_coast.stop();
    m_dragging = false;
    QScrollArea::hideEvent(event);
}

bool FreeScrollView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && event->type() == QEvent::Resize) {
        m_surface->setGeometry(viewport()->geometry());
        m_surface->raise();
    }
    if (watched != m_surface)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            press(mouse->position());
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_dragging)
            move(mouse->position());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_dragging)
            release(mouse->position());
        return true;
    }
    case QEvent::Wheel:
        // The wheel scrolls the view below as it would without the surface.
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    default:
        return QScrollArea::eventFilter(watched, event);
    }
}

void FreeScrollView::press(QPointF at)
{
    // A press holds a coasting view where it is.
    m_coast.stop();
    m_dragging = true;
    m_pressAt = at;
    m_lastAt = at;
    m_offsetAtPress = QPointF(scrollOffset());
    m_velocity = QPointF();
    m_sinceLastMove.start();
    m_surface->setCursor(Qt::ClosedHandCursor);
}

void FreeScrollView::move(QPointF at)
{
    const double seconds = std::max(0.001, m_sinceLastMove.restart() / 1000.0);
    const QPointF step = at - m_lastAt;
    // The speed of the latest movement, smoothed a little.
    m_velocity = m_velocity * 0.2 + (step / seconds) * 0.8;
    m_lastAt = at;
    // Each axis follows the pointer on its own and stops at its own edge.
    scrollTo(m_offsetAtPress - (at - m_pressAt));
}

void FreeScrollView::release(QPointF at)
{
    move(at);
    m_dragging = false;
    m_surface->setCursor(Qt::OpenHandCursor);
    const QPointF travelled = at - m_pressAt;
    // A pause before the release leaves nothing to coast on.
    const QPointF velocity = m_sinceLastMove.elapsed() > 100 ? QPointF() : m_velocity;
    const double speed = std::hypot(velocity.x(), velocity.y());
    if (std::hypot(travelled.x(), travelled.y()) < minFlingDistance || speed < minFlingVelocity)
        return;
    const QPointF capped =
        speed > maxFlingVelocity ? velocity * (maxFlingVelocity / speed) : velocity;
    const QPointF from(scrollOffset());
    // Coasting covers the distance the release speed carries over a third of the coast time.
    const QPointF to = from - capped * (coastMs / 1000.0 / 3);
    m_coast.setStartValue(from);
    m_coast.setEndValue(to);
    m_coast.start();
}

void FreeScrollView::scrollTo(QPointF offset)
{
    horizontalScrollBar()->setValue(int(std::lround(offset.x())));
    verticalScrollBar()->setValue(int(std::lround(offset.y())));
}
