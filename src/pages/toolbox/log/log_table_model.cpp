/*
 * Keeps the log rows sorted by descending id and serves their cells as text, source and tint. A
 * full reload goes through `drop` and then `setRows`; `addLogRows` brings further rows and picks
 * the cheapest way to place them, by comparing the ends of both sorted lists. Rows that are
 * replaced move to `m_leaving` and are freed later, so that freeing does not compete with showing
 * the new ones. Notes are cached by row id, and the cache lives only as long as the set of rows it
 * was made from.
 */
#include "pages/toolbox/log/log_table_model.h"

#include "framework/frame_callbacks.h"
#include "pages/toolbox/log/log_notes.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/num_ex.h"
#include "utils/extensions/string_extension.h"

#include <QThreadPool>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace toolbox::log {

namespace {

bool newerFirst(const LogRow &a, const LogRow &b)
{
    return a.id > b.id;
}

// Rows that a reload lets go of. Many thousands (every row paged in with "More") take tens of
// milliseconds to free, each with its decoded data, so a worker of the thread pool frees them.
// Nothing waits for that (`offThread` is for work whose result is awaited). The rows are the
// model's alone; their texts are implicitly shared, which any thread may let go of.
void discard(std::vector<std::deque<LogRow>> rows)
{
    constexpr size_t freedHere = 1000;
    size_t count = 0;
    for (const std::deque<LogRow> &part : rows)
        count += part.size();
    // A small batch is freed right here, as `rows` goes out of scope; handing it to a worker would
    // gain little.
    if (count < freedHere)
        return;
    // The task holds the only reference, so the rows end on the worker.
    QThreadPool::globalInstance()->start([held = std::make_shared<std::vector<std::deque<LogRow>>>(
                                              std::move(rows))]() mutable { held.reset(); });
}

} // namespace

LogTableModel::LogTableModel(QObject *parent) : QAbstractTableModel(parent) {}

LogTableModel::~LogTableModel()
{
    // Rows still waiting for a frame are handed over now, since no later call of this model can do
    // it.
    discard(std::move(m_leaving));
}

void LogTableModel::discardAfterFrame()
{
    if (m_leaving.empty())
        return;
    // The exchange empties `m_leaving` when the callback runs, not when it is added. If two
    // reloads finish before one frame, the first callback takes the rows of both and the second
    // finds nothing to free.
    FrameCallbacks::instance().addPostFrameCallback(
        this, [this] { discard(std::exchange(m_leaving, {})); });
}

void LogTableModel::letGo(std::deque<LogRow> rows)
{
    if (!rows.empty())
        m_leaving.push_back(std::move(rows));
}

QString LogTableModel::header(Column column)
{
    switch (column) {
    case sourceColumn:
        return QStringLiteral("Source");
    case idColumn:
        return QStringLiteral("id");
    case typeColumn:
        return QStringLiteral("type");
    case timeColumn:
        return QStringLiteral("time");
    case valueColumn:
        return QStringLiteral("val");
    case notesColumn:
        return QStringLiteral("Notes");
    }
    return {};
}

QString LogTableModel::cellText(const LogRow &row, Column column)
{
    switch (column) {
    case sourceColumn:
        switch (row.source) {
        case LogRowSource::unknown:
            return QStringLiteral("-");
        case LogRowSource::main:
        case LogRowSource::standAlone:
        case LogRowSource::isolate:
            return {};
        }
        // Reached only when the value matches none of the cases above. The inner switch has no
        // default, so that a compiler can warn about an enumerator left out.
        return QStringLiteral("Err!");
    case idColumn:
        return QString::number(row.id);
    case typeColumn:
        return StringExtension::excerpt(row.type, cellChars);
    case timeColumn:
        // No time: the row's was unreadable (the note says what it held).
        return row.ts.isValid() ? DateTimeEx::timeWithSeconds(row.ts) : QStringLiteral("-");
    case valueColumn:
        return row.value ? NumEx::i(double(*row.value)) : QStringLiteral("-");
    case notesColumn:
        return logNote(row);
    }
    return {};
}

LogTableModel::Tint LogTableModel::tint(const LogRow &row)
{
    // Tested before the error flag, so a readable "mark" row keeps its own tint even with an error
    // set.
    if (row.type == QLatin1String("mark") && row.unreadable.isEmpty())
        return Tint::mark;
    return row.error || !row.unreadable.isEmpty() ? Tint::error : Tint::none;
}

void LogTableModel::drop()
{
    beginResetModel();
    // Nothing schedules the freeing here: the rows wait in `m_leaving` until a later `setRows` or
    // merge calls `discardAfterFrame`, or the model is destroyed.
    letGo(std::exchange(m_rows, {}));
    m_notes.clear();
    m_held = false;
    endResetModel();
}

void LogTableModel::setRows(QList<LogRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(), newerFirst);
    beginResetModel();
    letGo(std::exchange(m_rows, {}));
    // A reload may bring different contents under an id seen before, so notes made from the old
    // rows must not survive it.
    m_notes.clear();
    m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    // Set for an empty list too: this is what tells a log without rows from a reload still
    // running.
    m_held = true;
    endResetModel();
    discardAfterFrame();
}

void LogTableModel::addLogRows(QList<LogRow> rows)
{
    // An empty batch returns before `m_held` is touched, so it does not end the state that `drop`
    // began.
    if (rows.isEmpty())
        return;
    // The comparisons below read only the first and last row of the batch, which are its highest
    // and lowest id only once it is sorted.
    std::stable_sort(rows.begin(), rows.end(), newerFirst);
    m_held = true;
    const int count = int(rows.size());
    // With 90 to 60 shown, a batch of 59 to 40 is appended. A batch starting at 60 fails the
    // strict comparison and goes on to the merge, which leaves the repeated row out.
    if (m_rows.empty() || rows.front().id < m_rows.back().id) {
        // Older rows (the "More" button): at the end, the shown ones untouched.
        const int at = int(m_rows.size());
        // The last index is inclusive: 20 rows added to 30 shown ones are announced as 30 to 49.
        beginInsertRows({}, at, at + count - 1);
        m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
        endInsertRows();
        return;
    }
    if (rows.back().id > m_rows.front().id) {
        // Newer rows (a pick-up): in front.
        beginInsertRows({}, 0, count - 1);
        m_rows.insert(m_rows.begin(), std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
        endInsertRows();
        return;
    }
    std::deque<LogRow> merged;
    auto shown = m_rows.begin();
    auto added = rows.begin();
    while (shown != m_rows.end() || added != rows.end()) {
        // Takes the higher id of the two heads; on a tie the shown row stays and the added one is
        // skipped. Shown 9, 7, 4 and added 8, 7, 5 give 9, 8, 7, 5, 4.
        if (added == rows.end() || (shown != m_rows.end() && shown->id >= added->id)) {
            if (added != rows.end() && added->id == shown->id)
                ++added;
            merged.push_back(std::move(*shown++));
        } else {
            merged.push_back(std::move(*added++));
        }
    }
    beginResetModel();
    // The notes are kept, unlike in `setRows`: each shown row survives the merge, so a note cached
    // under its id still fits.
    letGo(std::exchange(m_rows, std::move(merged)));
    endResetModel();
    discardAfterFrame();
}

const QString &LogTableModel::note(const LogRow &row) const
{
    auto found = m_notes.constFind(row.id);
    if (found == m_notes.constEnd())
        found = m_notes.insert(row.id, logNote(row));
    // The reference points into the hash and holds only until the next insert or clear. `data`
    // copies it into its QVariant at once.
    return *found;
}

int LogTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LogTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

QVariant LogTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const LogRow &row = m_rows[size_t(index.row())];
    const auto column = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return column == notesColumn ? note(row) : cellText(row, column);
    case Qt::AccessibleTextRole:
        // The source icons read as their member names.
        if (column == sourceColumn && cellText(row, column).isEmpty())
            return enumName(row.source);
        return column == notesColumn ? note(row) : cellText(row, column);
    case sourceRole:
        return int(row.source);
    case tintRole:
        return int(tint(row));
    default:
        return {};
    }
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal &&
        (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return header(Column(section));
    return {};
}

} // namespace toolbox::log
