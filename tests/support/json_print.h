#pragma once

#include "utils/extensions/json.h"

#include <QByteArray>

// Lets QCOMPARE print Json values when they differ (found by argument-dependent lookup).
namespace nlohmann {
inline char *toString(const ordered_json &value)
{
    return qstrdup(value.dump(-1, ' ', false, ordered_json::error_handler_t::replace).c_str());
}
} // namespace nlohmann
