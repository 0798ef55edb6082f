#include "utils/extensions/date_time_ex.h"
#include "widgets/controllers/day_controller.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QSignalSpy>
#include <QTest>

#include "support/process_state.h"
#include "test_registry.h"

// The shown day's controller: a change locks out the pager's changes for a second, read from
// the view clock.
class TestDayController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    void changesLockOutThePager()
    {
        QDateTime now = DateTimeEx::build(2031, 3, 10, 9, 0);
        ViewClock::Override clock([&now] { return now; });
        const int start = DateTimeEx::intDay(now);
        DayController days(start);
        QSignalSpy changed(&days, &DayController::changed);
        // Before any change: the time of construction, and no lock.
        QCOMPARE(days.dateTime(), now);
        QCOMPARE(days.lockTime(), 0);

        // The same day again is no change.
        days.setValue(start);
        QCOMPARE(changed.size(), 0);

        days.setValue(start + 2);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(days.dateTime(), DateTimeEx::build(2031, 3, 12));
        QCOMPARE(days.lockTime(), now.toMSecsSinceEpoch() + DayController::lockMs);

        // The pager passing over the day between is ignored until the lock runs out.
        now = now.addMSecs(DayController::lockMs - 1);
        days.safeSet(start + 1);
        QCOMPARE(days.value(), start + 2);
        QCOMPARE(changed.size(), 1);
        now = now.addMSecs(1);
        days.safeSet(start + 1);
        QCOMPARE(days.value(), start + 1);
        QCOMPARE(changed.size(), 2);
        // A change from the pager leaves no lock behind.
        QCOMPARE(days.lockTime(), 0);
        days.safeSet(start + 3);
        QCOMPARE(days.value(), start + 3);
    }

    void foundAboveAView()
    {
        DayController days(5);
        QWidget host;
        auto *inner = new QWidget(&host);
        QCOMPARE(DayController::of(inner, false), nullptr);
        Provider::provide<DayController>(&host, &days);
        QCOMPARE(DayController::of(inner, false), &days);
    }
};

CORVANE_TEST_MAIN(TestDayController)
#include "tst_day_controller.moc"
