#include "database/database.h"
#include "database/log_query.h"
#include "database/log_row.h"
#include "support/fake_calendar.h"
#include "support/fake_updates.h"
#include "support/json_print.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/changes/corvane_changes.h"
#include "utils/corvane/changes/update_loop.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/day.h"
#include "utils/extensions/date_time_ex.h"

#include "test_registry.h"
#include <QCoroFuture>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

// A signed-in client whose service double answers the change poll and the calendar update.
struct UpdateRig
{
    SessionFixture fixture;
    FakeUpdates updates{fixture.service};
    FakeCalendar calendar{fixture.service};
    Corvane *client = nullptr;
    qint64 firstRow = 0;

    UpdateRig()
    {
        firstRow = lastLogRowId();
        fixture.scriptSignIn();
        client = &fixture.start();
    }

    UpdateLoop &loop() { return UpdateLoop::of(*client); }

    bool signIn() { return !fixture.signIn().has_value(); }

    // Waits for the pass running (the one sign-in starts), when there is one.
    void settle() { QTRY_VERIFY(!loop().updating()); }

    int calendarUpdates() const
    {
        return int(fixture.service.commandRequests(QStringLiteral("calendar.events.get")).size());
    }

    static qint64 lastLogRowId()
    {
        // Rows are read newest second first, so the last one is the greatest id.
        qint64 last = 0;
        for (const LogRow &row : await(Database::instance().getLogEntries()))
            last = std::max(last, row.id);
        return last;
    }

    // The "backgroundLog" rows written since the rig was made, oldest first.
    std::vector<LogRow> tickRows() const
    {
        LogQuery query;
        query.type = QStringLiteral("backgroundLog");
        query.after = firstRow;
        auto rows = await(Database::instance().getLogEntries(query));
        std::sort(rows.begin(), rows.end(),
                  [](const LogRow &a, const LogRow &b) { return a.id < b.id; });
        return rows;
    }
};

bool updateFailed(QFuture<bool> pass)
{
    try {
        await(std::move(pass));
        return false;
    } catch (...) {
        return true;
    }
}

Json storedCurChanges()
{
    return await(Database::instance().getData<Json>(QStringLiteral("curChanges"), true))
        .value_or(Json());
}

} // namespace

class TestUpdateLoop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    // Nothing seen yet: every value moves, both notifiers fire, the events changed since the
    // pass's own start are asked for and the change map is stored.
    void firstPassMovesEverything()
    {
        UpdateRig rig;
        rig.updates.changes = {
            {"changeid", 5}, {"plannerchangeid", 11}, {"chatchangeid", 3}, {"changecount", 40}};
        rig.updates.updatedEvents = Json::array({FakeCalendar::meeting(
            77, DateTimeEx::build(2031, 3, 10, 9), DateTimeEx::build(2031, 3, 10, 10))});
        QSignalSpy chat(&rig.client->chatNotifier(), &ChangeNotifier::changed);
        QSignalSpy count(&rig.client->countNotifier(), &ChangeNotifier::changed);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(rig.signIn());
        QTRY_COMPARE(rig.calendarUpdates(), 1);
        rig.settle();

        QCOMPARE(chat.count(), 1);
        QCOMPARE(count.count(), 1);
        const Json &changes = rig.client->changes();
        QCOMPARE(changes["planner"], Json(11));
        QCOMPARE(changes["chat"], Json(3));
        QCOMPARE(changes["count"], Json(40));
        const qint64 start = changes["cts"].get<qint64>();
        QVERIFY(start >= before);
        QCOMPARE(changes["plannerTs"], Json(start));
        const Json args =
            FakeCalendar::sentArgs(rig.fixture.service, QStringLiteral("calendar.events.get"))
                .first();
        QCOMPARE(args["type"], Json("home"));
        QCOMPARE(args["lastmodified"], Json(start));
        QVERIFY(CalendarEvent::shared(Json(77))->isReady());
        QTRY_COMPARE(storedCurChanges()["planner"], Json(11));
        QVERIFY(storedCurChanges().contains("ts"));

        // The same answer again moves nothing.
        QVERIFY(!await(rig.loop().update()));
        QCOMPARE(rig.calendarUpdates(), 1);
        QCOMPARE(chat.count(), 1);
    }

    // An error status leaves every value where it was and still stores the map.
    void failingPollMovesNothing()
    {
        UpdateRig rig;
        QVERIFY(rig.signIn());
        rig.settle();
        const Json before = rig.client->changes();
        rig.updates.changesStatus = 500;
        rig.updates.changes["plannerchangeid"] = 99;
        auto stats = std::make_shared<Json>(Json::object());
        const bool moved = await(rig.loop().update(stats));
        QVERIFY(!moved);
        QCOMPARE(rig.calendarUpdates(), 1);
        QCOMPARE(rig.client->changes()["planner"], before["planner"]);
        QVERIFY(rig.client->changes()["ts"].get<qint64>() >= before["ts"].get<qint64>());
        QTRY_COMPARE(storedCurChanges()["ts"], rig.client->changes()["ts"]);
        QVERIFY(!stats->contains("events"));
    }

    // Only the chat value moves: its notifier fires, no calendar update starts.
    void chatOnlyMove()
    {
        UpdateRig rig;
        QVERIFY(rig.signIn());
        rig.settle();
        QSignalSpy chat(&rig.client->chatNotifier(), &ChangeNotifier::changed);
        QSignalSpy count(&rig.client->countNotifier(), &ChangeNotifier::changed);
        rig.updates.changes["chatchangeid"] = 2;
        QVERIFY(await(rig.loop().update()));
        QCOMPARE(chat.count(), 1);
        QCOMPARE(count.count(), 0);
        QCOMPARE(rig.calendarUpdates(), 1);
        QCOMPARE(rig.client->curChat(), 2);
    }

    // A failed calendar update leaves its window to be asked again by the next pass.
    void failedCalendarUpdateIsAskedAgain()
    {
        UpdateRig rig;
        QVERIFY(rig.signIn());
        rig.settle();
        const Json cts = rig.client->changes()["cts"];
        rig.fixture.service.answerCommand(QStringLiteral("calendar.events.get"),
                                          FakeReply::apiFailure("busy"), FakeService::Once);
        rig.updates.changes["plannerchangeid"] = 2;
        QVERIFY(updateFailed(rig.loop().update()));
        QCOMPARE(rig.client->changes()["cts"], cts);
        QCOMPARE(rig.client->changes()["planner"], Json(1));

        QVERIFY(await(rig.loop().update()));
        const auto sent =
            FakeCalendar::sentArgs(rig.fixture.service, QStringLiteral("calendar.events.get"));
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[2]["lastmodified"], sent[1]["lastmodified"]);
        QVERIFY(rig.client->changes()["cts"] != cts);
        QCOMPARE(rig.client->changes()["planner"], Json(2));
    }

    // A pass that outlasts two or more ticks: they all wait, the older ones are recorded as
    // skipped, the newest runs a pass; their rows say they overran. (A loaded machine may let
    // more than two ticks pass before the loop is stopped.)
    void longPassSkipsATick()
    {
        UpdateRig rig;
        QVERIFY(rig.signIn());
        rig.settle();
        UpdateLoop &loop = rig.loop();
        loop.stop();
        rig.fixture.service.answerPathPrefix(QStringLiteral("/changes/"),
                                             FakeReply::json(rig.updates.changes).held(),
                                             FakeService::Once);
        const int ticks = loop.tickCount();
        loop.setInterval(std::chrono::milliseconds(30));
        loop.start();
        QTRY_COMPARE(rig.fixture.service.heldCount(), 1);
        QTRY_VERIFY(loop.tickCount() >= ticks + 3);
        loop.stop();
        const int ticked = loop.tickCount() - ticks;
        const int polls = int(FakeUpdates::polls(rig.fixture.service).size());
        rig.fixture.service.releaseHeld();

        QTRY_COMPARE(int(rig.tickRows().size()), ticked);
        const auto rows = rig.tickRows();
        QVERIFY(!rows[0].data["data"].contains("skipped"));
        QCOMPARE(rows[0].data["overrun"], Json());
        for (int i = 1; i < ticked - 1; ++i) {
            QCOMPARE(rows[i].data["overrun"], Json(true));
            QCOMPARE(rows[i].data["data"]["skipped"], Json(true));
        }
        const auto &last = rows[ticked - 1];
        QCOMPARE(last.data["overrun"], Json(true));
        QVERIFY(!last.data["data"].contains("skipped"));
        QVERIFY(last.data["data"].contains("changes"));
        QCOMPARE(rows[0].data["from"], Json("f"));
        QCOMPARE(rows[0].data["checkForChanges"], Json(true));
        QCOMPARE(rows[0].data["version"], Json(6));
        // One pass for all the waiting ticks.
        QCOMPARE(int(FakeUpdates::polls(rig.fixture.service).size()), polls + 1);
    }

    // The first tick at or after local midnight makes every day notify, once.
    void firstTickAfterMidnightRedrawsTheDays()
    {
        UpdateRig rig;
        QVERIFY(rig.signIn());
        rig.settle();
        const QDateTime evening = DateTimeEx::build(2031, 3, 10, 23, 59, 50);
        QDateTime clock = evening;
        UpdateLoop &loop = rig.loop();
        loop.stop();
        loop.setClock([&clock] { return clock; });
        // The midnight a tick under the real clock noted would already lie behind this evening.
        UpdateLoop::tomorrow().reset();
        const auto day = Day::shared(DateTimeEx::build(2031, 3, 12));
        QSignalSpy redrawn(day.data(), &Item::changed);
        loop.setInterval(std::chrono::milliseconds(20));
        loop.start();
        QTRY_VERIFY(rig.tickRows().size() >= 1);
        QCOMPARE(redrawn.count(), 0);

        clock = DateTimeEx::build(2031, 3, 11, 0, 0, 5);
        QTRY_COMPARE(redrawn.count(), 1);
        const auto seen = rig.tickRows().size();
        QTRY_VERIFY(rig.tickRows().size() >= seen + 2);
        loop.stop();
        QCOMPARE(redrawn.count(), 1);
    }

    // Signed out, the loop is stopped, a tick does nothing and the change values seen, which
    // were the user's, are forgotten.
    void signOutStopsTheLoop()
    {
        UpdateRig rig;
        rig.updates.changes = {{"plannerchangeid", 11}};
        QVERIFY(rig.signIn());
        QVERIFY(rig.loop().isRunning());
        rig.settle();
        CorvaneChangeNotifier &planner =
            CorvaneChanges::instance().notifier(CorvaneChangeType::planner);
        QCOMPARE(planner.value().value, 11);
        await(rig.client->logout());
        QVERIFY(!rig.loop().isRunning());
        QCOMPARE(rig.client->changes(), Json::object());
        QCOMPARE(planner.value().value, 0);
        QVERIFY(await(rig.loop().getChanges()).empty());
    }
};

CORVANE_TEST_MAIN(TestUpdateLoop)
#include "tst_update_loop.moc"
