#pragma once

#include <QHash>
#include <QString>

#include <functional>

struct LogRow;

namespace toolbox::log {

using LogNote = std::function<QString(const LogRow &row)>;

// The notes of the log table's "Notes" column by row type: "state" rows show their data's
// "last" and "state" as "<last> -> <state>" (a missing field written "null"); "default" serves
// every other type with an empty note. Made on first use.
const QHash<QString, LogNote> &logNotes();

// What a note shows at most: a row's data may be megabytes, and a cell lays out one line.
constexpr qsizetype logNoteChars = 200;

// The note of `row`: by the function of its type, else by the one of "default"; for a row that
// could not be read whole, "Unreadable " and what each damaged column held. At most
// `logNoteChars` of a note (of each column's value for a damaged row), then its length.
QString logNote(const LogRow &row);

} // namespace toolbox::log
