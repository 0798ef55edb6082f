#include "database/database.h"
#include "database/last_on_queue.h"
#include "support/fake_updates.h"
#include "support/json_print.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/corvane/project_filter.h"
#include "utils/extensions/date_time_ex.h"

#include "test_registry.h"
#include <QSignalSpy>
#include <QTest>

namespace {

// The arguments of the last online poll sent; the session's other services send through the
// gateway too, so the last batch may be another's.
Json lastOnlineArgs(const SessionFixture &fixture)
{
    const QList<GatewayBatch> batches = fixture.service.gatewayBatches();
    for (auto batch = batches.crbegin(); batch != batches.crend(); ++batch) {
        for (const auto &command : batch->commands) {
            if (command.name == QLatin1String("clientdb.online.get"))
                return command.argsObject();
        }
    }
    return Json::object();
}

QStringList lastOnIdsOf(const QList<QSharedPointer<Persona>> &people)
{
    QStringList ids;
    for (const auto &persona : people)
        ids.append(persona->id());
    return ids;
}

} // namespace

class TestPersonaLastOn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup()
    {
        Persona::setOnlineClock({});
        Persona::resetLastOnLatest();
        Persona::stopLastOnline();
        ProcessState::reset();
    }

    // People seen later lead; equal times fall back to the identifiers as text; only a later
    // time moves a person.
    void order()
    {
        const QDateTime time(QDate(2031, 3, 10), QTime(9, 0));
        const auto ten = Persona::shared(Json("10"));
        const auto nine = Persona::shared(Json("9"));
        const auto later = Persona::shared(Json("11"));
        QSignalSpy moved(&Persona::lastOnNotifier(), &ChangeNotifier::changed);
        QVERIFY(ten->setLastOn(time));
        QVERIFY(nine->setLastOn(time));
        QVERIFY(later->setLastOn(time.addSecs(1)));
        QVERIFY(!later->setLastOn(time.addSecs(1))); // the same time: ignored
        // An older time (a stored one arriving after the poll) neither moves nor queues.
        const qsizetype queued = LastOnQueue::shared().size();
        QVERIFY(!later->setLastOn(time.addSecs(-60), true));
        QCOMPARE(later->lastOn(), time.addSecs(1));
        QCOMPARE(LastOnQueue::shared().size(), queued);
        QCOMPARE(moved.count(), 3);
        QCOMPARE(lastOnIdsOf(Persona::lastOnList()).mid(0, 3), (QStringList{"11", "9", "10"}));
        QCOMPARE(Persona::lastOnLatest() >= time.addSecs(1), true);
    }

    // The latest time known starts a day before now and only moves later, whichever time is
    // offered first: a person's stored time from long ago does not reach back past that day.
    void latestTimeStartsADayBack_data()
    {
        QTest::addColumn<bool>("byPerson");
        QTest::addColumn<qint64>("offeredAgo"); // seconds before now
        QTest::addColumn<qint64>("latestAgo");
        QTest::newRow("a person seen a year ago") << true << qint64(365 * 86400) << qint64(86400);
        QTest::newRow("a person seen an hour ago") << true << qint64(3600) << qint64(3600);
        QTest::newRow("a poll's time of a year ago")
            << false << qint64(365 * 86400) << qint64(86400);
        QTest::newRow("a poll's time of an hour ago") << false << qint64(3600) << qint64(3600);
    }
    void latestTimeStartsADayBack()
    {
        QFETCH(bool, byPerson);
        QFETCH(qint64, offeredAgo);
        QFETCH(qint64, latestAgo);
        const QDateTime now(QDate(2031, 3, 10), QTime(9, 0));
        Persona::setOnlineClock([now] { return now; });
        Persona::resetLastOnLatest();
        const QDateTime offered = now.addSecs(-offeredAgo);
        if (byPerson)
            Persona::shared(Json("31"))->setLastOn(offered);
        else
            Persona::setLastOnLatest(offered);
        QCOMPARE(Persona::lastOnLatest(), now.addSecs(-latestAgo));
        // Never back again.
        Persona::setLastOnLatest(now.addSecs(-2 * 86400));
        Persona::shared(Json("32"))->setLastOn(now.addSecs(-3 * 86400));
        QCOMPARE(Persona::lastOnLatest(), now.addSecs(-latestAgo));
    }

    // The poll's answer moves the people, queues their times and keeps its timestamp.
    void pollAnswer()
    {
        SessionFixture fixture;
        FakeUpdates updates(fixture.service);
        const qint64 t1 = QDateTime::currentMSecsSinceEpoch() - 60'000;
        const qint64 t2 = t1 + 1000;
        fixture.scriptSignIn();
        fixture.start();
        QVERIFY(!fixture.signIn().has_value());
        // The session polls once by itself when it starts; that poll is answered with nobody,
        // so the people move only with the poll below, however the two fall in time.
        QVERIFY(fixture.service.waitFor([&] {
            for (const auto &batch : fixture.service.gatewayBatches()) {
                for (const auto &command : batch.commands) {
                    if (command.name == QLatin1String("clientdb.online.get"))
                        return true;
                }
            }
            return false;
        }));
        updates.online = Json{{"timestamp", t2 + 5}, {"online", Json::array({7, t1, "9", t2})}};
        QSignalSpy moved(&Persona::lastOnNotifier(), &ChangeNotifier::changed);
        await(Persona::updateLastOnline());
        QCOMPARE(moved.count(), 2);
        QCOMPARE(Persona::shared(Json(7))->lastOn().toMSecsSinceEpoch(), t1);
        QCOMPARE(Persona::shared(Json(9))->lastOn().toMSecsSinceEpoch(), t2);
        QVERIFY(Persona::lastOnLatest().toMSecsSinceEpoch() >= t2 + 5);
        QTRY_COMPARE(await(Database::instance().getData<Json>(QStringLiteral("laston_ts"), true))
                         .value_or(Json()),
                     Json(t2 + 5));
        const auto sent = lastOnlineArgs(fixture);
        QCOMPARE(sent.value("order", Json()), Json(true));

        // The avatar grid: everybody but the user, or the members of the filtered project.
        QVERIFY(!lastOnIdsOf(Persona::getLastOnList()).contains(SessionFixture::personaId));
        QCOMPARE(lastOnIdsOf(Persona::getLastOnList()).mid(0, 2), (QStringList{"9", "7"}));
        ProjectFilter::instance().setProject(Project::shared(
            Json(40), Json{{"roleid", 50},
                           {"personaArr", Json::array({7, 75, SessionFixture::personaId, 25})}}));
        QCOMPARE(lastOnIdsOf(Persona::getLastOnList()),
                 (QStringList{"7", SessionFixture::personaId}));
        ProjectFilter::instance().setProject(nullptr);

        // A failing poll keeps the times and polls again.
        fixture.service.answerGateway(QStringLiteral("clientdb.online.get"),
                                      GatewayAnswer::error(QStringLiteral("Busy")));
        await(Persona::updateLastOnline());
        QCOMPARE(Persona::shared(Json(9))->lastOn().toMSecsSinceEpoch(), t2);
        // Each poll hands the server the latest time known.
        QCOMPARE(lastOnlineArgs(fixture)["from"],
                 Json(Persona::lastOnLatest().toMSecsSinceEpoch()));

        // Signing out stops the poll and empties the order.
        Persona::setOnlinePollInterval(std::chrono::milliseconds(15000));
        await(Corvane::instance().logout());
        QVERIFY(!Persona::lastOnlinePolling());
        QVERIFY(Persona::lastOnList().isEmpty());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Persona::getLastOnList());
    }

    // Times a session queued and had not written yet are its own: its sign-out drops them,
    // and the next user's session writes only its own.
    void queuedTimesStayWithTheirSession()
    {
        SessionFixture fixture;
        fixture.scriptSignIn();
        Corvane &client = fixture.start();
        QVERIFY(!fixture.signIn().has_value());
        const QDateTime seen = QDateTime::currentDateTime().addSecs(-60);
        QVERIFY(Persona::shared(Json(7070))->setLastOn(seen, true));
        await(client.logout());

        fixture.scriptOtherUserSignIn();
        QVERIFY(!fixture.signIn().has_value());
        // The new session's own start is over: nothing it clears comes after the write below.
        QVERIFY(ClientDB::held());
        await(ClientDB::held()->settled());
        QVERIFY(Persona::shared(Json(9090))->setLastOn(seen, true));
        await(Database::instance().saveLastOn());
        const auto stored = [](const char *id) {
            SqlParams params{QString::fromLatin1(id)};
            return await(Database::instance().customSelectSingleOrNull(
                             QStringLiteral("SELECT ts FROM laston WHERE id = ?1"),
                             std::move(params), QStringList{QStringLiteral("laston")}))
                .has_value();
        };
        QVERIFY(stored("9090"));
        QVERIFY(!stored("7070"));
    }
};

CORVANE_TEST_MAIN(TestPersonaLastOn)
#include "tst_persona_last_on.moc"
