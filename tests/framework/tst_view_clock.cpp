/*
 * Checks that ViewClock::now() follows the local clock unless an Override is in scope, and that
 * nested overrides give way to the one outside them.
 */
#include "widgets/view/view_clock.h"

#include <QTest>

#include "test_registry.h"

class TestViewClock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void localClockUnlessOneIsPutIn()
    {
        // Readings before and after bracket the clock's own, so no exact time is needed.
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime read = ViewClock::now();
        QVERIFY(read >= before);
        QVERIFY(read <= QDateTime::currentDateTime());

        const QDateTime noon(QDate(2024, 3, 31), QTime(12, 0));
        {
            ViewClock::Override still(noon);
            QCOMPARE(ViewClock::now(), noon);
            {
                int ticks = 0;
                // The callable is asked at each reading: ticks becomes 1, then 2, giving 12:01 and
                // 12:02.
                ViewClock::Override running([&] { return noon.addSecs(60 * ++ticks); });
                QCOMPARE(ViewClock::now(), noon.addSecs(60));
                QCOMPARE(ViewClock::now(), noon.addSecs(120));
            }
            // The clock put in before comes back.
            QCOMPARE(ViewClock::now(), noon);
        }
        QVERIFY(ViewClock::now() >= before);
        QVERIFY(ViewClock::now() != noon);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestViewClock)
#include "tst_view_clock.moc"
