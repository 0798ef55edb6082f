#include "framework/frame_callbacks.h"
#include "framework/registry.h"
#include "pages/calendar/calendar_app_bar.h"
#include "pages/calendar/calendar_page.h"
#include "pages/calendar/day_strip_cell.h"
#include "pages/parts/service_icon.h"
#include "pages/parts/service_icons.h"
#include "pages/services/filter_bar.h"
#include "pages/services/services_button.h"
#include "pages/services/services_overlay.h"
#include "pages/services/services_page.h"
#include "pages/services/services_side_menu.h"
#include "support/accessible_tree.h"
#include "support/fake_calendar.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/services/calendar_service.h"
#include "utils/corvane/services/services.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/cards/day_event_card.h"
#include "widgets/calendar/day_view/day_view.h"
#include "widgets/controllers/day_controller.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/menu_overlay.h"
#include "widgets/general/chooser/day_cell.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/dev/text_scale_toggle.h"
#include "widgets/general/people/avatar.h"
#include "widgets/general/strip/item_list_view.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/page_controller.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "test_metatypes.h"
#include "test_registry.h"

namespace {

QDateTime keyboardNow()
{
    return DateTimeEx::build(2031, 3, 10, 10, 7);
}

// Places in the table of arrows: the strip's last day wholly in view, the grid's second row.
constexpr int pastView = 1000;
constexpr int nextRow = -1;

// The services page with the calendar's page in a window, signed in, with one meeting today.
struct CalendarKeyboardRig
{
    ThemeFixture themes;
    SessionFixture f;
    std::unique_ptr<FakeCalendar> events;
    MMenuController menu;
    QWidget window;
    ServicesPage *page = nullptr;
    CalendarPage *calendar = nullptr;

    bool start()
    {
        Provider::provideRoot(&themes.settings());
        f.scriptSignIn();
        // Kept with the rig: the service answers through it as long as the test runs.
        events = std::make_unique<FakeCalendar>(f.service);
        Json meeting =
            FakeCalendar::meeting(1, keyboardNow().addSecs(3600), keyboardNow().addSecs(7200),
                                  {{FakeCalendar::me, 100, 100}, {"31", 100, 75}});
        meeting["summary"] = "Design review";
        events->add(meeting);
        f.start();
        if (f.signIn())
            return false;
        Registry::put<MMenuController>(&menu);
        CalendarPage::registerSectionPage();
        CalendarService::instance().page().close();
        Services::instance().open();
        window.resize(800, 700);
        FrameCallbacks::instance().attach(&window);
        page = new ServicesPage(&window);
        page->resize(window.size());
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        return QTest::qWaitFor([this] {
            calendar = qobject_cast<CalendarPage *>(page->sectionPage());
            return calendar && calendar->appBar()->isVisible() &&
                   calendar->typeMenuVertical().has_value() && page->filterBar()->avatar() &&
                   window.findChild<QWidget *>(QStringLiteral("addToCalendar")) &&
                   window.findChild<QWidget *>(QStringLiteral("addToCalendar"))->isVisible();
        });
    }

    QWidget *opener(const QString &name) const
    {
        if (name == QLatin1String("avatar"))
            return page->filterBar()->avatar();
        return window.findChild<QWidget *>(name);
    }
    // The open menu's view: the pop-up's, else the drawer's.
    QWidget *menuView() const
    {
        if (QWidget *view = page->menuOverlay()->menuView())
            return view;
        return page->sideMenu()->menuView();
    }
    bool focusInMenu() const
    {
        QWidget *focus = QApplication::focusWidget();
        QWidget *view = menuView();
        return focus && view && view->isAncestorOf(focus);
    }
};

QString focusedName()
{
    QWidget *focus = QApplication::focusWidget();
    QAccessibleInterface *accessible =
        focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

// The calendar's menus and drawer by the keyboard alone, opened from their controls: the
// keyboard starts on the current item (the chosen day, the view in force) or the first one,
// Tab and the arrows stay inside while it is open, and Esc closes it and gives the keyboard
// back to the control that opened it.
class TestCalendarKeyboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup()
    {
        CalendarPage::resetProcessState();
        ProcessState::reset();
    }

    void menusHoldTheKeyboard_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<int>("key");
        QTest::addColumn<MenuType>("type");
        QTest::addColumn<QString>("start");
        QTest::newRow("month chooser")
            << "datePill" << int(Qt::Key_Return) << MenuType::calendarMonth << "today";
        QTest::newRow("type and filter")
            << "typePill" << int(Qt::Key_Space) << MenuType::calendarTypeAndFilter << "Agenda";
        QTest::newRow("options drawer")
            << "calendarOptions" << int(Qt::Key_Return) << MenuType::calendarSideMenu << "All on";
        QTest::newRow("add to calendar")
            << "addToCalendar" << int(Qt::Key_Return) << MenuType::create << "Memo";
        QTest::newRow("account menu")
            << "avatar" << int(Qt::Key_Return) << MenuType::avatar << "Settings";
    }
    void menusHoldTheKeyboard()
    {
        QFETCH(QString, opener);
        QFETCH(int, key);
        QFETCH(MenuType, type);
        QFETCH(QString, start);
        ViewClock::Override clock(keyboardNow());
        CalendarKeyboardRig rig;
        QVERIFY(rig.start());
        QWidget *control = rig.opener(opener);
        QVERIFY(control);
        control->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), control);

        QTest::keyClick(control, Qt::Key(key));
        QCOMPARE(rig.menu.value(), type);
        QTRY_VERIFY(rig.focusInMenu());
        if (start == QLatin1String("today")) {
            const auto *day = QApplication::focusWidget()->findChild<DayCell *>();
            QVERIFY(day);
            QCOMPARE(day->date(), keyboardNow().date());
        } else {
            QCOMPARE(focusedName(), start);
        }

        // Round the menu both ways and along the arrows: never to the page behind it.
        for (const Qt::Key press : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Down, Qt::Key_Right,
                                    Qt::Key_Up, Qt::Key_Left}) {
            for (int time = 0; time < 30; ++time) {
                QTest::keyClick(QApplication::focusWidget(), press);
                QVERIFY2(rig.focusInMenu(), qPrintable(focusedName()));
            }
        }

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(rig.menu.value(), MenuType::none);
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), control);
    }

    // A menu opened by a click and closed by Esc gives the keyboard back to its opener with
    // its ring showing: the key was the last input, though the page took it before any menu
    // could (the chat's mode pill, the account picture, the options pill).
    void theRingComesBackOnEscFromAMenuOpenedByAClick_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("account menu") << "avatar";
        QTest::newRow("options drawer") << "calendarOptions";
    }
    void theRingComesBackOnEscFromAMenuOpenedByAClick()
    {
        QFETCH(QString, opener);
        ViewClock::Override clock(keyboardNow());
        CalendarKeyboardRig rig;
        QVERIFY(rig.start());
        auto *control = qobject_cast<InkWell *>(rig.opener(opener));
        QVERIFY(control);
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        QTRY_VERIFY(rig.focusInMenu());
        QTest::keyClick(rig.window.windowHandle(), Qt::Key_Escape);
        QCOMPARE(rig.menu.value(), MenuType::none);
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QVERIFY(control->showsFocus());
    }

    // A day chosen by the keyboard in the month chooser moves the calendar there; the menu
    // stays open on it until Esc.
    void aDayIsPickedByKeys()
    {
        ViewClock::Override clock(keyboardNow());
        CalendarKeyboardRig rig;
        QVERIFY(rig.start());
        QWidget *pill = rig.opener(QStringLiteral("datePill"));
        pill->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pill, Qt::Key_Return);
        QTRY_VERIFY(rig.focusInMenu());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget()->findChild<DayCell *>()->date(),
                 keyboardNow().date().addDays(8));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const int picked = DateTimeEx::intDay(keyboardNow()) + 8;
        QTRY_COMPARE(CalendarPage::dayController().value(), picked);
        QCOMPARE(rig.menu.value(), MenuType::calendarMonth);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), pill);
    }

    // A click on a day of the strip while the keyboard is on a card of the day shown: the
    // day's page goes, and the keyboard goes to the day clicked, not to the page's first control
    // (the project box, where the next letter typed would open the project picker).
    void aClickOnAStripDayTakesTheKeyboard()
    {
        ViewClock::Override clock(keyboardNow());
        CalendarKeyboardRig rig;
        QVERIFY(rig.start());
        const int today = DateTimeEx::intDay(keyboardNow());
        DayView *view = rig.calendar->dayView(today);
        QVERIFY(view);
        QTRY_VERIFY(!view->cards().isEmpty() && view->cards().first()->isVisible());
        view->cards().first()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), view->cards().first());

        auto *cell =
            qobject_cast<DayStripCell *>(rig.calendar->appBar()->strip()->itemWidget(today + 2));
        QVERIFY(cell && cell->isVisible());
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QTRY_COMPARE(CalendarPage::dayController().value(), today + 2);
        QTest::qWait(50);
        QCOMPARE(focusedName(), cell->accessibleName());
    }

    // The invitations badge comes when an invitation arrives, after the page's other controls
    // were made: Tab still reaches it where it stands, beside the type pill, not after the
    // account picture at the bar's far end.
    void theInvitationsBadgeTakesItsPlaceInTheTabOrder()
    {
        ViewClock::Override clock(keyboardNow());
        CalendarKeyboardRig rig;
        QVERIFY(rig.start());
        QVERIFY(!rig.opener(QStringLiteral("invitesBadge")));
        const QSharedPointer<CalendarEvent> invite = CalendarEvent::fromSite(FakeCalendar::meeting(
            2, keyboardNow().addDays(1), keyboardNow().addDays(1).addSecs(1800),
            {{"31", 100, 100}, {FakeCalendar::me, 25, 50}}));
        QTRY_VERIFY(rig.opener(QStringLiteral("invitesBadge")) &&
                    rig.opener(QStringLiteral("invitesBadge"))->isVisible());
        QWidget *type = rig.opener(QStringLiteral("typePill"));
        QWidget *next = type->nextInFocusChain();
        while (next != type && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() ||
                                !next->isEnabled() || next->focusProxy()))
            next = next->nextInFocusChain();
        QCOMPARE(next, rig.opener(QStringLiteral("invitesBadge")));
    }

    // Tab goes through the bars above the day as they read on screen: the filter bar's row from
    // left to right, then the calendar's own row (the type pill before the date pill), then the
    // strip; the calendar's bar, lent to the page after it was made, is not left to the end of
    // the chain behind the day's cards.
    void tabFollowsTheBarsAsTheyStandOnScreen()
    {
        ViewClock::Override clock(keyboardNow());
        CalendarKeyboardRig rig;
        QVERIFY(rig.start());
        const QWidget *bars = rig.page->barsArea();
        const QList<QWidget *> chain = AccessibleTree::tabStops(&rig.window);
        QList<qsizetype> inBars;
        for (qsizetype i = 0; i < chain.size(); ++i) {
            if (bars->isAncestorOf(chain[i]))
                inBars << i;
        }
        QVERIFY(inBars.size() >= 6);
        // One stretch of the chain, with nothing else between.
        QCOMPARE(inBars.last() - inBars.first() + 1, inBars.size());
        QStringList names;
        for (qsizetype i = 1; i < inBars.size(); ++i) {
            const QWidget *before = chain[inBars[i - 1]];
            const QWidget *after = chain[inBars[i]];
            const QRect a(before->mapTo(&rig.window, QPoint()), before->size());
            const QRect b(after->mapTo(&rig.window, QPoint()), after->size());
            const bool nextRow = b.top() >= a.center().y() && b.center().y() > a.bottom();
            const bool sameRow = b.center().y() >= a.top() && b.center().y() <= a.bottom();
            QVERIFY2(nextRow || (sameRow && b.left() > a.left()),
                     qPrintable(before->objectName() + QStringLiteral(" before ") +
                                after->objectName()));
            names << after->objectName();
        }
        QVERIFY(names.indexOf(QStringLiteral("typePill")) <
                names.indexOf(QStringLiteral("datePill")));
        QVERIFY(names.indexOf(QStringLiteral("datePill")) <
                names.indexOf(QStringLiteral("calendarOptions")));
    }

    // The round services button floats at the page's bottom right, over the day and over the
    // sections' grid, and the developer's text-scale button over the whole frame: Tab meets
    // them after what they float over (a day's cards, the grid's icons), the developer's last,
    // also over a day built as the calendar slides to it and over the grid made when it opens.
    void theFloatingButtonsComeLast_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("grid");
        QTest::newRow("today") << 0 << false;
        QTest::newRow("a day built as it slides in") << 5 << false;
        QTest::newRow("the sections' grid") << 0 << true;
    }
    void theFloatingButtonsComeLast()
    {
        QFETCH(int, day);
        QFETCH(bool, grid);
        ViewClock::Override clock(keyboardNow());
        CalendarKeyboardRig rig;
        rig.themes.settings().setShowDevFloatingTextButton(true);
        QVERIFY(rig.start());
        const int today = DateTimeEx::intDay(keyboardNow());
        QTRY_VERIFY(rig.calendar->dayView(today) && rig.calendar->dayView(today)->isComplete() &&
                    rig.calendar->dayView(today)->cards().size() == 1);
        if (day != 0) {
            const QSharedPointer<CalendarEvent> later =
                CalendarEvent::fromSite(FakeCalendar::meeting(
                    7, keyboardNow().addDays(day), keyboardNow().addDays(day).addSecs(3600)));
            QVERIFY(!rig.calendar->dayView(today + day));
            rig.calendar->pageController().jumpToPage(today + day);
            QTRY_VERIFY(rig.calendar->dayView(today + day) &&
                        rig.calendar->dayView(today + day)->isComplete() &&
                        rig.calendar->dayView(today + day)->cards().size() == 1);
        }
        if (grid) {
            Services::instance().setShowServices(true);
            QTRY_COMPARE(rig.page->overlayValue(), 1.0);
            QTRY_COMPARE(rig.page->overlay()->icons()->icons().size(), qsizetype(14));
        }
        const QList<QWidget *> stops = AccessibleTree::tabStops(&rig.window);
        qsizetype content = -1;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            if (qobject_cast<DayEventCard *>(stops[i]) || qobject_cast<ServiceIcon *>(stops[i]))
                content = i;
        }
        QVERIFY(content >= 0);
        QStringList after;
        for (QWidget *stop : stops.mid(content + 1))
            after << QString::fromLatin1(stop->metaObject()->className());
        QCOMPARE(after.join(QLatin1Char(' ')), QStringLiteral("ServicesButton TextScaleToggle"));
    }

    // The arrows move as in a desktop's grids and lists: among the days of the strip (the strip
    // moving on past the days in view), from card to card of the day, among the sections' icons.
    void arrowsInTheStripTheDayAndTheSections_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // Days from today; `pastView`: the last day wholly in view, and the one after it.
        QTest::newRow("strip: right") << "strip" << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("strip: left") << "strip" << 0 << int(Qt::Key_Left) << -1;
        QTest::newRow("strip: right past the days in view")
            << "strip" << pastView << int(Qt::Key_Right) << pastView + 1;
        // Cards in the day's order.
        QTest::newRow("day: down") << "day" << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("day: up") << "day" << 2 << int(Qt::Key_Up) << 1;
        QTest::newRow("day: end") << "day" << 0 << int(Qt::Key_End) << 2;
        // Icons in the grid's order; `nextRow`: the first of the second row.
        QTest::newRow("sections: right") << "sections" << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("sections: down") << "sections" << 0 << int(Qt::Key_Down) << nextRow;
        QTest::newRow("sections: end") << "sections" << 0 << int(Qt::Key_End) << 13;
    }
    void arrowsInTheStripTheDayAndTheSections()
    {
        QFETCH(QString, place);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        ViewClock::Override clock(keyboardNow());
        CalendarKeyboardRig rig;
        QVERIFY(rig.start());
        const int today = DateTimeEx::intDay(keyboardNow());
        QWidget *start = nullptr;
        std::function<QWidget *(int)> at;
        if (place == QLatin1String("strip")) {
            ItemListView *strip = rig.calendar->appBar()->strip();
            // Days from today, the last wholly in view counted now.
            int last = today;
            while (strip->itemWidget(last + 1) &&
                   strip->rect().contains(strip->itemWidget(last + 1)->geometry()))
                ++last;
            from = from == pastView ? last : today + from;
            to = to == pastView + 1 ? last + 1 : today + to;
            at = [strip](int day) { return strip->itemWidget(day); };
        } else if (place == QLatin1String("day")) {
            for (int i = 0; i < 2; ++i)
                CalendarEvent::fromSite(
                    FakeCalendar::meeting(20 + i, keyboardNow().addSecs(3600 * (3 + i)),
                                          keyboardNow().addSecs(3600 * (3 + i) + 1800)));
            DayView *view = rig.calendar->dayView(today);
            QTRY_VERIFY(view->isComplete() && view->cards().size() == 3);
            at = [view](int card) { return view->cards().value(card); };
        } else {
            Services::instance().setShowServices(true);
            QTRY_COMPARE(rig.page->overlayValue(), 1.0);
            ServiceIcons *grid = rig.page->overlay()->icons();
            QTRY_COMPARE(grid->icons().size(), qsizetype(14));
            if (to == nextRow)
                to = grid->calc().columns;
            at = [grid](int icon) { return grid->icons().value(icon); };
        }
        start = at(from);
        QVERIFY(start);
        FocusTrap::focus(start, Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // Looked for after the key: a strip that moves on builds the day it brings in.
        QWidget *expected = at(to);
        QVERIFY(expected);
        QCOMPARE(QApplication::focusWidget(), expected);
        if (place == QLatin1String("strip")) {
            ItemListView *strip = rig.calendar->appBar()->strip();
            QTRY_VERIFY(strip->rect().contains(expected->geometry()));
        }
    }

    // On a day without cards, next to today with its meeting (kept ready beside it for a
    // swipe), Tab stops only on what shows: never on the card of the day beside it, which a
    // Return would open unseen.
    void tabStopsOnlyOnWhatShows()
    {
        ViewClock::Override clock(keyboardNow());
        CalendarKeyboardRig rig;
        QVERIFY(rig.start());
        const int today = DateTimeEx::intDay(keyboardNow());
        rig.calendar->pageController().jumpToPage(today - 1);
        QTRY_COMPARE(CalendarPage::dayController().value(), today - 1);
        QTRY_VERIFY(rig.calendar->dayView(today) && rig.calendar->dayView(today)->isComplete() &&
                    rig.calendar->dayView(today)->cards().size() == 1);
        QTRY_COMPARE(rig.calendar->dayView(today - 1)->messageText(), QStringLiteral("No Events"));
        const QList<QWidget *> stops = AccessibleTree::tabStops(&rig.window);
        QVERIFY(!stops.isEmpty());
        for (QWidget *stop : stops)
            QVERIFY2(!AccessibleTree::seenPart(stop).isEmpty(),
                     qPrintable(QString::fromLatin1(stop->metaObject()->className()) +
                                QLatin1Char(' ') + stop->objectName()));
    }

    // A card scrolled out of the list comes into view as the keyboard reaches it: Tab from the
    // control before the list to its first card, Shift+Tab from the one after it to its last.
    void aCardComesIntoViewWithTheFocus_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::newRow("Tab to the first card") << true;
        QTest::newRow("Shift+Tab to the last card") << false;
    }
    void aCardComesIntoViewWithTheFocus()
    {
        QFETCH(bool, forward);
        ViewClock::Override clock(keyboardNow());
        CalendarKeyboardRig rig;
        QVERIFY(rig.start());
        DayView *view = rig.calendar->dayView(DateTimeEx::intDay(keyboardNow()));
        QVERIFY(view);
        QList<QSharedPointer<CalendarEvent>> more;
        for (int i = 0; i < 8; ++i)
            more << CalendarEvent::fromSite(
                FakeCalendar::meeting(10 + i, keyboardNow().addSecs(3600 * (2 + i)),
                                      keyboardNow().addSecs(3600 * (2 + i) + 1800)));
        QScrollBar *bar = view->list()->verticalScrollBar();
        QTRY_VERIFY(view->cards().size() > 1 && bar->maximum() > 0 && !view->hasCardsToMake(true));
        bar->setValue(forward ? bar->maximum() : 0);
        QWidget *card = forward ? view->cards().first() : view->cards().last();
        QVERIFY(AccessibleTree::seenPart(card).isEmpty());
        const QList<QWidget *> stops = AccessibleTree::tabStops(&rig.window);
        const qsizetype at = stops.indexOf(card);
        QVERIFY(at > 0);
        // The stop after the last card: round the chain, the first.
        QWidget *from = forward ? stops[at - 1] : stops.value(at + 1, stops.first());
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), card);
        QCOMPARE(AccessibleTree::seenPart(card), card->rect());
    }

    // Tab goes through today's cards in their order on screen, one after the other, also
    // when a card joins above the others after they were made (a memo written meanwhile).
    void tabGoesThroughTheCardsAsTheyStand()
    {
        ViewClock::Override clock(keyboardNow());
        CalendarKeyboardRig rig;
        QVERIFY(rig.start());
        const int today = DateTimeEx::intDay(keyboardNow());
        DayView *view = rig.calendar->dayView(today);
        QVERIFY(view);
        QTRY_VERIFY(view->isComplete() && view->cards().size() == 1);
        const QSharedPointer<CalendarEvent> later = CalendarEvent::fromSite(FakeCalendar::meeting(
            4, keyboardNow().addSecs(3 * 3600), keyboardNow().addSecs(4 * 3600)));
        QTRY_VERIFY(view->isComplete() && view->cards().size() == 2);
        Json early = FakeCalendar::memo(5, keyboardNow().addSecs(-3600),
                                        QStringLiteral("Early note"), QString());
        early["endtime"] = keyboardNow().addSecs(-2700).toMSecsSinceEpoch();
        const QSharedPointer<CalendarEvent> memo = CalendarEvent::fromSite(early);
        QTRY_VERIFY(view->isComplete() && view->cards().size() == 3);
        QCOMPARE(view->cards().first()->objectName(), memo->id());

        const QList<QWidget *> stops = AccessibleTree::tabStops(&rig.window);
        QList<QWidget *> cards;
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            if (auto *card = qobject_cast<DayEventCard *>(stops[i]);
                card && view->isAncestorOf(card))
                cards << card;
            if (view->isAncestorOf(stops[i])) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        QList<QWidget *> shown;
        for (DayEventCard *card : view->cards())
            shown << card;
        QCOMPARE(cards, shown);
        // The day's stops follow each other, with nothing of elsewhere between them.
        for (qsizetype i = first; i <= last; ++i)
            QVERIFY2(view->isAncestorOf(stops[i]), qPrintable(stops[i]->objectName()));
    }
};

CORVANE_TEST_MAIN(TestCalendarKeyboard)
#include "tst_calendar_keyboard.moc"
