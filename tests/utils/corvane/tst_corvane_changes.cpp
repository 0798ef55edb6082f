/*
 * Checks the change counters that the server reports and the record kept of a background run.
 * CorvaneChanges::fromSite takes a map of server names to numbers and passes each one it can use
 * to the notifier of its kind; an accepted value signals on that notifier and on the shared store,
 * and moves the store's latest time. The store is one instance for the whole process, so the
 * values set here remain for code that runs later in it.
 */
#include "support/json_print.h"
#include "support/session_fixture.h"
#include "utils/corvane/background/background.h"
#include "utils/corvane/background/background_log_entry.h"
#include "utils/corvane/changes/corvane_changes.h"

#include "test_registry.h"
#include <QSignalSpy>
#include <QTest>

class TestCorvaneChanges : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }

    void kinds()
    {
        using C = CorvaneChangeType;
        QCOMPARE(enumQualified(C::sharedFile), QStringLiteral("CorvaneChangeType.sharedFile"));
        QCOMPARE(CorvaneChangeTypes::fromServerName(QStringLiteral("vwikichangeid")), C::wiki);
        // The names looked up here are not always the enum's identifiers: "recordRecord" means
        // tableRecord, and "change" means count, while "count" itself is unknown.
        QCOMPARE(CorvaneChangeTypes::fromName(QStringLiteral("recordRecord")), C::tableRecord);
        QCOMPARE(CorvaneChangeTypes::fromName(QStringLiteral("count")), std::nullopt);
        QCOMPARE(CorvaneChangeTypes::fromName(QStringLiteral("change")), C::count);
        QCOMPARE(CorvaneChangeTypes::saveList(), (QList<C>{C::id, C::planner, C::chat}));
    }

    // Lower values are ignored; an equal one only while no time is held; every accepted move
    // notifies the store before the kind's notifier.
    void valuesOnlyMoveUp()
    {
        CorvaneChanges &changes = CorvaneChanges::instance();
        // Awaited before the spies are attached, so that signals sent up to then are not counted
        // below.
        await(changes.settled());
        CorvaneChangeNotifier &wiki = changes.notifier(CorvaneChangeType::wiki);
        QSignalSpy store(&changes, &CorvaneChanges::changed);
        QSignalSpy kind(&wiki, &CorvaneChangeNotifier::changed);
        const QDateTime t1 = QDateTime::fromMSecsSinceEpoch(1'900'000'000'000);
        const QDateTime t2 = t1.addSecs(10);

        // Only one of the three may notify: 7.9 is cut to 7, the unknown name is skipped, and the
        // count sent as text moves nothing.
        changes.fromSite(Json{{"vwikichangeid", 7.9}, {"nosuch", 3}, {"chatchangeid", "5"}}, t1);
        QCOMPARE(wiki.value().value, 7);
        QCOMPARE(wiki.value().ts, t1);
        QCOMPARE(kind.count(), 1);
        QCOMPARE(store.count(), 1);
        QCOMPARE(changes.latest(), t1);
        // A count sent as a real beyond the integers is not read.
        changes.fromSite(Json{{"vwikichangeid", 1.26e118}}, t2);
        QCOMPARE(wiki.value().value, 7);
        QCOMPARE(kind.count(), 1);

        // 7 equals the held value and a time is already held, so t2 must not replace t1; 6 is
        // lower and is ignored too.
        wiki.setValue(7, t2);
        wiki.setValue(6, t2);
        QCOMPARE(kind.count(), 1);
        QCOMPARE(wiki.value().ts, t1);
        wiki.setValue(8, t2);
        QCOMPARE(kind.count(), 2);
        QCOMPARE(changes.latest(), t2);

        QCOMPARE(changes.toJson()["wiki"], (Json{{"value", 8}, {"ts", t2.toMSecsSinceEpoch()}}));
        // toJson holds wiki, but the saved form is limited to the kinds in saveList plus the
        // latest time under "ts".
        QVERIFY(!changes.toSaveJson().contains("wiki"));
        QVERIFY(changes.toSaveJson().contains("planner"));
        QCOMPARE(changes.toSaveJson()["ts"], Json(t2.toMSecsSinceEpoch()));
        // A value that was never set writes no members, rather than a zero or a null time.
        QCOMPARE(CorvaneChangeValue().toJson(), Json::object());
    }

    void backgroundRecord()
    {
        // The 250 milliseconds are there to show that the written start time keeps them.
        const QDateTime start = QDateTime(QDate(2031, 3, 10), QTime(9, 30, 5, 250));
        BackgroundLogEntry entry(std::nullopt, std::nullopt, start);
        Json json = entry.toJson();
        QCOMPARE(json["version"], Json(6));
        QCOMPARE(json["startTime"], Json(toStd(start.toString(Qt::ISODateWithMs))));
        QCOMPARE(json["endTime"], Json());
        QCOMPARE(json["data"], Json::object());
        QStringList keys;
        for (auto it = json.begin(); it != json.end(); ++it)
            keys << fromStd(it.key());
        // The order counts as well as the names: iterating over the Json must give the keys as
        // they were written, which a map that sorts its keys would not do.
        QCOMPARE(keys, (QStringList{"version", "startTime", "endTime", "overrun", "timerId", "from",
                                    "since", "checkForChanges", "isolateId", "data"}));
        entry.from = BackgroundLogFrom::foreground;
        QCOMPARE(entry.toJson()["from"], Json("f"));
        entry.from = BackgroundLogFrom::standAlone;
        QCOMPARE(entry.toJson()["from"], Json("s"));

        Json stats = Json::object();
        QVERIFY(Background::schedule(stats));
        // The planned start falls on a full minute, so its seconds are zero.
        QCOMPARE(Background::instance().startAt().time().second(), 0);
    }
};

CORVANE_TEST_MAIN(TestCorvaneChanges)
#include "tst_corvane_changes.moc"
