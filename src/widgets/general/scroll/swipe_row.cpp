/*
 * Slides a front widget over a back one and, once it is out, can close the row's height to
 * nothing. The list calls `beginDrag`, `dragTo` and `release` in that order; a call that does not
 * fit the current state is ignored. `release` picks a target for `m_move`, whose values go through
 * `setOffset` and whose end `finishMove` turns into idle or swiped. After a swipe `m_shrink`
 * lowers `m_heightFactor`, which scales the size hints until the state is gone.
 */
#include "widgets/general/scroll/swipe_row.h"

#include <QEasingCurve>
#include <QEvent>

#include <cmath>

SwipeRow::SwipeRow(QWidget *front, QWidget *back, std::function<void()> onSwiped, bool shrinkAway,
                   QWidget *parent)
    : QWidget(parent), m_front(front), m_back(back), m_onSwiped(std::move(onSwiped)),
      m_shrinkAway(shrinkAway)
{
    if (m_back) {
        m_back->setParent(this);
        m_back->hide();
    }
    m_front->setParent(this);
    m_front->raise();
    setSizePolicy(m_front->sizePolicy());

    m_move.setDuration(moveMs);
    m_move.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_move, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOffset(value.toDouble()); });
    connect(&m_move, &QVariantAnimation::finished, this, &SwipeRow::finishMove);

    m_shrink.setDuration(shrinkMs);
    m_shrink.setStartValue(1.0);
    m_shrink.setEndValue(0.0);
    m_shrink.setEasingCurve(QEasingCurve::InOutCubic);
    // Each value asks the layout around the row for a new height; the size hints read the factor.
    connect(&m_shrink, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_heightFactor = value.toDouble();
        updateGeometry();
    });
    connect(&m_shrink, &QVariantAnimation::finished, this, [this] {
        m_state = State::gone;
        m_heightFactor = 0;
        updateGeometry();
        Q_EMIT shrunk();
    });
}

void SwipeRow::beginDrag()
{
    // A row still settling can be caught again; one that is swiped or shrinking cannot.
    if (m_state != State::idle && m_state != State::settling)
        return;
    m_move.stop();
    m_state = State::dragging;
}

void SwipeRow::dragTo(double dx)
{
    if (m_state != State::dragging)
        return;
    // `dx` is the whole distance from the resting place, not a step since the last call.
    setOffset(dx);
}

void SwipeRow::release(double velocity)
{
    if (m_state != State::dragging)
        return;
    // At least 1, since `finishMove` takes an end at offset 0 for a move back.
    const double w = std::max(1, width());
    // A fling counts only away from the resting place. In a row 300 wide, an offset of 130
    // released at -900 is no fling, but it is past 120 and so still moves out to the right.
    const bool flung =
        std::abs(velocity) >= flingSpeed && (m_offset == 0 || (velocity > 0) == (m_offset > 0));
    const bool farEnough = std::abs(m_offset) >= w * completeFraction;
    m_state = State::settling;
    if (flung || farEnough) {
        const double direction = flung ? (velocity > 0 ? 1 : -1) : (m_offset > 0 ? 1 : -1);
        moveTo(direction * w);
    } else {
        moveTo(0);
    }
}

void SwipeRow::reset()
{
    m_move.stop();
    m_shrink.stop();
    m_state = State::idle;
    m_heightFactor = 1;
    setOffset(0);
    updateGeometry();
}

void SwipeRow::moveTo(double target)
{
    m_move.stop();
    m_move.setStartValue(m_offset);
    m_move.setEndValue(target);
    m_move.start();
}

void SwipeRow::finishMove()
{
    if (m_state != State::settling)
        return;
    if (m_offset == 0) {
        m_state = State::idle;
        if (m_back)
            m_back->hide();
        return;
    }
    m_state = State::swiped;
    // The owner may rebuild the list (and delete this row) in the callback.
    QPointer<SwipeRow> self(this);
    if (m_onSwiped)
        m_onSwiped();
    if (!self)
        return;
    Q_EMIT swiped();
    // The callback or a slot of `swiped` may have called `reset`, and an idle row must not shrink.
    if (self && m_shrinkAway && m_state == State::swiped) {
        m_state = State::shrinking;
        m_shrink.start();
    }
}

void SwipeRow::setOffset(double offset)
{
    m_offset = offset;
    if (offset != 0 && !m_back && m_makeBack) {
        m_back = m_makeBack(this);
        m_makeBack = nullptr;
        m_back->setParent(this);
        // Taking a parent puts the new view on top, so the front has to be raised over it again.
        m_front->raise();
    }
    if (m_back)
        m_back->setVisible(offset != 0);
    layOut();
}

void SwipeRow::layOut()
{
    // The front keeps its full height while the row shrinks, so it is clipped and not squeezed: at
    // a factor of 0.5 a front of 60 stays 60 in a row of 30.
    const int h = m_front->hasHeightForWidth() ? m_front->heightForWidth(width())
                                               : m_front->sizeHint().height();
    m_front->setGeometry(int(std::lround(m_offset)), 0, width(), std::max(h, height()));
    if (m_back)
        m_back->setGeometry(0, 0, width(), std::max(h, height()));
}

bool SwipeRow::event(QEvent *event)
{
    // The front lies in no layout: its change of size (a picture that arrived in a message)
    // reaches the row as a layout request, which the list around the row must hear too.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        layOut();
    }
    return QWidget::event(event);
}

void SwipeRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_state == State::swiped || m_state == State::shrinking || m_state == State::gone) {
        // Out of the way: the front stays outside whatever the width.
        m_offset = m_offset < 0 ? -width() : width();
    }
    layOut();
}

QSize SwipeRow::sizeHint() const
{
    const QSize front = m_front->sizeHint();
    return QSize(front.width(), int(std::lround(front.height() * m_heightFactor)));
}

QSize SwipeRow::minimumSizeHint() const
{
    const QSize front = m_front->minimumSizeHint();
    return QSize(front.width(), int(std::lround(front.height() * m_heightFactor)));
}

bool SwipeRow::hasHeightForWidth() const
{
    return m_front->hasHeightForWidth();
}

int SwipeRow::heightForWidth(int width) const
{
    const int h = m_front->hasHeightForWidth() ? m_front->heightForWidth(width)
                                               : m_front->sizeHint().height();
    return int(std::lround(h * m_heightFactor));
}
