#pragma once

#include <QEasingCurve>

// The standard ease in and out of the client's short animations: the cubic curve through
// (0.42, 0) and (0.58, 1).
inline QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
