#pragma once

#include "database/log_row.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <deque>
#include <vector>

namespace toolbox::log {

// The rows of the log table, highest id first, and their cells: "Source", "id", "type", "time",
// "val" and "Notes". The model holds no rows while a full reload runs (`isHeld` false) and an
// empty list when the log answered none.
class LogTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { sourceColumn, idColumn, typeColumn, timeColumn, valueColumn, notesColumn };
    static constexpr int columnTotal = 6;

    // What a row's background says: a "mark", a row with an error, or nothing.
    enum class Tint { none, mark, error };

    // What a text cell shows at most of its text (a type may be megabytes): laying out all of
    // it at every paint stopped the window for a second and more.
    static constexpr qsizetype cellChars = 80;

    enum Role {
        // The row's `LogRowSource`, as an int (the source cell draws its icon).
        sourceRole = Qt::UserRole + 1,
        // The row's `Tint`, as an int.
        tintRole,
    };

    explicit LogTableModel(QObject *parent = nullptr);
    ~LogTableModel() override;

    static QString header(Column column);
    // The text of a cell: the source cell holds "-" for `unknown`, nothing for the sources that
    // draw an icon, "Err!" for a value outside the known ones; "time" and "val" are "-" when
    // absent, "val" written "1,234" otherwise; the type's start (`cellChars`) and its length
    // when it is longer.
    static QString cellText(const LogRow &row, Column column);
    // A row that could not be read whole is tinted as one with an error, a "mark" too.
    static Tint tint(const LogRow &row);

    bool isHeld() const { return m_held; }
    const std::deque<LogRow> &rows() const { return m_rows; }
    const LogRow &row(int index) const { return m_rows.at(size_t(index)); }

    // Holds no rows (a full reload runs). The rows let go of are freed once new rows are shown.
    void drop();
    // The rows become the shown ones, highest id first.
    void setRows(QList<LogRow> rows);
    // Merges rows into the shown ones, keeping the order by id, highest first. Rows older than
    // every shown one are appended and newer ones put in front, each without touching the rows
    // already shown; rows that fall between are merged in. A row whose id is shown already is
    // left out.
    void addLogRows(QList<LogRow> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Keeps rows let go of until the new ones are shown: freeing 100,000 rows costs a worker
    // 30-45 ms of processor time, and while the reload read and painted beside it, the reload of
    // every row shown took 2-4 times as long as one of 100 on a busy machine.
    void letGo(std::deque<LogRow> rows);
    // Frees the rows let go of on a worker, after the next frame has shown the new rows.
    void discardAfterFrame();

    // The note of a shown row, made when first asked for: a view asks at every paint, and a note
    // may be made from megabytes of data.
    const QString &note(const LogRow &row) const;

    // A deque, not a list: "More" appends and a pick-up puts rows in front, and neither moves
    // the rows already held. A list of 100,000 rows moved them all each time it grew (or took
    // new rows in front), a pause of a tenth of a second.
    std::deque<LogRow> m_rows;
    // Rows let go of, freed on a worker once the new rows are shown (or the model goes).
    std::vector<std::deque<LogRow>> m_leaving;
    bool m_held = false;
    // The notes made so far by row id; rows of one id are one row (a merge keeps one of them).
    mutable QHash<qint64, QString> m_notes;
};

} // namespace toolbox::log
