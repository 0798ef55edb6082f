#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/cards/day_event_card.h"
#include "widgets/calendar/day_view/day_view.h"
#include "widgets/calendar/day_view/day_view_build_queue.h"
#include "widgets/calendar/day_view/day_view_save.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "test_metatypes.h"
#include "test_registry.h"

namespace {

// Meetings of the 10th of March 2031 (the page's day), the user taking part unless `state`
// says otherwise.
Json viewMeeting(qint64 id, int fromHour, int toHour, int myState = 100, int day = 10)
{
    Json event =
        FakeCalendar::meeting(id, CalendarRig::at(day, fromHour), CalendarRig::at(day, toHour),
                              {{FakeCalendar::me, myState, 75}, {"18", 100, 100}});
    event["summary"] = "Meeting " + std::to_string(id);
    return event;
}

Json viewAllDay(qint64 id)
{
    Json event = FakeCalendar::meeting(id, CalendarRig::at(10), CalendarRig::at(11));
    event["allday"] = true;
    return event;
}

// A meeting the user only watches: shown, but not the user's own.
Json viewWatched(qint64 id, int fromHour, int toHour)
{
    return FakeCalendar::meeting(id, CalendarRig::at(10, fromHour), CalendarRig::at(10, toHour),
                                 {{FakeCalendar::me, 100, 10}, {"18", 100, 100}});
}

// The 10th with twelve hour-long meetings from 8:00 (ids 40 to 51), more than a screen holds,
// loaded from the double.
QSharedPointer<Day> busyDay(CalendarRig &rig)
{
    for (int i = 0; i < 12; ++i)
        rig.calendar.add(viewMeeting(40 + i, 8 + i, 9 + i));
    const QSharedPointer<Day> day = Day::shared(CalendarRig::at(10));
    CalendarRig::awaitDay(day);
    return day;
}

QStringList cardIds(const DayView &view)
{
    QStringList ids;
    for (const DayEventCard *card : view.cards())
        ids << card->dayEvent().eventId;
    return ids;
}

// The day view of a date as the calendar page shows it, with the bars above it.
struct DayViewHost
{
    QWidget window;
    RollupController rollup;
    QPointer<DayView> view;

    void show(const QSharedPointer<Day> &day, bool onlyFromNow = false)
    {
        delete view.data();
        view = new DayView(day, onlyFromNow, &rollup);
        if (!window.layout())
            new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.layout()->addWidget(view);
        window.resize(420, 360);
        window.show();
    }
};

// The busy day seen at 8:00 the day before, in its host on screen.
struct BusyDayOnScreen
{
    ViewClock::Override clock{CalendarRig::at(9, 8)};
    CalendarRig rig;
    QSharedPointer<Day> day;
    DayViewHost host;

    // Whether the rig signed in and the day's list came on screen.
    bool show()
    {
        if (!rig.signedIn)
            return false;
        day = busyDay(rig);
        host.show(day);
        return QTest::qWaitForWindowExposed(&host.window);
    }
};

} // namespace

// One date's list of cards: which cards in which order, the next meeting's mark, the messages
// of an empty day and the offset kept per date.
class TestDayView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SessionFixture::initProcess();
        installAccessibleControls();
    }
    void init()
    {
        await(Settings::instance().settled());
        Provider::provideRoot(&Settings::instance());
    }
    void cleanup()
    {
        Settings::instance().setCalendarFilterType(CalendarFilterType::all);
        ProcessState::reset();
    }

    void cards_data()
    {
        QTest::addColumn<QList<Json>>("events");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("pageDay");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("spinnerRow");
        QTest::addColumn<QString>("message");

        // The clock stands at 10:30 on the 10th.
        const QList<Json> mixed{viewMeeting(5, 14, 15), viewMeeting(2, 9, 11), viewAllDay(1),
                                viewMeeting(3, 11, 12, 0), viewMeeting(4, 12, 13)};
        QTest::newRow("all-day first, then by start; the next skips started and declined")
            << mixed << false << 10 << QStringList{"1", "2", "3", "4", "5"} << "4" << false << "";
        QTest::newRow("a watched meeting is never the next")
            << QList<Json>{viewWatched(6, 11, 12), viewMeeting(7, 13, 14)} << false << 10
            << QStringList{"6", "7"} << "7" << false << "";
        QTest::newRow("another date's page has no next")
            << QList<Json>{viewMeeting(8, 11, 12, 100, 11)} << false << 11 << QStringList{"8"} << ""
            << false << "";
        QTest::newRow("loading with cards: the busy row above them")
            << QList<Json>{viewMeeting(9, 11, 12)} << true << 10 << QStringList{"9"} << "9" << true
            << "";
        QTest::newRow("loading without cards")
            << QList<Json>{} << true << 10 << QStringList{} << "" << false << "Loading data...";
        QTest::newRow("loaded without cards")
            << QList<Json>{} << false << 10 << QStringList{} << "" << false << "No Events";
    }

    void cards()
    {
        QFETCH(QList<Json>, events);
        QFETCH(bool, loading);
        QFETCH(int, pageDay);
        QFETCH(QStringList, ids);
        QFETCH(QString, next);
        QFETCH(bool, spinnerRow);
        QFETCH(QString, message);

        ViewClock::Override clock(CalendarRig::at(10, 10, 30));
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        const QSharedPointer<Day> day = Day::shared(CalendarRig::at(pageDay));
        if (loading) {
            // The events are known already; the day's own load is still under way.
            for (const Json &event : events)
                CalendarRig::load(event);
            rig.service().setGatewayDelay(60000);
            day->load();
            QVERIFY(day->isLoading());
        } else {
            for (const Json &event : events)
                rig.calendar.add(event);
            CalendarRig::awaitDay(day);
        }

        DayViewHost host;
        host.show(day);
        QTRY_COMPARE(cardIds(*host.view), ids);
        DayEventCard *nextCard = host.view->nextCard();
        QCOMPARE(nextCard ? nextCard->dayEvent().eventId : QString(), next);
        // Only the next card names who invited the user and watches its start.
        for (DayEventCard *card : host.view->cards()) {
            const bool isNext = card == nextCard;
            QCOMPARE(card->options().showInviter, isNext);
            QCOMPARE(bool(card->options().onStart), isNext);
            QVERIFY(card->options().showTime && card->options().showNow);
            QVERIFY(!card->options().showAccept);
        }
        QCOMPARE(bool(host.view->spinnerRow()), spinnerRow);
        QCOMPARE(host.view->messageText(), message);
        if (host.view->message())
            QVERIFY(host.view->message()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // A card whose event is unchanged is the same card after the day changes; the list
    // follows the day at once.
    void keepsCardsByEvent()
    {
        ViewClock::Override clock(CalendarRig::at(10, 8));
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        rig.calendar.add(viewMeeting(21, 9, 10));
        rig.calendar.add(viewMeeting(22, 11, 12));
        const QSharedPointer<Day> day = Day::shared(CalendarRig::at(10));
        CalendarRig::awaitDay(day);
        DayViewHost host;
        host.show(day);
        QTRY_COMPARE(cardIds(*host.view), (QStringList{"21", "22"}));
        DayEventCard *second = host.view->cards()[1];
        QCOMPARE(host.view->nextCard(), host.view->cards()[0]);

        // A new earlier meeting takes the mark: the old next card is made anew, the other kept.
        Json earlier = viewMeeting(20, 8, 9);
        earlier["starttime"] = CalendarRig::at(10, 8, 30).toMSecsSinceEpoch();
        CalendarRig::load(earlier);
        QTRY_COMPARE(cardIds(*host.view), (QStringList{"20", "21", "22"}));
        QCOMPARE(host.view->cards()[2], second);
        QCOMPARE(host.view->nextCard()->dayEvent().eventId, QString("20"));
    }

    // An event that joins a day among cards already made (a memo made on the page, an update
    // of the poll) gets its card at once, though the cards below it reach past the screen.
    void joiningEventAmongMadeCards_data()
    {
        QTest::addColumn<int>("hour");
        QTest::newRow("at the top") << 8;
        QTest::newRow("between two made cards") << 10;
    }
    void joiningEventAmongMadeCards()
    {
        QFETCH(int, hour);
        BusyDayOnScreen busy;
        QVERIFY(busy.show());
        DayViewHost &host = busy.host;
        QTRY_VERIFY(host.view->cards().size() > 2);
        QTRY_VERIFY(!DayViewBuildQueue::instance().isPending(host.view));

        Json memo = FakeCalendar::memo(90, CalendarRig::at(10, hour, 30), QStringLiteral("Bring"),
                                       QStringLiteral("the map"));
        memo["endtime"] = CalendarRig::at(10, hour, 45).toMSecsSinceEpoch();
        CalendarRig::load(memo);
        QTRY_VERIFY(cardIds(*host.view).contains(QStringLiteral("90")));
        const QStringList ids = cardIds(*host.view);
        QCOMPARE(ids.indexOf(QStringLiteral("90")), hour - 8 + 1);
    }

    // Under Next the page of today leaves out what has ended; the list itself shows what the
    // page asks.
    void onlyFromNowLeavesOutTheEnded()
    {
        ViewClock::Override clock(CalendarRig::at(10, 11, 30));
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        Settings::instance().setCalendarFilterType(CalendarFilterType::next);
        rig.calendar.add(viewMeeting(31, 9, 10));
        rig.calendar.add(viewMeeting(32, 11, 12));
        const QSharedPointer<Day> day = Day::shared(CalendarRig::at(10));
        CalendarRig::awaitDay(day);
        DayViewHost host;
        host.show(day, false);
        QTRY_COMPARE(cardIds(*host.view), (QStringList{"31", "32"}));
        host.view->setOnlyFromNow(true);
        QTRY_COMPARE(cardIds(*host.view), (QStringList{"32"}));
    }

    // The offset of a date outlives its view; an empty list still rolls the bars.
    void keepsTheOffset()
    {
        BusyDayOnScreen busy;
        QVERIFY(busy.show());
        DayViewHost &host = busy.host;
        QScrollBar *bar = host.view->list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 300);
        bar->setValue(300);
        QCOMPARE(DayViewSave::of(QStringLiteral("2031-03-10")).offset, 300.0);

        host.show(Day::shared(CalendarRig::at(11)));
        QVERIFY(!DayViewSave::contains(QStringLiteral("2031-03-11")) ||
                DayViewSave::of(QStringLiteral("2031-03-11")).offset == 0);
        host.show(busy.day);
        QTRY_COMPARE(host.view->list()->verticalScrollBar()->value(), 300);

        // The days forgotten at sign-out take their offsets with them.
        Item::clear();
        QVERIFY(!DayViewSave::contains(QStringLiteral("2031-03-10")));
    }

    // A screen reader is told of the cards in view only: those scrolled out of the list, above
    // or below, are not showing, and come as the list scrolls them in.
    void toldOfTheCardsInViewOnly()
    {
        BusyDayOnScreen busy;
        QVERIFY(busy.show());
        DayViewHost &host = busy.host;
        QScrollBar *bar = host.view->list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 300);
        const auto told = [&] {
            QStringList ids;
            for (const QWidget *view : AccessibleTree::toldShowing(host.view)) {
                if (const auto *card = qobject_cast<const DayEventCard *>(view))
                    ids << card->dayEvent().eventId;
            }
            return ids;
        };
        const auto seen = [&] {
            QStringList ids;
            for (const DayEventCard *card : host.view->cards()) {
                if (!AccessibleTree::seenPart(card).isEmpty())
                    ids << card->dayEvent().eventId;
            }
            return ids;
        };
        QTRY_VERIFY(!seen().isEmpty());
        QCOMPARE(told(), seen());
        QVERIFY(!told().contains(QStringLiteral("51")));
        QTRY_VERIFY([&] {
            bar->setValue(bar->maximum());
            return host.view->isComplete();
        }());
        QTRY_COMPARE(told(), seen());
        QVERIFY(told().contains(QStringLiteral("51")));
        QVERIFY(!told().contains(QStringLiteral("40")));
    }

    // The bars rolled away over one day (the list dragged up, then the pager swiped on) come
    // back with a downward drag of whatever list the next day shows: one that cannot move
    // (no cards, or fewer than fill the page), one at its top, and one scrolled down a little,
    // which rolls back and then brings the bars. They follow the pointer while it drags.
    void downwardDragBringsTheBarsBack_data()
    {
        QTest::addColumn<int>("meetings");
        QTest::addColumn<int>("scrolled");
        QTest::newRow("no cards") << 0 << 0;
        QTest::newRow("shorter than the page") << 1 << 0;
        QTest::newRow("at its top") << 12 << 0;
        QTest::newRow("scrolled down a little") << 12 << 40;
    }
    void downwardDragBringsTheBarsBack()
    {
        QFETCH(int, meetings);
        QFETCH(int, scrolled);
        ViewClock::Override clock(CalendarRig::at(9, 8));
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        for (int i = 0; i < meetings; ++i)
            rig.calendar.add(viewMeeting(40 + i, 8 + i, 9 + i));
        const QSharedPointer<Day> day = Day::shared(CalendarRig::at(10));
        CalendarRig::awaitDay(day);
        DayViewHost host;
        QWidget filterBar;
        filterBar.setFixedSize(420, 60);
        QWidget serviceBar;
        serviceBar.setFixedSize(420, 144);
        host.rollup.setFilterBar(&filterBar);
        host.rollup.setServiceBar(&serviceBar);
        // Rolled away over another day's list.
        host.rollup.onMove(true, -1000);
        host.rollup.onMove(false, 0);
        QCOMPARE(host.rollup.offset(), host.rollup.height());
        host.show(day);
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QTRY_COMPARE(host.view->cards().isEmpty(), meetings == 0);
        QScrollBar *bar = host.view->list()->verticalScrollBar();
        QTRY_COMPARE(bar->maximum() > scrolled, meetings > 1);
        bar->setValue(scrolled);
        QCOMPARE(bar->value(), scrolled);
        // Cards made while the pointer drags would move the list under it: on a loaded machine
        // the turns between the steps make more of them than on an idle one.
        QTRY_VERIFY(!DayViewBuildQueue::instance().isPending(host.view));
        QCOMPARE(bar->value(), scrolled);

        // The real pointer on the list's middle, down by 150 in steps.
        QWindow *window = host.window.windowHandle();
        QWidget *list = host.view->list()->viewport();
        const QPoint from = list->mapTo(&host.window, list->rect().center());
        QTest::mouseMove(window, from);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        double lowest = host.rollup.offset();
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(window, from + QPoint(0, 15 * step));
            lowest = std::min(lowest, host.rollup.offset());
        }
        QCOMPARE(lowest, host.rollup.height() - 150);
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, 150));
        QCOMPARE(host.rollup.offset(), 0.0);
        QCOMPARE(bar->value(), 0);
    }

    // Cards come a few a turn and only as far as they are needed: a day beside the one in sight
    // (the pager's neighbour) gets its first screen, in sight a screen more, and the rest as
    // the list scrolls.
    // The turn of the event loop that made a day's page makes none of its cards (the page is
    // that frame's work); they follow from the next turn.
    void makesNoCardInTheTurnOfThePage()
    {
        ViewClock::Override clock(CalendarRig::at(9, 8));
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        const QSharedPointer<Day> day = busyDay(rig);
        RollupController rollup;
        QWidget window;
        window.resize(420, 360);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *view = new DayView(day, false, &rollup, &window);
        view->setGeometry(window.rect());
        view->show();
        QVERIFY(DayViewBuildQueue::instance().isPending(view));
        QCoreApplication::processEvents();
        QVERIFY(view->cards().isEmpty());
        QTRY_VERIFY(!view->cards().isEmpty());
    }

    void makesCardsAsTheyAreNeeded()
    {
        ViewClock::Override clock(CalendarRig::at(9, 8));
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        for (int i = 0; i < 16; ++i)
            rig.calendar.add(viewMeeting(60 + i, 8 + i / 2, 9 + i / 2));
        const QSharedPointer<Day> day = Day::shared(CalendarRig::at(10));
        CalendarRig::awaitDay(day);
        // No budget: one card a turn.
        DayViewBuildQueue::setBudget(std::chrono::milliseconds(0));
        RollupController rollup;
        QWidget window;
        window.resize(420, 360);
        auto *view = new DayView(day, false, &rollup, &window);
        view->setGeometry(window.width(), 0, window.width(), window.height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!view->isInSight());
        QTRY_VERIFY(!view->cards().isEmpty());
        QTRY_VERIFY(!DayViewBuildQueue::instance().isPending(view));
        QTest::qWait(50);
        const qsizetype firstScreen = view->cards().size();
        QVERIFY2(firstScreen > 1 && firstScreen < 16, qPrintable(QString::number(firstScreen)));
        int reach = DayView::topPad;
        for (const DayEventCard *card : view->cards())
            reach += card->height();
        QVERIFY(reach >= view->height());
        QCOMPARE(cardIds(*view).first(), QStringLiteral("60"));

        view->move(0, 0);
        QVERIFY(view->isInSight());
        QTRY_VERIFY(!DayViewBuildQueue::instance().isPending(view));
        QVERIFY(view->cards().size() > firstScreen);
        QVERIFY(!view->isComplete());

        QScrollBar *bar = view->list()->verticalScrollBar();
        QTRY_VERIFY([&] {
            bar->setValue(bar->maximum());
            return view->isComplete();
        }());
        QCOMPARE(view->cards().size(), 16);
        QCOMPARE(cardIds(*view).last(), QStringLiteral("75"));
    }
};

CORVANE_TEST_MAIN(TestDayView)
#include "tst_day_view.moc"
