#pragma once

// Reading the service's JSON answers leniently, without any I/O: the reader behind
// `CorvaneTransport::toMap` (which adds the "parse_error" log row) and the gateway's codec.
//
// Some commands answer with script-like texts that are not JSON: escaped apostrophes, raw
// tabs, dates written as script constructor calls, bare keys and apostrophe-quoted values.
// The text is read as it is first, then after the first round of repairs, then after the
// second; the first reading that succeeds answers. Every reading goes through `readJson`, so
// no answer nested deeper than `jsonMaxDepth` ever reaches the code that walks it.

#include "utils/extensions/json.h"
#include "utils/extensions/json_kept_text.h"

#include <QString>

#include <optional>
#include <string_view>

namespace AnswerReader {

struct Reading
{
    // A JSON object as it is; any other JSON value v as {"success": v}; for an unreadable
    // text {"returncode": "parse_error"}.
    Json answer;
    // For an unreadable text, the reader's message about the last attempt (valid UTF-8).
    std::optional<std::string> failure;
};

// `keep`: the members kept as text (`readJsonKeeping`), none to read every value.
Reading read(const QString &text, const JsonKeptMembers *keep = nullptr);
// The same reading of text in UTF-8 (`read(QString::fromUtf8(utf8), keep)`), which makes no
// copy of the text when it reads as it stands (most answers do): an answer of megabytes is
// not held three times over, as UTF-8, as UTF-16 and as UTF-8 again.
Reading read(std::string_view utf8, const JsonKeptMembers *keep = nullptr);

// The first round: escaped apostrophes and raw tabs, then script dates. A date made of
// fields ("starttime":(new Date(2024,5,3,10,30)).getTime()) becomes its local milliseconds; a
// date made of milliseconds ("post_date":(new Date(1700000000000.5))) keeps the whole
// milliseconds. A date whose fields lie beyond what a date can hold is left as it is.
QString repairEscapesAndScriptDates(const QString &text);

// The second round: the bare key projectid, the bare keys and apostrophe-quoted values inside
// an event's "actors" object, and the script word none of "recurrence-id".
QString repairBareKeysAndActors(const QString &text);

// Milliseconds since the epoch of a local date and time whose fields may run over (month 0 is
// December of the year before, hour 25 the next day), as a script's date constructor
// normalises them; none when the fields lie beyond the years 1 to 9999 or beyond what the
// arithmetic can hold.
std::optional<qint64> scriptDateMillis(qint64 year, qint64 month, qint64 day, qint64 hour,
                                       qint64 minute, qint64 second, qint64 millis);

} // namespace AnswerReader
