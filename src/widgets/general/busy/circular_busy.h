#pragma once

#include "widgets/general/busy/cycling_indicator.h"

// A small spinning arc: the busy mark beside a name that is still loading.
class CircularBusy : public CyclingIndicator
{
    Q_OBJECT
public:
    static constexpr int turnMs = 1000;

    CircularBusy(QColor color, int side, double strokeWidth, QWidget *parent = nullptr);

    double strokeWidth() const { return m_stroke; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_stroke;
};
