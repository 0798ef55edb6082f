// Runs under several time zones (see tests/CMakeLists.txt): UTC, Europe/Berlin and
// Australia/Sydney. Expectations are local wall-clock times or real-time distances, which hold
// in every zone; the rows around daylight-saving changes only bite in the zones that have them.
#include "utils/extensions/date_format_prefs.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/date_time_range_ex.h"
#include "utils/extensions/time_of_day_ex.h"
#include "utils/extensions/value_ex.h"

#include "test_registry.h"
#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Takes local wall-clock parts, and those left out are zero: at(2024, 6, 13) is midnight. In an
// hour that occurs twice it cannot say which pass is meant; fromUtc() is for that.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

// The local date-time of a UTC wall-clock time: picks one pass of a repeated hour.
QDateTime fromUtc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC).toLocalTime();
}

using Op = std::function<QDateTime(const QDateTime &)>;

// Maps names to functions so that a data row can carry plain text, which also shows in the test
// output. A name missing from the table yields an empty std::function, and calling that throws
// std::bad_function_call.
const QHash<QString, Op> &timeOps()
{
    static const QHash<QString, Op> ops = {
        {"startOfMinute", DateTimeEx::startOfMinute},
        {"currentMinute", DateTimeEx::currentMinute},
        {"atMinute", DateTimeEx::atMinute},
        {"atFiveMinutes", DateTimeEx::atFiveMinutes},
        {"atFifteenMinutes", DateTimeEx::atFifteenMinutes},
        {"atClosestFiveMinutes", DateTimeEx::atClosestFiveMinutes},
        {"nextDay", DateTimeEx::nextDay},
        {"prevDay", DateTimeEx::prevDay},
        {"endOfDay", DateTimeEx::endOfDay},
        {"startOfMonth", DateTimeEx::startOfMonth},
        {"nextMonth", DateTimeEx::nextMonth},
        {"startOfWeek", DateTimeEx::startOfWeek},
    };
    return ops;
}

using Till = std::function<std::chrono::microseconds(const QDateTime &)>;

// These return a distance and not a point in time. marksAcrossChanges() looks a name up here first
// to decide which of the two it has to compare.
const QHash<QString, Till> &tillOps()
{
    static const QHash<QString, Till> ops = {
        {"tillNextSecond", DateTimeEx::tillNextSecond},
        {"tillNextMinute", DateTimeEx::tillNextMinute},
        {"tillNextHour", DateTimeEx::tillNextHour},
        {"tillNextDay", DateTimeEx::tillNextDay},
    };
    return ops;
}

using Text = std::function<QString(const QDateTime &)>;

// Functions that need just the time itself; those that also depend on the current time are in
// relativeOps().
const QHash<QString, Text> &textOps()
{
    static const QHash<QString, Text> ops = {
        {"fullTime", DateTimeEx::fullTime},
        {"timeWithSeconds", DateTimeEx::timeWithSeconds},
        {"exTime", DateTimeEx::exTime},
        {"dateTime", DateTimeEx::dateTime},
        {"fullDate", DateTimeEx::fullDate},
        {"abbrDate", DateTimeEx::abbrDate},
        {"weekdayString", DateTimeEx::weekdayString},
        {"dayId", DateTimeEx::dayId},
    };
    return ops;
}

using RelativeText = std::function<QString(const QDateTime &, const QDateTime &)>;

// Lambdas are needed because these functions take the current time as their last argument, and
// date() has two flags in between. The first flag adds "all day", the second asks for the full
// date in place of a relative word.
const QHash<QString, RelativeText> &relativeOps()
{
    static const QHash<QString, RelativeText> ops = {
        {"shortDate", [](auto &t, auto &now) { return DateTimeEx::shortDate(t, now); }},
        {"mediumDate", [](auto &t, auto &now) { return DateTimeEx::mediumDate(t, now); }},
        {"agendaDay", [](auto &t, auto &now) { return DateTimeEx::agendaDay(t, now); }},
        {"shortWeekDate", [](auto &t, auto &now) { return DateTimeEx::shortWeekDate(t, now); }},
        {"shortRelative", [](auto &t, auto &now) { return DateTimeEx::shortRelative(t, now); }},
        {"date", [](auto &t, auto &now) { return DateTimeEx::date(t, false, false, now); }},
        {"date allDay", [](auto &t, auto &now) { return DateTimeEx::date(t, true, false, now); }},
        {"date long", [](auto &t, auto &now) { return DateTimeEx::date(t, false, true, now); }},
    };
    return ops;
}

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for each
// row, fetching the columns by name. A column's type must match the type used in QFETCH exactly.
class TestDates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and before each data row. The preferences are global, so without this
    // reset a row that sets another week start or 24-hour time would change the results of the
    // ones after it.
    void init()
    {
        DateFormatPrefs::setShowVerboseTime(false);
        DateFormatPrefs::setH24(false);
        // Weekdays are numbered as in QDate, 1 for Monday to 7 for Sunday, so weeks start on
        // Monday unless a test says otherwise.
        DateFormatPrefs::setWorkWeek(1);
    }

    void build_data()
    {
        // The parts are year, month, day, hour, minute, second and millisecond; a row may leave
        // off the trailing ones. Values out of range carry into the next larger part, or borrow
        // from it when they are zero or negative.
        QTest::addColumn<QList<int>>("parts");
        QTest::addColumn<QDateTime>("expected");
        // One day before 1 March, which in a leap year is 29 February.
        QTest::newRow("day 0 is the last of the previous month")
            << QList<int>{2024, 3, 0} << at(2024, 2, 29);
        QTest::newRow("day 32 of January") << QList<int>{2021, 1, 32} << at(2021, 2, 1);
        QTest::newRow("month 13") << QList<int>{2021, 13, 5} << at(2022, 1, 5);
        QTest::newRow("month 0") << QList<int>{2021, 0, 5} << at(2020, 12, 5);
        QTest::newRow("minute 60") << QList<int>{2021, 5, 5, 10, 60} << at(2021, 5, 5, 11, 0);
        QTest::newRow("hour 24") << QList<int>{2021, 12, 31, 24} << at(2022, 1, 1);
        // The borrow runs through all the parts: one second before midnight on 1 January is in the
        // previous year.
        QTest::newRow("second -1")
            << QList<int>{2021, 1, 1, 0, 0, -1} << at(2020, 12, 31, 23, 59, 59);
        QTest::newRow("milliseconds")
            << QList<int>{2024, 6, 13, 9, 5, 7, 345} << at(2024, 6, 13, 9, 5, 7, 345);
    }
    void build()
    {
        QFETCH(QList<int>, parts);
        QFETCH(QDateTime, expected);
        // Pads short rows with zeros; without it parts[3] and later would be read past the end.
        parts.resize(7, 0);
        QCOMPARE(
            DateTimeEx::build(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]),
            expected);
    }

    // Wall-clock times that a spring change skips (Berlin, Sydney) move forward by the gap,
    // like any time read with the offset in force before the change.
    void build_skippedTime_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("Berlin 2024-03-31 02:30") << QDate(2024, 3, 31) << QTime(2, 30);
        QTest::newRow("Sydney 2024-10-06 02:30") << QDate(2024, 10, 6) << QTime(2, 30);
    }
    // Each row also runs in the zones where its time is not skipped. There the offset at midnight
    // is still in force at 02:30, so the same formula gives the ordinary time.
    void build_skippedTime()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        const QDateTime built =
            DateTimeEx::build(date.year(), date.month(), date.day(), time.hour(), time.minute());
        QVERIFY(built.isValid());
        // Midnight comes before the change, so this is the offset to read the skipped time with.
        const int offsetBefore = date.startOfDay().offsetFromUtc();
        // Reading the wall-clock time as UTC gives its milliseconds with no offset applied. For
        // Berlin, 02:30 less the one hour in force before the change is 01:30 UTC, which the clock
        // there shows as 03:30.
        const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
        QCOMPARE(built.toMSecsSinceEpoch(), wall - offsetBefore * 1000LL);
    }

    void zero()
    {
        QCOMPARE(DateTimeEx::zero(), DateTimeEx::invalidDate());
        // Zero doubles as the "invalid" date but is a valid QDateTime, so isValid() cannot be used
        // to recognise it.
        QVERIFY(DateTimeEx::zero().isValid());
        // QDate calls the year before 1 "-1".
        QCOMPARE(DateTimeEx::zero().date(), QDate(-1, 1, 1));
        QCOMPARE(DateTimeEx::zero().time(), QTime(0, 0));
        // Months are counted from year 0, so the first month of that year is number 0.
        QCOMPARE(DateTimeEx::intMonth(DateTimeEx::zero()), 0);
        QCOMPARE(DateTimeEx::build(0), DateTimeEx::zero());
        QVERIFY(DateTimeEx::zero() < at(1970, 1, 1));
    }

    // Parts before 1970 are cut towards zero and not rounded down: -90.5 seconds gives -90 and not
    // -91, and -1 minute and not -2. After 1970, 7259.999 seconds gives 7259 and 120 minutes.
    void epochParts()
    {
        const QDateTime before = QDateTime::fromMSecsSinceEpoch(-90'500);
        QCOMPARE(DateTimeEx::secondsSinceEpoch(before), -90);
        QCOMPARE(DateTimeEx::minutesSinceEpoch(before), -1);
        const QDateTime after = QDateTime::fromMSecsSinceEpoch(7'259'999);
        QCOMPARE(DateTimeEx::secondsSinceEpoch(after), 7259);
        QCOMPARE(DateTimeEx::minutesSinceEpoch(after), 120);
        QCOMPARE(at(2024, 6, 13, 10) - at(2024, 6, 13, 9, 59, 30), 30'000ms);
    }

    // Days are numbered in sequence, with 1 January 2021 as 8388607. The row for 2000 lies 7671
    // days earlier: 21 years of 365 days plus 6 leap days, and 8388607 - 7671 = 8380936.
    void intDay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("number");
        QTest::newRow("2021-01-01") << QDate(2021, 1, 1) << 8388607;
        QTest::newRow("2021-01-02") << QDate(2021, 1, 2) << 8388608;
        QTest::newRow("2020-12-31") << QDate(2020, 12, 31) << 8388606;
        QTest::newRow("2000-01-01") << QDate(2000, 1, 1) << 8380936;
        // Sydney is on summer time on 1 January: its winter midnights lie an hour later.
        QTest::newRow("2021-07-01 winter in Sydney") << QDate(2021, 7, 1) << 8388788;
        // This is 1185 days after 1 January 2021: three years of 365 days and 90 days of 2024. The
        // local day is an hour short in Berlin, but it still takes up exactly one number.
        QTest::newRow("Berlin spring change") << QDate(2024, 3, 31) << 8389792;
        QTest::newRow("after Berlin spring change") << QDate(2024, 4, 1) << 8389793;
        QTest::newRow("Sydney spring change") << QDate(2024, 10, 6) << 8389981;
        QTest::newRow("after Sydney spring change") << QDate(2024, 10, 7) << 8389982;
        QTest::newRow("Berlin autumn change") << QDate(2024, 10, 27) << 8390002;
        QTest::newRow("after Berlin autumn change") << QDate(2024, 10, 28) << 8390003;
    }
    void intDay()
    {
        QFETCH(QDate, date);
        QFETCH(int, number);
        // Midnight, noon and the last millisecond of a date must all give the same number, and the
        // number must lead back to local midnight. In a zone with a change on that date, the three
        // times are not evenly placed within 24 hours.
        QCOMPARE(DateTimeEx::intDay(date.startOfDay()), number);
        QCOMPARE(DateTimeEx::intDay(QDateTime(date, QTime(12, 0))), number);
        QCOMPARE(DateTimeEx::intDay(QDateTime(date, QTime(23, 59, 59, 999))), number);
        QCOMPARE(IntEx::fromIntDay(number), date.startOfDay());
        QCOMPARE(DateTimeEx::intDay(date.addDays(1).startOfDay()), number + 1);
    }

    // Every date gets the next number, and its number leads back to its midnight, across all
    // the daylight-saving changes of the zone.
    void intDay_consecutive()
    {
        // Starts at the day before the loop's first date, because the loop raises the number
        // before comparing.
        int expected = DateTimeEx::intDay(at(2018, 12, 31));
        for (QDate d(2019, 1, 1); d <= QDate(2026, 12, 31); d = d.addDays(1)) {
            ++expected;
            const QDateTime midnight = d.startOfDay();
            QCOMPARE(DateTimeEx::intDay(midnight), expected);
            QCOMPARE(IntEx::fromIntDay(expected), midnight);
            // The day's text is the ISO date of the local day, so it must not slip to a
            // neighbouring date as it would if midnight were converted to UTC.
            QCOMPARE(DateTimeEx::dayId(midnight), d.toString(Qt::ISODate));
        }
    }

    void intMonth()
    {
        // A month's number is year * 12 plus the month counted from 0: January 2021 is 2021 * 12 =
        // 24252 and December is 24263. The next number, 24264, is 2022 * 12, so months follow each
        // other across the turn of the year.
        QCOMPARE(DateTimeEx::intMonth(at(2021, 1, 1)), 24252);
        QCOMPARE(DateTimeEx::intMonth(at(2021, 1, 31, 23, 59, 59, 999)), 24252);
        QCOMPARE(DateTimeEx::intMonth(at(2021, 12, 15)), 24263);
        // The way back gives local midnight on the first of the month; the day is not kept.
        QCOMPARE(IntEx::fromIntMonth(24263), at(2021, 12, 1));
        QCOMPARE(IntEx::fromIntMonth(24264), at(2022, 1, 1));
        QCOMPARE(IntEx::fromIntMonth(24252), at(2021, 1, 1));
    }

    void dateTimeMs()
    {
        // Zero milliseconds means "no time" here and gives an empty optional, not 1 January 1970.
        QCOMPARE(IntEx::dateTimeMs(0), std::nullopt);
        const auto time = IntEx::dateTimeMs(1718269507123);
        QVERIFY(time);
        QCOMPARE(time->toMSecsSinceEpoch(), 1718269507123);
        // The count is from the epoch in UTC, but the result is expressed in local time.
        QCOMPARE(time->timeSpec(), Qt::LocalTime);
    }

    void shortTime_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("verbose");
        QTest::addColumn<bool>("h24");
        QTest::addColumn<QString>("expected");
        // Each entry is a time with its 12-hour and its 24-hour text in the short style. Minutes
        // are left out on the full hour, so 9:00 is "9a" or "9", and midnight is "12a" or "0".
        // Seconds are dropped, not rounded: 12:59:59 stays "12:59p".
        const QList<std::tuple<QTime, QString, QString>> compact = {
            {QTime(9, 0), "9a", "9"},
            {QTime(9, 30), "9:30a", "9:30"},
            {QTime(12, 0), "12p", "12"},
            {QTime(0, 5), "12:05a", "0:05"},
            {QTime(21, 30), "9:30p", "21:30"},
            {QTime(0, 0), "12a", "0"},
            {QTime(12, 59, 59), "12:59p", "12:59"},
            {QTime(23, 5), "11:05p", "23:05"},
        };
        // Every entry becomes two rows, one for each clock; the suffix keeps their names apart.
        for (const auto &[time, h12, h24] : compact) {
            QTest::addRow("%s", qPrintable(time.toString())) << time << false << false << h12;
            QTest::addRow("%s h24", qPrintable(time.toString())) << time << false << true << h24;
        }
        // The verbose style always shows the minutes and spells out am or pm: midnight is "12:00
        // am" and not "12a". With the 24-hour clock the suffix goes.
        QTest::newRow("verbose morning") << QTime(9, 5, 7) << true << false << "9:05 am";
        QTest::newRow("verbose evening") << QTime(21, 30) << true << false << "9:30 pm";
        QTest::newRow("verbose midnight") << QTime(0, 0) << true << false << "12:00 am";
        QTest::newRow("verbose h24 morning") << QTime(9, 5, 7) << true << true << "9:05";
        QTest::newRow("verbose h24 evening") << QTime(21, 30) << true << true << "21:30";
    }
    void shortTime()
    {
        QFETCH(QTime, time);
        QFETCH(bool, verbose);
        QFETCH(bool, h24);
        QFETCH(QString, expected);
        // Both preferences are read when the text is made, so they have to be set before the call.
        DateFormatPrefs::setShowVerboseTime(verbose);
        DateFormatPrefs::setH24(h24);
        QCOMPARE(DateTimeEx::shortTime(QDateTime(QDate(2024, 6, 13), time)), expected);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("expected");
        const QDateTime morning = at(2024, 6, 13, 9, 5, 7);
        const QDateTime evening = at(2024, 6, 13, 21, 30);
        // Spelled-out patterns keep their plain blank before am/pm.
        QTest::newRow("fullTime morning") << "fullTime" << morning << "9:05 am";
        QTest::newRow("fullTime evening") << "fullTime" << evening << "9:30 pm";
        QTest::newRow("timeWithSeconds") << "timeWithSeconds" << morning << "9:05:07 am";
        QTest::newRow("exTime morning") << "exTime" << morning << "9:05:07 am";
        QTest::newRow("exTime evening") << "exTime" << evening << "9:30:00 pm";
        // With the date in front, the hour is padded to two digits, while exTime above writes the
        // same moment as "9:05:07 am".
        QTest::newRow("dateTime morning") << "dateTime" << morning << "2024-06-13 09:05:07 am";
        QTest::newRow("dateTime evening") << "dateTime" << evening << "2024-06-13 09:30:00 pm";
        QTest::newRow("fullDate") << "fullDate" << morning << "2024-06-13";
        QTest::newRow("dayId") << "dayId" << at(2024, 1, 5, 23, 59) << "2024-01-05";
        // The year is padded to four digits, which keeps the texts in date order when they are
        // sorted.
        QTest::newRow("dayId year 999") << "dayId" << at(999, 12, 31) << "0999-12-31";
        QTest::newRow("abbrDate two-digit day") << "abbrDate" << at(2024, 6, 5) << "Jun 05, 2024";
        QTest::newRow("weekdayString") << "weekdayString" << morning << "Thu";
        QTest::newRow("weekdayString Sunday") << "weekdayString" << at(2024, 6, 16) << "Sun";
    }
    void texts()
    {
        QFETCH(QString, op);
        QFETCH(QDateTime, time);
        QFETCH(QString, expected);
        QCOMPARE(textOps().value(op)(time), expected);
    }

    // Two kinds of input are accepted. A skeleton such as MMMd names the wanted fields, and the
    // result has its own blanks and commas: "Jun 13" and not "Jun13". Other patterns are followed
    // as written, with text in quotes copied unchanged.
    void format_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("skeleton MMMd") << "MMMd"
                                       << "Jun 13";
        QTest::newRow("skeleton yMMMd") << "yMMMd"
                                        << "Jun 13, 2024";
        QTest::newRow("skeleton MMMEd") << "MMMEd"
                                        << "Thu, Jun 13";
        QTest::newRow("skeleton yMMMEd") << "yMMMEd"
                                         << "Thu, Jun 13, 2024";
        QTest::newRow("skeleton MMM") << "MMM"
                                      << "Jun";
        QTest::newRow("skeleton EEEE") << "EEEE"
                                       << "Thursday";
        // Hm gives the 24-hour clock although init() has turned the 24-hour preference off.
        QTest::newRow("skeleton Hm") << "Hm"
                                     << "21:30";
        QTest::newRow("pattern") << "yyyy/MM/dd HH:mm"
                                 << "2024/06/13 21:30";
        QTest::newRow("pattern with literal") << "d 'of' MMMM"
                                              << "13 of June";
    }
    void format()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        const QDateTime time = at(2024, 6, 13, 21, 30);
        QCOMPARE(DateTimeEx::format(time, pattern), expected);
        // A repeated call must not give a different text from the first one.
        QCOMPARE(DateTimeEx::format(time, pattern), expected); // from the cache
    }

    void abbrNames()
    {
        const QStringList months = DateTimeEx::abbrMonths();
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.first(), "Jan");
        QCOMPARE(months.at(5), "Jun");
        QCOMPARE(months.last(), "Dec");
        const QStringList days = DateTimeEx::abbrWeekdays();
        // The list starts with Sunday even though init() sets weeks to start on Monday, so it must
        // not be indexed with QDate's weekday numbers directly: Sunday is 7 there and at position
        // 0 here.
        QCOMPARE(days, QStringList({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    }

    // Each row gives its own current time, so the results do not depend on the day the test runs.
    void relative_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        const QDateTime now = at(2024, 6, 13, 10); // a Thursday
        // The parameter now hides the variable of the same name on purpose of the rows near a
        // year's end or a clock change, which pass another moment.
        auto row = [](const char *name, const char *op, QDateTime time, QDateTime now,
                      const char *expected) {
            QTest::newRow(name) << op << time << now << QString::fromUtf8(expected);
        };
        row("shortDate today late", "shortDate", at(2024, 6, 13, 23, 59), now, "Today");
        row("shortDate today early", "shortDate", at(2024, 6, 13), now, "Today");
        row("shortDate yesterday", "shortDate", at(2024, 6, 12, 23), now, "Yesterday");
        row("shortDate tomorrow", "shortDate", at(2024, 6, 14), now, "Tomorrow");
        // Past days from the second to the sixth read "Last" and the weekday; the seventh would be
        // the same weekday as today, so from there on the date is shown.
        row("shortDate -3", "shortDate", at(2024, 6, 10, 8), now, "Last Mon");
        row("shortDate -6", "shortDate", at(2024, 6, 7), now, "Last Fri");
        row("shortDate -7", "shortDate", at(2024, 6, 6), now, "Jun 6");
        row("shortDate +2", "shortDate", at(2024, 6, 15), now, "Sat");
        row("shortDate +6", "shortDate", at(2024, 6, 19), now, "Wed");
        row("shortDate +7", "shortDate", at(2024, 6, 20), now, "Jun 20");
        row("shortDate other year", "shortDate", at(2023, 6, 13), now, "Jun 13, 2023");
        // The seventh day is too far for a weekday name, so the date appears, with its year
        // because that differs from now's. The next row is just 5 days ahead, and there the
        // weekday is enough although the year changes too.
        row("shortDate next year 7 days away", "shortDate", at(2025, 1, 4), at(2024, 12, 28),
            "Jan 4, 2025");
        row("shortDate next year 5 days away", "shortDate", at(2025, 1, 2), at(2024, 12, 28),
            "Thu");
        // For past weekdays mediumDate adds the date, but for coming ones it does not: three days
        // ahead is plain "Sun".
        row("mediumDate -3", "mediumDate", at(2024, 6, 10), now, "Last Mon, Jun 10");
        row("mediumDate -4 last year", "mediumDate", at(2024, 12, 30), at(2025, 1, 3),
            "Last Mon, Dec 30, 2024");
        row("mediumDate today", "mediumDate", at(2024, 6, 13, 1), now, "Today");
        row("mediumDate +3", "mediumDate", at(2024, 6, 16), now, "Sun");
        row("mediumDate far", "mediumDate", at(2024, 8, 1), now, "Aug 1");
        row("agendaDay today", "agendaDay", now, now, "Today");
        row("agendaDay yesterday", "agendaDay", at(2024, 6, 12), now, "Yesterday");
        row("agendaDay tomorrow", "agendaDay", at(2024, 6, 14, 23), now, "Tomorrow");
        row("agendaDay -6", "agendaDay", at(2024, 6, 7), now, "Last Fri");
        // Here agendaDay treats past and future differently: from 7 days back it counts the days,
        // while from 7 days ahead it gives weekday and date.
        row("agendaDay -7", "agendaDay", at(2024, 6, 6), now, "7 days ago");
        row("agendaDay -9", "agendaDay", at(2024, 6, 4), now, "9 days ago");
        row("agendaDay +6", "agendaDay", at(2024, 6, 19), now, "Wed");
        row("agendaDay +7", "agendaDay", at(2024, 6, 20), now, "Thu, Jun 20");
        row("agendaDay next year", "agendaDay", at(2025, 1, 4), at(2024, 12, 28),
            "Sat, Jan 4, 2025");
        row("shortWeekDate this year", "shortWeekDate", at(2024, 6, 13), now, "Thu, Jun 13");
        row("shortWeekDate other year", "shortWeekDate", at(2024, 6, 13), at(2025, 1, 1),
            "Thu, Jun 13, 2024");
        row("date", "date", at(2024, 6, 14), now, "Tomorrow");
        row("date all day", "date allDay", at(2024, 6, 14), now, "Tomorrow, all day");
        // The long form shows the full date even for tomorrow, where the short form uses the word.
        row("date long", "date long", at(2024, 6, 14), now, "Fri, Jun 14, 2024");
        // Anything already past is counted in whole minutes, so 30 seconds ago is "0m"; "now" is
        // for the same moment and for the future.
        row("shortRelative 30 s ago", "shortRelative", now.addSecs(-30), now, "0m");
        row("shortRelative future", "shortRelative", now.addSecs(1), now, "now");
        row("shortRelative same time", "shortRelative", now, now, "now");
        // 59 minutes and 59 seconds is still "59m": the age is cut and not rounded up to an hour.
        row("shortRelative 59 min", "shortRelative", now.addSecs(-59 * 60 - 59), now, "59m");
        row("shortRelative 1 h", "shortRelative", now.addSecs(-3600), now, "1h");
        // From 00:01 to 10:00 is 9 hours and 59 minutes, cut to "9h".
        row("shortRelative since midnight", "shortRelative", at(2024, 6, 13, 0, 1), now, "9h");
        // This is just 11 hours ago, less than a day, but it lies on another calendar date, so the
        // day's name is used and not "11h".
        row("shortRelative yesterday", "shortRelative", at(2024, 6, 12, 23), now, "Yesterday");
        row("shortRelative days ago", "shortRelative", at(2024, 6, 10, 23), now, "Last Mon");

        // Day differences count calendar days: a local day is 23 hours long on a spring change.
        row("Berlin spring: tomorrow", "shortDate", at(2024, 4, 1, 0, 10), at(2024, 3, 31, 0, 30),
            "Tomorrow");
        row("Berlin spring: yesterday", "shortDate", at(2024, 3, 31, 0, 10), at(2024, 4, 1, 10),
            "Yesterday");
        row("Berlin spring: two days", "shortDate", at(2024, 4, 1), at(2024, 3, 30, 12), "Mon");
        // In Berlin these two dates are 167 hours apart from midnight to midnight. Dividing by 24
        // and cutting would give 6 days and the text "Last Mon".
        row("Berlin spring: a week ago", "agendaDay", at(2024, 3, 25), at(2024, 4, 1, 12),
            "7 days ago");
        row("Sydney spring: tomorrow", "shortDate", at(2024, 10, 7), at(2024, 10, 6, 8),
            "Tomorrow");
        row("Sydney spring: two days", "mediumDate", at(2024, 10, 7), at(2024, 10, 5, 8), "Mon");
        row("Sydney spring: a week ago", "agendaDay", at(2024, 10, 6), at(2024, 10, 13, 12),
            "7 days ago");
        // The opposite case: Berlin's 27 October lasts 25 hours, and from 00:05 to 23:00 the next
        // day is 47 hours and 55 minutes, yet it is one calendar day ahead.
        row("Berlin autumn: tomorrow", "agendaDay", at(2024, 10, 28, 23), at(2024, 10, 27, 0, 5),
            "Tomorrow");
    }
    void relative()
    {
        QFETCH(QString, op);
        QFETCH(QDateTime, time);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        QCOMPARE(relativeOps().value(op)(time, now), expected);
    }

    void marks_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QDateTime>("expected");
        // Builds the row's name from the function and the time, milliseconds included, since some
        // rows differ in nothing else.
        auto row = [](const char *op, QDateTime time, QDateTime expected) {
            QTest::addRow("%s %s", op, qPrintable(time.toString("yyyy-MM-dd HH:mm:ss.zzz")))
                << QString::fromLatin1(op) << time << expected;
        };
        // atFiveMinutes goes back to the last mark, except in the final minute before the next
        // one: 10:07:30 gives 10:05, but 10:09 gives 10:10. Going up may carry into the next hour,
        // day or year.
        row("atFiveMinutes", at(2024, 6, 13, 10, 10), at(2024, 6, 13, 10, 10));
        row("atFiveMinutes", at(2024, 6, 13, 10, 10, 0, 1), at(2024, 6, 13, 10, 10));
        row("atFiveMinutes", at(2024, 6, 13, 10, 7), at(2024, 6, 13, 10, 5));
        row("atFiveMinutes", at(2024, 6, 13, 10, 7, 30), at(2024, 6, 13, 10, 5));
        row("atFiveMinutes", at(2024, 6, 13, 10, 9), at(2024, 6, 13, 10, 10));
        row("atFiveMinutes", at(2024, 6, 13, 10, 5, 30), at(2024, 6, 13, 10, 5));
        row("atFiveMinutes", at(2024, 6, 13, 10, 59, 10), at(2024, 6, 13, 11, 0));
        row("atFiveMinutes", at(2024, 12, 31, 23, 59, 30), at(2025, 1, 1));
        // The same rule with quarter hours: 10:14:30 is in the last minute and goes up, while
        // 10:20 goes back to 10:15.
        row("atFifteenMinutes", at(2024, 6, 13, 10, 14, 30), at(2024, 6, 13, 10, 15));
        row("atFifteenMinutes", at(2024, 6, 13, 10, 20), at(2024, 6, 13, 10, 15));
        row("atFifteenMinutes", at(2024, 6, 13, 10, 15), at(2024, 6, 13, 10, 15));
        row("atFifteenMinutes", at(2024, 6, 13, 10, 44, 1), at(2024, 6, 13, 10, 45));
        // The nearest mark is chosen by whole minutes, with seconds ignored. 10:57:59 counts as
        // minute 57, two past 10:55 and three short of 11:00, so it goes back, although 11:00 is
        // nearer in seconds.
        row("atClosestFiveMinutes", at(2024, 6, 13, 10, 57, 59), at(2024, 6, 13, 10, 55));
        row("atClosestFiveMinutes", at(2024, 6, 13, 10, 58), at(2024, 6, 13, 11, 0));
        row("atClosestFiveMinutes", at(2024, 6, 13, 23, 58), at(2024, 6, 14));
        // atMinute goes up to the next full minute unless the time is already on one; a single
        // millisecond past is enough. currentMinute goes down instead.
        row("atMinute", at(2024, 6, 13, 10, 7), at(2024, 6, 13, 10, 7));
        row("atMinute", at(2024, 6, 13, 10, 7, 0, 1), at(2024, 6, 13, 10, 8));
        row("atMinute", at(2024, 6, 13, 23, 59, 30), at(2024, 6, 14));
        row("currentMinute", at(2024, 6, 13, 10, 7, 30), at(2024, 6, 13, 10, 7));
        row("currentMinute", at(2024, 6, 13, 10, 7), at(2024, 6, 13, 10, 7));
        row("startOfMinute", at(2024, 6, 13, 10, 7, 59, 999), at(2024, 6, 13, 10, 7));
        // Noon on the day of Berlin's spring change must still lead to the following midnight,
        // which is not 24 hours after this day's midnight.
        row("nextDay", at(2024, 3, 31, 12), at(2024, 4, 1));
        row("nextDay", at(2024, 12, 31, 23, 59), at(2025, 1, 1));
        row("prevDay", at(2024, 3, 1, 10), at(2024, 2, 29));
        // The day's end is its last full second, without milliseconds, so times in the final 999
        // milliseconds lie after it.
        row("endOfDay", at(2024, 6, 13, 10, 7), at(2024, 6, 13, 23, 59, 59));
        row("startOfMonth", at(2024, 6, 13, 10), at(2024, 6, 1));
        row("nextMonth", at(2024, 12, 13, 10), at(2025, 1, 1));
        // From the 31st the step must land on 1 February; adding a month to the day number first
        // would run past the end of February.
        row("nextMonth", at(2024, 1, 31), at(2024, 2, 1));
        row("startOfWeek", at(2024, 6, 13, 10), at(2024, 6, 10));
        // Sunday is the last day of a Monday week, so it goes back six days.
        row("startOfWeek", at(2024, 6, 16, 23), at(2024, 6, 10));
        row("startOfWeek", at(2024, 6, 10), at(2024, 6, 10));
        row("startOfWeek", at(2024, 1, 3), at(2024, 1, 1));
        row("startOfWeek", at(2024, 3, 31, 12), at(2024, 3, 25));
    }
    void marks()
    {
        QFETCH(QString, op);
        QFETCH(QDateTime, time);
        QFETCH(QDateTime, expected);
        QCOMPARE(timeOps().value(op)(time), expected);
    }

    // Around daylight-saving changes marks and distances are real time: the mark near a time
    // in the repeated hour is in that same pass of the hour, and the next boundary after a
    // time before a skipped hour is the first moment after the gap.
    void marksAcrossChanges_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<qint64>("expectedMs"); // from the time to the result
        // The distance is given in milliseconds and is negative when the mark lies before the
        // time.
        auto row = [](const char *name, const char *op, QDateTime time, qint64 ms) {
            QTest::newRow(name) << QString::fromLatin1(op) << time << ms;
        };
        // Fifty seconds on, the clock in Berlin shows 03:00 and not 02:00. The distance is the
        // same in a zone without the change, so the row holds in all of them.
        row("Berlin spring atFiveMinutes", "atFiveMinutes", at(2024, 3, 31, 1, 59, 10), 50'000);
        row("Berlin spring atClosestFiveMinutes", "atClosestFiveMinutes", at(2024, 3, 31, 1, 58),
            120'000);
        row("Berlin spring tillNextMinute", "tillNextMinute", at(2024, 3, 31, 1, 59, 30), 30'000);
        row("Berlin spring tillNextHour", "tillNextHour", at(2024, 3, 31, 1, 30), 1'800'000);
        row("Sydney spring tillNextMinute", "tillNextMinute", at(2024, 10, 6, 1, 59, 30), 30'000);
        // 01:07:30 UTC on 27 Oct 2024 is 02:07:30 in the second pass of Berlin's 2 o'clock.
        row("Berlin autumn atFiveMinutes", "atFiveMinutes", fromUtc(2024, 10, 27, 1, 7, 30),
            -150'000);
        row("Berlin autumn startOfMinute", "startOfMinute", fromUtc(2024, 10, 27, 1, 7, 30),
            -30'000);
        // From 02:07:30 to 03:00 are 52 minutes and 30 seconds, or 3150 seconds.
        row("Berlin autumn tillNextHour", "tillNextHour", fromUtc(2024, 10, 27, 1, 7, 30),
            3'150'000);
        // 00:59:59.5 UTC is 02:59:59.5 in Berlin's first pass: the next second is 02:00:00.
        row("Berlin autumn tillNextSecond", "tillNextSecond", fromUtc(2024, 10, 27, 0, 59, 59, 500),
            500);
        row("Berlin autumn tillNextMinute", "tillNextMinute", fromUtc(2024, 10, 27, 0, 59, 59, 500),
            500);
        // 16:07:30 UTC on 6 Apr 2024 is 02:07:30 in the second pass of Sydney's 2 o'clock.
        row("Sydney autumn atFiveMinutes", "atFiveMinutes", fromUtc(2024, 4, 6, 16, 7, 30),
            -150'000);
        row("Sydney autumn tillNextHour", "tillNextHour", fromUtc(2024, 4, 6, 16, 7, 30),
            3'150'000);
    }
    void marksAcrossChanges()
    {
        QFETCH(QString, op);
        QFETCH(QDateTime, time);
        QFETCH(qint64, expectedMs);
        // Distances can be compared directly; for a mark, the distance from the starting time is
        // measured. Comparing elapsed time, not wall-clock fields, is what tells the two passes of
        // a repeated hour apart.
        if (tillOps().contains(op)) {
            QCOMPARE(tillOps().value(op)(time), std::chrono::milliseconds(expectedMs));
        } else {
            const QDateTime mark = timeOps().value(op)(time);
            QCOMPARE(time.msecsTo(mark), expectedMs);
            // Confirms that the result is a full minute as well as the right distance away.
            QCOMPARE(mark.time().second(), 0);
        }
    }

    void tillNext_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<qint64>("expectedMs");
        QTest::newRow("second") << "tillNextSecond" << at(2024, 6, 13, 10, 0, 0, 250) << 750LL;
        // On a boundary the answer is the whole unit and not zero, so waiting for this long always
        // leads to the next boundary.
        QTest::newRow("second on the mark") << "tillNextSecond" << at(2024, 6, 13, 10) << 1000LL;
        QTest::newRow("minute") << "tillNextMinute" << at(2024, 6, 13, 10, 0, 59) << 1000LL;
        QTest::newRow("hour") << "tillNextHour" << at(2024, 6, 13, 10, 59) << 60'000LL;
        // The hour after 23 is midnight of the next day.
        QTest::newRow("hour at 23") << "tillNextHour" << at(2024, 6, 13, 23, 30) << 1'800'000LL;
        QTest::newRow("day") << "tillNextDay" << at(2024, 6, 13, 23) << 3'600'000LL;
    }
    void tillNext()
    {
        QFETCH(QString, op);
        QFETCH(QDateTime, time);
        QFETCH(qint64, expectedMs);
        QCOMPARE(tillOps().value(op)(time), std::chrono::milliseconds(expectedMs));
    }

    // A local day lasts 24 hours less the change of the UTC offset during it.
    void tillNextDay_data()
    {
        QTest::addColumn<QDate>("date");
        // An ordinary day, then the spring and autumn changes of Berlin and of Sydney. In each
        // zone the dates that belong to the other one are ordinary days.
        for (const QDate date : {QDate(2024, 6, 13), QDate(2024, 3, 31), QDate(2024, 10, 27),
                                 QDate(2024, 10, 6), QDate(2024, 4, 7)})
            QTest::newRow(qPrintable(date.toString(Qt::ISODate))) << date;
    }
    void tillNextDay()
    {
        QFETCH(QDate, date);
        const QDateTime midnight = date.startOfDay();
        const QDateTime next = date.addDays(1).startOfDay();
        // In Berlin on 31 March the offset grows by 3600 seconds, so the day has 82,800,000 ms, or
        // 23 hours. On 27 October it shrinks by as much and the day has 25 hours.
        const qint64 dayMs =
            86'400'000LL - (next.offsetFromUtc() - midnight.offsetFromUtc()) * 1000LL;
        QCOMPARE(DateTimeEx::tillNextDay(midnight), std::chrono::milliseconds(dayMs));
        QCOMPARE(DateTimeEx::nextDay(midnight), next);
    }

    // Picks the next moment at which an age needs to be shown anew: each minute below one hour,
    // each hour below 24 hours, and then each day. Exactly 3600 and exactly 86,400 seconds already
    // belong to the coarser step, and a time in the future counts as the finest.
    void nextFromTime_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<QString>("boundary");
        QTest::newRow("future") << -600LL << "tillNextMinute";
        QTest::newRow("5 min") << 300LL << "tillNextMinute";
        QTest::newRow("59 min 59 s") << 3599LL << "tillNextMinute";
        QTest::newRow("1 h") << 3600LL << "tillNextHour";
        QTest::newRow("23 h 59 min") << 86'340LL << "tillNextHour";
        QTest::newRow("24 h") << 86'400LL << "tillNextDay";
    }
    void nextFromTime()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(QString, boundary);
        // At 10:30:20 the next minute, hour and day are all at different distances, so taking the
        // wrong boundary cannot pass.
        const QDateTime now = at(2024, 6, 13, 10, 30, 20);
        QCOMPARE(DateTimeEx::nextFromTime(now.addSecs(-ageSeconds), now),
                 tillOps().value(boundary)(now));
    }

    // The result is midnight on the latest day that has the chosen weekday, which is the same date
    // if the time already falls on it.
    void startOfWeek_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<int>("workWeek");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("Thu, Monday weeks") << at(2024, 6, 13, 10) << 1 << at(2024, 6, 10);
        QTest::newRow("Thu, Sunday weeks") << at(2024, 6, 13, 10) << 7 << at(2024, 6, 9);
        QTest::newRow("Thu, Thursday weeks") << at(2024, 6, 13, 10) << 4 << at(2024, 6, 13);
        // The longest way back: Wednesday is the last day of a week starting on Thursday, six days
        // after 6 June.
        QTest::newRow("Wed, Thursday weeks") << at(2024, 6, 12, 10) << 4 << at(2024, 6, 6);
        QTest::newRow("Mon, Sunday weeks") << at(2024, 6, 10) << 7 << at(2024, 6, 9);
        QTest::newRow("Sun, Sunday weeks") << at(2024, 6, 16, 23) << 7 << at(2024, 6, 16);
    }
    void startOfWeek()
    {
        QFETCH(QDateTime, time);
        QFETCH(int, workWeek);
        QFETCH(QDateTime, expected);
        DateFormatPrefs::setWorkWeek(workWeek);
        QCOMPARE(DateTimeEx::startOfWeek(time), expected);
    }

    // The expected number is the position, from 0, of the day's cell in a month grid whose first
    // row begins with the week holding the first of the month.
    void dateCalendarOffset_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<int>("workWeek");
        QTest::addColumn<int>("expected");
        // 1 June 2024 is a Saturday.
        QTest::newRow("first of month, Monday weeks") << at(2024, 6, 1, 10) << 1 << 5;
        QTest::newRow("first of month, Sunday weeks") << at(2024, 6, 1, 10) << 7 << 6;
        // Five leading cells plus the 12 days from 1 to 13 June.
        QTest::newRow("mid month") << at(2024, 6, 13, 23, 59) << 1 << 17;
        QTest::newRow("month starting on week start") << at(2024, 7, 1) << 1 << 0;
        // Whole days after a spring change, early in the morning.
        QTest::newRow("after Berlin spring change") << at(2021, 3, 29, 0, 30) << 1 << 28;
        QTest::newRow("after Sydney spring change") << at(2024, 10, 7, 0, 30) << 1 << 7;
    }
    void dateCalendarOffset()
    {
        QFETCH(QDateTime, time);
        QFETCH(int, workWeek);
        QFETCH(int, expected);
        DateFormatPrefs::setWorkWeek(workWeek);
        QCOMPARE(DateTimeEx::dateCalendarOffset(time), expected);
    }

    // Moves a date to another month or year and keeps the time of day. Without the grid flag the
    // day number is kept, cut to the length of the new month. With it the cell in the month grid
    // is kept, and a cell outside the new month is moved by a week to get inside.
    void chooseNewDate_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<std::optional<int>>("intMonth");
        QTest::addColumn<std::optional<int>>("year");
        QTest::addColumn<QDateTime>("expected");
        // A typed empty value is needed, because the column holds std::optional<int> and
        // std::nullopt has a different type.
        const std::optional<int> none;
        // 24277 is 2023 * 12 + 1, so February 2023, where day 31 becomes 28.
        QTest::newRow("list: 31 Jan to Feb of a common year")
            << at(2023, 1, 31, 10, 11, 12, 345) << false << std::optional<int>(24277) << none
            << at(2023, 2, 28, 10, 11, 12, 345);
        QTest::newRow("list: 31 Jan to Feb of a leap year")
            << at(2024, 1, 31, 8) << false << std::optional<int>(24289) << none
            << at(2024, 2, 29, 8);
        QTest::newRow("list: same day") << at(2024, 6, 13, 9) << false << std::optional<int>(24295)
                                        << none << at(2024, 8, 13, 9);
        QTest::newRow("list: year from 29 Feb") << at(2024, 2, 29, 9) << false << none
                                                << std::optional<int>(2023) << at(2023, 2, 28, 9);
        QTest::newRow("list: year") << at(2024, 6, 13, 9) << false << none
                                    << std::optional<int>(2030) << at(2030, 6, 13, 9);
        // 13 June 2024 is in cell 17. The grid of July 2024 starts on 1 July itself, and 17 days
        // on is 18 July.
        QTest::newRow("grid: same cell") << at(2024, 6, 13, 9) << true << std::optional<int>(24294)
                                         << none << at(2024, 7, 18, 9);
        // 1 July is in cell 0, which in June's grid is 27 May. That is before the month, so the
        // result is a week later, 3 June.
        QTest::newRow("grid: before the month")
            << at(2024, 7, 1, 9) << true << std::optional<int>(24293) << none << at(2024, 6, 3, 9);
        // 31 March is in cell 34. February's grid starts on 29 January, so that cell is 3 March,
        // past the month, and the result is a week earlier, 25 February.
        QTest::newRow("grid: after the month")
            << at(2024, 3, 31, 9) << true << std::optional<int>(24289) << none
            << at(2024, 2, 25, 9);
        // Changing the year keeps the cell as well: the grid of June 2025 starts on 26 May, and
        // cell 17 is 12 June, the same weekday as before.
        QTest::newRow("grid: year")
            << at(2024, 6, 13, 9) << true << none << std::optional<int>(2025) << at(2025, 6, 12, 9);
        // The grid of October 2021 starts 27 Sep; 35 days on is 1 Nov, past Berlin's change.
        QTest::newRow("grid: across Berlin autumn change")
            << at(2021, 8, 30, 10) << true << std::optional<int>(24261) << none
            << at(2021, 10, 25, 10);
        // With neither a month nor a year, the time comes back unchanged.
        QTest::newRow("nothing given")
            << at(2024, 6, 13, 9) << false << none << none << at(2024, 6, 13, 9);
    }
    void chooseNewDate()
    {
        QFETCH(QDateTime, time);
        QFETCH(bool, grid);
        QFETCH(std::optional<int>, intMonth);
        QFETCH(std::optional<int>, year);
        QFETCH(QDateTime, expected);
        QCOMPARE(DateTimeEx::chooseNewDate(time, grid, intMonth, year), expected);
    }

    void newDayAndTime()
    {
        const QDateTime time = at(2024, 6, 13, 10, 11, 12, 345);
        // Just the date is taken from the second argument; its 8 o'clock is ignored and the
        // original time is kept down to the millisecond.
        QCOMPARE(DateTimeEx::newDay(time, at(2024, 7, 1, 8)), at(2024, 7, 1, 10, 11, 12, 345));
        // The new time replaces the old one completely, so the earlier seconds and milliseconds
        // are gone. timeOfDay() likewise keeps just hour and minute.
        QCOMPARE(DateTimeEx::newTimeOfDay(time, QTime(7, 45)), at(2024, 6, 13, 7, 45));
        QCOMPARE(DateTimeEx::timeOfDay(time), QTime(10, 11));
    }

    void timeOfDay_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QTime>("floor");
        QTest::addColumn<QTime>("ceiling");
        QTest::newRow("on the mark") << QTime(10, 5) << QTime(10, 5) << QTime(10, 5);
        QTest::newRow("10:04") << QTime(10, 4) << QTime(10, 0) << QTime(10, 5);
        // Despite its name, the ceiling goes up just from the fourth minute after a mark: 10:03
        // goes back to 10:00, while 10:04 goes up to 10:05.
        QTest::newRow("10:03") << QTime(10, 3) << QTime(10, 0) << QTime(10, 0);
        QTest::newRow("10:58") << QTime(10, 58) << QTime(10, 55) << QTime(10, 55);
        QTest::newRow("10:59") << QTime(10, 59) << QTime(10, 55) << QTime(11, 0);
        // A QTime has no date, so going up from 23:59 wraps round to 00:00, and the caller gets no
        // sign that the day has changed.
        QTest::newRow("23:59") << QTime(23, 59) << QTime(23, 55) << QTime(0, 0);
    }
    void timeOfDay()
    {
        QFETCH(QTime, time);
        QFETCH(QTime, floor);
        QFETCH(QTime, ceiling);
        QCOMPARE(TimeOfDayEx::floorFiveMinutes(time), floor);
        QCOMPARE(TimeOfDayEx::ceilingFiveMinutes(time), ceiling);
    }

    void rangeContains()
    {
        // The start belongs to the range and the end does not, so two ranges that meet at midnight
        // never both contain it.
        const DateTimeRange range{at(2024, 6, 13), at(2024, 6, 14)};
        QVERIFY(DateTimeRangeEx::contains(range, at(2024, 6, 13)));
        QVERIFY(DateTimeRangeEx::contains(range, at(2024, 6, 13, 23, 59, 59, 999)));
        QVERIFY(!DateTimeRangeEx::contains(range, at(2024, 6, 14)));
        QVERIFY(!DateTimeRangeEx::contains(range, at(2024, 6, 12, 23, 59, 59, 999)));
    }

    void rangeSummary()
    {
        // The summary joins the relative day, the short time and the length: 9:30 to 11:00 is 1
        // hour and 30 minutes.
        const DateTimeRange range{at(2024, 6, 14, 9, 30), at(2024, 6, 14, 11)};
        QCOMPARE(DateTimeRangeEx::simpleSummary(range, at(2024, 6, 13, 10)),
                 "Tomorrow at 9:30a for 1 hour, 30 minutes");
        // The clock preference reaches the summary too, and on the full hour the time is just
        // "21".
        DateFormatPrefs::setH24(true);
        // Two days and one minute: the hours are zero and are left out of the text.
        const DateTimeRange long_{at(2024, 6, 10, 21), at(2024, 6, 12, 21, 1)};
        QCOMPARE(DateTimeRangeEx::simpleSummary(long_, at(2024, 6, 13, 10)),
                 "Last Mon at 21 for 2 days, 1 minute");
    }

    // Null, zero, empty text and false count as false and the other values here as true. Text is
    // judged by being empty, not by its meaning, so "0" and "false" are true, and so are an empty
    // list and an empty map.
    void toBoolean_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("expected");
        QTest::newRow("null") << "null" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("0.0") << "0.0" << false;
        QTest::newRow("empty text") << "\"\"" << false;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("text 0") << "\"0\"" << true;
        QTest::newRow("text false") << "\"false\"" << true;
        QTest::newRow("2") << "2" << true;
        QTest::newRow("-0.5") << "-0.5" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("empty list") << "[]" << true;
        QTest::newRow("empty map") << "{}" << true;
    }
    void toBoolean()
    {
        QFETCH(QString, json);
        QFETCH(bool, expected);
        // The leading :: is needed because the test slot has the same name and would hide the free
        // function.
        QCOMPARE(::toBoolean(Json::parse(json.toStdString())), expected);
    }

    // Maps are equal whatever the order of their keys, at each level, while lists must agree in
    // order and length. Numbers are compared by value, so 1 equals 1.0, but a text never equals a
    // number.
    void deepEq_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("expected");
        QTest::newRow("maps in other key order") << R"({"a":1,"b":[1,{"c":"x"}]})"
                                                 << R"({"b":[1,{"c":"x"}],"a":1})" << true;
        QTest::newRow("same start, then other order")
            << R"({"a":1,"b":2,"c":{"d":[3]},"e":4})"
            << R"({"a":1,"b":2,"e":4,"c":{"d":[3]}})" << true;
        // The first two entries differ in order and the maps have the same keys, so just the value
        // of "b", 2 against 5, makes them unequal.
        QTest::newRow("same start, then another value") << R"({"a":1,"b":2,"c":3})"
                                                        << R"({"a":1,"c":3,"b":5})" << false;
        QTest::newRow("same start, then another key") << R"({"a":1,"b":2,"c":3})"
                                                      << R"({"a":1,"b":2,"d":3})" << false;
        QTest::newRow("nested difference") << R"({"a":1,"b":[1,{"c":"x"}]})"
                                           << R"({"a":1,"b":[1,{"c":"y"}]})" << false;
        QTest::newRow("missing key") << R"({"a":1})"
                                     << R"({"b":1})" << false;
        QTest::newRow("extra key") << R"({"a":1})"
                                   << R"({"a":1,"b":2})" << false;
        QTest::newRow("list order matters") << "[1,2]"
                                            << "[2,1]" << false;
        QTest::newRow("list length") << "[1,2]"
                                     << "[1,2,3]" << false;
        QTest::newRow("int and float") << "1"
                                       << "1.0" << true;
        QTest::newRow("text and number") << "\"1\""
                                         << "1" << false;
        QTest::newRow("null and null") << "null"
                                       << "null" << true;
    }
    void deepEq()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, expected);
        QCOMPARE(::deepEq(Json::parse(a.toStdString()), Json::parse(b.toStdString())), expected);
        // Compared both ways round, so a key present on one side only is noticed whichever side it
        // is on.
        QCOMPARE(::deepEq(Json::parse(b.toStdString()), Json::parse(a.toStdString())), expected);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
