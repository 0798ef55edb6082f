#include "pages/toolbox/database_viewer/database_table_model.h"

#include "utils/extensions/string_extension.h"

namespace toolbox::database_viewer {

DatabaseTableModel::DatabaseTableModel(DatabaseBrowser &browser, QObject *parent)
    : QAbstractTableModel(parent), m_browser(browser)
{}

QString DatabaseTableModel::cellText(const SqlValue &value)
{
    if (std::holds_alternative<std::monostate>(value))
        return QStringLiteral("NULL");
    if (const auto *n = std::get_if<qint64>(&value))
        return QString::number(*n);
    if (const auto *d = std::get_if<double>(&value))
        return QString::number(*d, 'g', 17);
    if (const auto *t = std::get_if<QString>(&value))
        return *t;
    return QStringLiteral("(blob of %1 bytes)").arg(std::get<QByteArray>(value).size());
}

void DatabaseTableModel::setError(const QString &message) const
{
    if (message == m_lastError)
        return;
    m_lastError = message;
    Q_EMIT const_cast<DatabaseTableModel *>(this)->errorChanged(message);
}

void DatabaseTableModel::show(const std::optional<QString> &table,
                              const DatabaseBrowser::Filter &filter)
{
    m_table = table;
    m_filter = filter;
    m_sort = {};
    reload();
}

void DatabaseTableModel::setFilter(const DatabaseBrowser::Filter &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    reload();
}

void DatabaseTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_sort = {m_columns[column], order == Qt::DescendingOrder};
    reload();
}

void DatabaseTableModel::reload()
{
    beginResetModel();
    m_pages.clear();
    m_used.clear();
    m_pagesRead = 0;
    m_columns.clear();
    m_count = 0;
    if (m_table) {
        try {
            m_columns = m_browser.columns(*m_table);
            m_count = m_browser.count(*m_table, m_filter);
            setError({});
        } catch (const std::exception &e) {
            m_count = 0;
            setError(QString::fromUtf8(e.what()));
        }
    }
    endResetModel();
}

const std::vector<SqlRow> *DatabaseTableModel::page(int number) const
{
    auto found = m_pages.find(number);
    if (found != m_pages.end()) {
        m_used.removeOne(number);
        m_used.append(number);
        return &*found;
    }
    if (!m_table)
        return nullptr;
    try {
        std::vector<SqlRow> rows =
            m_browser.rows(*m_table, m_filter, m_sort, qint64(number) * pageRows, pageRows);
        ++m_pagesRead;
        while (m_used.size() >= keptPages)
            m_pages.remove(m_used.takeFirst());
        m_used.append(number);
        setError({});
        return &*m_pages.insert(number, std::move(rows));
    } catch (const std::exception &e) {
        setError(QString::fromUtf8(e.what()));
        return nullptr;
    }
}

std::optional<SqlRow> DatabaseTableModel::rowAt(int row)
{
    if (row < 0 || row >= m_count)
        return std::nullopt;
    const std::vector<SqlRow> *rows = page(row / pageRows);
    const auto at = std::size_t(row % pageRows);
    if (!rows || at >= rows->size())
        return std::nullopt;
    return (*rows)[at];
}

int DatabaseTableModel::rowCount(const QModelIndex &parent) const
{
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
