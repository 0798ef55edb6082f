/*
 * Sets when a person was last on and checks what follows from it: the short and long texts, the
 * on/off state, and the timers that tell listeners when that state or text changes. A time ahead
 * of now means the person is online, and passing it is what makes them go offline. The timers
 * should run only while somebody listens, so the tests connect and disconnect listeners around the
 * armed checks. Times only move later for a person, so each test uses an identifier of its own.
 */
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_time_notifier.h"

#include <QSignalSpy>
#include <QTest>

#include "test_registry.h"

class TestPersonaOnline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup()
    {
        // The clock is static and outlives the test that set it. Left in place, the standing clock
        // of goingOfflineIsToldToListeners() would decide isOn() for the tests after it.
        Persona::setOnlineClock({});
        ProcessState::reset();
    }

    void shortAndLongTexts_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("longText");
        QTest::newRow("ahead: online") << qint64(-120) << "0m"
                                       << "Currently online";
        // The two texts round differently: below a minute the short one already says 1m, while the
        // long one counts whole minutes and says 0.
        QTest::newRow("30 s") << qint64(30) << "1m"
                              << "0 minutes ago";
        QTest::newRow("90 s") << qint64(90) << "1m"
                              << "1 minutes ago";
        QTest::newRow("59 min") << qint64(59 * 60) << "59m"
                                << "59 minutes ago";
        QTest::newRow("3 h") << qint64(3 * 3600 + 5) << "3h"
                             << "3 hours ago";
        // The short text has moved on to whole days, 36 h giving 1d, while the long one still
        // counts hours.
        QTest::newRow("36 h") << qint64(36 * 3600) << "1d"
                              << "36 hours ago";
        // An empty long text is a marker for shortAndLongTexts(): the exact wording is not
        // compared, only that it no longer says "ago".
        QTest::newRow("10 days") << qint64(10 * 86400) << "1w"
                                 << "";
        // The short text uses "m" for months as well as minutes, so 45 days reads the same as 90
        // seconds.
        QTest::newRow("45 days") << qint64(45 * 86400) << "1m"
                                 << "";
        QTest::newRow("400 days") << qint64(400 * 86400) << "1y"
                                  << "";
    }

    void shortAndLongTexts()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(QString, shortText);
        QFETCH(QString, longText);
        // A person of its own per row: a person's time only moves later.
        const auto persona = Persona::shared(Json(qint64(31'000'000'000) + ageSeconds));
        // The age is subtracted, so the row with -120 puts the time two minutes ahead.
        persona->setLastOn(QDateTime::currentDateTime().addSecs(-ageSeconds));
        QCOMPARE(persona->shortLastOnline(), shortText);
        if (!longText.isEmpty())
            QCOMPARE(persona->lastOnLine(), longText);
        else
            QVERIFY(!persona->lastOnLine().contains(QLatin1String("ago")));
    }

    void goingOfflineIsToldToListeners()
    {
        // The online clock stands still until the test moves it, so a slow machine cannot let
        // the time pass before the first read.
        auto now = std::make_shared<QDateTime>(QDateTime::currentDateTime());
        // The lambda holds its own share of the time, so the clock stays valid if a failed check
        // leaves this function before cleanup() removes it.
        Persona::setOnlineClock([now] { return *now; });
        const auto persona = Persona::shared(Json(32));
        // The spy is also the listener without which no offline check would be armed, so it has to
        // exist before isOn() is read.
        QSignalSpy changed(persona.data(), &Item::changed);
        persona->setLastOn(now->addMSecs(150));
        QVERIFY(persona->isOn());
        QVERIFY(persona->offlineCheckArmed());
        // Told on a later turn, not during the read.
        QCOMPARE(changed.size(), 0);
        // This first notice comes from setLastOn(). It must be in before the clock moves, or it
        // could not be told from the one for going offline.
        QTRY_COMPARE(changed.size(), 1);
        *now = now->addMSecs(200);
        QTRY_VERIFY(!persona->isOn());
        // The clock is now 200 ms on and the time was 150 ms ahead, so it has passed and the
        // second notice is due.
        QTRY_COMPARE(changed.size(), 2);
        QVERIFY(!persona->offlineCheckArmed());
    }

    void withoutListenersNothingIsArmed()
    {
        const auto persona = Persona::shared(Json(33));
        // A minute ahead is far longer than the five seconds QTRY_VERIFY waits by default. The
        // check that disarms at the end therefore does so for want of a listener, not because the
        // time passed.
        persona->setLastOn(QDateTime::currentDateTime().addSecs(60));
        QVERIFY(persona->isOn());
        QVERIFY(!persona->offlineCheckArmed());
        {
            QObject listener;
            connect(persona.data(), &Item::changed, &listener, [] {});
            // Read again after connecting: the earlier read had no listener and armed nothing.
            QVERIFY(persona->isOn());
            QVERIFY(persona->offlineCheckArmed());
            disconnect(persona.data(), &Item::changed, &listener, nullptr);
        }
        QTRY_VERIFY(!persona->offlineCheckArmed());
    }

    void timeNotifierTicksOnlyWhileListened()
    {
        const auto persona = Persona::shared(Json(34));
        persona->setLastOn(QDateTime::currentDateTime().addMSecs(100));
        PersonaTimeNotifier &notifier = persona->timeNotifier();
        QCOMPARE(&notifier, &persona->timeNotifier());
        QVERIFY(!notifier.isArmed());
        {
            QObject listener;
            connect(&notifier, &PersonaTimeNotifier::changed, &listener, [] {});
            // Connecting is enough to arm the notifier; no text has to be read first, unlike the
            // person's own offline check.
            QVERIFY(notifier.isArmed());
            disconnect(&notifier, &PersonaTimeNotifier::changed, &listener, nullptr);
            QTRY_VERIFY(!notifier.isArmed());
        }
        QSignalSpy ticks(&notifier, &PersonaTimeNotifier::changed);
        // The text turns from "0m" to "1m" when the time passes.
        QTRY_VERIFY(ticks.size() >= 1);
        QCOMPARE(persona->shortLastOnline(), QStringLiteral("1m"));
        // The person's own notifications reach it too, before the person's listeners.
        const int before = int(ticks.size());
        // Declared before the listener so that it is destroyed after it; the connected lambdas
        // write to this list by reference.
        QStringList told;
        QObject listener;
        connect(&notifier, &PersonaTimeNotifier::changed, &listener,
                [&told] { told << QStringLiteral("time"); });
        connect(persona.data(), &Item::changed, &listener,
                [&told] { told << QStringLiteral("person"); });
        persona->notifyListeners();
        // No event loop turn lies between the call and this check, so the tick has to be delivered
        // within notifyListeners() itself.
        QCOMPARE(ticks.size(), before + 1);
        QCOMPARE(told, (QStringList{"time", "person"}));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestPersonaOnline)
#include "tst_persona_online.moc"
