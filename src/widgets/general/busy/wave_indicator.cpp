/*
 * Draws a row of rounded bars whose heights come from barScale, each a little later in the cycle
 * than the one before, using the phase of the base class.
 */
#include "widgets/general/busy/wave_indicator.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A bar's width, of the slot each bar has in the row.
constexpr double waveBarWidth = 0.6;

} // namespace

// Still, the first bar stands full and the wave is about to run on.
WaveIndicator::WaveIndicator(QColor color, int size, int count, int cycleMs, QWidget *parent)
    : CyclingIndicator(std::move(color), QSize(int(std::lround(size * 1.25)), size), cycleMs, 0.2,
                       parent),
      m_count(std::max(1, count))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double WaveIndicator::barScale(int index, double phase)
{
    // fmod keeps the sign, so bars that have yet to start come out negative and are wrapped: bar 3
    // at phase 0.2 gives -0.05, then 0.95, and rests.
    double own = std::fmod(phase - barLag * index, 1.0);
    if (own < 0)
        own += 1;
    double rise = 0;
    if (own < 0.2)
        rise = own / 0.2;
    else if (own < 0.4)
        rise = (0.4 - own) / 0.2;
    // Half-way up, at 0.1 of its own cycle, a bar stands at 0.4 + 0.6 * 0.5 = 0.7 of the height.
    return restScale + (1 - restScale) * rise;
}

void WaveIndicator::paintEvent(QPaintEvent *)
{
    if (color().alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    // The constructor keeps the count at 1 or more, so this never divides by zero.
    const double slot = double(width()) / m_count;
    const double barWidth = slot * waveBarWidth;
    const double phase = this->phase();
    for (int index = 0; index < m_count; ++index) {
        const double barHeight = height() * barScale(index, phase);
        const QRectF bar(slot * index + (slot - barWidth) / 2, (height() - barHeight) / 2, barWidth,
                         barHeight);
        painter.drawRoundedRect(bar, barWidth / 4, barWidth / 4);
    }
}
