#pragma once

#include "utils/extensions/json.h"

#include <QString>

#include <span>
#include <stdexcept>

// A kept file the stand-in cannot take: what is wrong with it, where in the file.
class DemoKeptDamage : public std::runtime_error
{
public:
    explicit DemoKeptDamage(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// What one field of a kept record must hold.
struct DemoKeptField
{
    enum class Kind {
        text,
        textOrNull,
        flag,
        // A whole number from `least` to `most`.
        number,
        // Milliseconds since the epoch, a whole number within the years 1 to 9999 (as the
        // client reads a time).
        time,
        // A number from `least` to `most` as it is, or written after "p-" ("p-42"), as the
        // service writes the numbers of people and events.
        identifier,
        // Checked item by item by the record's reader.
        list,
        map,
    };

    const char *name;
    Kind kind;
    bool required = false;
    qint64 least = 0;
    qint64 most = 0;
};

// The check of the records a kept file holds, before the stand-in takes any of it: every
// value it serves again must be one its answers and the client read, so a file once taken
// never makes an answer fail.
namespace DemoKeptRecord {

// The largest number kept as an id: the largest integer every JSON reader holds exactly, far
// enough below the end of the range that the next id after any kept one is still a number.
inline constexpr qint64 largestId = 9007199254740991; // 2^53 - 1

// What fields the record's list does not name may hold.
enum class Others {
    // None: the record has only the fields listed.
    refused,
    // A single value each (no list or map), so that the record is no deeper in an answer
    // than the stand-in made it.
    singleValues,
};

// Whether a record must hold the fields its list requires, or is a part of such a record (a
// change of one), which may lack any.
enum class Whole { yes, part };

// Checks `record` (called `what` in the file: "made event 2") against `fields`; throws
// DemoKeptDamage naming the record and the field at the first that is wrong.
void check(const Json &record, std::span<const DemoKeptField> fields, Others others,
           const QString &what, Whole whole = Whole::yes);

} // namespace DemoKeptRecord
