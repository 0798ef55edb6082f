/*
 * Checks how DurationEx words a span of microseconds, short as in "1m 30s" or long as in "1
 * minute, 1 second", and how it clamps negative spans. Each _data slot fills a table, and Qt Test
 * runs the slot named without that suffix once per row, where QFETCH looks values up by column
 * name. The expected texts also pin the lengths of a year and a month, so changing either length
 * breaks rows here.
 */
#include "utils/extensions/duration_ex.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QTest>

using std::chrono::days;
using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::years;
using namespace std::chrono_literals;

class TestDurations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shortText_data()
    {
        QTest::addColumn<microseconds>("duration");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("noSeconds");
        QTest::addColumn<bool>("precise");
        QTest::addColumn<QString>("expected");
        // Taking microseconds lets rows pass 90s, 2h or 1500ms, which convert without loss;
        // streamed directly, they would not have the column's type.
        const auto row = [](const char *name, microseconds d, bool allDay, bool noSeconds,
                            bool precise, const QString &text) {
            QTest::newRow(name) << d << allDay << noSeconds << precise << text;
        };
        row("zero", 0us, false, true, false, "< 1m");
        row("90 s", 90s, false, true, false, "1m");
        row("90 s with seconds", 90s, false, false, false, "1m 30s");
        row("2 h", 2h, false, true, false, "2h");
        row("2 h with seconds", 2h, false, false, false, "2h 0s");
        row("61 min", 61min, false, true, false, "1h 1m");
        row("one day", 24h, false, true, false, "1d");
        // All-day spans show whole days, at least one: 3 h gives 1d, and 53 h gives 2d with the 5
        // h dropped.
        row("all day of 3 h", 3h, true, true, false, "1d");
        row("all day of 2 days", 48h + 5h, true, true, false, "2d");
        row("precise 1.5 s", 1500ms, false, true, true, "1s 500ms");
        row("precise zero", 0us, false, true, true, "0s");
        row("precise micros", 2s + 3ms + 7us, false, true, true, QStringLiteral("2s 3ms 7\u03bcs"));
        // 34,560,000 s less a year of 31,557,600 s and a month of 2,628,288 s leaves 374,112 s: 4
        // d, 7 h, 55 min and 12 s, the last left out.
        row("400 days", 400 * 24h, false, true, false, "1Y 1M 4d 7h 55m");
        row("negative", -90s, false, true, false, "< 1m");
        row("negative with seconds", -90s, false, false, false, "< 1m");
        row("under a minute", 59s, false, true, false, "< 1m");
        // 31,539,456 s is 18,144 s short of the year, so the month count reaches 12 without
        // carrying over.
        row("twelve months short of a year", 12 * 2'628'288s, false, true, false, "12M");
    }
    void shortText()
    {
        QFETCH(microseconds, duration);
        QFETCH(bool, allDay);
        QFETCH(bool, noSeconds);
        QFETCH(bool, precise);
        QFETCH(QString, expected);
        QCOMPARE(DurationEx::shortText(duration, {allDay, noSeconds, precise}), expected);
    }

    void longText_data()
    {
        QTest::addColumn<microseconds>("duration");
        QTest::addColumn<bool>("noSeconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("day, hours, minute")
            << microseconds(24h + 2h + 1min) << true << "1 day, 2 hours, 1 minute";
        // Unlike the short form with its "< 1m", the long form is empty when no unit is left to
        // name.
        QTest::newRow("30 s") << microseconds(30s) << true << "";
        QTest::newRow("61 s with seconds") << microseconds(61s) << false << "1 minute, 1 second";
        QTest::newRow("2 s with seconds") << microseconds(2s) << false << "2 seconds";
        QTest::newRow("400 days") << microseconds(400 * 24h) << true
                                  << "1 year, 1 month, 4 days, 7 hours, 55 minutes";
        // With std::chrono::years, which is 31,556,952 s, 1,296 s would remain and add 21 minutes
        // to the text.
        QTest::newRow("two years") << microseconds(2 * 31'557'600s) << true << "2 years";
        QTest::newRow("negative") << microseconds(-3h) << false << "";
    }
    void longText()
    {
        QFETCH(microseconds, duration);
        QFETCH(bool, noSeconds);
        QFETCH(QString, expected);
        QCOMPARE(DurationEx::longText(duration, noSeconds), expected);
    }

    void safe()
    {
        QCOMPARE(DurationEx::safe(-5ms), 0us);
        QCOMPARE(DurationEx::safe(5ms), microseconds(5ms));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestDurations)
#include "tst_durations.moc"
