#pragma once

#include <QPointer>

#include <limits>
#include <memory>
#include <optional>

class ItemScrollController;

// How a strip of items comes to rest: where a movement that ends with a velocity settles
// (whole items only), and the spring that carries it there. Physics chain like the toolkit's:
// at the edges of the scroll range the parent decides (by default: stay within the range).
class ItemScrollPhysics
{
public:
    // The standard scroll spring (mass 0.5, stiffness 100, damping ratio 1.1) and tolerances.
    static constexpr double springMass = 0.5;
    static constexpr double springStiffness = 100;
    static constexpr double springDampingRatio = 1.1;

    explicit ItemScrollPhysics(ItemScrollController *controller,
                               std::shared_ptr<const ItemScrollPhysics> parent = {});

    std::shared_ptr<ItemScrollPhysics>
    applyTo(std::shared_ptr<const ItemScrollPhysics> ancestor) const;

    ItemScrollController *controller() const { return m_controller; }
    const ItemScrollPhysics *parent() const { return m_parent.get(); }

    // Below this speed (logical pixels per second) a release counts as still.
    static double velocityTolerance(double devicePixelRatio = 1);
    static double distanceTolerance(double devicePixelRatio = 1);

    // Where a movement ending at `offset` with `velocity` settles; none when it stays where it
    // is. `minExtent` and `maxExtent` bound the scroll range (the strip has no upper end).
    std::optional<double> settleTarget(double offset, double velocity, double minExtent = 0,
                                       double maxExtent = std::numeric_limits<double>::infinity(),
                                       double devicePixelRatio = 1) const;

private:
    QPointer<ItemScrollController> m_controller;
    std::shared_ptr<const ItemScrollPhysics> m_parent;
};

// The spring from a start offset and velocity to a target: where it is after `t` seconds, and
// whether it has come to rest there within the tolerances.
class ItemScrollSpring
{
public:
    ItemScrollSpring(double start, double target, double velocity, double devicePixelRatio = 1);

    double x(double t) const;
    double dx(double t) const;
    bool isDone(double t) const;
    double target() const { return m_target; }

private:
    double m_target;
    double m_r1;
    double m_r2;
    double m_c1;
    double m_c2;
    double m_distanceTolerance;
    double m_velocityTolerance;
};
