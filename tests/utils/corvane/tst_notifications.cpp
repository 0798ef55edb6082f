/*
 * Drives the meeting notifications against a temporary database, a platform that records what it
 * is asked to do, and a clock fixed at 10:00. A case saves events and runs a pass; the pass reads
 * the rows near the present time, shows, updates or cancels notifications, sounds alarms, writes
 * marks back to the rows and reports its steps in a statistics object. The cases then compare
 * those statistics, the marks and the recorded calls. Further cases cover overlapping and failing
 * passes, the texts of a notification, and taps, which lead to a page or a custom action.
 */
#include "support/json_print.h"
#include "support/recording_navigator.h"
#include "support/recording_notification_platform.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "utils/corvane/transport_fixture.h"

#include "database/database.h"
#include "database/event_data.h"
#include "database/event_record.h"
#include "database/log_query.h"
#include "database/log_row.h"
#include "database/sql_value.h"
#include "utils/corvane/actor.h"
#include "utils/corvane/item.h"
#include "utils/corvane/notifications.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/date_time_range_ex.h"
#include "utils/extensions/duration_ex.h"
#include "utils/extensions/string_extension.h"
#include "utils/settings/settings.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QCoroFuture>
#include <QTest>

namespace {

// 10:00 on a day far from today: every pass of these tests runs at this minute unless a case
// moves the clock.
QDateTime notifyAt(int hour, int minute, int second = 0)
{
    return DateTimeEx::build(2031, 3, 10, hour, minute, second);
}

// The bookkeeping over a database of its own, with recording platform and a fixed clock.
struct NotificationsRig
{
    // The order of the members matters: db is taken from temp, so temp must come first, and
    // notifications comes last so that it is destroyed before the database, platform and settings
    // it points to.
    TempDatabase temp;
    Database *db = &temp.db();
    TestSettings prefs;
    RecordingNotificationPlatform platform;
    // The clock handed to the bookkeeping reads this member at every call, so assigning to it
    // moves the time for the next pass.
    QDateTime now = notifyAt(10, 0);
    std::unique_ptr<Notifications> notifications;

    // The dependencies hold pointers into this rig and the clock captures this, so a rig must stay
    // where it was built; the test class keeps it behind a unique_ptr.
    NotificationsRig()
    {
        Notifications::Dependencies deps;
        deps.platform = &platform;
        deps.database = db;
        deps.settings = prefs.settings.get();
        // Already finished, so a pass never has to wait for the device here.
        deps.deviceReady = [] { return QtFuture::makeReadyFuture(); };
        deps.clock = [this] { return now; };
        notifications = std::make_unique<Notifications>(deps);
    }

    // Saving an id that already exists changes the row's times but leaves its alarm mark alone;
    // movedMeetingIsHandledAgain relies on this to move a meeting.
    void addRow(const QString &id, const QDateTime &start, const QDateTime &end,
                std::optional<QString> summary = QStringLiteral("Sync"))
    {
        EventRecord row;
        row.id = id;
        row.eventType = QStringLiteral("meeting");
        row.startTime = start;
        row.endTime = end;
        row.summary = summary;
        row.shouldNotify = true;
        row.shouldSaveToDatabase = true;
        row.mightBeInTable = true;
        await(db->saveEvent(row));
    }

    // Runs one pass to its end and returns what it reported. The object starts empty, so a pass
    // that found nothing to do gives {}.
    Json pass()
    {
        auto stats = std::make_shared<Json>(Json::object());
        await(notifications->update(stats));
        return *stats;
    }

    // The row's marks: whether it is shown for its present start, and its alarm mark.
    std::pair<bool, std::optional<bool>> marks(const QString &id)
    {
        // The row must exist, as the result is used without a check. The column shown holds a
        // start time rather than a flag: a row counts as shown only while that equals its present
        // start_time, so moving a meeting makes it unhandled again. The alarm mark has three
        // states: null before any pass handled the row, then true or false.
        SqlParams params{id};
        const auto row = await(db->customSelectSingleOrNull(
            QStringLiteral("SELECT shown, start_time, audio_notified FROM events WHERE id = ?1"),
            params));
        const auto shown = row->readDateTime(QStringLiteral("shown"));
        return {shown && shown == row->readDateTime(QStringLiteral("start_time")),
                row->readBool(QStringLiteral("audio_notified"))};
    }

    // Notifications are identified by the row's SQLite rowid, not by the event's id, so cases need
    // this to predict the statistics and the platform's lists. The row must exist.
    qint64 rowId(const QString &id)
    {
        SqlParams params{id};
        const auto row = await(db->customSelectSingleOrNull(
            QStringLiteral("SELECT rowid FROM events WHERE id = ?1"), params));
        return std::get<qint64>(row->at(0));
    }
};

// Whether a pass failed.
bool passFailed(QFuture<void> future)
{
    // Any exception counts, whatever its type: the cases care that the failure reaches the caller,
    // not which one it is.
    try {
        await(future);
    } catch (...) {
        return true;
    }
    return false;
}

// A row built by hand, without a database. The summary has an ampersand and angle brackets so that
// the content case can see them escaped.
EventData contentRow(const QDateTime &start, const QDateTime &end)
{
    EventData row;
    row.rowId = 7;
    row.id = QStringLiteral("12");
    row.startTime = start;
    row.endTime = end;
    row.summary = QStringLiteral("Plan & <review>");
    return row;
}

} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // A new rig for every test function and every data row, so no event, mark or recorded call
    // carries over.
    void init() { rig = std::make_unique<NotificationsRig>(); }
    void cleanup() { rig.reset(); }

    // At 10:00 a start at 11:00 lies too far ahead and an end at 9:49 too far back. Neither row is
    // counted, so even active_length is absent, and the first row's marks stay untouched.
    void emptyWindow()
    {
        rig->addRow(QStringLiteral("1"), notifyAt(11, 0), notifyAt(12, 0)); // after the window
        rig->addRow(QStringLiteral("2"), notifyAt(8, 0), notifyAt(9, 49));  // before it
        QCOMPARE(rig->pass(), Json::object());
        QCOMPARE(rig->marks(QStringLiteral("1")), std::pair(false, std::optional<bool>()));
        QVERIFY(rig->platform.shown.isEmpty());
    }

    // One meeting in the window, first seen by this pass.
    void firstPass_data()
    {
        // Each row is one meeting seen at 10:00. The alarm is due for the meetings 3 to 5 minutes
        // ahead and for the one in progress, but not at 20 minutes ahead or after the end.
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("silenced");
        QTest::addColumn<Json>("audio"); // the alarm keys the statistics get
        QTest::addColumn<bool>("alarmMark");

        QTest::newRow("20 minutes ahead")
            << notifyAt(10, 20) << notifyAt(11, 0) << false << Json::object() << false;
        QTest::newRow("3 minutes ahead")
            << notifyAt(10, 3) << notifyAt(11, 0) << false
            << Json{{"audio_play", {{"sound", "assets/sounds/meeting_3.mp3"}, {"id", "1"}}},
                    {"audio_set", "1"}}
            << true;
        // 210 seconds ahead still picks the sound for 3 minutes: the part of a minute is dropped,
        // not rounded up.
        QTest::newRow("3.5 minutes ahead")
            << notifyAt(10, 3, 30) << notifyAt(11, 0) << false
            << Json{{"audio_play", {{"sound", "assets/sounds/meeting_3.mp3"}, {"id", "1"}}},
                    {"audio_set", "1"}}
            << true;
        QTest::newRow("5 minutes ahead")
            << notifyAt(10, 5) << notifyAt(11, 0) << false
            << Json{{"audio_play", {{"sound", "assets/sounds/meeting_5.mp3"}, {"id", "1"}}},
                    {"audio_set", "1"}}
            << true;
        QTest::newRow("started")
            << notifyAt(9, 55) << notifyAt(10, 25) << false
            << Json{{"audio_play", {{"sound", "assets/sounds/meeting_ongoing.mp3"}, {"id", "1"}}},
                    {"audio_set", "1"}}
            << true;
        // Silencing swaps audio_play for audio_skipped, but the alarm mark is set all the same, so
        // the meeting counts as dealt with.
        QTest::newRow("silenced") << notifyAt(10, 3) << notifyAt(11, 0) << true
                                  << Json{{"audio_skipped", "1"}, {"audio_set", "1"}} << true;
        // Ended five minutes ago, so still within the window: it is counted and shown, without an
        // alarm.
        QTest::newRow("ended") << notifyAt(9, 0) << notifyAt(9, 55) << false << Json::object()
                               << false;
    }
    void firstPass()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, silenced);
        QFETCH(Json, audio);
        QFETCH(bool, alarmMark);
        rig->prefs.settings->setSilenceAlarm(silenced);
        rig->addRow(QStringLiteral("1"), start, end);
        // Read before the pass because the nlog entry is keyed by it: the first meeting shown
        // gives {"<rowid>": "show 1"}, where the 1 is the event's id.
        const qint64 rowId = rig->rowId(QStringLiteral("1"));

        Json expected{{"active_length", 1}};
        for (auto it = audio.begin(); it != audio.end(); ++it)
            expected[it.key()] = it.value();
        expected["nlog"] = Json{{std::to_string(rowId), "show 1"}};
        const Json stats = rig->pass();
        QCOMPARE(stats, expected);
        const auto [shown, alarm] = rig->marks(QStringLiteral("1"));
        QVERIFY(shown);
        // A null mark and a false one both mean that no alarm was handled.
        QCOMPARE(alarm.value_or(false), alarmMark);
        QCOMPARE(rig->platform.shown.size(), 1);
        // A silenced alarm sets the mark too, so the number of sounds played follows audio_play,
        // not audio_set.
        QCOMPARE(rig->platform.played.size(), audio.contains("audio_play") ? 1 : 0);

        // Handled for this start: the next pass leaves it alone.
        QCOMPARE(rig->pass(), (Json{{"active_length", 1}}));
        QCOMPARE(rig->platform.shown.size(), 1);
    }

    void movedMeetingIsHandledAgain()
    {
        rig->addRow(QStringLiteral("1"), notifyAt(10, 3), notifyAt(11, 0));
        rig->pass();
        QCOMPARE(rig->marks(QStringLiteral("1")), std::pair(true, std::optional(true)));

        // Moved 20 minutes later: marked shown again, its alarm mark cleared first.
        rig->addRow(QStringLiteral("1"), notifyAt(10, 20), notifyAt(11, 0));
        // The old alarm mark is still true after the move, while the shown mark no longer matches
        // the new start. That mismatch is what makes the next pass take up the meeting again.
        QCOMPARE(rig->marks(QStringLiteral("1")), std::pair(false, std::optional(true)));
        const Json stats = rig->pass();
        QVERIFY(stats.contains("nlog"));
        QVERIFY(!stats.contains("audio_set"));
        // The mark is now false rather than null: the pass reset it because 20 minutes ahead is
        // too early for an alarm. Had it stayed true, the move to 10:04 below could not sound one.
        QCOMPARE(rig->marks(QStringLiteral("1")), std::pair(true, std::optional(false)));

        // Moved to 4 minutes ahead: the alarm is due for the new start.
        rig->addRow(QStringLiteral("1"), notifyAt(10, 4), notifyAt(11, 0));
        QCOMPARE(rig->pass()["audio_play"]["sound"], Json("assets/sounds/meeting_4.mp3"));
        QCOMPARE(rig->marks(QStringLiteral("1")), std::pair(true, std::optional(true)));
    }

    // While a pass runs, further calls start no pass of their own: they share its result and
    // together cause one more pass afterwards, so that changes made meanwhile are still picked up.
    void callsDuringAPassFoldIntoOne()
    {
        rig->addRow(QStringLiteral("1"), notifyAt(10, 20), notifyAt(11, 0));
        const QFuture<void> first = rig->notifications->update();
        // The pass must still be pending here, otherwise the three calls below would each begin a
        // pass instead of folding.
        QVERIFY(rig->notifications->isUpdating());
        QList<QFuture<void>> during;
        for (int i = 0; i < 3; ++i)
            during.append(rig->notifications->update());
        await(first);
        // Those who called during the pass get that pass's result.
        for (const QFuture<void> &future : during)
            QVERIFY(future.isFinished());
        // Exactly one further pass.
        QTRY_VERIFY(!rig->notifications->isUpdating());
        // A pass asks the platform once for its active notifications, so this counts passes: the
        // first plus one for the three calls together, not four.
        QCOMPARE(rig->platform.activeQueries, 2);
        await(rig->notifications->update());
        QCOMPARE(rig->platform.activeQueries, 3);
    }

    // With the database closed the pass throws. The error must reach the caller, and the updating
    // flag must be cleared all the same, or later calls would wait on a pass that never ends.
    void failedPassFailsItsCallers()
    {
        rig->db->close();
        QVERIFY(passFailed(rig->notifications->update()));
        QVERIFY(!rig->notifications->isUpdating());
        // One query: the platform was asked before the failure, and a failed pass is not repeated
        // unasked.
        QCOMPARE(rig->platform.activeQueries, 1);
        // The next call starts afresh.
        QVERIFY(passFailed(rig->notifications->update()));
        QCOMPARE(rig->platform.activeQueries, 2);
    }

    void showingNotifications()
    {
        rig->prefs.settings->setRemoveOldNotifications(true);
        rig->addRow(QStringLiteral("1"), notifyAt(10, 20), notifyAt(11, 0));
        rig->addRow(QStringLiteral("2"), notifyAt(9, 0), notifyAt(9, 55));  // finished
        rig->addRow(QStringLiteral("3"), notifyAt(14, 0), notifyAt(15, 0)); // outside the window
        // This pass marks meetings 1 and 2 as shown for their starts, so what the second pass does
        // with them comes from their being on display.
        rig->pass();
        const qint64 one = rig->rowId(QStringLiteral("1"));
        const qint64 two = rig->rowId(QStringLiteral("2"));
        const qint64 three = rig->rowId(QStringLiteral("3"));
        // Presents four notifications as being on display, the last one, 999, having no row at
        // all.
        rig->platform.active = {one, two, three, 999};
        // Leaves just the second pass's calls in shown. The cancelled list is not cleared, so the
        // comparison at the end also proves that the first pass cancelled nothing.
        rig->platform.shown.clear();

        const Json stats = rig->pass();
        QCOMPARE(stats["showing"], (Json{one, two, three, 999}));
        // A showing notification is updated even when handled for its start.
        QCOMPARE(stats["nlog"], (Json{{std::to_string(one), "update 1"}}));
        QCOMPARE(rig->platform.shown.size(), 1);
        // The finished one goes, and so does every one showing for a row outside the window.
        QCOMPARE(rig->platform.cancelled, (QList<qint64>{two, three, 999}));
    }

    void content_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("ended");
        // One meeting from 10:20 to 11:00, the same times content() uses; the rows differ in the
        // present time alone.
        const QDateTime start = notifyAt(10, 20);
        const QDateTime end = notifyAt(11, 0);
        QTest::newRow("upcoming") << notifyAt(10, 0)
                                  << "<b>Upcoming meeting</b> starting at " +
                                         DateTimeEx::shortTime(start)
                                  << "dismiss"
                                  << "meeting_v3" << true << false;
        // 2 minutes 20 seconds remain and the title says 3m: the title rounds up, whereas the
        // alarm sound for 3.5 minutes drops the fraction.
        QTest::newRow("starting soon") << notifyAt(10, 17, 40) << "<b>Upcoming meeting</b> in 3m"
                                       << "notify"
                                       << "meetingWithVibrate_v4" << false << false;
        QTest::newRow("ongoing") << notifyAt(10, 30)
                                 << "<b>Ongoing meeting</b> till " + DateTimeEx::shortTime(end)
                                 << "ongoing"
                                 << "meetingWithVibrate_v4" << false << false;
        // The end itself already counts as finished, as the present time equals it here.
        QTest::newRow("finished") << notifyAt(11, 0)
                                  << "<b>Meeting finished</b> at " + DateTimeEx::shortTime(end)
                                  << "after"
                                  << "meeting_v3" << false << true;
    }
    void content()
    {
        QFETCH(QDateTime, now);
        const EventData row = contentRow(notifyAt(10, 20), notifyAt(11, 0));
        const NotificationData data = Notifications::buildNotificationContent(row, now);
        // QTEST compares with the column of that name in the current data row, so those columns
        // need no fetching.
        QTEST(data.title, "title");
        QTEST(fromStd(data.payload["state"].get<std::string>()), "state");
        QTEST(data.channelKey, "channel");
        QTEST(!data.actions.isEmpty(), "button");
        QTEST(data.ended, "ended");
        QCOMPARE(data.id, 7);
        // The payload carries both ids as text, while the notification's own id is the number 7.
        QCOMPARE(data.payload["rowid"], Json("7"));
        QCOMPARE(data.payload["id"], Json("12"));
        QVERIFY(data.body.contains(QStringLiteral("Plan &amp; &lt;review&gt;")));
    }

    // Spells out the whole body for a meeting without a summary, which reads "Unknown". Of the two
    // actors only the head, 501, is named; the watching one, 502, is left out.
    void contentTexts()
    {
        EventData row = contentRow(notifyAt(10, 20), notifyAt(11, 0));
        row.summary.reset();
        row.actorList = Json::array(
            {Actor(QStringLiteral("501"), ActorState::attending, ActorInvolvement::head).toJson(),
             Actor(QStringLiteral("502"), ActorState::attending, ActorInvolvement::watch)
                 .toJson()});
        const QDateTime now = notifyAt(10, 0);
        // Built with the same helpers and the same present time as the body, then escaped as the
        // body is markup, so the comparison does not depend on how those helpers word a time.
        const QString timeText =
            StringExtension::htmlEscaped(DateTimeRangeEx::simpleSummary(row.range(), now));
        const NotificationData upcoming = Notifications::buildNotificationContent(row, now);
        QCOMPARE(upcoming.body, QStringLiteral("Unknown<br><br>") + timeText +
                                    QStringLiteral("<br>Starts in about ") +
                                    DurationEx::longText(std::chrono::minutes(20)) +
                                    QStringLiteral("<br><br>Unknown (id: 501)"));
        QCOMPARE(upcoming.actions, (QList<NotificationButton>{
                                       {QStringLiteral("dismiss"), QStringLiteral("Dismiss")}}));

        // With the alarm dealt with, a meeting about to start no longer vibrates.
        row.audioNotified = true;
        // At 10:18 the meeting is 2 minutes away, which would use the vibrating channel if the
        // alarm mark were not set.
        QCOMPARE(Notifications::buildNotificationContent(row, notifyAt(10, 18)).channelKey,
                 QStringLiteral("meeting_v3"));
        QCOMPARE(
            ChannelEx::notificationList().info(Channel::meetingWithVibrate).vibrationPattern.size(),
            7);
    }

    void tapsOnNotifications()
    {
        const auto navigator = RecordingNavigator::install();
        QList<qint64> handled;
        // The action is kept statically and captures a local list by reference, so it has to be
        // cleared before this function returns.
        Notifications::setCustomAction(
            [&](const NotificationAction &action) { handled.append(action.id); });

        NotificationAction custom;
        custom.id = Notifications::customActionId;
        await(rig->notifications->onActionRecieve(custom));
        QCOMPARE(handled, QList<qint64>{Notifications::customActionId});

        NotificationAction tap;
        tap.id = 7;
        // The page gets the event id without its prefix: "p-12" opens /event/12.
        tap.payload = Json{{"rowid", "7"}, {"id", "p-12"}, {"state", "notify"}};
        await(rig->notifications->onActionRecieve(tap));
        QCOMPARE(navigator->pushed, QList<Route>{EventPage(QStringLiteral("12"))});
        QCOMPARE(navigator->pushed.first().path, QStringLiteral("/event/12"));

        // Without a payload there is no event to open: nothing is pushed, and the log gets an
        // actionStream row with an error.
        NotificationAction empty;
        empty.id = 8;
        await(rig->notifications->onActionRecieve(empty));
        QCOMPARE(navigator->pushed.size(), 1);

        Notifications::clearCustomAction();
        LogQuery query;
        query.typeList =
            QStringList{QStringLiteral("actionStream"), QStringLiteral("customActionStream")};
        const auto rows = await(rig->db->getLogEntries(query));
        QStringList seen;
        for (const LogRow &row : rows) {
            // Leaves out rows of type mark, and adds " error" to a type whose row has an error, so
            // that the failed tap can be told from the good one.
            if (row.type != QLatin1String("mark"))
                seen.prepend(row.type + (row.error ? QStringLiteral(" error") : QString()));
        }
        // Rows of one second come back in no particular order.
        seen.sort();
        QCOMPARE(seen, (QStringList{"actionStream", "actionStream error", "customActionStream"}));
        // The item registry and the navigator are reached through static calls, outside the rig,
        // so they are put back here; left in place they would reach the next test function.
        Item::clear();
        Navigator::setInstance(nullptr);
    }

    // Listening may start once per object. The second call throws a std::logic_error, and the flag
    // is set only if its text matches, so a different logic error fails the case too.
    void listeningOnce()
    {
        await(rig->notifications->startListen());
        QVERIFY(rig->notifications->isListening());
        QVERIFY(rig->platform.listener);
        bool refused = false;
        try {
            await(rig->notifications->startListen());
        } catch (const std::logic_error &error) {
            refused = QString::fromUtf8(error.what()) == QLatin1String("Multiple Listen!");
        }
        QVERIFY(refused);
        rig->notifications->requestPermissions();
        QCOMPARE(rig->platform.permissionRequests, 1);
    }

private:
    std::unique_ptr<NotificationsRig> rig;
};

CORVANE_TEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
