#pragma once

#include "widgets/general/busy/cycling_indicator.h"

// A ring of twelve dots that light up one after the other, the brightest one going round once
// per `cycleMs`: the quiet busy mark of counts still loading.
class FadingCircle : public CyclingIndicator
{
    Q_OBJECT
public:
    static constexpr int dotCount = 12;

    FadingCircle(QColor color, int size, int cycleMs, QWidget *parent = nullptr);

    // The opacity of dot `index` (0 at twelve o'clock, clockwise) at `phase` (0 to 1 of a
    // cycle): 1 for the dot the cycle has just reached, falling to a floor behind it.
    static double dotOpacity(int index, double phase);

protected:
    void paintEvent(QPaintEvent *event) override;
};
