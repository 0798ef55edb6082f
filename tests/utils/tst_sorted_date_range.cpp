#include "utils/extensions/sorted_date_range.h"

#include <QTest>
#include <QTimeZone>

#include "test_registry.h"
#include <stdexcept>

using Range = SortedDateRange::Range;

namespace {

QDateTime day(int d, int hour = 0)
{
    return QDateTime(QDate(2024, 3, d), QTime(hour, 0));
}

Range range(int from, int to)
{
    return {day(from), day(to)};
}

} // namespace

class TestSortedDateRange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void empty()
    {
        SortedDateRange ranges;
        QCOMPARE(ranges.length(), 0);
        QVERIFY(ranges.dateTimeList().isEmpty());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ranges[0]);
    }

    void sortsAndMerges()
    {
        SortedDateRange ranges;
        ranges.add(range(3, 4));
        ranges.add(range(1, 2));
        QCOMPARE(ranges.length(), 2);
        QCOMPARE(ranges[0], range(1, 2));
        QCOMPARE(ranges[1], range(3, 4));
        // A range that touches both neighbours joins them; reads after an add merge again.
        ranges.add(range(2, 3));
        QCOMPARE(ranges.length(), 1);
        QCOMPARE(ranges[0], range(1, 4));
        QCOMPARE(ranges.dateTimeList(), (QList<QDateTime>{day(1), day(4)}));
    }

    void overlapsAndInsiders()
    {
        SortedDateRange ranges;
        ranges.add(range(10, 20));
        ranges.add(range(12, 14)); // inside
        ranges.add(range(18, 25)); // overlaps the end
        ranges.add(range(1, 5));
        ranges.add(range(26, 27)); // a day's gap stays a gap
        QCOMPARE(ranges.dateTimeList(),
                 (QList<QDateTime>{day(1), day(5), day(10), day(25), day(26), day(27)}));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ranges[3]);
    }

    void singleRangeUnchanged()
    {
        // One range counts as merged, even one that ends before it starts.
        SortedDateRange ranges;
        ranges.add(range(5, 2));
        QCOMPARE(ranges.length(), 1);
        QCOMPARE(ranges[0], range(5, 2));
    }

    void comparesInstants()
    {
        // The same instant written in another zone still touches.
        SortedDateRange ranges;
        ranges.add({day(1), day(2, 12)});
        const QDateTime sameInstant = day(2, 12).toTimeZone(QTimeZone("Asia/Tokyo"));
        ranges.add({sameInstant, day(3)});
        QCOMPARE(ranges.length(), 1);
        QCOMPARE(ranges[0].end, day(3));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestSortedDateRange)
#include "tst_sorted_date_range.moc"
