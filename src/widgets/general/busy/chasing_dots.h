#pragma once

#include "widgets/general/busy/cycling_indicator.h"

class QPainter;
class QRectF;

// A small busy mark: two dots on opposite sides of a square box of `size` that turns once per
// `cycleMs`, each dot swelling and shrinking in turn (one is full while the other is gone).
// It marks a single line still loading (an attendee's name) where bouncing dots would be too
// loud.
class ChasingDots : public CyclingIndicator
{
    Q_OBJECT
public:
    static constexpr int defaultCycleMs = 2000;
    // Where the cycle stands while the mark does not run: the first dot full, the second gone.
    static constexpr double stillPhase = 0.25;

    ChasingDots(QColor color, int size, int cycleMs = defaultCycleMs, QWidget *parent = nullptr);

    int dotsSize() const { return side(); }

    // How large dot `index` (0 or 1) is at `phase` (0 to 1 of a cycle), 0 to 1 of its full
    // size: each swells over one half of a cycle and shrinks over the other, half a cycle apart.
    static double dotScale(int index, double phase);
    // Draws the mark at `phase` into `box`: what a view that draws many marks itself (the
    // attendee line's, one per name still loading) uses instead of a view per mark.
    static void paint(QPainter &painter, const QRectF &box, const QColor &color, double phase);

protected:
    void paintEvent(QPaintEvent *event) override;
};
