#pragma once

// The property every value the client writes to its stores keeps (the key-value store, log
// rows): written as tagged JSON, it reads back as what was written.
//
// A map with the key "_c_" is the stored form's tag: it reads back as a date, a duration or
// nothing, whatever else it held, and one without an integer "v" fails the converter. A value
// from outside with such a map therefore reads back in the form of its first reading, or is
// refused with the converter's error; from there on it reads back as itself.

#include "fuzz_target.h"

#include "database/database_exception.h"
#include "database/json_converter.h"
#include "utils/extensions/json.h"

inline bool fuzzHoldsStoredTag(const Json &value)
{
    if (value.is_array()) {
        for (const Json &item : value) {
            if (fuzzHoldsStoredTag(item))
                return true;
        }
    } else if (value.is_object()) {
        if (value.contains("_c_"))
            return true;
        for (const auto &[key, item] : value.items()) {
            if (fuzzHoldsStoredTag(item))
                return true;
        }
    }
    return false;
}

inline void fuzzCheckStoredForm(const Json &value)
{
    const QString stored = JsonConverter::toSql(DataValue(value));
    if (!fuzzHoldsStoredTag(value)) {
        FUZZ_CHECK(JsonConverter::toSql(JsonConverter::fromSql(stored)) == stored);
        return;
    }
    DataValue first;
    try {
        first = JsonConverter::fromSql(stored);
    } catch (const DatabaseException &) {
        return;
    }
    const QString once = JsonConverter::toSql(first);
    FUZZ_CHECK(JsonConverter::toSql(JsonConverter::fromSql(once)) == once);
}
