/*
 * Runs an endless animation from 0 to 1 that repaints the widget at each step, started by the show
 * event and stopped by the hide event. Derived marks draw from phase(), which falls back to the
 * still phase while nothing runs.
 */
#include "widgets/general/busy/cycling_indicator.h"

#include <algorithm>

CyclingIndicator::CyclingIndicator(QColor color, QSize box, int cycleMs, double stillPhase,
                                   QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_box(box), m_stillPhase(stillPhase)
{
    setFixedSize(box);
    m_cycle.setStartValue(0.0);
    m_cycle.setEndValue(1.0);
    // A cycle of zero or less becomes 1 ms.
    m_cycle.setDuration(std::max(1, cycleMs));
    m_cycle.setLoopCount(-1);
    connect(&m_cycle, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

double CyclingIndicator::phase() const
{
    return isAnimating() ? m_cycle.currentValue().toDouble() : m_stillPhase;
}

void CyclingIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_cycle.start();
}

void CyclingIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_cycle.stop();
}
