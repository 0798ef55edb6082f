#pragma once

#include "database/database_browser.h"
#include "framework/lifeline.h"

#include <QCoroTask>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableView;
class SettingsPageFrame;
class StyledText;
class TitleSpinner;

namespace toolbox::database_viewer {

class DatabaseTableModel;

// Registers the tool "Database Viewer" (route "database_viewer", hidden from the list).
void init();

// The table browser over the local database, always in the light theme: the tables at the
// left; the chosen table's rows at the right, read a page at a time, sorted by a click on a
// column's header and narrowed by a filter (a text, in one column or any); the row chosen below
// them, each of its values whole up to `detailChars`. It reads through a read-only connection of
// its own (`DatabaseBrowser`), so nothing it does can change the database, and on a worker of
// the thread pool, so the window stays responsive while a filter searches a large table; busy
// dots in the title bar show while a read runs. A read that answers after the page is gone
// changes nothing.
class DatabaseViewer : public QWidget
{
    Q_OBJECT
public:
    // How long the filter waits for typing to pause.
    static constexpr std::chrono::milliseconds filterPause{300};
    // What the detail shows of each value at most, then its length: a value may be megabytes,
    // which the text view would take minutes to lay out.
    static constexpr qsizetype detailChars = 10000;

    // `path`: the database file; else the client's own (`Database::databasePath`).
    explicit DatabaseViewer(std::optional<QString> path = std::nullopt, QWidget *parent = nullptr);
    ~DatabaseViewer() override;

    // Opens the file (the page does so when it opens); its tables are listed once read, and
    // the first of them shown.
    void open(const QString &path);
    bool isOpen() const { return m_browser != nullptr; }
    // The tables listed.
    QStringList tables() const;
    // Shows the rows of `table`, once read.
    void showTable(const QString &table);
    // Narrows the rows to those holding the filter field's text (in the chosen column).
    void applyFilter();
    // Shows shown row `row` in the detail view, each value bounded by `detailChars` (once its
    // page is read, when it is not held).
    void showRow(int row);
    // True while a read runs (the busy dots show).
    bool isBusy() const;

    DatabaseTableModel *model() const { return m_model.get(); }
    QListWidget *tableList() const { return m_tables; }
    QComboBox *columnChoice() const { return m_column; }
    QLineEdit *filterField() const { return m_filter; }
    QTableView *rowsView() const { return m_rows; }
    QPlainTextEdit *detail() const { return m_detail; }
    StyledText *status() const { return m_status; }
    TitleSpinner *busyMark() const { return m_busy; }
    SettingsPageFrame *frame() const { return m_frame; }
    // The browser of the file open (shared with the reads under way).
    std::shared_ptr<DatabaseBrowser> browser() const { return m_browser; }

private:
    QCoro::Task<> openClientDatabase();
    QCoro::Task<> listTables();
    QCoro::Task<> readRow(int row);
    void showColumns();
    void updateStatus();
    void updateBusy();

    std::shared_ptr<DatabaseBrowser> m_browser;
    std::unique_ptr<DatabaseTableModel> m_model;
    SettingsPageFrame *m_frame;
    QListWidget *m_tables;
    QComboBox *m_column;
    QLineEdit *m_filter;
    QTableView *m_rows;
    QPlainTextEdit *m_detail;
    StyledText *m_status;
    TitleSpinner *m_busy;
    QTimer m_filterTimer;
    // The table whose columns the column choice offers.
    std::optional<QString> m_columnsOf;
    // Reads of the viewer's own: the tables, a row of the detail.
    int m_reads = 0;
    // Counts the rows asked for in the detail, so that only the last one shows.
    int m_detailAsked = 0;
    Lifeline m_lifeline; // last
};

} // namespace toolbox::database_viewer
