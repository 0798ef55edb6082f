/*
 * Tests how items, calendar events and last-online times are stored, by writing through `Database`
 * and reading back through the same handle or over a second connection to the file. Every test
 * starts on a new database, so row numbers, triggers and queued removals do not carry over.
 * Refused writes are provoked with triggers, and `tablesUpdated` signals are counted to tell how
 * many statements ran. Calls are normally awaited to their end; tests of held removals and dropped
 * writes act between a call and its completion.
 */
#include "database/database.h"
#include "database/database_exception.h"
#include "database/event_data.h"
#include "database/event_record.h"
#include "support/raw_sqlite.h"
#include "support/temp_database.h"

#include "support/test_await.h"
#include "test_registry.h"
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

// Stored items, calendar events with their notification marks, and last-online times.
class TestDatabaseItems : public QObject
{
    Q_OBJECT
private:
    // Set only between `init` and `cleanup`; `db()` and the helpers below dereference it
    // unchecked.
    std::unique_ptr<TempDatabase> m_temp;
    Database &db() { return m_temp->db(); }

    static QDateTime at(int hour, int minute, int second = 0)
    {
        // One fixed day, so times differ only by the clock: at(9, 49, 59) is one second before
        // at(9, 50).
        return QDateTime(QDate(2024, 6, 3), QTime(hour, minute, second), Qt::LocalTime);
    }

    static EventRecord meeting(const QString &id, const QDateTime &start, const QDateTime &end)
    {
        // All three flags are on, which makes `saveEvent` store the row. Tests switch single flags
        // off to reach the other outcomes.
        EventRecord e;
        e.id = id;
        e.eventType = QStringLiteral("meeting");
        e.startTime = start;
        e.endTime = end;
        e.summary = QStringLiteral("Summary ") + id;
        e.actorsString = QStringLiteral("7:1,9:2");
        e.shouldNotify = true;
        e.shouldSaveToDatabase = true;
        e.mightBeInTable = true;
        return e;
    }

    // Waits for the answer, so a stored row can be read from the file straight afterwards.
    void save(const EventRecord &e) { await(db().saveEvent(e)); }

    QStringList eventIds()
    {
        // Sorted by id, so that comparisons do not depend on the order of insertion.
        RawSqlite raw(m_temp->path());
        return raw.column(QStringLiteral("SELECT id FROM events ORDER BY id"));
    }

    QString eventColumn(const QString &column, const QString &id)
    {
        // Both arguments go into the SQL text as they are, so `id` must not hold a quote. A null
        // column reads as the text "NULL", which the tests compare with.
        RawSqlite raw(m_temp->path());
        return raw.value(QStringLiteral("SELECT %1 FROM events WHERE id = '%2'").arg(column, id));
    }

    void makeReadOnly(const QString &table, const QString &when)
    {
        // `when` is split at its first space, because a trigger's condition stands after the table
        // name. "INSERT WHEN NEW.id = '0'" gives "BEFORE INSERT ON laston WHEN NEW.id = '0'"; a
        // plain "DELETE" leaves the condition empty and refuses every row. The trigger is named
        // after the table, and tests drop it by that name.
        RawSqlite raw(m_temp->path());
        raw.exec(QStringLiteral("CREATE TRIGGER ro_%1 BEFORE %2 ON %1 %3 "
                                "BEGIN SELECT RAISE(FAIL, 'refused'); END")
                     .arg(table, when.section(QLatin1Char(' '), 0, 0), when.section(' ', 1)));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each of its data rows.
    void init() { m_temp = std::make_unique<TempDatabase>(); }

    void cleanup() { m_temp.reset(); }

    void itemsStoreLoadAndClear()
    {
        const qint64 first =
            await(db().saveItem("persona", "7", R"({"nickname":"Ann","rowId":999,"ts":5})"));
        // Same id under another type: it must neither replace the persona nor go when the personas
        // are cleared.
        await(db().saveItem("project", "7", R"({"name":"P"})"));
        // Stored again: same row, new data.
        const qint64 again =
            await(db().saveItem("persona", "7", R"({"nickname":"Anne","rowId":999})"));
        QCOMPARE(again, first);

        const auto loaded = await(db().loadItem("persona", "7"));
        QVERIFY(loaded);
        QStringList keys;
        for (const auto &[key, value] : *loaded)
            keys.append(key);
        // The first save's "ts" is gone, so saving again replaces the data instead of merging it.
        // The row's own columns come before the stored members, and "rowId" appears once.
        QCOMPARE(keys, (QStringList{"rowId", "update_time", "nickname"}));
        // The row's own number wins over a stored member of that name.
        QCOMPARE(loaded->value("rowId").toInt(), first);
        QVERIFY(loaded->value("update_time").isDateTime());
        QCOMPARE(loaded->value("nickname").toString(), QStringLiteral("Anne"));
        QCOMPARE(await(db().loadItem("persona", "8")), std::nullopt);

        // One row is counted: the two saves of persona "7" share it, and the project is not a
        // persona.
        QCOMPARE(await(db().clearAllPersonas()), 1);
        QCOMPARE(await(db().loadItem("persona", "7")), std::nullopt);
        QVERIFY(await(db().loadItem("project", "7")));
    }

    void eventRows_data()
    {
        QTest::addColumn<bool>("notify");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<QString>("notifyColumn");
        QTest::addColumn<QString>("otherColumn");
        // A false flag is not written as 0 or false: `notify` becomes NULL, and `other` names only
        // the flags that are set, or is NULL when neither is.
        QTest::newRow("private meeting to notify") << true << false << false << "1"
                                                   << "NULL";
        QTest::newRow("all-day public memo") << false << true << true << "NULL"
                                             << R"({"allDay":true,"isPublic":true})";
        QTest::newRow("public only") << false << false << true << "NULL"
                                     << R"({"isPublic":true})";
    }

    void eventRows()
    {
        QFETCH(bool, notify);
        QFETCH(bool, allDay);
        QFETCH(bool, isPublic);
        QFETCH(QString, notifyColumn);
        QFETCH(QString, otherColumn);
        EventRecord e = meeting("e1", at(10, 0), at(11, 0));
        e.shouldNotify = notify;
        e.allDay = allDay;
        e.isPublic = isPublic;
        save(e);
        QCOMPARE(eventColumn("notify", "e1"), notifyColumn);
        QCOMPARE(eventColumn("other", "e1"), otherColumn);
        QCOMPARE(eventColumn("actors", "e1"), QStringLiteral("7:1,9:2"));
        // Times are stored as whole seconds since the epoch.
        QCOMPARE(eventColumn("start_time", "e1"), QString::number(at(10, 0).toSecsSinceEpoch()));
        QCOMPARE(eventColumn("shown", "e1"), QStringLiteral("NULL"));
    }

    void savingAgainKeepsTheNotificationMarks()
    {
        save(meeting("e1", at(10, 0), at(11, 0)));
        QCOMPARE(await(db().setEventAudioNotify(true, "e1")), 1);
        // Marks the event as shown for its 10:00 start, directly in the table. After the move to
        // 10:30 the mark must still hold the 10:00 value, while the summary and start time follow
        // the new record.
        await(db().customUpdate("UPDATE events SET shown = start_time WHERE id = ?1",
                                {QStringLiteral("e1")}));
        EventRecord moved = meeting("e1", at(10, 30), at(11, 30));
        moved.summary = QStringLiteral("Moved");
        save(moved);
        QCOMPARE(eventColumn("audio_notified", "e1"), QStringLiteral("1"));
        QCOMPARE(eventColumn("shown", "e1"), QString::number(at(10, 0).toSecsSinceEpoch()));
        QCOMPARE(eventColumn("summary", "e1"), QStringLiteral("Moved"));
        QCOMPARE(eventColumn("start_time", "e1"), QString::number(at(10, 30).toSecsSinceEpoch()));
        // An unknown id is no error: the answer is the number of rows changed, here zero.
        QCOMPARE(await(db().setEventAudioNotify(false, "missing")), 0);
    }

    void eventsThatDoNotBelong()
    {
        save(meeting("old", at(8, 0), at(9, 0)));
        save(meeting("other", at(8, 0), at(9, 0)));
        EventRecord ended = meeting("old", at(8, 0), at(9, 0));
        ended.shouldSaveToDatabase = false; // a kept type that ended too long ago
        save(ended);
        EventRecord notKept = meeting("other", at(8, 0), at(9, 0));
        notKept.shouldSaveToDatabase = false;
        // With this flag off as well, the save does not remove the row that is already there.
        // "old" keeps the flag on, and its row goes.
        notKept.mightBeInTable = false;
        save(notKept);
        // Polled, because the removal may reach the file after `save` has returned.
        QTRY_COMPARE(eventIds(), QStringList{"other"});
    }

    void removalsHeldThenDeletedTogether()
    {
        for (const char *id : {"a", "b", "c", "d"})
            save(meeting(QLatin1String(id), at(8, 0), at(9, 0)));
        // Created after the four saves, so that only the removals are counted.
        QSignalSpy updates(&db(), &Database::tablesUpdated);
        db().waitRemove();
        for (const char *id : {"a", "b", "c"}) {
            auto removal = db().removeEvent(QLatin1String(id));
            QVERIFY(removal.isReady()); // held: completes at once
        }
        // Nothing has been deleted yet: the held ids wait for `finalizeRemove`.
        QCOMPARE(eventIds().size(), 4);
        await(db().finalizeRemove());
        QCOMPARE(eventIds(), QStringList{"d"});
        QCOMPARE(updates.size(), 1); // one statement for the three
        QVERIFY(!db().removalHeld());
        // The hold is over, so this removal goes to the file without another `finalizeRemove`.
        await(db().removeEvent("d"));
        QVERIFY(eventIds().isEmpty());
    }

    void aFailedRemovalIsQueuedAgain()
    {
        save(meeting("a", at(8, 0), at(9, 0)));
        save(meeting("b", at(8, 0), at(9, 0)));
        makeReadOnly("events", "DELETE");
        // Turns the exception into a result that can be checked. The closure must outlive its
        // coroutine, which reaches the captures through it; `await` finishes the task while
        // `failing` is still in scope.
        auto failing = [&]() -> QCoro::Task<bool> {
            try {
                co_await db().removeEvent("a");
            } catch (const DatabaseException &) {
                co_return true;
            }
            co_return false;
        };
        QVERIFY(await(failing()));
        // The id went back to the queue although its caller was told of the failure.
        QCOMPARE(db().pendingRemovals(), QStringList{"a"});
        {
            RawSqlite raw(m_temp->path());
            raw.exec(QStringLiteral("DROP TRIGGER ro_events"));
        }
        // Removing "b" takes the queued "a" along, so one call empties both the table and the
        // queue.
        await(db().removeEvent("b"));
        QVERIFY(eventIds().isEmpty());
        QVERIFY(db().pendingRemovals().isEmpty());
    }

    void storingAnEventCancelsItsQueuedRemoval()
    {
        save(meeting("a", at(8, 0), at(9, 0)));
        db().waitRemove();
        // Started but not awaited: the removal is only queued while the hold lasts. The save that
        // follows must take "a" out of the queue, or `finalizeRemove` would delete the row just
        // stored.
        startTask(db().removeEvent("a"));
        save(meeting("a", at(8, 0), at(9, 0)));
        await(db().finalizeRemove());
        QCOMPARE(eventIds(), QStringList{"a"});
    }

    // An event is read when it is to notify, starts before the window's end and ends at or after
    // its start. An end at 09:50 therefore counts and one at 09:49:59 does not, while a start at
    // 10:30 is already too late.
    void theNotifyWindow_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("notify");
        QTest::addColumn<bool>("read");
        // The window is 09:50 to 10:30.
        QTest::newRow("starts inside") << at(10, 15) << at(11, 0) << true << true;
        QTest::newRow("ends at the window's start") << at(9, 0) << at(9, 50) << true << true;
        QTest::newRow("spans the window") << at(9, 0) << at(12, 0) << true << true;
        QTest::newRow("starts at the window's end") << at(10, 30) << at(11, 0) << true << false;
        QTest::newRow("ended a second before") << at(9, 0) << at(9, 49, 59) << true << false;
        QTest::newRow("not to notify") << at(10, 0) << at(10, 20) << false << false;
    }

    void theNotifyWindow()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, notify);
        QFETCH(bool, read);
        EventRecord e = meeting("w", start, end);
        e.shouldNotify = notify;
        save(e);
        // The audio mark does not keep an event out of the result; it comes back in
        // `audioNotified`.
        await(db().setEventAudioNotify(true, "w"));
        const auto rows = await(db().getNotifyEvents(at(9, 50), at(10, 30)));
        QCOMPARE(rows.size(), std::size_t(read ? 1 : 0));
        if (!read)
            return;
        // The size check above returns on a mismatch, so there is exactly one row here.
        const EventData &row = rows.front();
        QVERIFY(row.rowId > 0);
        QCOMPARE(row.id, QStringLiteral("w"));
        QCOMPARE(row.eventType, std::optional<QString>("meeting"));
        QCOMPARE(row.startTime, start);
        QCOMPARE(row.endTime, end);
        QCOMPARE(row.summary, std::optional<QString>("Summary w"));
        QCOMPARE(row.audioNotified, std::optional<bool>(true));
        // Never marked as shown: the NULL column becomes an empty optional, not a zero time.
        QCOMPARE(row.shown, std::nullopt);
        QCOMPARE(row.toJson()["startTime"], Json(start.toString(Qt::ISODateWithMs).toStdString()));
    }

    void eventsByRowNumber()
    {
        save(meeting("a", at(8, 0), at(9, 0)));
        save(meeting("b", at(10, 0), at(11, 0)));
        save(meeting("c", at(12, 0), at(13, 0)));
        // A window wide enough for all three events, used to learn their row numbers.
        const auto all = await(db().getNotifyEvents(at(0, 0), at(23, 0)));
        QSet<qint64> wanted;
        for (const EventData &e : all) {
            if (e.id != QLatin1String("b"))
                wanted.insert(e.rowId);
        }
        // A number that no event has is passed over without an error.
        wanted.insert(4242);
        const auto rows = await(db().getEventsFromSetSimple(wanted));
        QStringList ids;
        for (const EventData &e : rows) {
            ids.append(e.id);
            QCOMPARE(e.eventType, std::nullopt); // not selected
        }
        // The query's order is not part of what is tested.
        ids.sort();
        QCOMPARE(ids, (QStringList{"a", "c"}));
    }

    void lastOnlineTimesInBatches()
    {
        LastOnQueue queue;
        // The 999 ms tell cutting from rounding: the stored second must be 1700000000, not
        // 1700000001.
        const QDateTime seen = QDateTime::fromMSecsSinceEpoch(1700000000999, Qt::LocalTime);
        for (int i = 0; i < 250; ++i)
            queue.add(QString::number(i), seen.addSecs(i));
        // The time added last wins even when it is earlier, and the queue still holds 250 entries,
        // not 251.
        queue.add(QStringLiteral("0"), seen.addSecs(-5)); // queued again: place kept, time new
        QSignalSpy statements(&db(), &Database::tablesUpdated);
        QCOMPARE(await(db().saveLastOn(queue)), 250);
        // Batches hold up to 100 times, so 250 take three statements: 100, 100 and 50.
        QCOMPARE(statements.size(), 3);
        QVERIFY(queue.isEmpty());
        RawSqlite raw(m_temp->path());
        QCOMPARE(raw.value("SELECT COUNT(*) FROM laston"), QStringLiteral("250"));
        QCOMPARE(raw.value("SELECT ts FROM laston WHERE id = '0'"),
                 QString::number(seen.toSecsSinceEpoch() - 5));
        QCOMPARE(raw.value("SELECT ts FROM laston WHERE id = '249'"),
                 QString::number(seen.toSecsSinceEpoch() + 249));

        // The queue is empty now, so a second save must not run a statement at all.
        statements.clear();
        QCOMPARE(await(db().saveLastOn(queue)), 0);
        QCOMPARE(statements.size(), 0);
    }

    void aFailedBatchIsQueuedAgain()
    {
        LastOnQueue queue;
        const QDateTime seen = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::LocalTime);
        for (int i = 0; i < 150; ++i)
            queue.add(QString::number(i), seen);
        // The second batch holds "120", which the file refuses.
        {
            RawSqlite raw(m_temp->path());
            raw.exec(QStringLiteral("CREATE TRIGGER ro_laston BEFORE INSERT ON laston "
                                    "WHEN NEW.id = '120' BEGIN SELECT RAISE(FAIL, 'no'); END"));
        }
        // Ids 0 to 99 are written. The batch of 100 to 149 fails as a whole because of "120", so
        // all fifty return to the queue. The failure shows only in the count; nothing is thrown.
        QCOMPARE(await(db().saveLastOn(queue)), 100);
        QCOMPARE(queue.size(), 50);
        // "130" is among the fifty queued again. Its time is replaced in place, so the next save
        // still writes 50.
        queue.add(QStringLiteral("130"), seen.addSecs(60)); // newer than the failed write
        {
            RawSqlite raw(m_temp->path());
            raw.exec(QStringLiteral("DROP TRIGGER ro_laston"));
        }
        QCOMPARE(await(db().saveLastOn(queue)), 50);
        RawSqlite raw(m_temp->path());
        QCOMPARE(raw.value("SELECT COUNT(*) FROM laston"), QStringLiteral("150"));
        QCOMPARE(raw.value("SELECT ts FROM laston WHERE id = '130'"),
                 QString::number(seen.toSecsSinceEpoch() + 60));
    }

    // A drop (a sign-out) while the times are written ends the write before its next
    // statement, failed batches included: nothing of it is written afterwards, nor queued for
    // the next session's write.
    void aDropEndsTheWrite_data()
    {
        QTest::addColumn<bool>("firstBatchFails");
        QTest::newRow("written batch first") << false;
        QTest::newRow("failed batch first") << true;
    }

    void aDropEndsTheWrite()
    {
        QFETCH(bool, firstBatchFails);
        LastOnQueue queue;
        const QDateTime seen = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::LocalTime);
        for (int i = 0; i < 250; ++i)
            queue.add(QString::number(i), seen);
        // Only the first batch holds "0", so that is the one refused.
        if (firstBatchFails)
            makeReadOnly(QStringLiteral("laston"), QStringLiteral("INSERT WHEN NEW.id = '0'"));
        // The first statement is on its way; the drop comes before its answer.
        const auto writing = startTask(db().saveLastOn(queue));
        queue.drop();
        // Runs the event loop until the write has ended; `value` is read only after that.
        QTRY_VERIFY(writing->done);
        // A statement already sent still counts: its 100 rows stay, and the other 150 are never
        // written. When it was refused, the answer is 0.
        QCOMPARE(*writing->value, firstBatchFails ? 0 : 100);
        // After a drop, even the refused batch is not put back.
        QVERIFY(queue.isEmpty());
        RawSqlite raw(m_temp->path());
        QCOMPARE(raw.value("SELECT COUNT(*) FROM laston"),
                 QString::number(firstBatchFails ? 0 : 100));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestDatabaseItems)
#include "tst_database_items.moc"
