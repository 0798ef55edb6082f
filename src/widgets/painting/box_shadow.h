#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

// A soft shadow cast by a box: the box moved by `offset`, grown by `spreadRadius`, blurred by
// `blurRadius` and filled with `color`. The blur follows the usual convention of design tools:
// a blur radius r spreads like a Gaussian of sigma r * 0.57735 + 0.5.
struct BoxShadow
{
    QColor color;
    QPointF offset;
    double blurRadius = 0;
    double spreadRadius = 0;

    double blurSigma() const;

    // Paints the shadow of the rounded box `box` (corner radius `radius`) under it. The blurred
    // picture is cached per size, radius, shadow and pixel density.
    void paint(QPainter &painter, const QRectF &box, double radius) const;

    friend bool operator==(const BoxShadow &, const BoxShadow &) = default;
};
