#include "utils/corvane/calendar_rig.h"
#include "utils/corvane/persona.h"

#include <QTest>
#include <QTimer>

#include <map>

#include "test_registry.h"

// How calendar events hear that a person among their actors has arrived.
class TestActorArrivals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init()
    {
        rig = std::make_unique<CalendarRig>();
        QVERIFY(rig->signedIn);
    }
    void cleanup() { rig.reset(); }

    // Forty shown meetings wait for one person, and the service's answer ends their wait all at
    // once. Each meeting hears of it in a turn of its own: told in one turn, as they were, the
    // views of all of them were built anew in the next, and a month of them held a frame for
    // a tenth of a second.
    void meetingsHearOfAnArrivalATurnEach()
    {
        constexpr int count = 40;
        const QString person = QStringLiteral("31");
        rig->service().answerCommand(
            QStringLiteral("persona.details"),
            FakeReply::apiSuccess(
                Json::array({Json{{"personaid", toStd(person)}, {"nickname", "Cy"}}}))
                .held(),
            FakeService::Once);
        bool released = false;
        int turn = 0;
        std::map<int, int> toldInTurn;
        int told = 0;
        QObject views;
        QList<QSharedPointer<CalendarEvent>> meetings;
        for (int i = 0; i < count; ++i) {
            const auto meeting = CalendarRig::load(
                FakeCalendar::meeting(500 + i, CalendarRig::at(10, 8), CalendarRig::at(10, 9),
                                      {{FakeCalendar::me, 100, 100}, {person, 25, 75}}));
            connect(meeting.data(), &Item::changed, &views, [&] {
                if (!released)
                    return;
                ++toldInTurn[turn];
                ++told;
            });
            meetings << meeting;
        }
        QVERIFY(Persona::shared(Json(toStd(person)))->isLoading());
        QVERIFY(rig->service().waitFor([this] { return rig->service().heldCount() == 1; }));

        QTimer turns;
        turns.setInterval(0);
        connect(&turns, &QTimer::timeout, this, [&turn] { ++turn; });
        turns.start();
        released = true;
        rig->service().releaseHeld();
        QTRY_COMPARE(told, count);
        QCOMPARE(Persona::shared(Json(toStd(person)))->nickname(), QStringLiteral("Cy"));
        for (const auto &[at, events] : toldInTurn)
            QVERIFY2(events == 1,
                     qPrintable(QStringLiteral("%1 meetings told in one turn").arg(events)));
    }

private:
    std::unique_ptr<CalendarRig> rig;
};

CORVANE_TEST_MAIN(TestActorArrivals)
#include "tst_actor_arrivals.moc"
