/*
 * Widens a pattern's int timings to 64-bit values by copying the range.
 */
#include "pages/toolbox/audio/vibration_data.h"

namespace toolbox::audio {

QList<qint64> VibrationData::pattern() const
{
    return QList<qint64>(timings.cbegin(), timings.cend());
}

} // namespace toolbox::audio
