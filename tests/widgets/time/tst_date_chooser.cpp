#include "support/accessible_tree.h"
#include "support/theme_fixture.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/general/chooser/calendar_selector.h"
#include "widgets/general/chooser/chooser_label.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/chooser/custom_calendar_date_icon.h"
#include "widgets/general/chooser/date_time_controller.h"
#include "widgets/general/chooser/day_cell.h"
#include "widgets/general/chooser/day_chooser.h"
#include "widgets/general/chooser/day_grid.h"
#include "widgets/general/chooser/month_chooser.h"
#include "widgets/general/chooser/year_chooser.h"
#include "widgets/svg/svg_source.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QWheelEvent>

#include <optional>

#include "test_registry.h"

namespace {

QDateTime chooserAt(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateTimeEx::build(year, month, day, hour, minute);
}

int monthNumber(int year, int month)
{
    return year * 12 + month - 1;
}

// The chooser of Dec 17, 2026 at noon in a window of its own, holding the keyboard as a menu
// holds it; `weekStart` set when given.
struct TrappedChooser
{
    ThemeFixture themes;
    ViewClock::Override clock{chooserAt(2026, 12, 17, 12)};
    QWidget window;
    CalendarSelector *selector = nullptr;
    FocusTrap trap{&window};

    explicit TrappedChooser(std::optional<int> weekStart = std::nullopt)
    {
        if (weekStart)
            themes.settings().setWeekStart(*weekStart);
        Provider::provide(&window, &themes.settings());
        selector = new CalendarSelector(chooserAt(2026, 12, 17), {}, &window);
        window.resize(selector->size());
    }

    // Shows the window, active, with the keyboard in the chooser.
    bool shown()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        trap.enter(selector);
        return true;
    }
};

} // namespace

class TestDateChooser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void moves_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("toMonth");
        QTest::addColumn<int>("toYear");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("31 Jan to April")
            << chooserAt(2025, 1, 31, 9, 30) << false << monthNumber(2025, 4) << -1
            << chooserAt(2025, 4, 30, 9, 30);
        QTest::newRow("29 Feb 2024 to 2025") << chooserAt(2024, 2, 29, 17, 5) << false << -1 << 2025
                                             << chooserAt(2025, 2, 28, 17, 5);
        QTest::newRow("15 Mar to year 0")
            << chooserAt(2025, 3, 15) << false << -1 << 0 << chooserAt(0, 3, 15);
        QTest::newRow("to January of year 0")
            << chooserAt(2025, 3, 15) << false << 0 << -1 << chooserAt(0, 1, 15);
        // Grid mode: Wednesday 15 January 2025 (third row, Monday weeks) to February: the
        // Wednesday of the third row of February's grid.
        QTest::newRow("grid: same row and column")
            << chooserAt(2025, 1, 15) << true << monthNumber(2025, 2) << -1
            << chooserAt(2025, 2, 12);
        // Friday 31 January 2025 sits in the fifth row; February's fifth-row Friday is 28.
        QTest::newRow("grid: last row") << chooserAt(2025, 1, 31) << true << monthNumber(2025, 2)
                                        << -1 << chooserAt(2025, 2, 28);
        // Monday 30 December 2024 is in the first row of January 2025's grid only by spill;
        // from December's sixth row to a month whose grid has it in the next month.
        QTest::newRow("grid: back into the month")
            << chooserAt(2024, 12, 30) << true << monthNumber(2025, 3) << -1
            << chooserAt(2025, 3, 31);
    }

    // The chooser's moves, on month numbers (year 0 included) with the day clamped.
    void moves()
    {
        QFETCH(QDateTime, from);
        QFETCH(bool, grid);
        QFETCH(int, toMonth);
        QFETCH(int, toYear);
        QFETCH(QDateTime, expected);
        DateTimeController controller(from);
        controller.setLastTouch(grid ? LastTouch::weekday : LastTouch::day);
        if (toMonth >= 0) {
            QCOMPARE(MonthChooser::movedTo(controller, toMonth), expected);
        } else {
            controller.setDateTime(DateTimeEx::chooseNewDate(from, false, std::nullopt, toYear));
            QCOMPARE(controller.dateTime(), expected);
            QCOMPARE(DateTimeEx::intMonth(controller.dateTime()) / 12, toYear);
        }
    }

    void weekdayTaps_data()
    {
        QTest::addColumn<QDateTime>("chosen");
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<int>("position");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("Monday of a week that starts in December")
            << chooserAt(2025, 1, 2) << 1 << 0 << chooserAt(2025, 1, 6);
        QTest::newRow("Sunday of the same week, Monday weeks")
            << chooserAt(2025, 1, 2, 10) << 1 << 6 << chooserAt(2025, 1, 5);
        QTest::newRow("Sunday weeks: Sunday before")
            << chooserAt(2025, 1, 8) << 7 << 0 << chooserAt(2025, 1, 5);
        QTest::newRow("past the month's end moves back a week")
            << chooserAt(2025, 1, 30) << 1 << 5 << chooserAt(2025, 1, 25);
    }

    void weekdayTaps()
    {
        QFETCH(QDateTime, chosen);
        QFETCH(int, weekStart);
        QFETCH(int, position);
        QFETCH(QDateTime, expected);
        QCOMPARE(DayChooser::weekdayTarget(chosen, position, weekStart), expected);
    }

    void gridDays_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<QDate>("first");
        QTest::newRow("Jan 2025, Monday") << monthNumber(2025, 1) << 1 << QDate(2024, 12, 30);
        QTest::newRow("Jan 2025, Sunday") << monthNumber(2025, 1) << 7 << QDate(2024, 12, 29);
        QTest::newRow("Jun 2025, Sunday, starts on Sunday")
            << monthNumber(2025, 6) << 7 << QDate(2025, 6, 1);
        QTest::newRow("Sep 2025, Monday, starts on Monday")
            << monthNumber(2025, 9) << 1 << QDate(2025, 9, 1);
    }

    void gridDays()
    {
        QFETCH(int, month);
        QFETCH(int, weekStart);
        QFETCH(QDate, first);
        QCOMPARE(DayGrid::firstShown(month, weekStart), first);
        DayGrid::State state;
        state.weekStart = weekStart;
        DayGrid grid(month, 40, 20, state, {}, {});
        QCOMPARE(grid.cells().size(), 42);
        QCOMPARE(grid.cells().first()->date(), first);
        QCOMPARE(grid.cells().last()->date(), first.addDays(41));
        const QStringList names = DateTimeEx::abbrWeekdays();
        QCOMPARE(grid.headers().first()->text(), names.value(weekStart % 7));
    }

    // The header marks the chosen date's weekday on every page, today's only in this month.
    void headerMarks()
    {
        DayGrid::State state;
        state.weekStart = 7;
        state.chosen = QDate(2025, 1, 2); // Thursday
        state.today = QDate(2025, 1, 6);  // Monday
        DayGrid january(monthNumber(2025, 1), 40, 20, state, {}, {});
        DayGrid february(monthNumber(2025, 2), 40, 20, state, {}, {});
        // Sunday weeks: Monday at 1, Thursday at 4.
        QCOMPARE(january.headers()[1]->textStyle().color.value(), QColor(0xFFFF9944));
        QCOMPARE(january.headers()[4]->textStyle().color.value(), QColor(0xFFCC00CC));
        QCOMPARE(february.headers()[1]->textStyle().color.value(), QColor(Qt::black));
        QCOMPARE(february.headers()[4]->textStyle().color.value(), QColor(0xFFCC00CC));
        const DayCell *chosen = january.cells()[4];
        QCOMPARE(chosen->date(), state.chosen);
        QVERIFY(chosen->look().chosen);
        QVERIFY(!january.cells()[0]->look().inMonth);
    }

    // Controller: same value nothing; the quiet period; `selected` always notifies.
    void controllerNotifications()
    {
        DateTimeController controller(chooserAt(2025, 3, 3));
        QSignalSpy changed(&controller, &DateTimeController::changed);
        controller.setDateTime(chooserAt(2025, 3, 3));
        QCOMPARE(changed.size(), 0);
        QVERIFY(!controller.isDebouncing());
        controller.setDateTime(chooserAt(2025, 3, 4));
        QCOMPARE(changed.size(), 1);
        QVERIFY(controller.isDebouncing());
        controller.setSelected(chooserAt(2025, 3, 4));
        controller.setSelected(chooserAt(2025, 3, 4));
        QCOMPARE(changed.size(), 3);
        controller.setLastTouch(LastTouch::day);
        QCOMPARE(changed.size(), 3);
        QTRY_VERIFY(!controller.isDebouncing());
    }

    // A day tap reports; a tap on the day already chosen notifies but reports nothing.
    void selectorReports()
    {
        ThemeFixture themes;
        ViewClock::Override clock(chooserAt(2025, 3, 20, 12));
        QList<QDateTime> reports;
        CalendarSelector selector(
            chooserAt(2025, 3, 10, 8, 15),
            [&](const QDateTime &date, const std::optional<QDateTime> &) { reports.append(date); });
        Provider::provide(&selector, &themes.settings());
        selector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selector));
        QCOMPARE(selector.width(), int(7 * selector.cell()));
        QCOMPARE(selector.height(), int(7 * selector.cell()) + 106);
        QVERIFY(selector.cell() >= CalendarSelector::minCell);
        QSignalSpy changed(&selector.controller(), &DateTimeController::changed);
        selector.dayChooser()->tapDay(QDate(2025, 3, 12));
        QCOMPARE(reports, QList<QDateTime>{chooserAt(2025, 3, 12)});
        QCOMPARE(selector.controller().selected(), chooserAt(2025, 3, 12));
        const qsizetype before = changed.size();
        selector.dayChooser()->tapDay(QDate(2025, 3, 12));
        QVERIFY(changed.size() > before);
        QCOMPARE(reports.size(), 1);
    }

    // The strips follow the date: the month strip animates within its window, the grid jumps
    // past a neighbour; their own page changes within the quiet period change nothing.
    void stripsFollowTheDate()
    {
        ThemeFixture themes;
        ViewClock::Override clock(chooserAt(2025, 3, 20, 12));
        CalendarSelector selector(chooserAt(2025, 3, 10));
        Provider::provide(&selector, &themes.settings());
        selector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selector));
        DateTimeController &controller = selector.controller();
        controller.setDateTime(chooserAt(2025, 6, 10));
        QVERIFY(selector.monthChooser()->pager()->pageController().isAnimating());
        QVERIFY(!selector.dayChooser()->pager()->pageController().isAnimating());
        QCOMPARE(selector.dayChooser()->pager()->centredPage(), monthNumber(2025, 6));
        QVERIFY(controller.isDebouncing());
        QTRY_COMPARE(selector.monthChooser()->pager()->centredPage(), monthNumber(2025, 6));
        QCOMPARE(controller.dateTime(), chooserAt(2025, 6, 10));
        // A busy machine: the move's first frame comes after the quiet period; the months it
        // passes do not become the date.
        QTRY_VERIFY(!controller.isDebouncing());
        controller.setDateTime(chooserAt(2025, 3, 10));
        QThread::msleep(DateTimeController::debounceMs + 50);
        QTRY_VERIFY(!controller.isDebouncing());
        QTRY_VERIFY(!selector.monthChooser()->pager()->pageController().isAnimating());
        QCOMPARE(selector.monthChooser()->pager()->centredPage(), monthNumber(2025, 3));
        QCOMPARE(controller.dateTime(), chooserAt(2025, 3, 10));
        controller.setDateTime(chooserAt(2025, 6, 10));
        QTRY_VERIFY(!controller.isDebouncing());
        QTRY_VERIFY(!selector.monthChooser()->pager()->pageController().isAnimating());
        // A neighbouring month animates the grid.
        controller.setDateTime(chooserAt(2025, 7, 10));
        QVERIFY(selector.dayChooser()->pager()->pageController().isAnimating());
        // A move of the year strip jumps it far away.
        controller.setDateTime(chooserAt(1990, 7, 10));
        QCOMPARE(selector.yearChooser()->pager()->centredPage(), 1990);
        // A drag after the quiet period moves the date by a month.
        QTRY_VERIFY(!controller.isDebouncing());
        QTRY_VERIFY(!selector.dayChooser()->pager()->pageController().isAnimating());
        QTRY_VERIFY(!selector.monthChooser()->pager()->pageController().isAnimating());
        ChooserPager *days = selector.dayChooser()->pager();
        days->dragBy(-days->pageWidth() * 0.7);
        QCOMPARE(controller.dateTime(), chooserAt(1990, 8, 10));
    }

    // A pager that builds the neighbours of its pages builds only the page in view in the turn
    // that jumps to it; the neighbours follow one a turn of the event loop, out of view, and
    // before a swipe needs them.
    void buildsNeighboursInTurnsOfTheirOwn()
    {
        QList<int> built;
        ChooserPager::Behaviour behaviour;
        behaviour.buildNeighbours = true;
        ChooserPager pager(
            10, 1.0,
            [&built](QWidget *, int page) {
                built << page;
                return new QWidget;
            },
            behaviour);
        pager.resize(300, 200);
        pager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pager));
        QTRY_COMPARE(pager.pageWidgets().size(), 3);
        QCOMPARE(built.first(), 10);

        built.clear();
        pager.pageController().jumpToPage(40);
        QCOMPARE(built, QList<int>{40});
        QVERIFY(pager.pageWidget(40) && !pager.pageWidget(39) && !pager.pageWidget(41));
        QCoreApplication::processEvents();
        QCOMPARE(built.size(), 2);
        QTRY_COMPARE(built.size(), 3);
        QVERIFY(pager.pageWidget(39) && pager.pageWidget(41));
        QVERIFY(!pager.isPageInView(pager.pageWidget(41)));

        // A drag that brings a page into view before its turn builds it at once.
        built.clear();
        pager.pageController().jumpToPage(60);
        pager.dragBy(-pager.pageWidth() * 0.3);
        QVERIFY(pager.pageWidget(60) && pager.pageWidget(61));
        QCOMPARE(built, (QList<int>{60, 61}));
    }

    // The wheel over a strip of the chooser leaves the chosen date alone (a choice is a
    // click, a drag or a key): the turn goes on to what the chooser stands in.
    void theWheelChoosesNothing_data()
    {
        QTest::addColumn<QString>("strip");
        QTest::newRow("years") << "years";
        QTest::newRow("months") << "months";
        QTest::newRow("days") << "days";
    }
    void theWheelChoosesNothing()
    {
        QFETCH(QString, strip);
        ThemeFixture themes;
        ViewClock::Override clock(chooserAt(2026, 12, 17, 12));
        CalendarSelector selector(chooserAt(2026, 12, 15));
        Provider::provide(&selector, &themes.settings());
        selector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selector));
        ChooserPager *pager = strip == QLatin1String("years")    ? selector.yearChooser()->pager()
                              : strip == QLatin1String("months") ? selector.monthChooser()->pager()
                                                                 : selector.dayChooser()->pager();
        const int centred = pager->centredPage();
        for (const int turn : {-120, -120, 120, -120}) {
            const QPointF at = QRectF(pager->rect()).center();
            QWheelEvent wheel(at, pager->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(pager, &wheel);
            QVERIFY(!wheel.isAccepted());
        }
        QVERIFY(!pager->pageController().isAnimating());
        QCOMPARE(pager->centredPage(), centred);
        QCOMPARE(selector.controller().dateTime(), chooserAt(2026, 12, 15));
    }

    // The arrows in the day grid move among its days as a calendar reads, a week's end going
    // on to the next week's start, never up into the strips of months and years. December
    // 2026, weeks from Monday (Thursday the 17th in the week of Monday the 14th).
    void theArrowsWalkTheDays_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("to");
        QTest::newRow("right along a week")
            << QDate(2026, 12, 17) << int(Qt::Key_Right) << QDate(2026, 12, 18);
        QTest::newRow("right from a week's last day")
            << QDate(2026, 12, 20) << int(Qt::Key_Right) << QDate(2026, 12, 21);
        QTest::newRow("left from a week's first day")
            << QDate(2026, 12, 21) << int(Qt::Key_Left) << QDate(2026, 12, 20);
        QTest::newRow("down a week")
            << QDate(2026, 12, 17) << int(Qt::Key_Down) << QDate(2026, 12, 24);
        QTest::newRow("up from the first week, on among the days")
            << QDate(2026, 12, 3) << int(Qt::Key_Up) << QDate(2026, 12, 2);
        QTest::newRow("home") << QDate(2026, 12, 17) << int(Qt::Key_Home) << QDate(2026, 11, 30);
    }
    void theArrowsWalkTheDays()
    {
        QFETCH(QDate, from);
        QFETCH(int, key);
        QFETCH(QDate, to);
        TrappedChooser chooser(1);
        QVERIFY(chooser.shown());
        CalendarSelector *selector = chooser.selector;
        const auto focusedDay = [] {
            QWidget *focus = QApplication::focusWidget();
            const DayCell *cell = focus ? focus->findChild<DayCell *>() : nullptr;
            return cell ? cell->date() : QDate();
        };
        QTRY_COMPARE(focusedDay(), QDate(2026, 12, 17));
        DayGrid *grid = selector->dayChooser()->grid(monthNumber(2026, 12));
        QVERIFY(grid);
        for (DayCell *cell : grid->cells()) {
            if (cell->date() == from)
                cell->parentWidget()->setFocus(Qt::TabFocusReason);
        }
        QCOMPARE(focusedDay(), from);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY2(focusedDay().isValid(), qPrintable(QApplication::focusWidget()->objectName()));
        QCOMPARE(focusedDay(), to);
    }

    // The grid of days is one stop of Tab: Tab leaves it from whichever day the arrows reached,
    // Shift+Tab comes back on the chosen day (the stops round the chooser are the years and
    // months in view and the grid).
    void theGridIsOneTabStop()
    {
        TrappedChooser chooser;
        QVERIFY(chooser.shown());
        CalendarSelector *selector = chooser.selector;
        DayGrid *grid = selector->dayChooser()->grid(monthNumber(2026, 12));
        QVERIFY(grid);
        const auto inGrid = [grid] {
            QWidget *focus = QApplication::focusWidget();
            return focus && grid->isAncestorOf(focus);
        };
        QTRY_VERIFY(inGrid());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!inGrid());
        QVERIFY(selector->yearChooser()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(inGrid());
        QCOMPARE(QApplication::focusWidget()->findChild<DayCell *>()->date(), QDate(2026, 12, 17));
        // Round the chooser: the years and months in view, then the grid once.
        const qsizetype strips = FocusTrap::chain(selector->yearChooser()).size() +
                                 FocusTrap::chain(selector->monthChooser()).size();
        for (qsizetype press = 0; press < strips; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(!inGrid());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(inGrid());
    }

    // The weekday names head the grid's columns and take clicks; the keyboard passes over
    // them, from the months straight to the days.
    void theWeekdayNamesAreNoStops()
    {
        ThemeFixture themes;
        ViewClock::Override clock(chooserAt(2026, 12, 17, 12));
        CalendarSelector selector(chooserAt(2026, 12, 17));
        Provider::provide(&selector, &themes.settings());
        selector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selector));
        DayGrid *grid = selector.dayChooser()->grid(monthNumber(2026, 12));
        QVERIFY(grid);
        const QList<QWidget *> chain = FocusTrap::chain(&selector);
        const QList<QWidget *> stops = AccessibleTree::tabStops(&selector);
        QVERIFY(chain.contains(grid->cells().first()->parentWidget()));
        for (ChooserLabel *name : grid->headers()) {
            QVERIFY2(!chain.contains(name->parentWidget()), qPrintable(name->text()));
            QVERIFY2(!stops.contains(name->parentWidget()), qPrintable(name->text()));
        }
    }

    // The strips start at page 0 and cannot be dragged below it.
    void firstPage()
    {
        DateTimeController controller(chooserAt(0, 1, 5));
        MonthChooser months(&controller, 280, 40, 50);
        months.show();
        QCOMPARE(months.pager()->centredPage(), 0);
        months.pager()->dragBy(500);
        QCOMPARE(*months.pager()->pageController().position(), 0.0);
        QCOMPARE(controller.dateTime(), chooserAt(0, 1, 5));
    }

    // One registered picture per month and day; the day without a leading zero.
    void dateIcons()
    {
        const QString key = CustomCalendarDateIcon::keyFor(chooserAt(2025, 3, 7));
        QVERIFY(key.startsWith(QStringLiteral("Mar")));
        QVERIFY(key.endsWith(QStringLiteral(">7")));
        SvgSource &first = CustomCalendarDateIcon::sourceFor(chooserAt(2025, 3, 7));
        SvgSource &again = CustomCalendarDateIcon::sourceFor(chooserAt(2019, 3, 7, 15));
        QCOMPARE(&first, &again);
        QCOMPARE(SvgSource::map().value(key), &first);
        CustomCalendarDateIcon icon(48, 48, chooserAt(2025, 3, 7));
        QCOMPARE(icon.size(), QSize(48, 48));
    }
};

CORVANE_TEST_MAIN(TestDateChooser)
#include "tst_date_chooser.moc"
