// Stored items (`db_items`), calendar events (`events`) and last-online times (`laston`).
#include "database/database.h"
#include "database/database_exception.h"
#include "database/db_items_companion.h"
#include "database/event_data.h"
#include "database/event_record.h"
#include "database/events_companion.h"
#include "database/sqlite_connection.h"

#include "database/error_report.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "framework/off_thread.h"
#include "utils/extensions/duration_ex.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/string_colors.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// Well below the number of parameters one SQLite statement may bind.
constexpr int maxIdsPerStatement = 500;
constexpr int lastOnBatchRows = 100;

QString placeholders(qsizetype count, qsizetype first = 1)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?%1").arg(first + i));
    return marks.join(QStringLiteral(", "));
}

// `other` of an events row: the flags that have no column, NULL when none holds.
std::optional<QString> otherOf(const EventRecord &event)
{
    if (!event.allDay && !event.isPublic)
        return std::nullopt;
    Json other = Json::object();
    if (event.allDay)
        other["allDay"] = true;
    if (event.isPublic)
        other["isPublic"] = true;
    return QString::fromStdString(other.dump());
}

} // namespace

QCoro::Task<qint64> Database::saveItem(QString type, QString id, QString rawDataString)
{
    DbItemsCompanion row;
    row.type = type;
    row.id = id;
    row.data = std::optional<QString>(rawDataString);
    // Only the instant is stored: the UTC form spares a time-zone lookup per item, and the
    // client database stores tens of thousands at once.
    row.updateTime = QDateTime::currentDateTimeUtc();
    co_return co_await insertOnConflictUpdate(row);
}

QCoro::Task<int> Database::saveItems(QString type, std::vector<ItemData> items)
{
    if (items.empty() || closedToThisSession(QStringList{QStringLiteral("db_items")}))
        co_return 0;
    const QDateTime updateTime = QDateTime::currentDateTimeUtc();
    const auto rowOf = [type, updateTime](const QString &id, std::optional<QString> data) {
        DbItemsCompanion row;
        row.type = type;
        row.id = id;
        row.data = std::move(data);
        row.updateTime = updateTime;
        return row;
    };
    // Every row has the same columns: the first one gives the statement.
    const DbItemsCompanion first = rowOf(items.front().id, QString());
    checkIntegrity(first);
    const QString sql = upsertSql(first, first.toColumns());
    const auto alive = m_lifeline.guard();
    auto pending = run(
        [sql, rowOf, items = std::move(items)](SqliteConnection &c) mutable {
            for (const ItemData &item : items) {
                const DbItemsCompanion row = rowOf(item.id, QString::fromStdString(item.data));
                c.select(sql, companionParams(row));
            }
            const int written = int(items.size());
            // Freed here, on the database's thread: the job itself goes on the caller's thread
            // once its answer is taken, and a batch of people's texts freed there holds that
            // thread's loop for a stretch.
            std::vector<ItemData>().swap(items);
            return written;
        },
        JobKind::writeSeveral);
    const int written = co_await pending;
    if (alive)
        notifyUpdated({QStringLiteral("db_items")}, UpdateKind::insert);
    co_return written;
}

QCoro::Task<std::optional<DataValue::Map>> Database::loadItem(QString type, QString id)
{
    // (Braced lists stay out of co_await expressions: GCC 12 cannot keep their arrays.)
    SqlParams params{type, id};
    QStringList tables{QStringLiteral("db_items")};
    const auto row = co_await customSelectSingleOrNull(
        QStringLiteral("SELECT rowid,update_time,data FROM db_items WHERE type=:type AND id=:id"),
        std::move(params), std::move(tables));
    if (!row)
        co_return std::nullopt;

    const QString dataText = row->readText(QStringLiteral("data")).value_or(QString());
    Json data;
    try {
        data = readJson(dataText.toStdString(), storedJsonMaxDepth);
    } catch (const JsonReadError &e) {
        throw DatabaseException(QStringLiteral("Stored %1 %2 is not JSON: %3")
                                    .arg(type, id, QString::fromUtf8(e.what())));
    }
    if (!data.is_object())
        throw DatabaseException(QStringLiteral("Stored %1 %2 is not a JSON object").arg(type, id));

    const qint64 rowId = std::get<qint64>(row->at(0));
    DataValue::Map map;
    map.insert(QStringLiteral("rowId"), rowId);
    map.insert(QStringLiteral("update_time"),
               row->readDateTime(QStringLiteral("update_time")).value_or(QDateTime()));
    for (auto it = data.begin(); it != data.end(); ++it)
        map.insert(QString::fromStdString(it.key()), DataValue(it.value()));
    // The stored data may carry a member of that name; the row's own number is the true one.
    map.insert(QStringLiteral("rowId"), rowId);
    co_return map;
}

QCoro::Task<int> Database::clearAllPersonas()
{
    SqlParams params{QStringLiteral("persona")};
    QStringList tables{QStringLiteral("db_items")};
    co_return co_await customUpdate(QStringLiteral("DELETE FROM db_items WHERE type=:type"),
                                    std::move(params), std::move(tables), UpdateKind::remove);
}

QCoro::Task<int> Database::clearAllLastOn()
{
    SqlParams params;
    QStringList tables{QStringLiteral("laston")};
    co_return co_await customUpdate(QStringLiteral("DELETE FROM laston"), std::move(params),
                                    std::move(tables), UpdateKind::remove);
}

QCoro::Task<int> Database::clearAllEvents()
{
    SqlParams params;
    QStringList tables{QStringLiteral("events")};
    co_return co_await customUpdate(QStringLiteral("DELETE FROM events"), std::move(params),
                                    std::move(tables), UpdateKind::remove);
}

QCoro::Task<> Database::saveEvent(EventRecord event)
{
    if (event.shouldSaveToDatabase) {
        // The event belongs in the table now: an earlier queued removal of it is out of date.
        m_pendingRemovals.removeAll(event.id);
        EventsCompanion row;
        row.id = event.id;
        row.type = event.eventType;
        row.notify = event.shouldNotify ? std::optional<bool>(true) : std::nullopt;
        row.updateTime = QDateTime::currentDateTime();
        row.startTime = event.startTime;
        row.endTime = event.endTime;
        row.summary = event.summary;
        row.description = event.description;
        row.location = event.location;
        row.actors = event.actorsString;
        row.other = otherOf(event);
        // `shown` and `audio_notified` stay absent: a new row starts without them and an
        // existing row keeps its notification marks.
        co_await insertOnConflictUpdate(row);
    } else if (event.mightBeInTable) {
        // Not waited for; a failure is reported like any other of the database.
        detached(removeEvent(event.id), [id = event.id](std::exception_ptr error) {
            ErrorReport::print(QStringLiteral("Error removing event %1").arg(id), error);
        });
    }
}

QCoro::Task<> Database::removeEvent(QString id)
{
    if (!m_pendingRemovals.contains(id))
        m_pendingRemovals.append(id);
    if (m_removalHeld)
        co_return;
    co_await finalizeRemove();
}

void Database::waitRemove()
{
    m_removalHeld = true;
}

QCoro::Task<> Database::finalizeRemove()
{
    m_removalHeld = false;
    if (m_pendingRemovals.isEmpty())
        co_return;
    const QStringList ids = m_pendingRemovals;
    m_pendingRemovals.clear();

    const auto alive = m_lifeline.guard();
    std::exception_ptr failure;
    try {
        // Several statements under one savepoint: the whole batch is removed or none of it.
        auto pending = run(
            [ids](SqliteConnection &c) {
                for (qsizetype from = 0; from < ids.size(); from += maxIdsPerStatement) {
                    const QStringList chunk = ids.mid(from, maxIdsPerStatement);
                    SqlParams params(chunk.begin(), chunk.end());
                    c.execute(QStringLiteral("DELETE FROM events WHERE id IN (%1)")
                                  .arg(placeholders(chunk.size())),
                              params);
                }
            },
            JobKind::writeSeveral);
        co_await pending;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure) {
        // Not dropped: the next removal or finalize tries these again.
        for (const QString &id : ids) {
            if (!m_pendingRemovals.contains(id))
                m_pendingRemovals.append(id);
        }
        std::rethrow_exception(failure);
    }
    notifyUpdated({QStringLiteral("events")}, UpdateKind::remove);
}

QCoro::Task<std::vector<EventData>> Database::_getEvents(QString sql, SqlParams params)
{
    if (closedToThisSession(QStringList{QStringLiteral("events")}))
        co_return {};
    auto pending = run([sql, params](SqliteConnection &c) {
        std::vector<EventData> events;
        for (const SqlRow &row : c.select(sql, params)) {
            EventData e;
            e.rowId = std::get<qint64>(row.at(0));
            e.id = row.readText(QStringLiteral("id")).value_or(QString());
            e.shown = row.readDateTime(QStringLiteral("shown"));
            e.startTime = row.readDateTime(QStringLiteral("start_time")).value_or(QDateTime());
            e.endTime = row.readDateTime(QStringLiteral("end_time")).value_or(QDateTime());
            if (row.columns().contains(QStringLiteral("type"))) {
                e.eventType = row.readText(QStringLiteral("type"));
                e.summary = row.readText(QStringLiteral("summary"));
                e.audioNotified = row.readBool(QStringLiteral("audio_notified"));
            }
            events.push_back(e);
        }
        return events;
    });
    co_return co_await pending;
}

QCoro::Task<std::vector<EventData>> Database::getNotifyEvents(QDateTime from, QDateTime to)
{
    SqlParams params{SqlValues::dateTime(to), SqlValues::dateTime(from)};
    co_return co_await _getEvents(
        QStringLiteral("SELECT rowid, id, shown, start_time, end_time, type, summary, "
                       "audio_notified FROM events "
                       "WHERE notify = 1 AND start_time < ?1 AND end_time >= ?2"),
        std::move(params));
}

QCoro::Task<std::vector<EventData>> Database::getEventsFromSetSimple(QSet<qint64> rowIds)
{
    QList<qint64> ids(rowIds.begin(), rowIds.end());
    std::vector<EventData> events;
    const auto alive = m_lifeline.guard();
    for (qsizetype from = 0; from < ids.size(); from += maxIdsPerStatement) {
        const QList<qint64> chunk = ids.mid(from, maxIdsPerStatement);
        SqlParams params(chunk.begin(), chunk.end());
        if (!alive)
            co_return events;
        const auto part = co_await _getEvents(
            QStringLiteral("SELECT rowid, id, shown, start_time, end_time FROM events "
                           "WHERE rowid IN (%1)")
                .arg(placeholders(chunk.size())),
            params);
        events.insert(events.end(), part.begin(), part.end());
    }
    co_return events;
}

QCoro::Task<int> Database::setEventAudioNotify(bool value, QString id)
{
    SqlParams params{SqlValues::boolean(value), id};
    QStringList tables{QStringLiteral("events")};
    co_return co_await customUpdate(
        QStringLiteral("UPDATE events SET audio_notified = ?1 WHERE id = ?2"), std::move(params),
        std::move(tables), UpdateKind::update);
}

QCoro::Task<int> Database::saveLastOn(LastOnQueue &queue)
{
    QElapsedTimer timer;
    timer.start();
    // Taken in one move; each batch reads its own entries (the queue may hold tens of
    // thousands of people after a client database).
    const quint64 generation = queue.generation();
    auto entries = std::make_shared<LastOnQueue::Taken>(queue.takeAll());

    const auto alive = m_lifeline.guard();
    int total = 0;
    int batches = 0;
    for (qsizetype from = 0; from < entries->size(); from += lastOnBatchRows) {
        // Dropped meanwhile (the session that queued them ended): the rest is not written,
        // since the next session's table is no place for it.
        if (queue.generation() != generation)
            break;
        QList<LastOnQueue::Entry> batch;
        for (qsizetype i = from; i < std::min(entries->size(), from + lastOnBatchRows); ++i)
            batch.append(entries->at(i));
        ++batches;
        SqlParams params;
        params.reserve(std::size_t(batch.size() * 2));
        QStringList rows;
        for (const LastOnQueue::Entry &e : batch) {
            params.push_back(e.id);
            params.push_back(SqlValues::dateTime(e.lastOn));
            rows.append(QStringLiteral("(?%1, ?%2)").arg(params.size() - 1).arg(params.size()));
        }
        const QString sql = QStringLiteral("INSERT OR REPLACE INTO laston (id, ts) VALUES ") +
                            rows.join(QStringLiteral(", "));
        bool failed = false;
        try {
            if (!alive)
                throw DatabaseException(QStringLiteral("The database is closed"));
            QStringList tables{QStringLiteral("laston")};
            total += co_await customUpdate(sql, params, std::move(tables), UpdateKind::insert);
        } catch (const std::exception &e) {
            ErrorReport::print(QStringLiteral("Error in updating personaOnlien Table"), e);
            failed = true;
        }
        // Not dropped: these people are written with the next call (of the same session).
        if (failed && queue.generation() == generation)
            queue.requeue(batch);
    }
    // Freed off this thread: tens of thousands of entries.
    releaseOffThread(std::move(entries));
    if (batches > 0) {
        Log::note(StringColors::yellow(
            QStringLiteral("Update table laston: %1 sql commands total of %2 lines, took %3")
                .arg(batches)
                .arg(total)
                .arg(DurationEx::longText(std::chrono::microseconds(timer.nsecsElapsed() / 1000),
                                          false))));
    }
    co_return total;
}
