/*
 * Feeds a table view from a database while the queries run on a worker. A new table, filter or
 * order is stored as the query asked for and given a number; its columns, count and first page are
 * read together and swapped in by a model reset if that number is still the latest. Cells are
 * answered from the pages held, and a miss queues a page read whose arrival is announced with
 * dataChanged. Pages and count belong to the query shown, which may lag behind the one asked, so
 * page reads carry the shown query's number.
 */
#include "pages/toolbox/database_viewer/database_table_model.h"

#include "framework/detached.h"
#include "framework/off_thread.h"
#include "utils/extensions/string_extension.h"

namespace toolbox::database_viewer {

namespace {

// What a new table, filter or order shows: read on a worker, shown at once.
struct ShownRows
{
    QStringList columns;
    qint64 count = 0;
    std::vector<SqlRow> firstPage;
};

} // namespace

DatabaseTableModel::DatabaseTableModel(std::shared_ptr<DatabaseBrowser> browser, QObject *parent)
    : QAbstractTableModel(parent), m_browser(std::move(browser))
{}

DatabaseTableModel::~DatabaseTableModel()
{
    // Reads still suspended find their guard ended when they resume, and return before they touch
    // a member.
    m_lifeline.end();
}

QThreadPool &DatabaseTableModel::workers()
{
    static QThreadPool *pool = [] {
        // Never deleted: a read may still run as the process ends. One thread: the browser's
        // reads run one at a time under its lock whatever their number.
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(1);
        return threads;
    }();
    return *pool;
}

QString DatabaseTableModel::cellText(const SqlValue &value)
{
    if (std::holds_alternative<std::monostate>(value))
        return QStringLiteral("NULL");
    if (const auto *n = std::get_if<qint64>(&value))
        return QString::number(*n);
    // Seventeen significant digits tell any two doubles apart, at the price of showing 0.1 as
    // 0.10000000000000001.
    if (const auto *d = std::get_if<double>(&value))
        return QString::number(*d, 'g', 17);
    if (const auto *t = std::get_if<QString>(&value))
        return *t;
    // Relies on the blob being the one kind left: std::get throws if the value holds anything
    // else.
    return QStringLiteral("(blob of %1 bytes)").arg(std::get<QByteArray>(value).size());
}

void DatabaseTableModel::setError(const QString &message)
{
    // A repeated message is not signalled again, so a run of successful page reads stays silent.
    if (message == m_lastError)
        return;
    m_lastError = message;
    Q_EMIT errorChanged(message);
}

void DatabaseTableModel::readStarted()
{
    // Reads may overlap, so only the step from 0 to 1 is signalled, and in readEnded only the step
    // back to 0.
    if (m_reads++ == 0)
        Q_EMIT busyChanged(true);
}

void DatabaseTableModel::readEnded()
{
    if (--m_reads == 0)
        Q_EMIT busyChanged(false);
}

void DatabaseTableModel::show(const std::optional<QString> &table,
                              const DatabaseBrowser::Filter &filter)
{
    // The order is reset as well, since it names a column that the new table may not have.
    m_asked = {table, filter, {}};
    reload();
}

void DatabaseTableModel::setFilter(const DatabaseBrowser::Filter &filter)
{
    if (filter == m_asked.filter)
        return;
    m_asked.filter = filter;
    reload();
}

void DatabaseTableModel::sort(int column, Qt::SortOrder order)
{
    // Qt passes -1 for "no sort column"; it leaves the order as it was.
    if (column < 0 || column >= m_columns.size())
        return;
    m_asked.sort = {m_columns[column], order == Qt::DescendingOrder};
    reload();
}

void DatabaseTableModel::reload()
{
    // The number is kept twice: as a plain int for the model, and as a shared atomic that a worker
    // can still read once the model is gone. It must be stored before the read starts, or the read
    // would take itself for overtaken.
    const int generation = ++m_generation;
    m_lastAsked->store(generation);
    detached(readShown(m_asked, generation), QStringLiteral("Reading a table of the database"));
}

// The query is taken by value because m_asked may change while the coroutine is suspended. Without
// a table nothing is read, and the model is reset to empty.
QCoro::Task<> DatabaseTableModel::readShown(Query query, int generation)
{
    const auto alive = m_lifeline.guard();
    readStarted();
    ShownRows read;
    QString error;
    if (query.table) {
        const auto stillAsked = [lastAsked = m_lastAsked, generation] {
            return lastAsked->load() == generation;
        };
        try {
            // Overtaken while it waited for the worker: a newer query is read instead.
            read = (co_await offThreadIfWanted(&workers(), stillAsked,
                                               [browser = m_browser, stillAsked, query] {
                                                   ShownRows rows;
                                                   rows.columns = browser->columns(*query.table);
                                                   rows.count =
                                                       browser->count(*query.table, query.filter);
                                                   // Counting under a filter can take long, so the
                                                   // number is checked again before the first page is
                                                   // read.
                                                   if (rows.count > 0 && stillAsked())
                                                       rows.firstPage =
                                                           browser->rows(*query.table, query.filter,
                                                                         query.sort, 0, pageRows);
                                                   return rows;
                                               }))
                       .value_or(ShownRows());
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
    }
    // Once the model is gone even the read counter is off limits, so this return skips readEnded.
    if (!alive)
        co_return;
    // A dropped read arrives here with empty rows, but its number is then no longer the latest, so
    // they are not shown. A failed read does pass and leaves an empty table with its message.
    if (generation == m_generation) {
        beginResetModel();
        m_shown = std::move(query);
        m_shownAsked = generation;
        // Page numbers mean nothing across row sets, so everything filed under them goes before
        // the new first page is kept.
        m_pages.clear();
        m_used.clear();
        m_reading.clear();
        m_wanted.clear();
        m_pagesRead = 0;
        m_columns = std::move(read.columns);
        m_count = read.count;
        if (!read.firstPage.empty()) {
            ++m_pagesRead;
            keep(0, std::move(read.firstPage));
        }
        endResetModel();
        // Set after the reset has ended: a listener to modelReset still sees the earlier message,
        // and errorChanged follows if the text differs.
        setError(error);
    }
    readEnded();
}

void DatabaseTableModel::keep(int number, std::vector<SqlRow> rows)
{
    // rowAt and the view can both read the same page, so an earlier entry is taken out first to
    // keep each number in the list once. With pages 0 to 5 held and 0 used longest ago, keeping
    // page 6 drops page 0.
    m_used.removeOne(number);
    while (m_used.size() >= keptPages)
        m_pages.remove(m_used.takeFirst());
    m_used.append(number);
    m_pages.insert(number, std::move(rows));
}

QCoro::Task<bool> DatabaseTableModel::readPage(int number)
{
    if (!m_shown.table)
        co_return false;
    const auto alive = m_lifeline.guard();
    // Remembered before the wait, because a reset meanwhile gives the same page number to other
    // rows.
    const int shown = m_shownAsked;
    readStarted();
    std::optional<std::vector<SqlRow>> rows;
    QString error;
    try {
        // Dropped unread when a newer query was asked meanwhile: these rows are about to go.
        rows = co_await offThreadIfWanted(
            &workers(),
            [lastAsked = m_lastAsked, asked = m_shownAsked] { return lastAsked->load() == asked; },
            [browser = m_browser, query = m_shown, number] {
                return browser->rows(*query.table, query.filter, query.sort,
                                     qint64(number) * pageRows, pageRows);
            });
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!alive)
        co_return false;
    bool kept = false;
    // No rows and no error means the read was dropped: nothing changes and the caller gets false.
    if (shown == m_shownAsked && (rows || !error.isEmpty())) {
        if (error.isEmpty()) {
            ++m_pagesRead;
            keep(number, std::move(*rows));
            kept = true;
            // For page 2 of 250 rows this gives rows 200 to 249, the end being cut to the count.
            const qint64 first = qint64(number) * pageRows;
            const qint64 last = std::min<qint64>(m_count, first + pageRows) - 1;
            if (last >= first && !m_columns.isEmpty())
                Q_EMIT dataChanged(index(int(first), 0),
                                   index(int(last), int(m_columns.size()) - 1));
        }
        setError(error);
    }
    readEnded();
    co_return kept;
}

QCoro::Task<> DatabaseTableModel::readViewedPage(int number)
{
    if (!m_shown.table || m_reading.contains(number) || m_pages.contains(number))
        co_return;
    const auto alive = m_lifeline.guard();
    const int shown = m_shownAsked;
    // Marked before the wait, so repaints during the read do not start a second one.
    m_reading.insert(number);
    co_await readPage(number);
    // After a reset the mark may belong to a read for the new rows, so it is left alone. A failed
    // page loses its mark and can be asked for again.
    if (alive && shown == m_shownAsked)
        m_reading.remove(number);
}

QCoro::Task<std::optional<SqlRow>> DatabaseTableModel::rowAt(int row)
{
    if (row < 0 || row >= m_count)
        co_return std::nullopt;
    // Row 250 is entry 50 of page 2.
    const int number = row / pageRows;
    if (!m_pages.contains(number) && !co_await readPage(number))
        co_return std::nullopt;
    const std::vector<SqlRow> *rows = page(number);
    const auto at = std::size_t(row % pageRows);
    if (!rows || at >= rows->size())
        co_return std::nullopt;
    // The row is copied out, since the pointer into the held pages does not outlast the page.
    co_return (*rows)[at];
}

const std::vector<SqlRow> *DatabaseTableModel::page(int number) const
{
    auto found = m_pages.find(number);
    if (found != m_pages.end()) {
        // Moving the page to the end marks it as the latest used, which puts off its removal by
        // keep.
        m_used.removeOne(number);
        m_used.append(number);
        return &*found;
    }
    // Read after the view's call, as its answer changes the rows the view is reading; once
    // for all the cells of the page the view asks for.
    if (m_reading.contains(number) || m_wanted.contains(number))
        return nullptr;
    // Stays set until the queued call runs, after which m_reading takes over.
    m_wanted.insert(number);
    QMetaObject::invokeMethod(
        const_cast<DatabaseTableModel *>(this),
        [this, number, shown = m_shownAsked] {
            m_wanted.remove(number);
            if (shown == m_shownAsked)
                detached(const_cast<DatabaseTableModel *>(this)->readViewedPage(number),
                         QStringLiteral("Reading rows of the database"));
        },
        Qt::QueuedConnection);
    return nullptr;
}

int DatabaseTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent has no children. Qt counts rows in int, hence the upper
    // limit.
    return parent.isValid() ? 0 : int(std::min<qint64>(m_count, INT_MAX));
}

int DatabaseTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatabaseTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // Asking for a cell is what triggers the read of its page; until then the cell is empty.
    const std::vector<SqlRow> *rows = page(index.row() / pageRows);
    const auto at = std::size_t(index.row() % pageRows);
    if (!rows || at >= rows->size() || index.column() >= int((*rows)[at].values().size()))
        return {};
    return shownText(cellText((*rows)[at].at(index.column())), role);
}

QString DatabaseTableModel::shownText(const QString &value, int role)
{
    if (role == Qt::ToolTipRole) {
        // Long lines broken, so a value without blanks does not run off the screen; as escaped
        // rich text, so a value that looks like markup is shown as it is.
        QStringList lines;
        for (const QString &line : StringExtension::excerpt(value, tooltipChars).split(u'\n')) {
            qsizetype at = 0;
            // The body runs at least once, so a blank line stays in the tooltip. The offset
            // advances by the piece's real length, so a piece shorter than the limit skips
            // nothing.
            do {
                const QString piece = StringExtension::leftWhole(line.mid(at), tooltipLineChars);
                lines << piece.toHtmlEscaped();
                at += piece.size();
            } while (at < line.size());
        }
        return QStringLiteral("<p style='white-space:pre'>") + lines.join(QStringLiteral("<br>")) +
               QStringLiteral("</p>");
    }
    // A cell shows one line.
    return StringExtension::excerpt(value, cellChars).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QVariant DatabaseTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_columns.size() ? QVariant(m_columns[section]) : QVariant();
    return section + 1;
}

} // namespace toolbox::database_viewer
