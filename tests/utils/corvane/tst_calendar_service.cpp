/*
 * Drives the shared CalendarService instance through a CalendarRig that is built and signed in
 * anew for every test. The tests push event descriptions in with CalendarRig::load and read the
 * outcome back through redCount, list and the change signals. The accept-all test also puts its
 * events on the rig's fake calendar, because the answers travel there and can be refused or cut
 * off. Since the service outlives the single test, each one counts on starting with no invitation
 * left over.
 */
#include "framework/section_page.h"
#include "support/not_taken_spy.h"
#include "utils/corvane/calendar_invites.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/corvane/services/calendar_service.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a one-hour meeting with a single attendee, FakeCalendar::me, whose answer is `state`. The
// tests count the default 25 as still waiting for an answer and 100 as answered; a start at 9:00
// gives an end at 10:00.
Json invitation(qint64 id, const QDateTime &start, int state = 25)
{
    return FakeCalendar::meeting(id, start, start.addSecs(3600), {{FakeCalendar::me, state, 75}});
}

// Keeps the order that list() returns, so comparing the result checks the sorting as well as the
// membership. The caller passes `now`, which keeps the outcome independent of the clock.
QStringList inviteIds(CalendarService &service, const QDateTime &now)
{
    QStringList ids;
    for (const auto &event : service.list(now))
        ids.append(event->id());
    return ids;
}

} // namespace

class TestCalendarService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Qt Test runs this before every test function and every data row. If the sign-in check fails
    // here, that test is not run.
    void init()
    {
        rig = std::make_unique<CalendarRig>();
        QVERIFY(rig->signedIn);
    }
    // Ends the old rig before init() builds the next one. Without this the assignment in init()
    // would construct the new rig while the old one still existed.
    void cleanup() { rig.reset(); }

    void invitationsFollowTheEvents()
    {
        CalendarService &service = CalendarService::instance();
        QCOMPARE(service.id(), ServiceType::calendar);
        QCOMPARE(service.icon(),
                 (IconRef{QStringLiteral("IconsServices"), QStringLiteral("calendar")}));
        // Both spies are attached before the first load, so their counts cover every change in
        // this test.
        QSignalSpy changed(&service, &ServiceBase::changed);
        QSignalSpy counts(&service.countsNotifier(), &ChangeNotifier::changed);

        const Json invite = invitation(1, CalendarRig::at(10, 9));
        CalendarRig::load(invite);
        QCOMPARE(service.redCount(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(counts.count(), 1);
        // The same object again changes nothing.
        CalendarRig::load(invite);
        QCOMPARE(changed.count(), 1);

        // Neither a memo nor another type is an invitation, whatever the answer.
        Json memo = invitation(2, CalendarRig::at(10, 9));
        // The memo and the task carry the same unanswered state as a real invitation, so only the
        // type can keep them out of the count.
        memo["type"] = "memo";
        Json task = invitation(3, CalendarRig::at(10, 9));
        task["type"] = "task";
        CalendarRig::load(memo);
        CalendarRig::load(task);
        QCOMPARE(service.redCount(), 1);

        // A deleted meeting waits for no answer.
        Json deleted = invitation(1, CalendarRig::at(10, 9));
        // Only the flag differs from the invitation already loaded under id 1, so the drop from 1
        // to 0 is due to the deletion alone.
        deleted["deleted"] = true;
        CalendarRig::load(deleted);
        QCOMPARE(service.redCount(), 0);
        CalendarRig::load(invite);
        QCOMPARE(service.redCount(), 1);

        // Answered elsewhere: out of the list.
        CalendarRig::load(invitation(1, CalendarRig::at(10, 9), 100));
        QCOMPARE(service.redCount(), 0);
        // The four changes are 0 to 1 on the first load, 1 to 0 on deletion, 0 to 1 on the reload
        // and 1 to 0 on the answer. The repeated load, the memo and the task add none.
        QCOMPARE(counts.count(), 4);
        QCOMPARE(service.orangeCount(), 0);
    }

    // "Accept all" shows every answer at once; the answers that did not stay are told together,
    // one notice per reason, and their invitations come back.
    void acceptingAllTellsWhatDidNotStay_data()
    {
        QTest::addColumn<int>("refused"); // how many of the three; -1: none reaches the service
        QTest::addColumn<QStringList>("told");
        QTest::newRow("all taken") << 0 << QStringList();
        // The refused invitation is id 1, the one titled “Site walk”; a single failure is told by
        // its title, several by their number.
        QTest::newRow("one refused")
            << 1
            << QStringList{"Could not save your answer to “Site walk”: the service refused it"};
        QTest::newRow("all refused")
            << 3
            << QStringList{
                   "Could not save your answers to 3 invitations: the service refused them"};
        // No id is below or equal to -1, so the check refuses nothing in this row; the failure
        // comes from cutting the connection.
        QTest::newRow("unreachable") << -1
                                     << QStringList{"Could not save your answers to 3 "
                                                    "invitations: the service could not be "
                                                    "reached"};
    }
    void acceptingAllTellsWhatDidNotStay()
    {
        QFETCH(int, refused);
        QFETCH(QStringList, told);
        CalendarService &service = CalendarService::instance();
        // Each event goes to the fake server, which has to know it to take an answer, and into the
        // client, which has to list it. The ids 1 to 3 fall on days 10 to 12.
        for (int i = 0; i < 3; ++i) {
            Json invite = invitation(1 + i, CalendarRig::at(10 + i, 9));
            invite["summary"] = i == 0 ? "Site walk" : "Review";
            rig->calendar.add(invite);
            CalendarRig::load(invite);
        }
        // The first ones are refused, whatever order the answers arrive in.
        rig->calendar.setCheck([refused](qint64 id, const Json &) {
            // With `refused` at 1 only id 1 is refused; at 3 all of them are; at 0 or -1 none is,
            // since the ids start at 1.
            return id <= refused ? QStringLiteral("refused") : QString();
        });
        if (refused < 0)
            rig->cutOff();

        // Has to exist before the answers go out, or a notice could be missed.
        NotTakenSpy spy;
        auto accepting = startTask(
            CalendarInvites::answerAll(service.list(CalendarRig::at(1)), ActorState::attending));
        // Checked before the event loop is waited on: the invitations leave the list when the
        // answering starts, not when the server replies.
        QCOMPARE(service.redCount(), 0);
        QTRY_VERIFY(accepting->done);
        QCOMPARE(spy.told, told);
        // Refused answers bring their invitations back: 0, 1 or 3 of them, and all 3 when the
        // service cannot be reached.
        QCOMPARE(service.redCount(), refused < 0 ? 3 : refused);
    }

    // Meetings still to come are listed first, the nearest on top, followed by the ended ones, the
    // oldest on top. With noon on day 15 as now, that is days 16 and 17, then 13 and 14.
    void ordered()
    {
        CalendarService &service = CalendarService::instance();
        const QDateTime now = CalendarRig::at(15, 12);
        CalendarRig::load(invitation(1, CalendarRig::at(14, 9))); // ended yesterday
        CalendarRig::load(invitation(2, CalendarRig::at(17, 9))); // in two days
        CalendarRig::load(invitation(3, CalendarRig::at(16, 9))); // tomorrow
        CalendarRig::load(invitation(4, CalendarRig::at(13, 9))); // two days ago
        QCOMPARE(inviteIds(service, now), (QStringList{"3", "2", "4", "1"}));
    }

    void signOutEmptiesTheList()
    {
        CalendarService &service = CalendarService::instance();
        CalendarRig::load(invitation(1, CalendarRig::at(10, 9)));
        QCOMPARE(service.redCount(), 1);
        // Created after the load, so the one change counted below belongs to the sign-out.
        QSignalSpy counts(&service.countsNotifier(), &ChangeNotifier::changed);
        await(Corvane::instance().logout());
        QCOMPARE(service.redCount(), 0);
        QVERIFY(service.list().isEmpty());
        QCOMPARE(counts.count(), 1);
    }

    void startAndClose()
    {
        CalendarService &service = CalendarService::instance();
        QVERIFY(!service.isActive());
        // Loaded while the service is not active yet; close() has to drop it again, which the last
        // check confirms.
        CalendarRig::load(invitation(1, CalendarRig::at(10, 9)));
        await(service.init());
        QVERIFY(service.isActive());
        // Today's day is asked for.
        const auto today = Day::shared(QDateTime::currentDateTime());
        // init() finishes without waiting for the day's events, so the day is still loading at
        // this point.
        QCOMPARE(enumName(today->status()), enumName(ItemStatus::loading));
        // Lets the day's request finish before refresh() and close() run.
        CalendarRig::awaitDay(today);
        await(service.refresh());

        await(service.close());
        QVERIFY(!service.isActive());
        QCOMPARE(service.redCount(), 0);
    }

    void pageComesFromTheScreensFactory()
    {
        SectionPage &page = CalendarService::instance().page();
        QCOMPARE(page.key(), QStringLiteral("calendar"));
        // No factory is registered for this page kind yet, so the page has nothing to build its
        // widget with.
        QVERIFY(!page.widget());
        QStringList keys;
        SectionPage::registerFactory(QLatin1String(CalendarService::calendarPageKind),
                                     [&keys](const QString &key) {
                                         keys.append(key);
                                         return new QLabel(key);
                                     });
        QWidget *made = page.widget();
        QVERIFY(made);
        // The page keeps the widget it made: the second call returns the same pointer, and `keys`
        // shows that the factory ran once.
        QCOMPARE(page.widget(), made);
        QCOMPARE(keys, QStringList{QStringLiteral("calendar")});
        // The registered factory refers to the local `keys`, so it has to be replaced before this
        // function returns.
        SectionPage::registerFactory(QLatin1String(CalendarService::calendarPageKind), {});
    }

private:
    std::unique_ptr<CalendarRig> rig;
};

// The Q_OBJECT class is declared in a source file, so its moc output has to be included after it.
CORVANE_TEST_MAIN(TestCalendarService)
#include "tst_calendar_service.moc"
