/*
 * Lays out a database browser: a table list on the left, and on the right a filter row, the rows
 * and the chosen row's detail. Opening a file builds a new browser and model and lists the tables;
 * selecting the first one shows it through the same signal as a user's choice. Filter and order go
 * to the model, whose reset then refreshes the column box and the status. Coroutines resume after
 * the viewer may have closed, another file been opened or another row been chosen, so they check a
 * lifeline guard, the browser or a request number before using their result.
 */
#include "pages/toolbox/database_viewer/database_viewer.h"

#include "database/database.h"
#include "framework/detached.h"
#include "framework/off_thread.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "pages/toolbox/database_viewer/database_table_model.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/extensions/num_ex.h"
#include "utils/extensions/string_extension.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/title_spinner.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/clear_button.h"
#include "widgets/view/current_cell_focus.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace toolbox::database_viewer {

namespace {

constexpr int gap = 8;
constexpr int tableListWidth = 180;
// Entry 0 of the column box. applyFilter recognises it by index, so a table column with the same
// text can still be filtered on.
const QString anyColumn = QStringLiteral("Any column");

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Database Viewer"),
                        [](QWidget *) {
                            return ToolPageRoute{[](QWidget *context) {
                                return new DatabaseViewer(std::nullopt, context);
                            }};
                        },
                        {.hide = true});
}

DatabaseViewer::DatabaseViewer(std::optional<QString> path, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DatabaseViewer"));
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(gap, gap, gap, gap);
    bodyLayout->setSpacing(gap);

    auto *split = new QSplitter(Qt::Horizontal);
    m_tables = new QListWidget;
    m_tables->setAccessibleName(QStringLiteral("Tables"));
    m_tables->setMinimumWidth(120);
    split->addWidget(m_tables);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(gap);
    auto *filterRow = new QHBoxLayout;
    m_column = new QComboBox;
    m_column->setAccessibleName(QStringLiteral("Filter column"));
    // Its columns come once a table has been read, after the page is shown: it grows to them.
    m_column->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_column->addItem(anyColumn);
    filterRow->addWidget(m_column);
    m_filter = new QLineEdit;
    m_filter->setPlaceholderText(QStringLiteral("Filter"));
    m_filter->setAccessibleName(QStringLiteral("Filter"));
    ClearButton::enable(m_filter, QStringLiteral("Clear the filter"));
    filterRow->addWidget(m_filter, 1);
    m_status = new StyledText;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setRole(TextRole::bodyMedium);
    filterRow->addWidget(m_status);
    rightLayout->addLayout(filterRow);

    auto *rowsSplit = new QSplitter(Qt::Vertical);
    m_rows = new QTableView;
    m_rows->setAccessibleName(QStringLiteral("Rows"));
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rows->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->setWordWrap(false);
    // One Tab stop, the arrows among the rows (see the log table).
    m_rows->setTabKeyNavigation(false);
    CurrentCellFocus::install(m_rows);
    m_rows->verticalHeader()->setDefaultSectionSize(24);
    m_rows->horizontalHeader()->setDefaultSectionSize(140);
    m_rows->horizontalHeader()->setSectionsClickable(true);
    m_rows->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 shows no arrow, as no order has been asked for yet.
    m_rows->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    rowsSplit->addWidget(m_rows);
    m_detail = new QPlainTextEdit;
    m_detail->setReadOnly(true);
    m_detail->setAccessibleName(QStringLiteral("Row detail"));
    m_detail->setPlaceholderText(QStringLiteral("Choose a row to see it in full"));
    rowsSplit->addWidget(m_detail);
    rowsSplit->setStretchFactor(0, 3);
    rowsSplit->setStretchFactor(1, 1);
    rightLayout->addWidget(rowsSplit, 1);
    split->addWidget(right);
    // Extra width goes to the rows, while the table list keeps its own.
    split->setStretchFactor(1, 1);
    split->setSizes({tableListWidth, 800});
    bodyLayout->addWidget(split, 1);

    AppContainerOptions options;
    options.fullScreen = true;
    m_frame = new SettingsPageFrame(QStringLiteral("Database Viewer"), body, this, options);
    m_busy = new TitleSpinner(false);
    m_busy->setObjectName(QStringLiteral("busy"));
    m_busy->setAccessibleName(QStringLiteral("Reading the database"));
    m_frame->topBar()->addAction(m_busy);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    // A developer's view of raw rows: always on the light theme.
    CorvaneTheme::showIn(this, &CorvaneTheme::light());

    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(filterPause);
    m_filterTimer.callOnTimeout(this, &DatabaseViewer::applyFilter);
    // Each change of the text restarts the timer, so the filter runs once, after typing has paused
    // for filterPause.
    connect(m_filter, &QLineEdit::textChanged, &m_filterTimer, qOverload<>(&QTimer::start));
    // The activated signal comes from a user's choice only, so refilling the box in showColumns
    // does not set off a filter.
    connect(m_column, &QComboBox::activated, this, &DatabaseViewer::applyFilter);
    connect(m_tables, &QListWidget::currentTextChanged, this, [this](const QString &table) {
        // Clearing the list reports an empty text, which names no table.
        if (!table.isEmpty())
            showTable(table);
    });
    connect(m_rows->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                // Setting the indicator back to -1 in showTable also arrives here and must not ask
                // for an order.
                if (m_model && column >= 0)
                    m_model->sort(column, order);
            });

    // Opening comes last because it uses the widgets and connections made above.
    if (path)
        open(*path);
    else
        detached(openClientDatabase(), QStringLiteral("Opening the database viewer"));
}

DatabaseViewer::~DatabaseViewer()
{
    // Ended first, so a coroutine that resumes later returns without touching the viewer.
    m_lifeline.end();
    // The view lets go of the model before the model and the browser go.
    m_rows->setModel(nullptr);
}

// Finding the path may suspend, and the viewer can be closed by the time it is known.
QCoro::Task<> DatabaseViewer::openClientDatabase()
{
    const auto alive = m_lifeline.guard();
    const QString path = co_await Database::databasePath();
    if (alive)
        open(path);
}

void DatabaseViewer::open(const QString &path)
{
    // The view is detached before its model is destroyed. Reads under way hold the old browser
    // through their own shared pointer, so replacing it here does not pull it from under them.
    m_rows->setModel(nullptr);
    m_model.reset();
    m_browser = std::make_shared<DatabaseBrowser>(path);
    m_model = std::make_unique<DatabaseTableModel>(m_browser);
    m_rows->setModel(m_model.get());
    connect(m_model.get(), &DatabaseTableModel::errorChanged, this, &DatabaseViewer::updateStatus);
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, [this] {
        showColumns();
        updateStatus();
    });
    connect(m_model.get(), &DatabaseTableModel::busyChanged, this, &DatabaseViewer::updateBusy);
    // setModel gives the view a new selection model, so this connection has to be made after it,
    // and again for each file.
    connect(m_rows->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { showRow(current.row()); });
    m_tables->clear();
    // Forgotten so that a table of the same name in the new file still refills the column box.
    m_columnsOf.reset();
    detached(listTables(), QStringLiteral("Listing the tables of the database"));
}

QCoro::Task<> DatabaseViewer::listTables()
{
    const auto alive = m_lifeline.guard();
    // The copy keeps the browser alive during the read and later tells whether the same file is
    // still open.
    const std::shared_ptr<DatabaseBrowser> browser = m_browser;
    ++m_reads;
    updateBusy();
    QStringList names;
    std::optional<QString> error;
    try {
        names = co_await offThread(&DatabaseTableModel::workers(),
                                   [browser] { return browser->tables(); });
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!alive)
        co_return;
    // The counter belongs to the viewer and not to a file, so it is lowered even when the answer
    // turns out to be for an earlier file.
    --m_reads;
    updateBusy();
    // Another file was opened meanwhile.
    if (browser != m_browser)
        co_return;
    if (error) {
        m_status->setText(*error);
        co_return;
    }
    m_tables->addItems(names);
    if (m_tables->count() > 0)
        m_tables->setCurrentRow(0);
    else
        m_status->setText(QStringLiteral("No tables"));
}

QStringList DatabaseViewer::tables() const
{
    QStringList names;
    for (int i = 0; i < m_tables->count(); ++i)
        names << m_tables->item(i)->text();
    return names;
}

void DatabaseViewer::showTable(const QString &table)
{
    if (!m_model)
        return;
    // A filter typed for the previous table may still be pending and must not be applied to this
    // one.
    m_filterTimer.stop();
    m_model->show(table, {});
    m_rows->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    {
        // Silenced, as clearing the text would otherwise start the filter timer.
        const QSignalBlocker quiet(m_filter);
        m_filter->clear();
    }
    // Makes a row read still under way stale, so it cannot fill the detail that is cleared next.
    ++m_detailAsked;
    m_detail->clear();
    const QList<QListWidgetItem *> items = m_tables->findItems(table, Qt::MatchExactly);
    // When the call comes from the list, its item is already current. For a call from elsewhere
    // the list is brought into line, silenced so that it does not call back here.
    if (!items.isEmpty() && m_tables->currentItem() != items.front()) {
        const QSignalBlocker quiet(m_tables);
        m_tables->setCurrentItem(items.front());
    }
}

void DatabaseViewer::showColumns()
{
    // The columns are known once the table's rows have been read; a filter or an order keeps
    // the choice.
    if (!m_model || m_model->shownTable() == m_columnsOf)
        return;
    m_columnsOf = m_model->shownTable();
    m_column->clear();
    m_column->addItem(anyColumn);
    m_column->addItems(m_model->columnNames());
}

void DatabaseViewer::applyFilter()
{
    if (!m_model || !m_model->table())
        return;
    // Choosing a column applies the filter at once, text included, so a pending timer has nothing
    // left to do.
    m_filterTimer.stop();
    DatabaseBrowser::Filter filter;
    filter.text = m_filter->text();
    // At index 0 the column stays unset and the filter names none.
    if (m_column->currentIndex() > 0)
        filter.column = m_column->currentText();
    m_model->setFilter(filter);
    ++m_detailAsked;
    m_detail->clear();
}

// An invalid current index arrives as row -1, for which the model returns no values, so the detail
// stays empty.
void DatabaseViewer::showRow(int row)
{
    m_detail->clear();
    if (m_model)
        detached(readRow(row), QStringLiteral("Reading a row of the database"));
}

QCoro::Task<> DatabaseViewer::readRow(int row)
{
    const auto alive = m_lifeline.guard();
    // Rows may be chosen faster than they are read: if row 9 is chosen while row 5 is loading, the
    // number has moved on and the answer for row 5 is ignored.
    const int asked = ++m_detailAsked;
    ++m_reads;
    updateBusy();
    const std::optional<SqlRow> values = co_await m_model->rowAt(row);
    if (!alive)
        co_return;
    --m_reads;
    updateBusy();
    if (!values || asked != m_detailAsked)
        co_return;
    QStringList lines;
    const QStringList &columns = values->columns();
    // Each column gives one entry "name: value", cut to detailChars so that a huge value does not
    // have to be laid out.
    for (qsizetype i = 0; i < columns.size(); ++i)
        lines << columns[i] + QStringLiteral(": ") +
                     StringExtension::excerpt(DatabaseTableModel::cellText(values->at(int(i))),
                                              detailChars);
    m_detail->setPlainText(lines.join(QLatin1Char('\n')));
}

bool DatabaseViewer::isBusy() const
{
    // Combines the viewer's own reads with the model's. Changes to m_reads must be followed by
    // updateBusy, while the model reports its own through busyChanged.
    return m_reads > 0 || (m_model && m_model->isBusy());
}

void DatabaseViewer::updateBusy()
{
    m_busy->setBusy(isBusy());
}

void DatabaseViewer::updateStatus()
{
    if (!m_model)
        return;
    // An error takes the place of the row count until a later read succeeds and clears it.
    if (!m_model->lastError().isEmpty()) {
        m_status->setText(m_model->lastError());
        return;
    }
    const int rows = m_model->rowCount();
    m_status->setText(rows == 1 ? QStringLiteral("1 row")
                                : QStringLiteral("%1 rows").arg(NumEx::i(double(rows))));
}

} // namespace toolbox::database_viewer
