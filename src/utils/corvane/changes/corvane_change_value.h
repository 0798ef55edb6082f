#pragma once

#include "utils/extensions/json.h"

#include <QDateTime>

// One change value of the server with the local time it was seen; the zero value is 0 at the
// zero time.
struct CorvaneChangeValue
{
    qint64 value = 0;
    QDateTime ts;

    CorvaneChangeValue();
    CorvaneChangeValue(qint64 value, QDateTime ts) : value(value), ts(std::move(ts)) {}

    bool hasZeroTime() const;
    // "value" only when not 0, "ts" (milliseconds since the epoch) only when not the zero time.
    Json toJson() const;
};
