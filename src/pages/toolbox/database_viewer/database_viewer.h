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

namespace toolbox::database_viewer {

class DatabaseTableModel;

// Registers the tool "Database Viewer" (route "database_viewer", hidden from the list).
void init();

// The table browser over the local database, always in the light theme: the tables at the
// left; the chosen table's rows at the right, read a page at a time, sorted by a click on a
// column's header and narrowed by a filter (a text, in one column or any); the row chosen below
// them, each of its values whole up to `detailChars`. It reads through a read-only connection of
// its own (`DatabaseBrowser`), so nothing it does can change the database.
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

    // Opens the file (the page does so when it opens).
    void open(const QString &path);
    bool isOpen() const { return m_browser != nullptr; }
    QStringList tables() const;
    void showTable(const QString &table);
    // Narrows the rows to those holding the filter field's text (in the chosen column).
    void applyFilter();
    // Shows shown row `row` in the detail view, each value bounded by `detailChars`.
    void showRow(int row);

    DatabaseTableModel *model() const { return m_model.get(); }
    QListWidget *tableList() const { return m_tables; }
    QComboBox *columnChoice() const { return m_column; }
    QLineEdit *filterField() const { return m_filter; }
    QTableView *rowsView() const { return m_rows; }
    QPlainTextEdit *detail() const { return m_detail; }
    StyledText *status() const { return m_status; }
    SettingsPageFrame *frame() const { return m_frame; }

private:
    QCoro::Task<> openClientDatabase();
    void updateStatus();

    std::unique_ptr<DatabaseBrowser> m_browser;
    std::unique_ptr<DatabaseTableModel> m_model;
    SettingsPageFrame *m_frame;
    QListWidget *m_tables;
    QComboBox *m_column;
    QLineEdit *m_filter;
    QTableView *m_rows;
    QPlainTextEdit *m_detail;
    StyledText *m_status;
    QTimer m_filterTimer;
    Lifeline m_lifeline; // last
};

} // namespace toolbox::database_viewer
