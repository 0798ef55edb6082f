/*
 * Exercises the notification tool's page, its background alarm tasks and its test notification
 * against recorded platform calls, a temporary database and a fixed clock. Before each case init()
 * installs a new database, platform double and clock override, and cleanup() takes them down
 * again. Cases that need alarms also create a recording scheduler, which the page reaches through
 * AlarmScheduler::setInstance() and the tasks receive in their environment. The cases then drive
 * the page or a task and compare the recorded call strings, the log rows and the page's state.
 * Where work finishes on a later turn of the event loop they poll with the QTRY macros, and
 * elsewhere they await the returned task.
 */
#include "database/database.h"
#include "database/log_entry_options.h"
#include "database/log_query.h"
#include "framework/uncaught_errors.h"
#include "pages/toolbox/notifications/notification_example.h"
#include "pages/toolbox/notifications/notification_tasks.h"
#include "support/process_state.h"
#include "support/recording_alarm_scheduler.h"
#include "support/recording_notification_platform.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "support/test_await.h"
#include "utils/corvane/notifications.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/platform/audio.h"
#include "utils/platform/method_channel.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QTest>

#include "test_registry.h"

using toolbox::notifications::NotificationExample;
namespace NotificationTasks = toolbox::notifications::NotificationTasks;

namespace {

// The moment the cases run at: 10:30:20 on a December morning.
const QDateTime notificationNow(QDate(2026, 12, 15), QTime(10, 30, 20));

// Gets the id from minuteAlarmId() itself, so the expected call strings follow its numbering. The
// date must stay the same as that of notificationNow, as the ids are compared with those of alarms
// set on that day.
QString minuteId(const QTime &time)
{
    return QString::number(NotificationTasks::minuteAlarmId(QDateTime(QDate(2026, 12, 15), time)));
}

// Keeps the order of the rows, so comparisons also check the order in which the page lists them. A
// row without a type gives an empty string rather than being dropped, so it still shows up as a
// difference.
QStringList typesOf(const QList<LogRow> &rows)
{
    QStringList types;
    for (const LogRow &row : rows)
        types << fromStd(row.map().value("type", std::string()));
    return types;
}

// Looks once, without waiting, and returns nullptr if no control matches yet. Either the object
// name or the accessible name will do.
InkWell *findNotificationControl(QWidget &page, const QString &name)
{
    for (InkWell *control : page.findChildren<InkWell *>()) {
        if (control->objectName() == name || control->accessibleName() == name)
            return control;
    }
    return nullptr;
}

// The control once the page has built it (it builds on a later turn of the event loop).
InkWell *notificationControl(QWidget &page, const QString &name)
{
    // The lambda stores each attempt in found, so the pointer that ends the wait is the one
    // returned. If the wait times out, qFatal ends the whole test process, which is why callers
    // can use the result without a null check.
    InkWell *found = nullptr;
    if (!QTest::qWaitFor([&] { return (found = findNotificationControl(page, name)) != nullptr; }))
        qFatal("No control named %s", qPrintable(name));
    return found;
}

} // namespace

// The notification tool over recording doubles of the platform: its chain of alarms, its
// log rows, the test notification, and what it does where the platform has none of these.
class TestNotificationsTool : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init()
    {
        // Settings must have settled before the preference is removed. Removing it keeps a timer
        // left on by an earlier run from leaking into this case.
        await(Settings::instance().settled());
        Provider::provideRoot(&Settings::instance());
        Settings::instance().prefs()->remove(NotificationExample::timerPreference);
        m_temp = std::make_unique<TempDatabase>();
        m_platform = std::make_unique<RecordingNotificationPlatform>();
        Notifications::Dependencies deps;
        // Both are raw pointers into objects owned by this fixture, so m_platform and m_temp have
        // to exist before this point and outlive the use of the Notifications instance.
        deps.platform = m_platform.get();
        deps.database = &m_temp->db();
        deps.deviceReady = [] { return QtFuture::makeReadyFuture(); };
        Notifications::setInstance(std::make_shared<Notifications>(deps));
        // The override makes the page see 10:30:20, and expected times such as 10:31:20 rest on
        // it.
        m_clock = std::make_unique<ViewClock::Override>(notificationNow);
    }
    void cleanup()
    {
        // Runs while the platform double and database still exist, because the Notifications
        // instance from init() was given raw pointers to them. The fixture's own objects then go
        // in the reverse order of their creation. Qt Test uses one object for all cases, so they
        // would otherwise live on into the next init().
        ProcessState::reset();
        Settings::instance().prefs()->remove(NotificationExample::timerPreference);
        m_clock.reset();
        m_platform.reset();
        m_temp.reset();
    }

    void chainOnAndOff()
    {
        auto scheduler = std::make_shared<RecordingAlarmScheduler>();
        AlarmScheduler::setInstance(scheduler);
        NotificationExample page(&m_temp->db());
        await(page.setTimerActive(true));
        // The repeating alarm has a period of 900000 ms, or 15 minutes. The one-shot falls exactly
        // 60 seconds after the fixed clock: 10:30:20 gives 10:31:20, with the seconds kept.
        QCOMPARE(scheduler->calls,
                 QStringList({"periodic 2147418113 every 900000 ms wakeup reboot",
                              "oneShot 2147418114 at 10:31:20 exact idle wakeup reboot"}));
        QVERIFY(page.timerOn());
        // Compared without polling, so the awaited task has to write its row and read the log back
        // before it finishes.
        QCOMPARE(typesOf(page.logRows()), QStringList{"on"});

        // Drops the two scheduling calls, so the next comparison covers switching off alone. No
        // minute alarm was set in this case, yet five are cancelled: the cancelling does not
        // depend on which ones exist.
        scheduler->calls.clear();
        await(page.setTimerActive(false));
        // Exactly seven: both alarms of the chain, then the minute alarms of this minute and
        // the next four.
        QCOMPARE(scheduler->calls,
                 QStringList(
                     {"cancel 2147418113", "cancel 2147418114", "cancel " + minuteId(QTime(10, 30)),
                      "cancel " + minuteId(QTime(10, 31)), "cancel " + minuteId(QTime(10, 32)),
                      "cancel " + minuteId(QTime(10, 33)), "cancel " + minuteId(QTime(10, 34))}));
        QVERIFY(!page.timerOn());
        // Off removes the preference rather than storing false.
        QVERIFY(!Settings::instance().prefs()->containsKey(NotificationExample::timerPreference));
        QCOMPARE(typesOf(page.logRows()), QStringList({"on", "off"}));
    }

    // The desktop: the first alarm call fails, and the switch and "clear" change nothing.
    void withoutAlarmsNothingChanges()
    {
        // No scheduler is installed in this case, so the page meets the default one. Activating a
        // control returns nothing to await, and the failure is therefore observed through the
        // uncaught error handler.
        QStringList heard;
        UncaughtErrors::setHandler(
            [&heard](const QString &error, const QString &) { heard << error; });
        // A row of the tool's own type, so that "clear" would have something to delete if it went
        // ahead.
        LogEntryOptions kept;
        kept.data = DataValue(Json{{"type", "periodicTask"}});
        const auto keptId =
            await(m_temp->db().insertLogEntry(NotificationTasks::logType, std::move(kept)));
        QVERIFY(keptId);
        NotificationExample page(&m_temp->db());
        // The page reads the log by itself after construction. Waiting for the row here makes the
        // later check for one row meaningful.
        QTRY_COMPARE(page.logRows().size(), 1);

        InkWell *toggle = nullptr;
        QTRY_VERIFY((toggle = notificationControl(page, QStringLiteral("Timer Test"))));
        toggle->activate();
        QTRY_COMPARE(heard, QStringList{"Alarms are not available on this platform"});
        QVERIFY(!page.timerOn());
        QVERIFY(!Settings::instance().prefs()->containsKey(NotificationExample::timerPreference));

        notificationControl(page, QStringLiteral("clear"))->activate();
        // The first message came from the switch, so a count of two shows that "clear" failed on
        // its own account.
        QTRY_COMPARE(heard.size(), 2);
        QCOMPARE(heard.last(), QStringLiteral("Alarms are not available on this platform"));
        // No row was written and none deleted.
        QTest::qWait(20);
        // The table is queried directly as well as through the page, since the page's list could
        // lag behind a change. The short wait before this gives a late write or deletion time to
        // happen, as polling cannot prove that nothing occurs.
        LogQuery query;
        query.type = NotificationTasks::logType;
        QCOMPARE(await(m_temp->db().getLogEntries(query)).size(), size_t(1));
        QCOMPARE(page.logRows().size(), 1);
    }

    void minuteTaskSchedulesTheNextTwoMinutes()
    {
        auto scheduler = std::make_shared<RecordingAlarmScheduler>();
        const qint64 alarm = NotificationTasks::minuteAlarmId(notificationNow);
        // The task gets its clock, scheduler and database as arguments and runs without a page.
        // Its alarms fall on whole minutes: from 10:30:20 they are 10:31:00 and 10:32:00, not
        // 10:31:20. Unlike the page's chain, they carry no reboot flag.
        await(NotificationTasks::oneMinuteTask(
            alarm, {[] { return notificationNow; }, scheduler, &m_temp->db()}));
        const QString at1031 = minuteId(QTime(10, 31));
        const QString at1032 = minuteId(QTime(10, 32));
        QCOMPARE(scheduler->calls,
                 QStringList({"initialize", "oneShot " + at1031 + " at 10:31:00 exact idle wakeup",
                              "oneShot " + at1032 + " at 10:32:00 exact idle wakeup"}));
        LogQuery query;
        query.type = NotificationTasks::logType;
        const auto rows = await(m_temp->db().getLogEntries(query));
        QCOMPARE(rows.size(), size_t(1));
        // One run writes a single row, stamped with the environment's clock. Beside the fixed
        // fields it has an entry for each scheduled minute, keyed by that alarm's id in decimal.
        const LogRow &row = rows.front();
        QCOMPARE(row.ts, notificationNow);
        QVERIFY(!row.error);
        const Json data = row.map();
        QCOMPARE(data.value("type", std::string()), std::string("oneMinuteTask"));
        QCOMPARE(data.value("timerId", qint64(0)), alarm);
        QCOMPARE(data.value("isolateId", qint64(0)), NotificationTasks::isolateId());
        QCOMPARE(data[toStd(at1031)], (Json{{"action", "set"}, {"dt", "10:31:00 am"}}));
        QCOMPARE(data[toStd(at1032)], (Json{{"action", "set"}, {"dt", "10:32:00 am"}}));
        QVERIFY(!data.contains("init_error"));
    }

    void tasksNeverFailOutward()
    {
        auto scheduler = std::make_shared<RecordingAlarmScheduler>();
        scheduler->initializeFails = true;
        // The environment shares the scheduler, so changing its failure flags between the two runs
        // affects the second without building a new environment.
        const auto env = NotificationTasks::TaskEnvironment{[] { return notificationNow; },
                                                            scheduler, &m_temp->db()};
        await(NotificationTasks::periodicTask(NotificationTasks::periodicAlarmId, env));
        // A scheduler that cannot start is recorded, and the minutes are still scheduled.
        LogQuery query;
        query.type = NotificationTasks::logType;
        auto rows = await(m_temp->db().getLogEntries(query));
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().map().value("init_error", std::string()),
                 std::string("The scheduler could not start"));
        // The same number of calls as the successful one-minute run records, so the failed start
        // cut nothing short.
        QCOMPARE(scheduler->calls.size(), 3);

        // Scheduling fails: the row is written all the same, with the failure as its error.
        scheduler->initializeFails = false;
        scheduler->failWith = QStringLiteral("Alarms are not available on this platform");
        await(NotificationTasks::oneShotRestartTask(NotificationTasks::restartAlarmId, env));
        rows = await(m_temp->db().getLogEntries(query));
        QCOMPARE(rows.size(), size_t(2));
        // Both rows come from the same fixed clock, so their timestamps cannot tell which is
        // newer. The larger id picks out the second run whatever order the query returns.
        const LogRow &failed = rows.front().id > rows.back().id ? rows.front() : rows.back();
        QCOMPARE(failed.map().value("type", std::string()), std::string("oneShotRestartTask"));
        // Checked first because error is optional: QVERIFY leaves the case on failure, before the
        // next line dereferences it.
        QVERIFY(failed.error);
        QVERIFY(failed.error->contains(QLatin1String("Alarms are not available")));
    }

    void rowColours_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("role"); // -1: none
        QTest::newRow("on") << "on" << int(ColorRole::toolRowOn);
        QTest::newRow("off") << "off" << int(ColorRole::toolRowOff);
        QTest::newRow("periodicTask") << "periodicTask" << int(ColorRole::toolRowPeriodic);
        QTest::newRow("oneShotRestartTask")
            << "oneShotRestartTask" << int(ColorRole::toolRowRestart);
        QTest::newRow("oneMinuteTask: none") << "oneMinuteTask" << -1;
        QTest::newRow("no type: none") << QString() << -1;
    }
    void rowColours()
    {
        QFETCH(QString, type);
        QFETCH(int, role);
        LogRow row;
        row.ts = notificationNow;
        // For the empty type the row keeps no data at all, which covers a row without a JSON
        // object rather than one with an empty type.
        if (!type.isEmpty())
            row.data = Json{{"type", toStd(type)}};
        const auto colour = NotificationExample::rowBoxDecoration(row);
        QCOMPARE(colour ? int(*colour) : -1, role);
        // The label is the minute count since the epoch, a colon and the time of day. It does not
        // depend on the type, so each data row expects the same text.
        QCOMPARE(NotificationExample::rowLabel(row),
                 QString::number(DateTimeEx::minutesSinceEpoch(notificationNow)) +
                     QStringLiteral(":10:30:20 am"));
    }

    void testNotificationShownAndDismissed()
    {
        int reads = 0;
        // The handler captures this list by reference and reports it as the active notifications.
        // Id 5 stands beside the tool's own id as some other notification. Cancelling does not
        // change the list, so both ids remain there to be tapped later.
        QList<qint64> showing{Notifications::customActionId, 5};
        MethodChannel::setHandler(
            QString::fromLatin1(Audio::channelName), [&](const QString &method, const Json &) {
                if (method == QLatin1String("getActiveNotifications")) {
                    ++reads;
                    return Json(std::vector<qint64>(showing.cbegin(), showing.cend()));
                }
                // Any other method is answered with the channel names.
                return Json::array({"Meetings"});
            });
        NotificationExample page(&m_temp->db());
        QTRY_COMPARE(page.activeIds(), showing);
        QTRY_COMPARE(page.channelNames(), std::optional<QStringList>(QStringList{"Meetings"}));

        notificationControl(page, QStringLiteral("Pre Notify"))->activate();
        // Compared straight after activate(), so the notification must reach the platform within
        // that call, not on a later turn.
        QCOMPARE(m_platform->shown.size(), 1);
        const NotificationData &shown = m_platform->shown.first();
        QCOMPARE(shown.id, Notifications::customActionId);
        QCOMPARE(shown.payload.value("id", std::string()), std::string("263279"));
        QCOMPARE(shown.payload.value("state", std::string()), std::string("dismiss"));
        QVERIFY(shown.body.contains(QLatin1String("This is a test meeting")));

        // The page has already read the active list while loading, so both records start afresh to
        // count what the dismissal causes. The cancel is immediate, while the two reads that
        // follow it arrive later and are polled for.
        m_platform->calls.clear();
        reads = 0;
        notificationControl(page, QStringLiteral("Dismiss"))->activate();
        QCOMPARE(m_platform->calls, QStringList{"cancel 990000000"});
        QTRY_COMPARE(reads, 2);

        // A tap on the test notification's id dismisses it, and the meeting with it.
        m_platform->calls.clear();
        InkWell *id = nullptr;
        QTRY_VERIFY((id = notificationControl(page, QStringLiteral("990000000"))));
        id->activate();
        QCOMPARE(m_platform->calls, QStringList({"cancel 990000000", "cancel 990000000"}));
        m_platform->calls.clear();
        // Tapping another id cancels that one alone, in contrast to the two cancels above.
        notificationControl(page, QStringLiteral("5"))->activate();
        QCOMPARE(m_platform->calls, QStringList{"cancel 5"});
    }

    void timingsOfTheTestMeeting_data()
    {
        QTest::addColumn<QDateTime>("now");
        // The enum travels as an int, a type Qt Test columns already know, and is cast back when
        // the case runs.
        QTest::addColumn<int>("timing");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QString>("state");
        using T = NotificationExample::Timing;
        // A second moment, 80 seconds after notificationNow, which changes the outcome for the
        // same timing. At 10:31:40 "before" starts at 10:35, still 3 min 20 s ahead, and gives
        // "notify". At 10:30:20 it starts at 10:30, 20 seconds ago, and gives "ongoing".
        const QDateTime at1031(QDate(2026, 12, 15), QTime(10, 31, 40));
        QTest::newRow("Pre Notify")
            << at1031 << int(T::preNotify) << QTime(10, 50) << QTime(11, 5) << "dismiss";
        QTest::newRow("Before") << at1031 << int(T::before) << QTime(10, 35) << QTime(10, 50)
                                << "notify";
        QTest::newRow("Durring") << at1031 << int(T::during) << QTime(10, 20) << QTime(11, 0)
                                 << "ongoing";
        QTest::newRow("After") << at1031 << int(T::after) << QTime(9, 30) << QTime(9, 45)
                               << "after";
        // The start is the nearest five-minute mark, which may have passed already.
        QTest::newRow("Before, at 10:30:20")
            << notificationNow << int(T::before) << QTime(10, 30) << QTime(10, 45) << "ongoing";
    }
    void timingsOfTheTestMeeting()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, timing);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QString, state);
        const EventData meeting =
            NotificationExample::testMeeting(NotificationExample::Timing(timing), now);
        QCOMPARE(meeting.startTime.time(), start);
        QCOMPARE(meeting.endTime.time(), end);
        QCOMPARE(meeting.rowId, Notifications::customActionId);
        QCOMPARE(meeting.id, QStringLiteral("263279"));
        QCOMPARE(meeting.actorList->size(), size_t(3));
        // Uses the same now as the meeting, since the state comes from comparing the two. For
        // example, at 10:31:40 a meeting that ended at 9:45 gives "after".
        const NotificationData content = Notifications::buildNotificationContent(meeting, now);
        QCOMPARE(fromStd(content.payload.value("state", std::string())), state);
    }

    void clearDeletesTheRowsOfTheTool()
    {
        // A working scheduler is needed here because clear() cancels alarms first, and a failure
        // there leaves the rows in place.
        auto scheduler = std::make_shared<RecordingAlarmScheduler>();
        AlarmScheduler::setInstance(scheduler);
        await(m_temp->db().insertLogEntry(QStringLiteral("mark")));
        NotificationExample page(&m_temp->db());
        await(page.setTimerActive(true));
        QCOMPARE(page.logRows().size(), 1);
        QVERIFY(page.lastLogId() > 0);
        scheduler->calls.clear();
        await(page.clear());
        // The same number of cancels as switching the timer off makes. The list is empty
        // afterwards, so no "off" row is left behind by it.
        QCOMPARE(scheduler->calls.size(), 7);
        QVERIFY(page.logRows().isEmpty());
        QCOMPARE(page.lastLogId(), 0);
        LogQuery query;
        query.type = NotificationTasks::logType;
        QVERIFY(await(m_temp->db().getLogEntries(query)).empty());
        // Rows of other types stay.
        query.type = QStringLiteral("mark");
        QCOMPARE(await(m_temp->db().getLogEntries(query)).size(), size_t(1));
    }

    void overlappingReadsListEachRowOnce()
    {
        for (int i = 0; i < 5; ++i) {
            // Built anew on each pass, because the options are moved into the insert.
            LogEntryOptions row;
            row.data = DataValue(Json{{"type", "oneMinuteTask"}});
            await(m_temp->db().insertLogEntry(NotificationTasks::logType, std::move(row)));
        }
        // The page's own first read and two more, all in flight at once.
        NotificationExample page(&m_temp->db());
        // startTask() sets the reads going without waiting, which lets them overlap. Awaiting each
        // in turn would run them one after another and miss the case.
        const auto second = startTask(page.redoLog());
        const auto third = startTask(page.redoLog());
        QTRY_VERIFY(second->done && third->done);
        QCOMPARE(page.logRows().size(), 5);
        // The set drops duplicates, so five rows with five distinct ids means that none is
        // repeated and none is missing.
        QSet<qint64> ids;
        for (const LogRow &row : page.logRows())
            ids.insert(row.id);
        QCOMPARE(ids.size(), 5);
    }

    void leavingDismissesTheTestNotification()
    {
        {
            // The inner scope destroys the page before the comparison. Clearing the calls after
            // construction leaves just those made on the way out, and the cancel must happen
            // during destruction, as nothing waits for it.
            NotificationExample page(&m_temp->db());
            m_platform->calls.clear();
        }
        QCOMPARE(m_platform->calls, QStringList{"cancel 990000000"});
    }

private:
    // Set in init() and released in cleanup(), so each case has its own.
    std::unique_ptr<TempDatabase> m_temp;
    std::unique_ptr<RecordingNotificationPlatform> m_platform;
    std::unique_ptr<ViewClock::Override> m_clock;
};

// The moc include after this is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would be missing at link time.
CORVANE_TEST_MAIN(TestNotificationsTool)
#include "tst_notifications_tool.moc"
