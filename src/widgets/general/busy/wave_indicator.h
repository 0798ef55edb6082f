#pragma once

#include "widgets/general/busy/cycling_indicator.h"

// A busy mark of `count` upright bars in a row that stretch and settle one after the other, so
// a wave runs through them from the first bar to the last once per `cycleMs`. The box is a
// quarter wider than it is high (`size`).
class WaveIndicator : public CyclingIndicator
{
    Q_OBJECT
public:
    static constexpr int defaultCount = 5;
    static constexpr int defaultCycleMs = 1200;
    // How far each bar lags behind the one before it, of a cycle.
    static constexpr double barLag = 1.0 / 12;
    // A bar at rest, of the box's height.
    static constexpr double restScale = 0.4;

    WaveIndicator(QColor color, int size, int count = defaultCount, int cycleMs = defaultCycleMs,
                  QWidget *parent = nullptr);

    int count() const { return m_count; }

    // How tall bar `index` is at `phase` (0 to 1 of a cycle), of the box's height: it rises
    // from rest to full over the first fifth of its own cycle, falls back over the second and
    // rests for the rest, its own cycle starting `index` lags after the first bar's.
    static double barScale(int index, double phase);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count;
};
