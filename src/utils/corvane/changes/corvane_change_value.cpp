/*
 * Supplies the zero value and writes values as JSON without their zero parts, so an untouched
 * value becomes an empty object.
 */
#include "utils/corvane/changes/corvane_change_value.h"

#include "utils/extensions/date_time_ex.h"

CorvaneChangeValue::CorvaneChangeValue() : ts(DateTimeEx::zero()) {}

bool CorvaneChangeValue::hasZeroTime() const
{
    return ts == DateTimeEx::zero();
}

Json CorvaneChangeValue::toJson() const
{
    Json json = Json::object();
    if (value != 0)
        json["value"] = value;
    if (!hasZeroTime())
        json["ts"] = ts.toMSecsSinceEpoch();
    return json;
}
