/*
 * Keeps a fractional page position that jumps, drags and animation steps all change through
 * `moveTo`. Each new move first stops a running animation, whose later steps would otherwise
 * overwrite it.
 */
#include "widgets/view/page_controller.h"

PageController::PageController(int initialPage, QObject *parent)
    : QObject(parent), m_initialPage(initialPage), m_position(initialPage)
{
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { moveTo(value.toDouble()); });
    // Qt does not emit `finished` for an animation stopped midway, so an interrupted one reports
    // no page.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_animationTarget)
            Q_EMIT animationFinished(*m_animationTarget);
    });
}

void PageController::attach(QObject *view)
{
    m_view = view;
}

void PageController::detach(QObject *view)
{
    // A view already replaced may detach late and must not unhook its successor.
    if (m_view == view)
        m_view = nullptr;
}

std::optional<double> PageController::position() const
{
    if (!hasClients())
        return std::nullopt;
    return m_position;
}

void PageController::jumpToPage(int page)
{
    m_animation.stop();
    moveTo(page);
}

void PageController::animateToPage(int page, int durationMs, const QEasingCurve &curve)
{
    m_animation.stop();
    m_animationTarget = page;
    // Both ends are doubles, since QVariantAnimation interpolates between values of one type.
    m_animation.setStartValue(m_position);
    m_animation.setEndValue(double(page));
    m_animation.setDuration(durationMs);
    m_animation.setEasingCurve(curve);
    m_animation.start();
}

void PageController::setPosition(double position)
{
    m_animation.stop();
    moveTo(position);
}

bool PageController::isAnimating() const
{
    return m_animation.state() == QAbstractAnimation::Running;
}

void PageController::moveTo(double position)
{
    if (position == m_position)
        return;
    m_position = position;
    Q_EMIT positionChanged(position);
}
