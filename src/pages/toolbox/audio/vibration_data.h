#pragma once

#include <QList>
#include <QString>

namespace toolbox::audio {

// A named vibration pattern: the durations, in milliseconds, of pauses and vibrations in turn.
struct VibrationData
{
    QString name;
    QList<int> timings;

    // The timings as the 64-bit values the vibration call takes, in order.
    QList<qint64> pattern() const;
};

} // namespace toolbox::audio
