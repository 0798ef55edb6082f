#include "support/process_state.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/time_view/time_day_tile.h"
#include "widgets/calendar/time_view/time_view.h"
#include "widgets/calendar/time_view/time_view_controller.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/view/page_controller.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "test_metatypes.h"
#include "test_registry.h"

namespace {

// The slots that hold a span, as "HH:mm".
QStringList slotsOf(const TimeViewController &controller, const QString &eventId)
{
    QStringList times;
    for (const TimeEntry &entry : controller.timeSlots()) {
        for (const DayEvent &span : entry.spans) {
            if (span.eventId == eventId)
                times << entry.time.toString(QStringLiteral("HH:mm"));
        }
    }
    return times;
}

} // namespace

// The time grid: its controller's registrations, slots and notifications, and the view's
// days per screen.
class TestTimeView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init()
    {
        await(Settings::instance().settled());
        Provider::provideRoot(&Settings::instance());
    }
    void cleanup() { ProcessState::reset(); }

    void timeSlots_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("inside five minutes")
            << QTime(9, 2) << QTime(9, 4) << QStringList{"09:00", "09:05"};
        QTest::newRow("on the marks")
            << QTime(9, 0) << QTime(9, 30) << QStringList{"09:00", "09:30"};
        QTest::newRow("to the end of the day")
            << QTime(23, 0) << QTime(23, 59) << QStringList{"00:00", "23:00"};
    }

    void timeSlots()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QStringList, times);
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        const QDate date(2031, 3, 10);
        CalendarRig::load(FakeCalendar::meeting(1, QDateTime(date, start), QDateTime(date, end)));
        Json allDay = FakeCalendar::meeting(2, CalendarRig::at(10), CalendarRig::at(11));
        allDay["allday"] = true;
        CalendarRig::load(allDay);

        TimeViewController controller;
        controller.addDay(Day::shared(CalendarRig::at(10)));
        controller.layout(CalendarFilterType::all);
        QCOMPARE(slotsOf(controller, QStringLiteral("1")), times);
        // All-day spans go into no slot.
        QCOMPARE(slotsOf(controller, QStringLiteral("2")), QStringList());
    }

    void registrations()
    {
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        TimeViewController controller;
        const QSharedPointer<Day> day = Day::shared(CalendarRig::at(10));
        const QSharedPointer<Day> other = Day::shared(CalendarRig::at(11));

        // A day registered twice (by two tiles) is listed once; a registration asks for a layout.
        controller.layout(CalendarFilterType::all);
        QVERIFY(!controller.isDirty());
        controller.addDay(day);
        controller.addDay(day);
        controller.addDay(other);
        QCOMPARE(controller.days(), (QList<QSharedPointer<Day>>{day, other}));
        QVERIFY(controller.isDirty());
        QVERIFY(controller.isNotifyPending());

        // Laid out once; again only after a change of a registered day or another filter.
        controller.layout(CalendarFilterType::all);
        QVERIFY(!controller.isDirty());
        CalendarRig::load(
            FakeCalendar::meeting(3, CalendarRig::at(10, 9), CalendarRig::at(10, 10)));
        QVERIFY(controller.isDirty());
        controller.layout(CalendarFilterType::all);
        QCOMPARE(slotsOf(controller, QStringLiteral("3")), (QStringList{"09:00", "10:00"}));
        controller.layout(CalendarFilterType::next);
        QCOMPARE(controller.filter(), CalendarFilterType::next);

        // Removing a day that is not registered changes nothing; a registered one goes when its
        // last tile leaves (the tile of a replaced pager may leave after its successor came).
        controller.removeDay(Day::shared(CalendarRig::at(12)));
        QVERIFY(!controller.isDirty());
        QCOMPARE(controller.days().size(), 2);
        controller.removeDay(day);
        QCOMPARE(controller.days(), (QList<QSharedPointer<Day>>{day, other}));
        QVERIFY(!controller.isDirty());
        controller.removeDay(day);
        QCOMPARE(controller.days(), (QList<QSharedPointer<Day>>{other}));
        QVERIFY(controller.isDirty());
        controller.layout(CalendarFilterType::all);
        QCOMPARE(slotsOf(controller, QStringLiteral("3")), QStringList());
        // A day that left is no longer followed.
        CalendarRig::load(
            FakeCalendar::meeting(4, CalendarRig::at(10, 9), CalendarRig::at(10, 10)));
        QVERIFY(!controller.isDirty());
    }

    // Notifications asked for together come as one, a moment later.
    void oneNotificationPerBurst()
    {
        TimeViewController controller;
        QSignalSpy notified(&controller, &TimeViewController::changed);
        for (int i = 0; i < 5; ++i)
            controller.notify();
        QCOMPARE(notified.size(), 0);
        QTRY_COMPARE(notified.size(), 1);
        QTest::qWait(20);
        QCOMPARE(notified.size(), 1);
    }

    // "ok" goes 7, 5, 3 and back to 7 days to a screen, each time from today; the tiles of the
    // replaced pages leave the controller.
    void daysPerScreen()
    {
        ViewClock::Override clock(CalendarRig::at(10, 9));
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        TimeView view;
        view.resize(700, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int today = DateTimeEx::intDay(CalendarRig::at(10));
        QCOMPARE(view.daysPerScreen(), 7);
        QCOMPARE(view.pager()->pageController().initialPage(), today);
        QTRY_VERIFY(view.controller()->days().size() >= 7);
        for (const int expected : {5, 3, 7}) {
            view.pager()->pageController().jumpToPage(today + 30);
            QTest::mouseClick(view.okButton(), Qt::LeftButton);
            QCOMPARE(view.daysPerScreen(), expected);
            QCOMPARE(view.pager()->pageController().position(), std::optional<double>(today));
            // The tiles in view, and their neighbours' ones only as far as they show.
            QTRY_VERIFY(view.pager()->pageWidget(today));
            // The pages passed over go once the tap is done, and their days with them.
            QTRY_COMPARE(view.controller()->days().size(), view.pager()->pageWidgets().size());
            for (const QSharedPointer<Day> &day : view.controller()->days())
                QVERIFY(std::abs(DateTimeEx::intDay(day->date()) - today) <= expected);
        }
    }

    // Laid out in a page before it is shown (as its toolbox page lays it out), the pager still
    // takes the row beside the button: seven tiles to the screen, each wide enough for its
    // day's number.
    void thePagerTakesTheRestOfTheRow()
    {
        ViewClock::Override clock(CalendarRig::at(10, 9));
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new TimeView;
        layout->addWidget(view);
        page.resize(720, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const int today = DateTimeEx::intDay(CalendarRig::at(10));
        const int buttonWidth = view->okButton()->width();
        // The column scrolls up and down beside its scroll bar.
        const auto *area = view->findChild<QScrollArea *>();
        QVERIFY(area);
        QTRY_COMPARE(view->pager()->width(), area->viewport()->width() - buttonWidth);
        QVERIFY(view->pager()->width() > 720 - buttonWidth - 40);
        QTRY_VERIFY(view->pager()->pageWidget(today));
        QWidget *tile = view->pager()->pageWidget(today);
        QVERIFY2(std::abs(tile->width() - view->pager()->width() / 7.0) <= 1,
                 qPrintable(QString::number(tile->width())));
        const QString number = QString::number(today);
        QVERIFY(tile->width() - 2 * TimeDayTile::margin >
                tile->fontMetrics().horizontalAdvance(number));
    }
};

CORVANE_TEST_MAIN(TestTimeView)
#include "tst_time_view.moc"
