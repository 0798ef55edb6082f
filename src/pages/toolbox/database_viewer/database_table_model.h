#pragma once

#include "database/database_browser.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>

#include <optional>

namespace toolbox::database_viewer {

// The rows of one table as the browser's table shows them: the row count comes from a count,
// the rows themselves are read a page at a time as the view asks for them, and only the last
// few pages are kept, so scrolling through a table of any length never holds it whole.
// Sorting asks the database for the order. A read that fails shows empty cells and leaves
// its message in `lastError`.
class DatabaseTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int pageRows = 100;
    static constexpr int keptPages = 6;
    // What a cell and its tooltip show of a value at most: a value may be megabytes, and laying
    // out all of it would stop the window for minutes.
    static constexpr qsizetype cellChars = 80;
    static constexpr qsizetype tooltipChars = 1000;
    static constexpr qsizetype tooltipLineChars = 100;

    explicit DatabaseTableModel(DatabaseBrowser &browser, QObject *parent = nullptr);

    // Shows `table` under `filter` (none: empty).
    void show(const std::optional<QString> &table, const DatabaseBrowser::Filter &filter = {});
    void setFilter(const DatabaseBrowser::Filter &filter);
    const std::optional<QString> &table() const { return m_table; }
    const DatabaseBrowser::Filter &filter() const { return m_filter; }
    const DatabaseBrowser::Sort &sortOrder() const { return m_sort; }
    const QStringList &columnNames() const { return m_columns; }

    // The values of shown row `row`, in column order (reads its page when needed).
    std::optional<SqlRow> rowAt(int row);
    // Pages read since the table was shown, and how many are kept now.
    int pagesRead() const { return m_pagesRead; }
    int pagesKept() const { return int(m_pages.size()); }
    const QString &lastError() const { return m_lastError; }

    // A cell's text: NULL as "NULL", a blob as its length.
    static QString cellText(const SqlValue &value);
    // What the cell (`Qt::DisplayRole`, on one line) or its tooltip (`Qt::ToolTipRole`) shows of
    // a cell's text: its start, and its length when it is longer.
    static QString shownText(const QString &value, int role);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    // A read failed (or, with an empty text, the last one succeeded).
    void errorChanged(const QString &message);

private:
    void reload();
    const std::vector<SqlRow> *page(int number) const;
    void setError(const QString &message) const;

    DatabaseBrowser &m_browser;
    std::optional<QString> m_table;
    DatabaseBrowser::Filter m_filter;
    DatabaseBrowser::Sort m_sort;
    QStringList m_columns;
    qint64 m_count = 0;
    // The pages read lately by number, and their order of use (the oldest first).
    mutable QMap<int, std::vector<SqlRow>> m_pages;
    mutable QList<int> m_used;
    mutable int m_pagesRead = 0;
    mutable QString m_lastError;
};

} // namespace toolbox::database_viewer
