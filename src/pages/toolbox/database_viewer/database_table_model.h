#pragma once

#include "database/database_browser.h"
#include "framework/lifeline.h"

#include <QAbstractTableModel>
#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

namespace toolbox::database_viewer {

// The rows of one table as the browser's table shows them: the row count comes from a count,
// the rows themselves are read a page at a time as the view asks for them, and only the last
// few pages are kept, so scrolling through a table of any length never holds it whole.
// Sorting asks the database for the order. A read that fails shows empty cells and leaves
// its message in `lastError`.
//
// Every read runs on a worker of the viewer's own pool (`workers`), never on the user-interface
// thread: a filter over every column of a large table reads all of it. A new table, filter or
// order keeps the rows shown until its count and first page have been read, then shows them
// at once; a cell of a page still being read is empty until its page comes. A read that a newer
// query overtook before a worker took it up is dropped unread (a page of the rows shown too:
// they are about to go); one that answers after that, or after the model is gone, changes
// nothing. `isBusy` while any read runs.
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

    explicit DatabaseTableModel(std::shared_ptr<DatabaseBrowser> browser,
                                QObject *parent = nullptr);
    // The threads that read for the viewer. Not the global pool, which the gateway, the reading
    // of the client database and the toolkit's painting wait for: the browser reads one
    // statement at a time, so reads queued behind a long filter would hold its threads.
    static QThreadPool &workers();
    ~DatabaseTableModel() override;

    // Shows `table` under `filter` (none: empty), once read.
    void show(const std::optional<QString> &table, const DatabaseBrowser::Filter &filter = {});
    void setFilter(const DatabaseBrowser::Filter &filter);
    // What was asked for last (shown once read).
    const std::optional<QString> &table() const { return m_asked.table; }
    const DatabaseBrowser::Filter &filter() const { return m_asked.filter; }
    const DatabaseBrowser::Sort &sortOrder() const { return m_asked.sort; }
    // The columns of the table shown.
    const QStringList &columnNames() const { return m_columns; }
    // The table whose rows are shown (none before the first read answered).
    const std::optional<QString> &shownTable() const { return m_shown.table; }

    // The values of shown row `row`, in column order (reads its page when needed); none when
    // the rows shown changed meanwhile.
    QCoro::Task<std::optional<SqlRow>> rowAt(int row);
    // Pages read since the table was shown, and how many are kept now.
    int pagesRead() const { return m_pagesRead; }
    int pagesKept() const { return int(m_pages.size()); }
    const QString &lastError() const { return m_lastError; }
    // True while a read runs.
    bool isBusy() const { return m_reads > 0; }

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
    void busyChanged(bool busy);

private:
    // Which rows, in which order.
    struct Query
    {
        std::optional<QString> table;
        DatabaseBrowser::Filter filter;
        DatabaseBrowser::Sort sort;
    };

    void reload();
    QCoro::Task<> readShown(Query query, int generation);
    // Reads page `number` of the rows shown and keeps it; false when the read failed or the
    // rows shown changed meanwhile.
    QCoro::Task<bool> readPage(int number);
    // Reads a page the view asked for, unless it is held or being read.
    QCoro::Task<> readViewedPage(int number);
    // The rows of page `number` when they are held; asks for them otherwise.
    const std::vector<SqlRow> *page(int number) const;
    // Keeps a page read, letting the one used longest ago go.
    void keep(int number, std::vector<SqlRow> rows);
    void setError(const QString &message);
    void readStarted();
    void readEnded();

    std::shared_ptr<DatabaseBrowser> m_browser;
    Query m_asked;
    Query m_shown;
    // Counts the queries asked for; a query's reads run only while it is the last one
    // (read on the worker, so that queries typed one after the other do not queue up).
    int m_generation = 0;
    std::shared_ptr<std::atomic<int>> m_lastAsked = std::make_shared<std::atomic<int>>(0);
    // The query of the rows shown, as counted by `m_generation`: their page reads are wanted
    // while it is the last one asked, and a page read that a new row set overtook can tell.
    int m_shownAsked = 0;
    QStringList m_columns;
    qint64 m_count = 0;
    // The pages read lately by number, and their order of use (the oldest first).
    QMap<int, std::vector<SqlRow>> m_pages;
    mutable QList<int> m_used;
    // The pages being read for the rows shown.
    QSet<int> m_reading;
    // The pages the view asked for, whose read is about to start.
    mutable QSet<int> m_wanted;
    int m_pagesRead = 0;
    int m_reads = 0;
    QString m_lastError;
    Lifeline m_lifeline; // last
};

} // namespace toolbox::database_viewer
