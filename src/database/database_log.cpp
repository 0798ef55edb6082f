// The diagnostic log: writing, reading, counting and cleaning rows of `log`.
#include "database/database.h"
#include "database/database_exception.h"
#include "database/get_log_counts_list_result.h"
#include "database/json_converter.h"
#include "database/log_row.h"
#include "database/sqlite_connection.h"

#include "database/error_report.h"
#include "framework/log.h"
#include "utils/extensions/duration_ex.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/string_colors.h"

#include <QElapsedTimer>

namespace {

// Rows older than this go at every start.
constexpr qint64 generalLimitSeconds = 259200;

// Short-lived row types go sooner than the general limit (`KeepLog`).
struct KeepLog
{
    qint64 seconds;
    QStringList types;
};

const KeepLog &keepLog()
{
    static const KeepLog rule{86400,
                              {QStringLiteral("backgroundLog"), QStringLiteral("corvane_send"),
                               QStringLiteral("background_skip")}};
    return rule;
}

// The column of a read of `log` that holds its type as stored, as a blob.
constexpr const char *storedTypeColumn = "stored_type";

// Whether `type`, read as text, is what the log holds (`stored`, the same as a blob): not when
// the text was not valid UTF-8 and read with its bad bytes replaced.
bool storedTypeIsText(const QString &type, const SqlValue &stored)
{
    if (!type.contains(QChar::ReplacementCharacter))
        return true;
    const auto *bytes = std::get_if<QByteArray>(&stored);
    return !bytes || *bytes == type.toUtf8();
}

// A row of `log` as a `LogRow`. A value the row cannot hold goes to `unreadable` with its
// column instead of failing the read.
LogRow readLogRow(const SqlRow &row)
{
    LogRow r;
    const auto read = [&](const char *column, auto reader) {
        const QString name = QLatin1String(column);
        try {
            return (row.*reader)(name);
        } catch (const DatabaseException &) {
            // Still fails for a column the row lacks: that is no damaged row but another table.
            r.unreadable.append({name, SqlValues::describe(row.value(name))});
            return decltype((row.*reader)(name))();
        }
    };
    r.id = read("id", &SqlRow::readInt).value_or(0);
    r.type = read("type", &SqlRow::readText).value_or(QString());
    // Text that is not valid UTF-8 reads with its bad bytes replaced: another type than the
    // row holds, which no filter asks for by its text.
    if (!storedTypeIsText(r.type, row.value(QLatin1String(storedTypeColumn)))) {
        r.unreadable.append({QStringLiteral("type"), r.type});
        r.type.clear();
    }
    r.ts = read("ts", &SqlRow::readDateTime).value_or(QDateTime());
    if (const auto data = read("data", &SqlRow::readText)) {
        try {
            r.data = readJson(data->toStdString(), storedJsonMaxDepth);
        } catch (const JsonReadError &) {
            r.unreadable.append({QStringLiteral("data"), *data});
        }
    }
    r.source = LogRowSources::fromIndex(read("source", &SqlRow::readInt).value_or(0));
    r.value = read("value", &SqlRow::readInt);
    r.error = read("error", &SqlRow::readText);
    return r;
}

} // namespace

QCoro::Task<std::optional<qint64>> Database::insertLogEntry(QString type, LogEntryOptions options)
{
    try {
        // The present moment needs no trip through the local time zone to become seconds.
        const SqlValue ts = options.ts ? SqlValues::dateTime(*options.ts)
                                       : SqlValue(QDateTime::currentSecsSinceEpoch());
        const qint64 source = qint64(m_source);
        const auto alive = m_lifeline.guard();
        // The texts of the data and the error are made on the database's thread, in the row's
        // job: a large record (`jsonData`) is no stretch of the user-interface thread.
        auto pending = run(
            [type, options = std::move(options), ts, source](SqliteConnection &c) mutable {
                // Let go here, at the job's end: a large record is freed on this thread too.
                const LogEntryOptions taken = std::move(options);
                std::optional<QString> errorText;
                if (!taken.error.isNull()) {
                    DataValue::Map error =
                        taken.error.isMap()
                            ? taken.error.toMap()
                            : DataValue::Map{{QStringLiteral("err"), taken.error.describe()}};
                    if (taken.stack)
                        error.insert(QStringLiteral("stack"), *taken.stack);
                    errorText = JsonConverter::toSql(error);
                }
                std::optional<QString> dataText;
                if (taken.jsonData) {
                    dataText = taken.pure ? QString::fromStdString(taken.jsonData->dump())
                                          : JsonConverter::toSql(DataValue(*taken.jsonData));
                } else if (!taken.data.isNull()) {
                    dataText = taken.pure ? QString::fromStdString(taken.data.toJson().dump())
                                          : JsonConverter::toSql(taken.data);
                }
                const SqlParams params{ts,
                                       type,
                                       source,
                                       taken.value ? SqlValue(*taken.value) : SqlValues::null(),
                                       SqlValues::optionalText(dataText),
                                       SqlValues::optionalText(errorText)};
                return c.insert(
                    QStringLiteral("INSERT INTO log (ts, type, source, value, data, error) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                    params);
            },
            JobKind::write);
        const qint64 id = co_await pending;
        if (alive)
            notifyUpdated({QStringLiteral("log")}, UpdateKind::insert);
        co_return id;
    } catch (const std::exception &e) {
        ErrorReport::print(QStringLiteral("Error in insertLogEntry(%1)").arg(type), e);
    } catch (...) {
        ErrorReport::print(QStringLiteral("Error in insertLogEntry(%1)").arg(type),
                           std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<std::vector<LogRow>> Database::getLogEntries(LogQuery query)
{
    QStringList types = query.typeList.value_or(QStringList());
    if (!query.type.isEmpty())
        types = QStringList{query.type};

    QStringList conditions;
    SqlParams params;
    const auto markList = [&params](const auto &values) {
        QStringList marks;
        for (const auto &value : values) {
            params.push_back(value);
            marks.append(QStringLiteral("?%1").arg(params.size()));
        }
        return marks.join(QStringLiteral(", "));
    };
    // A type given alone replaces the lists.
    const QList<QByteArray> storedTypes =
        query.type.isEmpty() ? query.storedTypes : QList<QByteArray>();
    if (types.size() + storedTypes.size() > 1 && !types.contains(QStringLiteral("mark")))
        types.append(QStringLiteral("mark"));
    QStringList typeConditions;
    if (types.size() == 1)
        typeConditions.append(QStringLiteral("type = %1").arg(markList(types)));
    else if (types.size() > 1)
        typeConditions.append(QStringLiteral("type IN (%1)").arg(markList(types)));
    // Matched by their bytes, whether the log holds them as text or as a blob.
    if (!storedTypes.isEmpty())
        typeConditions.append(
            QStringLiteral("CAST(type AS BLOB) IN (%1)").arg(markList(storedTypes)));
    if (!typeConditions.isEmpty())
        conditions.append(QStringLiteral("(%1)").arg(typeConditions.join(QStringLiteral(" OR "))));
    if (query.after) {
        params.push_back(*query.after);
        conditions.append(QStringLiteral("id > ?%1").arg(params.size()));
    }
    if (query.before) {
        params.push_back(*query.before);
        conditions.append(QStringLiteral("id < ?%1").arg(params.size()));
    }
    QString sql = QStringLiteral("SELECT *, CAST(type AS BLOB) AS %1 FROM log")
                      .arg(QLatin1String(storedTypeColumn));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += query.byId ? QStringLiteral(" ORDER BY id DESC") : QStringLiteral(" ORDER BY ts DESC");
    if (query.limit) {
        params.push_back(qint64(*query.limit));
        sql += QStringLiteral(" LIMIT ?%1").arg(params.size());
    }

    auto pending = run([sql, params](SqliteConnection &c) {
        std::vector<LogRow> rows;
        for (const SqlRow &row : c.select(sql, params))
            rows.push_back(readLogRow(row));
        return rows;
    });
    co_return co_await pending;
}

QCoro::Task<std::vector<GetLogCountsListResult>> Database::getLogCountsList()
{
    auto pending = run([](SqliteConnection &c) {
        std::vector<GetLogCountsListResult> counts;
        for (const SqlRow &row : c.select(
                 QStringLiteral("SELECT type, CAST(type AS BLOB) AS %1, COUNT(*) AS count FROM log "
                                "GROUP BY type ORDER BY count DESC")
                     .arg(QLatin1String(storedTypeColumn)))) {
            GetLogCountsListResult result;
            result.count = row.readInt(QStringLiteral("count")).value_or(0);
            const SqlValue &type = row.value(QStringLiteral("type"));
            const SqlValue &stored = row.value(QLatin1String(storedTypeColumn));
            const auto *text = std::get_if<QString>(&type);
            result.type = text ? *text : SqlValues::describe(type);
            if (!text || !storedTypeIsText(*text, stored)) {
                const auto *bytes = std::get_if<QByteArray>(&stored);
                result.stored = bytes ? *bytes : QByteArray();
            }
            counts.push_back(std::move(result));
        }
        return counts;
    });
    co_return co_await pending;
}

QCoro::Task<int> Database::clearLogBefore(QDateTime time)
{
    SqlParams params{SqlValues::dateTime(time)};
    QStringList tables{QStringLiteral("log")};
    co_return co_await customUpdate(QStringLiteral("DELETE FROM log WHERE ts < ?1"),
                                    std::move(params), std::move(tables), UpdateKind::remove);
}

QCoro::Task<int> Database::cleanLog()
{
    QElapsedTimer timer;
    timer.start();
    const QDateTime now = QDateTime::currentDateTime();
    const KeepLog &keep = keepLog();
    SqlParams params{SqlValues::dateTime(now.addSecs(-generalLimitSeconds)),
                     SqlValues::dateTime(now.addSecs(-keep.seconds))};
    QStringList marks;
    for (const QString &type : keep.types) {
        params.push_back(type);
        marks.append(QStringLiteral("?%1").arg(params.size()));
    }
    const QString sql =
        QStringLiteral("DELETE FROM log WHERE ts < ?1 OR (ts < ?2 AND type IN (%1))")
            .arg(marks.join(QStringLiteral(", ")));

    const auto alive = m_lifeline.guard();
    std::exception_ptr failure;
    int removed = 0;
    try {
        QStringList tables{QStringLiteral("log")};
        removed = co_await customUpdate(sql, params, std::move(tables), UpdateKind::remove);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return removed;

    if (failure) {
        LogEntryOptions report;
        report.data = DataValue::Map{{QStringLiteral("table"), QStringLiteral("log")}};
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            report.error = QString::fromUtf8(e.what());
        } catch (...) {
            report.error = QStringLiteral("unknown error");
        }
        co_await insertLogEntry(QStringLiteral("cleanLogReport"), report);
        co_return 0;
    }

    Log::note(StringColors::greenBold(removed == 0 ? QStringLiteral("No log rows were cleared")
                                      : removed == 1
                                          ? QStringLiteral("1 log row cleared")
                                          : QStringLiteral("%1 log rows cleared").arg(removed)));
    DurationEx::ShortTextOptions precise;
    precise.precise = true;
    LogEntryOptions report;
    report.data = DataValue::Map{
        {QStringLiteral("table"), QStringLiteral("log")},
        {QStringLiteral("took"),
         DurationEx::shortText(std::chrono::microseconds(timer.nsecsElapsed() / 1000), precise)}};
    report.value = removed;
    co_await insertLogEntry(QStringLiteral("cleanLogReport"), report);
    co_return removed;
}
