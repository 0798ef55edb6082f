#pragma once

// Metatypes of the value types that test data tables of several test files carry. Declared
// once here: the test files of a folder compile together, and a type may be declared only once.

#include "database/log_row.h"
#include "utils/extensions/json.h"
#include "utils/settings/calendar_filter_type.h"

#include <QMetaType>

#include <chrono>
#include <optional>

Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(LogRow)
Q_DECLARE_METATYPE(CalendarFilterType)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::chrono::microseconds)
