// Tagged JSON as the key-value store and the log keep it, read from a damaged or edited file:
// it reads or fails with the converter's error, and what it reads writes back stably.

#include "../support/fuzz_target.h"

#include "database/database_exception.h"
#include "database/json_converter.h"

CORVANE_FUZZ_TARGET(tagged_json)
{
    DataValue value;
    try {
        value = JsonConverter::fromSql(fuzzText(data, size));
    } catch (const DatabaseException &) {
        return 0;
    }
    value.describe();
    try {
        value.toJson().dump();
    } catch (const std::invalid_argument &) {
        // Dates, durations and non-finite numbers have no plain JSON form.
    }
    // Once written, a value reads back as itself.
    const QString once = JsonConverter::toSql(value);
    const QString twice = JsonConverter::toSql(JsonConverter::fromSql(once));
    FUZZ_CHECK(once == twice);
    return 0;
}
