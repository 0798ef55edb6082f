/*
 * Keeps the state of one ripple and turns it into the `Ink` the painter draws. `start` runs the
 * spread, `end` runs the fade, and each step of either asks the view to repaint, whereupon the
 * bubble can read the current values through `ink`.
 */
#include "widgets/general/chat/chat_bubble_ripple.h"

#include "widgets/general/controls/ink_well.h"

#include <QVariantAnimation>
#include <QWidget>

ChatBubbleRipple::ChatBubbleRipple(QWidget *view) : m_view(view) {}

void ChatBubbleRipple::start(Spot spot, QPointF centre)
{
    // Both animations are made together, so testing `m_spread` answers for `m_fade` as well. The
    // view is their parent and deletes them.
    if (!m_spread) {
        m_spread = new QVariantAnimation(m_view);
        m_spread->setStartValue(0.0);
        m_spread->setEndValue(1.0);
        m_spread->setDuration(InkWell::splashMs);
        m_spread->setEasingCurve(QEasingCurve::OutCubic);
        m_fade = new QVariantAnimation(m_view);
        m_fade->setStartValue(1.0);
        m_fade->setEndValue(0.0);
        m_fade->setDuration(InkWell::fadeMs);
        QWidget *view = m_view;
        for (QVariantAnimation *animation : {m_spread, m_fade})
            QObject::connect(animation, &QVariantAnimation::valueChanged, view,
                             [view] { view->update(); });
    }
    // A fade still running from the last press would otherwise weaken the new ripple.
    m_fade->stop();
    m_spot = spot;
    m_centre = centre;
    m_spread->start();
}

void ChatBubbleRipple::end()
{
    if (m_spread)
        m_fade->start();
}

ChatBubblePainter::Ink ChatBubbleRipple::ink(Spot hovered, Spot pressed) const
{
    ChatBubblePainter::Ink ink;
    ink.hovered = hovered;
    ink.pressed = pressed;
    if (!m_spread)
        return ink;
    // The ripple shows while its part is pressed, while it spreads and while it fades.
    const bool spreading = m_spread->state() == QAbstractAnimation::Running;
    const bool fading = m_fade->state() == QAbstractAnimation::Running;
    // A press held after the spread has finished gives a progress and an opacity of 1. One
    // released early has both animations running, so the ripple grows while it weakens.
    if (pressed == m_spot || spreading || fading) {
        ink.splash = m_spot;
        ink.centre = m_centre;
        ink.progress = spreading ? m_spread->currentValue().toDouble() : 1.0;
        ink.opacity = fading ? m_fade->currentValue().toDouble() : 1.0;
    }
    return ink;
}
