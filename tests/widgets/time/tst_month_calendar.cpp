#include "support/process_state.h"
#include "support/theme_fixture.h"
#include "widgets/general/chooser/day_cell.h"
#include "widgets/general/chooser/month_calendar.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/view_clock.h"

#include <QTest>

#include "test_registry.h"

namespace {

// The day cell of `date` on the calendar's page, or null.
DayCell *monthCalendarCell(const MonthCalendar &calendar, QDate date)
{
    for (DayCell *cell : calendar.dayCells()) {
        if (cell->date() == date)
            return cell;
    }
    return nullptr;
}

void tapDay(const MonthCalendar &calendar, QDate date)
{
    DayCell *cell = monthCalendarCell(calendar, date);
    QVERIFY2(cell, qPrintable(date.toString(Qt::ISODate)));
    QTest::mouseClick(cell->parentWidget(), Qt::LeftButton);
}

} // namespace

class TestMonthCalendar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    void shownDays_data()
    {
        QTest::addColumn<QDate>("focused");
        QTest::addColumn<CalendarFormat>("format");
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // December 2026 starts on a Tuesday and ends on a Thursday: five Monday weeks.
        QTest::newRow("month, Monday weeks") << QDate(2026, 12, 15) << CalendarFormat::month << 1
                                             << QDate(2026, 11, 30) << QDate(2027, 1, 3);
        // February 2026 starts on a Sunday: four Sunday weeks, but five Monday weeks.
        QTest::newRow("month of four weeks") << QDate(2026, 2, 10) << CalendarFormat::month << 7
                                             << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        QTest::newRow("month of five weeks") << QDate(2026, 2, 10) << CalendarFormat::month << 1
                                             << QDate(2026, 1, 26) << QDate(2026, 3, 1);
        // August 2026 starts on a Saturday: six Monday weeks.
        QTest::newRow("month of six weeks") << QDate(2026, 8, 31) << CalendarFormat::month << 1
                                            << QDate(2026, 7, 27) << QDate(2026, 9, 6);
        QTest::newRow("two weeks from the focused day's week")
            << QDate(2026, 12, 15) << CalendarFormat::twoWeeks << 1 << QDate(2026, 12, 14)
            << QDate(2026, 12, 27);
        QTest::newRow("two weeks across the year")
            << QDate(2026, 12, 31) << CalendarFormat::twoWeeks << 1 << QDate(2026, 12, 28)
            << QDate(2027, 1, 10);
        QTest::newRow("week, Monday") << QDate(2026, 12, 15) << CalendarFormat::week << 1
                                      << QDate(2026, 12, 14) << QDate(2026, 12, 20);
        QTest::newRow("week, Sunday") << QDate(2026, 12, 15) << CalendarFormat::week << 7
                                      << QDate(2026, 12, 13) << QDate(2026, 12, 19);
        QTest::newRow("week, on its first day") << QDate(2026, 12, 13) << CalendarFormat::week << 7
                                                << QDate(2026, 12, 13) << QDate(2026, 12, 19);
    }

    // Whole weeks from the week start: the weeks of the month, or the focused day's week and
    // the next, or that week alone.
    void shownDays()
    {
        QFETCH(QDate, focused);
        QFETCH(CalendarFormat, format);
        QFETCH(int, weekStart);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const QList<QDate> days = MonthCalendar::shownDays(focused, format, weekStart);
        QCOMPARE(days.constFirst(), first);
        QCOMPARE(days.constLast(), last);
        QCOMPARE(days.size() % 7, 0);
        QCOMPARE(qint64(days.size()), first.daysTo(last) + 1);
        QVERIFY(days.contains(focused));
    }

    // Paging stays where days can be picked: from a month of its own to the next month's
    // first day and back, and by weeks down to the first day that can be picked.
    void pagesStopAtTheDaysThatCanBePicked()
    {
        ThemeFixture themes;
        MonthCalendar::Options options;
        options.firstDay = QDate(2026, 12, 1);
        options.lastDay = QDate(2027, 1, 1);
        options.focusedDay = QDate(2026, 12, 15);
        options.selectedDay = QDate(2026, 12, 15);
        MonthCalendar calendar(options);
        QCOMPARE(calendar.title(), QStringLiteral("December 2026"));
        QVERIFY(!calendar.canShowEarlier());
        QVERIFY(calendar.canShowLater());
        QVERIFY(!monthCalendarCell(calendar, QDate(2026, 11, 30))->look().selectable);
        QVERIFY(monthCalendarCell(calendar, QDate(2027, 1, 1))->look().selectable);
        QVERIFY(!monthCalendarCell(calendar, QDate(2027, 1, 2))->look().selectable);

        calendar.showLater();
        QCOMPARE(calendar.title(), QStringLiteral("January 2027"));
        QCOMPARE(calendar.focusedDay(), QDate(2027, 1, 1));
        QVERIFY(!calendar.canShowLater());
        calendar.showLater();
        QCOMPARE(calendar.focusedDay(), QDate(2027, 1, 1));
        calendar.showEarlier();
        QCOMPARE(calendar.title(), QStringLiteral("December 2026"));

        calendar.changeFormat(CalendarFormat::week);
        calendar.showLater();
        calendar.showEarlier();
        calendar.showEarlier();
        calendar.showEarlier();
        // The week of 30 November still holds 1 to 6 December; the one before holds nothing.
        QCOMPARE(calendar.shownDays().constFirst(), QDate(2026, 11, 30));
        QCOMPARE(calendar.focusedDay(), QDate(2026, 12, 1));
        QVERIFY(!calendar.canShowEarlier());
        QVERIFY(!calendar.earlierButton()->isVisibleTo(&calendar));
        QVERIFY(calendar.laterButton()->isVisibleTo(&calendar));
    }

    // A tap on a day that can be picked selects it and tells the owner; a greyed day does
    // nothing. The format button goes month, two weeks, week and tells the owner each time.
    void tapsSelectDaysAndSwitchFormats()
    {
        ThemeFixture themes;
        ViewClock::Override clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        QList<QDate> picked;
        QList<CalendarFormat> formats;
        MonthCalendar::Options options;
        options.firstDay = QDate(2026, 12, 1);
        options.lastDay = QDate(2027, 1, 1);
        options.focusedDay = QDate(2026, 12, 15);
        options.selectedDay = QDate(2026, 12, 15);
        options.onDaySelected = [&picked](QDate day) { picked.append(day); };
        options.onFormatChanged = [&formats](CalendarFormat format) { formats.append(format); };
        MonthCalendar calendar(options);
        calendar.resize(420, calendar.height());
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        QVERIFY(monthCalendarCell(calendar, QDate(2026, 12, 15))->look().chosen);
        QVERIFY(monthCalendarCell(calendar, QDate(2026, 12, 15))->look().today);

        tapDay(calendar, QDate(2026, 11, 30));
        QVERIFY(picked.isEmpty());
        tapDay(calendar, QDate(2026, 12, 22));
        QCOMPARE(picked, QList<QDate>{QDate(2026, 12, 22)});
        QCOMPARE(calendar.selectedDay(), QDate(2026, 12, 22));
        QVERIFY(monthCalendarCell(calendar, QDate(2026, 12, 22))->look().chosen);
        QVERIFY(!monthCalendarCell(calendar, QDate(2026, 12, 15))->look().chosen);

        const int monthHeight = calendar.height();
        QCOMPARE(calendar.formatButton()->label()->text(), QStringLiteral("Month"));
        for (const QString &label :
             {QStringLiteral("2 weeks"), QStringLiteral("Week"), QStringLiteral("Month")}) {
            QTest::mouseClick(calendar.formatButton(), Qt::LeftButton);
            QCOMPARE(calendar.formatButton()->label()->text(), label);
        }
        QCOMPARE(formats, (QList<CalendarFormat>{CalendarFormat::twoWeeks, CalendarFormat::week,
                                                 CalendarFormat::month}));
        calendar.changeFormat(CalendarFormat::twoWeeks);
        // Two weeks from the selected day's week, and the view shrinks to their two rows.
        QCOMPARE(calendar.dayCells().size(), 14);
        QCOMPARE(calendar.dayCells().constFirst()->date(), QDate(2026, 12, 21));
        QVERIFY(calendar.height() < monthHeight);
        QCOMPARE(monthHeight - calendar.height(), 3 * (calendar.dayCells().constFirst()->height()));
    }
};

CORVANE_TEST_MAIN(TestMonthCalendar)
#include "tst_month_calendar.moc"
