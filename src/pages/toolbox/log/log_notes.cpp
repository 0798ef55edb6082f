/*
 * Turns a log row into the one line of text its notes cell shows. Damage is looked at first: a row
 * with unreadable columns is described from what they held and skips the per-type functions. Other
 * rows go to the function found under their type, and the text is cut to length on either path.
 */
#include "pages/toolbox/log/log_notes.h"

#include "database/log_row.h"
#include "utils/extensions/string_extension.h"

namespace toolbox::log {

namespace {

// A data field as the note writes it: a text as it is, anything else as JSON ("null" when the
// field is missing).
QString logNoteField(const Json &map, const char *key)
{
    const auto found = map.find(key);
    if (found == map.end() || found->is_null())
        return QStringLiteral("null");
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    return QString::fromStdString(found->dump());
}

} // namespace

const QHash<QString, LogNote> &logNotes()
{
    static const QHash<QString, LogNote> notes{
        {QStringLiteral("state"),
         [](const LogRow &row) {
             // Data of {"last": "a", "state": 3} gives "a -> 3".
             const Json map = row.map();
             return logNoteField(map, "last") + QStringLiteral(" -> ") + logNoteField(map, "state");
         }},
        {QStringLiteral("default"), [](const LogRow &) { return QString(); }},
    };
    return notes;
}

QString logNote(const LogRow &row)
{
    if (!row.unreadable.isEmpty()) {
        QStringList parts;
        for (const auto &[column, stored] : row.unreadable)
            parts << column + QStringLiteral(": ") + StringExtension::excerpt(stored, logNoteChars);
        return QStringLiteral("Unreadable ") + parts.join(QStringLiteral("; "));
    }
    const QHash<QString, LogNote> &notes = logNotes();
    // The table must keep its "default" entry: without it `value` would return an empty function,
    // and calling that throws.
    const auto found = notes.constFind(row.type);
    return StringExtension::excerpt(
        found != notes.constEnd() ? (*found)(row) : notes.value(QStringLiteral("default"))(row),
        logNoteChars);
}

} // namespace toolbox::log
