#include "database/database.h"
#include "support/fake_updates.h"
#include "support/json_print.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_time_notifier.h"
#include "utils/corvane/project.h"
#include "utils/corvane/project_filter.h"
#include "utils/extensions/date_time_ex.h"

#include "test_registry.h"
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList onlineIdsOf(const QList<QSharedPointer<Persona>> &people)
{
    QStringList ids;
    for (const auto &persona : people)
        ids.append(persona->id());
    return ids;
}

} // namespace

class TestPersonaOnline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup()
    {
        Persona::setOnlineClock({});
        Persona::stopLastOnline();
        ProcessState::reset();
    }

    void texts_data()
    {
        QTest::addColumn<qint64>("ageSecs");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("longText");
        QTest::addColumn<qint64>("nextChangeMs");
        QTest::newRow("90 s") << qint64(90) << "1m"
                              << "1 minutes ago" << qint64(30'000);
        QTest::newRow("30 s") << qint64(30) << "1m"
                              << "0 minutes ago" << qint64(30'000);
        QTest::newRow("3 h") << qint64(3 * 3600) << "3h"
                             << "3 hours ago" << qint64(3'600'000);
        QTest::newRow("10 days") << qint64(10 * 86400) << "1w" << QString() << qint64(86'400'000);
        QTest::newRow("45 days") << qint64(45 * 86400) << "1m" << QString() << qint64(86'400'000);
        QTest::newRow("400 days") << qint64(400 * 86400) << "1y" << QString() << qint64(86'400'000);
        QTest::newRow("2 min ahead") << qint64(-120) << "0m"
                                     << "Currently online" << qint64(120'000);
    }
    void texts()
    {
        QFETCH(qint64, ageSecs);
        QFETCH(QString, shortText);
        QFETCH(QString, longText);
        QFETCH(qint64, nextChangeMs);
        const QDateTime now(QDate(2031, 3, 10), QTime(12, 0, 30));
        Persona::setOnlineClock([now] { return now; });
        const auto persona = Persona::shared(Json("texts-" + std::to_string(ageSecs)));
        persona->setLastOn(now.addSecs(-ageSecs));
        QCOMPARE(persona->shortLastOnline(), shortText);
        if (!longText.isNull())
            QCOMPARE(persona->lastOnLine(), longText);
        else
            QVERIFY(persona->lastOnLine().endsWith(DateTimeEx::shortTime(persona->lastOn())));
        QCOMPARE(persona->onlineChange().count(), nextChangeMs);
    }

    // People seen later lead; equal times fall back to the identifiers as text.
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
        QVERIFY(!later->setLastOn(time)); // not later: ignored
        QCOMPARE(moved.count(), 3);
        QCOMPARE(onlineIdsOf(Persona::lastOnList()).mid(0, 3), (QStringList{"11", "9", "10"}));
        QCOMPARE(Persona::lastOnLatest() >= time.addSecs(1), true);
    }

    // A person online for a moment longer: with a listener, it notifies again as it goes
    // offline.
    void offlineCheck()
    {
        const auto persona = Persona::shared(Json("offline-check"));
        QSignalSpy changed(persona.data(), &Item::changed);
        persona->setLastOn(QDateTime::currentDateTime().addMSecs(150));
        QVERIFY(persona->isOn());
        QTRY_VERIFY(changed.count() >= 1);
        const int whileOnline = changed.count();
        QTRY_COMPARE(changed.count(), whileOnline + 1);
        QVERIFY(!persona->isOn());
    }

    void timeNotifierTicksWithItsPerson()
    {
        const auto persona = Persona::shared(Json("ticking"));
        persona->setLastOn(QDateTime::currentDateTime().addSecs(-3600 * 5));
        QSignalSpy ticks(&persona->timeNotifier(), &PersonaTimeNotifier::changed);
        QStringList order;
        connect(&persona->timeNotifier(), &PersonaTimeNotifier::changed, this,
                [&] { order << "time"; });
        connect(persona.data(), &Item::changed, this, [&] { order << "person"; });
        persona->notifyListeners();
        QCOMPARE(order, (QStringList{"time", "person"}));
    }

    // The poll's answer moves the people, queues their times and keeps its timestamp.
    void pollAnswer()
    {
        SessionFixture fixture;
        FakeUpdates updates(fixture.service);
        const qint64 t1 = QDateTime::currentMSecsSinceEpoch() - 60'000;
        const qint64 t2 = t1 + 1000;
        updates.online = Json{{"timestamp", t2 + 5}, {"online", Json::array({7, t1, "9", t2})}};
        fixture.scriptSignIn();
        fixture.start();
        QVERIFY(!fixture.signIn().has_value());
        QSignalSpy moved(&Persona::lastOnNotifier(), &ChangeNotifier::changed);
        await(Persona::updateLastOnline());
        QCOMPARE(moved.count(), 2);
        QCOMPARE(Persona::shared(Json(7))->lastOn().toMSecsSinceEpoch(), t1);
        QCOMPARE(Persona::shared(Json(9))->lastOn().toMSecsSinceEpoch(), t2);
        QVERIFY(Persona::lastOnLatest().toMSecsSinceEpoch() >= t2 + 5);
        QTRY_COMPARE(await(Database::instance().getData<Json>(QStringLiteral("laston_ts"), true))
                         .value_or(Json()),
                     Json(t2 + 5));
        const auto sent = fixture.service.gatewayBatches().last().commands.first().argsObject();
        QCOMPARE(sent["order"], Json(true));

        // The avatar grid: everybody but the user, or the members of the filtered project.
        QVERIFY(!onlineIdsOf(Persona::getLastOnList()).contains(SessionFixture::personaId));
        QCOMPARE(onlineIdsOf(Persona::getLastOnList()).mid(0, 2), (QStringList{"9", "7"}));
        ProjectFilter::instance().setProject(Project::shared(
            Json(40), Json{{"roleid", 50},
                           {"personaArr", Json::array({7, 75, SessionFixture::personaId, 25})}}));
        QCOMPARE(onlineIdsOf(Persona::getLastOnList()),
                 (QStringList{"7", SessionFixture::personaId}));
        ProjectFilter::instance().setProject(nullptr);

        // A failing poll keeps the times and polls again.
        fixture.service.answerGateway(QStringLiteral("clientdb.online.get"),
                                      GatewayAnswer::error(QStringLiteral("Busy")));
        await(Persona::updateLastOnline());
        QCOMPARE(Persona::shared(Json(9))->lastOn().toMSecsSinceEpoch(), t2);
        // Each poll hands the server the latest time known.
        QCOMPARE(fixture.service.gatewayBatches().last().commands.first().argsObject()["from"],
                 Json(Persona::lastOnLatest().toMSecsSinceEpoch()));

        // Signing out stops the poll and empties the order.
        Persona::setOnlinePollInterval(std::chrono::milliseconds(15000));
        await(Corvane::instance().logout());
        QVERIFY(!Persona::lastOnlinePolling());
        QVERIFY(Persona::lastOnList().isEmpty());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Persona::getLastOnList());
    }
};

CORVANE_TEST_MAIN(TestPersonaOnline)
#include "tst_persona_online.moc"
