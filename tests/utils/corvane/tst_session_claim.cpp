#include "database/database.h"
#include "database/sql_value.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/session_claim.h"

#include "test_registry.h"
#include <QTest>

namespace {

constexpr qint64 ann = 42;
constexpr qint64 bo = 43;

qint64 countOf(const QString &select)
{
    const auto row = await(Database::instance().customSelectSingleOrNull(select));
    return row ? std::get<qint64>(row->at(0)) : -1;
}

} // namespace

// What one user's session kept on the machine is claimed by each session for its user: it
// stays for the same user and is deleted for another, or when nobody known kept it.
class TestSessionClaim : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }

    void keptForItsUserOnly_data()
    {
        QTest::addColumn<QString>("keep"); // keeps one thing as the first user's session does
        QTest::addColumn<QString>("count");
        QTest::newRow("people")
            << QStringLiteral("INSERT OR REPLACE INTO db_items (type, id, update_time, data) "
                              "VALUES ('persona', '9', 1, '{}')")
            << QStringLiteral("SELECT COUNT(*) FROM db_items");
        QTest::newRow("last-online times")
            << QStringLiteral("INSERT OR REPLACE INTO laston (id, ts) VALUES ('9', 1)")
            << QStringLiteral("SELECT COUNT(*) FROM laston");
        QTest::newRow("meetings")
            << QStringLiteral(
                   "INSERT OR REPLACE INTO events (id, update_time, start_time, end_time, notify, "
                   "shown) VALUES ('ann-1', 1, 1, 2, 1, 1)")
            << QStringLiteral("SELECT COUNT(*) FROM events");
        QTest::newRow("log") << QStringLiteral("INSERT INTO log (ts, type) VALUES (1, 'ann')")
                             << QStringLiteral("SELECT COUNT(*) FROM log WHERE type = 'ann'");
        for (const char *key : {"clientDB", "laston_ts", "curChanges", "changes"}) {
            QTest::newRow(key) << QStringLiteral(
                                      "INSERT OR REPLACE INTO key_value (k, v) VALUES ('%1', '1')")
                                      .arg(QLatin1String(key))
                               << QStringLiteral("SELECT COUNT(*) FROM key_value WHERE k = '%1'")
                                      .arg(QLatin1String(key));
        }
    }

    void keptForItsUserOnly()
    {
        QFETCH(QString, keep);
        QFETCH(QString, count);
        Database &db = Database::instance();
        const QDateTime now = QDateTime::currentDateTime();
        await(SessionClaim::claim(ann, now));
        await(db.customUpdate(keep));
        QVERIFY(await(SessionClaim::claim(ann, now)));
        QCOMPARE(countOf(count), 1);
        QVERIFY(!await(SessionClaim::claim(bo, now)));
        QCOMPARE(countOf(count), 0);

        // Nobody known: a database from before what is kept was kept by user.
        await(db.customUpdate(keep));
        QCOMPARE(await(db.removeData({QLatin1String(SessionClaim::ownerKey)})), 1);
        QVERIFY(!await(SessionClaim::claim(bo, now)));
        QCOMPARE(countOf(count), 0);
        QVERIFY(await(SessionClaim::claim(bo, now)));
    }

    // A claim whose session ends while it runs (the session in force answers false from the
    // given check on) sends no statement more: it never names its user the owner, so it cannot
    // write over the next session's claim, and what it had not deleted yet is deleted by that
    // claim, whoever's it is.
    void anEndedClaimWritesNothing_data()
    {
        QTest::addColumn<int>("checks"); // how many checks find the session still in force
        QTest::newRow("ended before it began") << 0;
        QTest::newRow("ended once the owner went") << 2;
        QTest::newRow("ended before the owner is named") << 6;
    }

    void anEndedClaimWritesNothing()
    {
        QFETCH(int, checks);
        Database &db = Database::instance();
        const QDateTime now = QDateTime::currentDateTime();
        await(SessionClaim::claim(ann, now));
        await(
            db.customUpdate(QStringLiteral("INSERT OR REPLACE INTO db_items (type, id, "
                                           "update_time, data) VALUES ('persona', '9', 1, '{}')")));
        auto left = std::make_shared<int>(checks);
        bool failed = false;
        try {
            await(SessionClaim::claim(bo, now, [left] { return (*left)-- > 0; }));
        } catch (const std::exception &) {
            failed = true;
        }
        QVERIFY(failed);
        const auto owner = await(db.getData<Json>(QLatin1String(SessionClaim::ownerKey), true));
        QVERIFY(owner != std::optional<Json>(Json(bo)));
        // The next session's claim for the first user keeps nothing the cut claim left unless
        // it is still hers by name.
        const bool kept = await(SessionClaim::claim(ann, now));
        QCOMPARE(kept, checks == 0);
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM db_items")), checks == 0 ? 1 : 0);
    }

    // The rows the starting session wrote to the log (its sign-in) are its own and stay.
    void theStartingSessionsLogStays()
    {
        Database &db = Database::instance();
        const QDateTime since = QDateTime::currentDateTime();
        await(SessionClaim::claim(ann, since));
        const auto write = [&db](const QString &type, const QDateTime &ts) {
            SqlParams params{SqlValues::dateTime(ts), type};
            await(db.customUpdate(QStringLiteral("INSERT INTO log (ts, type) VALUES (?1, ?2)"),
                                  params));
        };
        write(QStringLiteral("ann"), since.addSecs(-1));
        write(QStringLiteral("bo"), since);
        QVERIFY(!await(SessionClaim::claim(bo, since)));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM log WHERE type = 'ann'")), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM log WHERE type = 'bo'")), 1);
    }
};

CORVANE_TEST_MAIN(TestSessionClaim)
#include "tst_session_claim.moc"
