/*
 * Works out where a moving strip comes to rest and how it gets there. `settleTarget` turns an
 * offset and a velocity into a resting offset, and leaves the edges of the range to the parent
 * when there is one. `ItemScrollSpring` solves the damped spring once, in its constructor, so
 * position and speed at a given time come straight from a formula. Both share the tolerances,
 * which shrink as the pixel ratio grows.
 */
#include "widgets/general/strip/item_scroll_physics.h"

#include "widgets/general/strip/item_scroll_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

ItemScrollPhysics::ItemScrollPhysics(ItemScrollController *controller,
                                     std::shared_ptr<const ItemScrollPhysics> parent)
    : m_controller(controller), m_parent(std::move(parent))
{}

std::shared_ptr<ItemScrollPhysics>
ItemScrollPhysics::applyTo(std::shared_ptr<const ItemScrollPhysics> ancestor) const
{
    // The copy keeps the controller but takes `ancestor` as its parent in place of this object's
    // own.
    return std::make_shared<ItemScrollPhysics>(m_controller, std::move(ancestor));
}

double ItemScrollPhysics::velocityTolerance(double devicePixelRatio)
{
    // 20 pixels per second at ratio 1, 10 at ratio 2.
    return 1.0 / (0.050 * devicePixelRatio);
}

double ItemScrollPhysics::distanceTolerance(double devicePixelRatio)
{
    return 1.0 / devicePixelRatio;
}

std::optional<double> ItemScrollPhysics::settleTarget(double offset, double velocity,
                                                      double minExtent, double maxExtent,
                                                      double devicePixelRatio) const
{
    if ((velocity <= 0 && offset <= minExtent) || (velocity >= 0 && offset >= maxExtent)) {
        if (m_parent)
            return m_parent->settleTarget(offset, velocity, minExtent, maxExtent, devicePixelRatio);
        // Without a parent the strip simply stays within its range.
        const double inside = std::clamp(offset, minExtent, maxExtent);
        return inside == offset ? std::nullopt : std::optional<double>(inside);
    }
    // The controller is held weakly: once it is destroyed, the item width falls back to `unit`.
    const double extent = m_controller ? m_controller->itemExtent() : ItemScrollController::unit;
    // With items 56 wide, offset 70 is page 1.25: at rest it settles on 56, while at velocity 30
    // it becomes 1.75 and goes on to 112.
    double page = offset / extent;
    const double tolerance = velocityTolerance(devicePixelRatio);
    if (velocity < -tolerance)
        page -= 0.5;
    else if (velocity > tolerance)
        page += 0.5;
    // std::round takes halves away from zero: half an item past a boundary goes on to the next.
    const double target = std::clamp(std::round(page) * extent, minExtent, maxExtent);
    if (target == offset)
        return std::nullopt;
    return target;
}

ItemScrollSpring::ItemScrollSpring(double start, double target, double velocity,
                                   double devicePixelRatio)
    : m_target(target), m_distanceTolerance(ItemScrollPhysics::distanceTolerance(devicePixelRatio)),
      m_velocityTolerance(ItemScrollPhysics::velocityTolerance(devicePixelRatio))
{
    const double m = ItemScrollPhysics::springMass;
    const double k = ItemScrollPhysics::springStiffness;
    // The damping ratio must stay above 1: at 1 both roots coincide and the division for `m_c2` is
    // by zero, and below 1 the square root is not a number.
    const double c = ItemScrollPhysics::springDampingRatio * 2 * std::sqrt(m * k);
    // Over-damped: two real roots, no overshoot past the target.
    const double root = std::sqrt(c * c - 4 * m * k);
    m_r1 = (-c - root) / (2 * m);
    m_r2 = (-c + root) / (2 * m);
    const double x0 = start - target;
    // Solves the start conditions at t = 0: m_c1 + m_c2 = x0 and m_c1 × m_r1 + m_c2 × m_r2 =
    // velocity.
    m_c2 = (velocity - m_r1 * x0) / (m_r2 - m_r1);
    m_c1 = x0 - m_c2;
}

double ItemScrollSpring::x(double t) const
{
    return m_target + m_c1 * std::exp(m_r1 * t) + m_c2 * std::exp(m_r2 * t);
}

double ItemScrollSpring::dx(double t) const
{
    return m_c1 * m_r1 * std::exp(m_r1 * t) + m_c2 * m_r2 * std::exp(m_r2 * t);
}

bool ItemScrollSpring::isDone(double t) const
{
    // Being near the target is not enough, as the spring may still be moving fast there.
    return std::abs(x(t) - m_target) < m_distanceTolerance && std::abs(dx(t)) < m_velocityTolerance;
}
