#include "framework/registry.h"
#include "pages/calendar/calendar_app_bar.h"
#include "pages/calendar/calendar_page.h"
#include "pages/calendar/create_event.h"
#include "pages/calendar/day_cell_styles.h"
#include "pages/calendar/day_strip_cell.h"
#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/recording_navigator.h"
#include "support/squeezed_views.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/corvane/day_loader.h"
#include "utils/corvane/project.h"
#include "utils/corvane/project_filter.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/day_view/day_view.h"
#include "widgets/calendar/menus/calendar_options_menu.h"
#include "widgets/calendar/menus/calendar_type_and_filter.h"
#include "widgets/controllers/day_controller.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/menu_overlay.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/chooser/calendar_selector.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/chooser/day_cell.h"
#include "widgets/general/chooser/day_chooser.h"
#include "widgets/general/chooser/day_grid.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/menu/menu_icon_row_value.h"
#include "widgets/general/strip/item_list_view.h"
#include "widgets/general/strip/item_scroll_controller.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/media_query.h"
#include "widgets/view/page_controller.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "test_metatypes.h"
#include "test_registry.h"

namespace {

// The clock of every case: 10:07 on the 10th of March 2031.
QDateTime pageNow()
{
    return CalendarRig::at(10, 10, 7);
}

int pageToday()
{
    return DateTimeEx::intDay(pageNow());
}

// The calendar page as the services page holds it: the menu controller, the roll-up bars with
// the page's title bar among them, the page below.
struct CalendarHost
{
    QWidget window;
    MMenuController menu;
    RollupController rollup;
    QPointer<CalendarPage> page;

    CalendarHost()
    {
        Registry::put<MMenuController>(&menu);
        Provider::provide<RollupController>(&window, &rollup);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new CalendarPage;
        layout->addWidget(page->appBar());
        layout->addWidget(page, 1);
        window.resize(600, 700);
        window.show();
    }
    ~CalendarHost()
    {
        delete page.data();
        Registry::remove<MMenuController>();
    }

    int shown() const { return CalendarPage::dayController().value(); }
    std::unique_ptr<QWidget> menuView()
    {
        return std::unique_ptr<QWidget>(page->menuProvider(page, menu, TitleBarInfo{50, 56}));
    }
};

// The day numbers that the "calendar.events.get2" commands asked for, one set per command.
QList<QSet<int>> askedDays(const FakeService &service)
{
    QList<QSet<int>> asked;
    for (const GatewayBatch &batch : service.gatewayBatches()) {
        for (const GatewayCommand &command : batch.commands) {
            if (command.name != QLatin1String("calendar.events.get2"))
                continue;
            const Json dates = command.argsObject()["dates"];
            QSet<int> days;
            for (size_t i = 0; i + 1 < dates.size(); i += 2) {
                const QDateTime to = QDateTime::fromMSecsSinceEpoch(dates[i + 1].get<qint64>());
                for (QDateTime day = QDateTime::fromMSecsSinceEpoch(dates[i].get<qint64>());
                     day < to; day = DateTimeEx::nextDay(day))
                    days.insert(DateTimeEx::intDay(day));
            }
            asked << days;
        }
    }
    return asked;
}

QSet<int> dayRange(int from, int to)
{
    QSet<int> days;
    for (int day = from; day <= to; ++day)
        days.insert(day);
    return days;
}

void clickTwice(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, centre);
    QTest::mouseClick(widget, Qt::LeftButton, {}, centre);
}

// The contrast of two opaque colours (1 to 21), as readability guidelines count it.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The low windows the menus must fit, at both text scales.
void addLowWindowRows()
{
    QTest::addColumn<double>("textScale");
    QTest::addColumn<QSize>("window");
    QTest::newRow("text at 1, 600 x 450") << 1.0 << QSize(600, 450);
    QTest::newRow("text at 1.5, 600 x 450") << 1.5 << QSize(600, 450);
    QTest::newRow("text at 1.5, 800 x 600") << 1.5 << QSize(800, 600);
}

// The page frame's menu layer over the whole of `window`.
MenuOverlay *menuLayerOver(QWidget &window)
{
    auto *overlay = new MenuOverlay(TitleBarInfo{50, 56}, &window);
    overlay->setGeometry(window.rect());
    overlay->show();
    return overlay;
}

} // namespace

// The calendar page: the pages and the strip following one day, its loads, its title bar's
// clicks, its menus and new events.
class TestCalendarPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init()
    {
        await(Settings::instance().settled());
        Provider::provideRoot(&Settings::instance());
        QApplication::setDoubleClickInterval(40);
    }
    void cleanup()
    {
        Settings::instance().setCalendarFilterType(CalendarFilterType::all);
        ProjectFilter::instance().setProject(nullptr);
        ProcessState::reset();
    }

    // The chosen cell is filled; its day number reads on the fill as body text does (4.5 to
    // 1) in both themes, and in the dark theme, whose fills are dark, its weekday too.
    void chosenCellReads_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true}) {
            const char *mode = dark ? "dark" : "light";
            QTest::addRow("chosen, %s", mode) << int(DayCellState::normalSelected) << dark;
            QTest::addRow("today chosen, %s", mode) << int(DayCellState::todaySelected) << dark;
        }
    }
    void chosenCellReads()
    {
        QFETCH(int, state);
        QFETCH(bool, dark);
        const ThemeData &theme = CorvaneTheme::forMode(dark);
        const DayCellStyle &style = DayCellStyles::of(DayCellState(state));
        QVERIFY(style.outerFill);
        const QColor fill = theme.color(*style.outerFill);
        QVERIFY2(contrast(theme.color(style.number), fill) >= 4.5,
                 qPrintable(QString::number(contrast(theme.color(style.number), fill))));
        if (dark)
            QVERIFY(contrast(theme.color(style.weekday), fill) >= 4.5);
    }

    // The first pages ask for their days in one command; the days of the strip follow once
    // the shown day has loaded, again in one.
    void loadsInBursts()
    {
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        rig.calendar.add(
            FakeCalendar::meeting(1, CalendarRig::at(10, 11), CalendarRig::at(10, 12)));
        rig.service().setGatewayDelay(150);
        CalendarHost host;
        const int today = pageToday();
        QCOMPARE(host.shown(), today);
        QTRY_COMPARE(askedDays(rig.service()).size(), 1);
        QCOMPARE(askedDays(rig.service())[0], dayRange(today - 1, today + 1));
        // Neighbours only once the day has loaded.
        QVERIFY(Day::shared(CalendarRig::at(10))->isLoading());
        QTRY_COMPARE(askedDays(rig.service()).size(), 2);
        const ItemScrollView view = host.page->dayBarController()->view();
        QVERIFY(view.first <= today && today < view.last);
        QCOMPARE(askedDays(rig.service())[1],
                 dayRange(view.first, view.last - 1) - dayRange(today - 1, today + 1));
        QTest::qWait(250);
        QCOMPARE(askedDays(rig.service()).size(), 2);
        // Today's page shows its card.
        DayView *page = host.page->dayView(today);
        QVERIFY(page);
        QTRY_COMPARE(page->cards().size(), 1);
    }

    void nextMemory()
    {
        Settings &settings = Settings::instance();
        settings.setCalendarFilterType(CalendarFilterType::custom);
        CalendarAppBar::toggleNext(settings);
        QCOMPARE(settings.calendarFilterType(), CalendarFilterType::next);
        QCOMPARE(CalendarAppBar::filterBeforeNext(), CalendarFilterType::custom);
        CalendarAppBar::toggleNext(settings);
        QCOMPARE(settings.calendarFilterType(), CalendarFilterType::custom);
        // Next chosen elsewhere, with nothing remembered: off means all.
        CalendarAppBar::resetProcessState();
        settings.setCalendarFilterType(CalendarFilterType::next);
        CalendarAppBar::toggleNext(settings);
        QCOMPARE(settings.calendarFilterType(), CalendarFilterType::all);
    }

    void invitesBadge_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("one") << 1 << "1";
        QTest::newRow("99") << 99 << "99";
        QTest::newRow("100") << 100 << "99+";
    }

    void invitesBadge()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        for (int i = 0; i < count; ++i)
            CalendarRig::load(FakeCalendar::meeting(700 + i, CalendarRig::at(12, 9),
                                                    CalendarRig::at(12, 10),
                                                    {{FakeCalendar::me, 25, 75}}));
        auto navigator = RecordingNavigator::install();
        CalendarHost host;
        CalendarAppBar *bar = host.page->appBar();
        QTRY_COMPARE(bool(bar->invitesBadge()), count > 0);
        if (!count)
            return;
        QCOMPARE(bar->invitesBadge()->findChild<StyledText *>()->text(), text);
        QTest::mouseClick(bar->invitesBadge(), Qt::LeftButton);
        QCOMPARE(navigator->current, QString("/invites"));
    }

    // The Next mark shows only under Next on today's page.
    void nextMark()
    {
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        CalendarHost host;
        CalendarAppBar *bar = host.page->appBar();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QTRY_VERIFY(!bar->nextMark()->isVisible());
        Settings::instance().setCalendarFilterType(CalendarFilterType::next);
        QTRY_VERIFY(bar->nextMark()->isVisible());
        // Today's page leaves out what has ended; the next day's does not.
        QTRY_VERIFY(host.page->dayView(pageToday())->onlyFromNow());
        QVERIFY(!host.page->dayView(pageToday() + 1)->onlyFromNow());
        host.page->pageController().jumpToPage(pageToday() + 1);
        QTRY_COMPARE(host.shown(), pageToday() + 1);
        QTRY_VERIFY(!bar->nextMark()->isVisible());
    }

    void menuBuilders_data()
    {
        QTest::addColumn<MenuType>("type");
        QTest::addColumn<QString>("popUp");
        QTest::addColumn<bool>("side");
        QTest::newRow("none") << MenuType::none << "" << false;
        QTest::newRow("month") << MenuType::calendarMonth << "calendarMonth" << false;
        QTest::newRow("create") << MenuType::create << "create" << false;
        QTest::newRow("type and filter")
            << MenuType::calendarTypeAndFilter << "calendarTypeAndFilter" << false;
        QTest::newRow("side") << MenuType::calendarSideMenu << "" << true;
        QTest::newRow("another page's") << MenuType::chatQuickView << "" << false;
    }

    void menuBuilders()
    {
        QFETCH(MenuType, type);
        QFETCH(QString, popUp);
        QFETCH(bool, side);
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        CalendarHost host;
        QTRY_VERIFY(host.page->typeMenuVertical().has_value());
        host.menu.setValue(type);
        std::unique_ptr<QWidget> view = host.menuView();
        QCOMPARE(bool(view), !popUp.isEmpty());
        if (view)
            QVERIFY(view->findChild<QWidget *>(popUp));
        std::unique_ptr<QWidget> drawer(
            host.page->sideProvider(host.page, host.menu, TitleBarInfo{50, 56}));
        QCOMPARE(bool(qobject_cast<CalendarOptionsMenu *>(drawer.get())), side);
        // The builders are the menu controller's while the page is shown.
        QCOMPARE(host.menu.getMenuOverlay(host.page, TitleBarInfo{50, 56}) != nullptr,
                 !popUp.isEmpty());
    }

    // The type-and-filter menu stands in a row while the window is wide enough for it, and in a
    // column once the window narrows or the text grows past it, and back.
    void typeMenuFollowsWidthAndTextScale()
    {
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        const int rowWidth = [] {
            CalendarTypeAndFilterMenu menu(false);
            menu.ensurePolished();
            return menu.sizeHint().width();
        }();
        CalendarHost host;
        host.window.resize(rowWidth + 60, 700);
        QTRY_COMPARE(host.page->typeMenuVertical(), std::optional(false));
        host.window.resize(rowWidth - 60, 700);
        QTRY_COMPARE(host.page->typeMenuVertical(), std::optional(true));
        host.window.resize(rowWidth + 60, 700);
        QTRY_COMPARE(host.page->typeMenuVertical(), std::optional(false));
        MediaQuery::root().setTextScaleFactor(1.5);
        QTRY_COMPARE(host.page->typeMenuVertical(), std::optional(true));
        MediaQuery::root().setTextScaleFactor(1);
        QTRY_COMPARE(host.page->typeMenuVertical(), std::optional(false));
    }

    // In a low window (down to the least, at either text scale) the type-and-filter menu (its
    // column) ends within the window and every row can be brought wholly into view, each at its
    // full width; a chosen row stays where the menu was turned to.
    void typeMenuRowsReachableInALowWindow_data() { addLowWindowRows(); }
    void typeMenuRowsReachableInALowWindow()
    {
        QFETCH(double, textScale);
        QFETCH(QSize, window);
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        MediaQuery::root().setTextScaleFactor(textScale);
        CalendarHost host;
        host.window.resize(window);
        MenuOverlay *overlay = menuLayerOver(host.window);
        QTRY_VERIFY(host.page->typeMenuVertical().has_value());
        host.menu.setValue(MenuType::calendarTypeAndFilter);
        CalendarTypeAndFilterMenu *menu = nullptr;
        QTRY_VERIFY((menu = overlay->findChild<CalendarTypeAndFilterMenu *>()));
        QTRY_VERIFY(menu->filterRow(CalendarFilterType::custom));
        const auto shown = [overlay](QWidget *row) {
            const QRect place(row->mapTo(overlay, QPoint(0, 0)), row->size());
            QRect visible = overlay->rect();
            for (QWidget *up = row->parentWidget(); up != overlay; up = up->parentWidget())
                visible &= QRect(up->mapTo(overlay, QPoint(0, 0)), up->size());
            return visible.contains(place);
        };
        QTRY_VERIFY(overlay->menuView()->isVisible());
        QVERIFY(overlay->rect().contains(overlay->menuView()->geometry()));
        QVERIFY(shown(menu->typeRow(CalendarType::day)));
        // Where the window is too low for them, the wheel turned over the rows (which leave it
        // to the list they stand in) brings the last one into view, and the bar that then shows
        // widens the menu.
        if (!shown(menu->filterRow(CalendarFilterType::custom))) {
            auto *scroll = menu->findChild<QAbstractScrollArea *>();
            QVERIFY(scroll);
            QWidget *list = scroll->viewport();
            for (int turn = 0; turn < 20 && !shown(menu->filterRow(CalendarFilterType::custom));
                 ++turn) {
                const QPointF at = QRectF(list->rect()).center();
                QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(list, &wheel);
            }
            QVERIFY(shown(menu->filterRow(CalendarFilterType::custom)));
            QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        }
        // The rows keep their width.
        const auto narrowed = [menu] {
            QStringList rows;
            for (MenuIconRowValue *row : menu->findChildren<MenuIconRowValue *>()) {
                if (row->width() < row->sizeHint().width())
                    rows << row->objectName();
            }
            return rows;
        };
        QTRY_COMPARE(narrowed(), QStringList());
        QVERIFY(overlay->rect().contains(overlay->menuView()->geometry()));

        // Chosen, the row is on and stays where it was turned to; the menu stays open.
        QTest::mouseClick(menu->filterRow(CalendarFilterType::custom), Qt::LeftButton);
        QTRY_COMPARE(menu->filterRow(CalendarFilterType::custom)->state(), PillBoxState::on);
        QCOMPARE(overlay->findChild<CalendarTypeAndFilterMenu *>(), menu);
        QTRY_VERIFY(shown(menu->filterRow(CalendarFilterType::custom)));
    }

    // In a low window at either text scale the month chooser ends within the window, nothing
    // in it squeezed; where it is cut short the wheel over it brings its last week into view,
    // choosing nothing on the way.
    void monthChooserFitsOrScrolls_data() { addLowWindowRows(); }
    void monthChooserFitsOrScrolls()
    {
        QFETCH(double, textScale);
        QFETCH(QSize, window);
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        MediaQuery::root().setTextScaleFactor(textScale);
        CalendarHost host;
        host.window.resize(window);
        MenuOverlay *overlay = menuLayerOver(host.window);
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        host.menu.setValue(MenuType::calendarMonth);
        CalendarSelector *selector = nullptr;
        QTRY_VERIFY((selector = overlay->findChild<CalendarSelector *>()));
        QTRY_VERIFY(overlay->menuView()->isVisible());
        auto *card = overlay->findChild<QWidget *>(QStringLiteral("calendarMonth"));
        QVERIFY(card);
        QTRY_VERIFY(
            overlay->rect().contains(QRect(card->mapTo(overlay, QPoint(0, 0)), card->size())));
        QCOMPARE(SqueezedViews::find(*overlay), QStringList());

        DayGrid *grid = selector->dayChooser()->grid(DateTimeEx::intMonth(pageNow()));
        QVERIFY(grid);
        QWidget *lastWeek = grid->cells().last()->parentWidget();
        const auto shown = [](QWidget *view) {
            return AccessibleTree::seenPart(view) == view->rect();
        };
        if (!shown(lastWeek)) {
            auto *scroll = card->findChild<QAbstractScrollArea *>();
            QVERIFY(scroll);
            QWidget *list = scroll->viewport();
            for (int turn = 0; turn < 20 && !shown(lastWeek); ++turn) {
                const QPointF at = QRectF(list->rect()).center();
                QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(list, &wheel);
            }
        }
        QVERIFY(shown(lastWeek));
        QCOMPARE(selector->controller().dateTime().date(), pageNow().date());
    }

    // The month chooser opens on the shown day and moves the pages to the date chosen.
    void monthChooser()
    {
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        CalendarHost host;
        host.page->pageController().jumpToPage(pageToday() + 20);
        QTRY_COMPARE(host.shown(), pageToday() + 20);
        host.menu.setValue(MenuType::calendarMonth);
        std::unique_ptr<QWidget> view = host.menuView();
        auto *selector = view->findChild<CalendarSelector *>();
        QCOMPARE(DateTimeEx::intDay(selector->controller().dateTime()), pageToday() + 20);
        selector->controller().setDateTime(CalendarRig::at(12));
        QTRY_COMPARE(host.shown(), pageToday() + 2);
        QCOMPARE(host.page->pageController().position(), std::optional<double>(pageToday() + 2));
    }

    void createEvent_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("withProject");
        QTest::newRow("memo") << "memo" << false;
        QTest::newRow("meeting in the filtered project") << "meeting" << true;
    }

    // A new event starts on the shown day at the quarter hour, lasts 15 minutes and opens.
    void createEvent()
    {
        QFETCH(QString, type);
        QFETCH(bool, withProject);
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        if (withProject)
            ProjectFilter::instance().setProject(
                Project::shared(Json("55"), Json{{"projectid", 55}, {"pname", "Quay"}}));
        auto navigator = RecordingNavigator::install();
        CalendarHost host;
        host.page->pageController().jumpToPage(pageToday() + 3);
        QTRY_COMPARE(host.shown(), pageToday() + 3);

        host.menu.setValue(MenuType::create);
        std::unique_ptr<QWidget> view = host.menuView();
        auto *add = view->findChild<PillBox *>(type == "memo" ? "addMemo" : "addEvent");
        QVERIFY(add);
        const qint64 lastTemp = CalendarEvent::lastTempId();
        add->activate();
        QCOMPARE(host.menu.value(), MenuType::none);
        QCOMPARE(navigator->pushed.size(), 1);
        const QString id = navigator->pushed[0].params.value(QStringLiteral("id"));
        QCOMPARE(navigator->pushed[0].path, "/event/" + id);
        QCOMPARE(id, QString::number(lastTemp + 1));
        const auto event = CalendarEvent::shared(Json(lastTemp + 1));
        QCOMPARE(event->eventType(), type);
        QCOMPARE(event->startTime(), CalendarRig::at(13, 10, 0));
        QCOMPARE(event->endTime(), CalendarRig::at(13, 10, 15));
        QVERIFY(!event->isPublic());
        QCOMPARE(event->projectId(),
                 withProject ? std::optional<QString>(QStringLiteral("55")) : std::nullopt);
        QCOMPARE(event->isNew(), true);
    }

    void newStartTime()
    {
        PageController pages(100);
        // Without a page view: the quarter hour of now.
        QCOMPARE(CalendarCreate::newStartTime(pages, CalendarRig::at(10, 10, 7)),
                 CalendarRig::at(10, 10, 0));
        QObject view;
        pages.attach(&view);
        pages.setPosition(pageToday() + 1.6);
        QCOMPARE(CalendarCreate::newStartTime(pages, CalendarRig::at(10, 14, 52)),
                 CalendarRig::at(11, 14, 45));
    }

    // A double click on the date: on today toggles Next; from two days away glides there,
    // from five jumps, ending on today either way; a click on a cell jumps to its day.
    void titleClicks()
    {
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        CalendarHost host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        CalendarAppBar *bar = host.page->appBar();
        PageController &pages = host.page->pageController();
        const int today = pageToday();

        clickTwice(bar->datePill());
        QCOMPARE(Settings::instance().calendarFilterType(), CalendarFilterType::next);
        QCOMPARE(host.menu.value(), MenuType::none);
        clickTwice(bar->datePill());
        QCOMPARE(Settings::instance().calendarFilterType(), CalendarFilterType::all);

        pages.jumpToPage(today - 2);
        QTRY_COMPARE(host.shown(), today - 2);
        clickTwice(bar->datePill());
        QVERIFY(pages.isAnimating());
        QCOMPARE(pages.animationTarget(), std::optional<int>(today));
        QTRY_COMPARE(host.shown(), today);
        QCOMPARE(pages.position(), std::optional<double>(today));
        QCOMPARE(Settings::instance().calendarFilterType(), CalendarFilterType::all);

        pages.jumpToPage(today + 5);
        QTRY_COMPARE(host.shown(), today + 5);
        clickTwice(bar->datePill());
        QVERIFY(!pages.isAnimating());
        QCOMPARE(pages.position(), std::optional<double>(today));
        QTRY_COMPARE(host.shown(), today);

        // A single click on a cell, once the double-click time has passed.
        QTRY_VERIFY(bar->strip()->itemWidget(today + 1));
        auto *cell = qobject_cast<DayStripCell *>(bar->strip()->itemWidget(today + 1));
        QVERIFY(cell);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QTRY_COMPARE(host.shown(), today + 1);
        QVERIFY(!pages.isAnimating());
        QTRY_COMPARE(cell->state(), DayCellState::normalSelected);
        auto *todayCell = qobject_cast<DayStripCell *>(bar->strip()->itemWidget(today));
        QCOMPARE(todayCell->state(), DayCellState::today);

        // A single click on the date opens the month chooser; the next closes it.
        QTest::mouseClick(bar->datePill(), Qt::LeftButton, {}, bar->datePill()->rect().center());
        QTRY_COMPARE(host.menu.value(), MenuType::calendarMonth);
        QTest::mouseClick(bar->datePill(), Qt::LeftButton, {}, bar->datePill()->rect().center());
        QTRY_COMPARE(host.menu.value(), MenuType::none);
    }

    // A strip cell draws its picture once per look: frames that move the pages under the strip
    // draw it again from the picture, and a change of the shown day draws anew only the cells
    // whose look changed.
    void stripCellsKeepTheirPictures()
    {
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        CalendarHost host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        const int today = pageToday();
        CalendarAppBar *bar = host.page->appBar();
        QTRY_VERIFY(bar->strip()->itemWidget(today + 1) && bar->strip()->itemWidget(today - 1));
        QPointer<DayStripCell> next =
            qobject_cast<DayStripCell *>(bar->strip()->itemWidget(today + 1));
        QPointer<DayStripCell> before =
            qobject_cast<DayStripCell *>(bar->strip()->itemWidget(today - 1));
        QVERIFY(next && before);
        const QDate date = IntEx::fromIntDay(today + 1).date();
        QCOMPARE(next->numberText(), date.toString(QStringLiteral("dd")));
        QCOMPARE(next->weekdayText(), DateTimeEx::weekdayString(IntEx::fromIntDay(today + 1)));
        for (int i = 0; i < 3; ++i) {
            host.page->pager()->dragBy(-host.page->pager()->pageWidth() * 0.1);
            host.window.repaint();
        }
        QCOMPARE(next->pictures(), 1);
        QCOMPARE(before->pictures(), 1);

        host.page->pageController().jumpToPage(today + 1);
        QTRY_COMPARE(next->state(), DayCellState::normalSelected);
        host.window.repaint();
        QVERIFY(next && before);
        QCOMPARE(next->pictures(), 2);
        QCOMPARE(before->pictures(), 1);
    }

    // Each page shows the date of its number, also across the summer-time changes of the
    // test zones (Europe's on 30 March 2031, Australia's on 6 April).
    void pagesAreDates()
    {
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        CalendarHost host;
        const QDate first(2031, 3, 28);
        const int start = DateTimeEx::intDay(CalendarRig::at(28));
        for (int i = 0; i < 12; ++i) {
            host.page->pageController().jumpToPage(start + i);
            QTRY_COMPARE(host.shown(), start + i);
            DayView *view = host.page->dayView(start + i);
            QVERIFY(view);
            QCOMPARE(view->day()->date().date(), first.addDays(i));
            QCOMPARE(view->objectName(), first.addDays(i).toString(Qt::ISODate));
            QCOMPARE(CalendarPage::dayController().dateTime().date(), first.addDays(i));
        }
    }

    // A sideways drag on a day's cards turns the page; an upward one scrolls the list.
    void dragsTheList()
    {
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        for (int i = 0; i < 6; ++i)
            rig.calendar.add(FakeCalendar::meeting(60 + i, CalendarRig::at(10, 9 + i),
                                                   CalendarRig::at(10, 10 + i)));
        CalendarHost host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        const int today = pageToday();
        DayView *view = host.page->dayView(today);
        QTRY_COMPARE(view->cards().size(), 6);
        QWindow *window = host.window.windowHandle();
        QWidget *viewport = view->list()->viewport();
        const QPoint start = viewport->mapTo(&host.window, QPoint(viewport->width() * 3 / 4, 60));
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 20; ++step)
            QTest::mouseMove(window, start - QPoint(step * viewport->width() / 30, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {},
                            start - QPoint(20 * viewport->width() / 30, 0));
        QTRY_COMPARE(host.page->pageController().position(), std::optional<double>(today + 1));
        QTRY_COMPARE(host.shown(), today + 1);
        // And back, past the page that was dragged from.
        DayView *next = host.page->dayView(today + 1);
        QVERIFY(next);
        const QPoint back = next->list()->viewport()->mapTo(&host.window, QPoint(40, 60));
        QTest::mousePress(window, Qt::LeftButton, {}, back);
        for (int step = 1; step <= 20; ++step)
            QTest::mouseMove(window, back + QPoint(step * viewport->width() / 30, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {},
                            back + QPoint(20 * viewport->width() / 30, 0));
        QTRY_COMPARE(host.shown(), today);
    }

    // Dragging past half a page moves to the next day; the day outlives the page.
    void swipesAndReturns()
    {
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        const int today = pageToday();
        {
            CalendarHost host;
            QVERIFY(QTest::qWaitForWindowExposed(&host.window));
            ChooserPager *pager = host.page->pager();
            pager->dragBy(-pager->pageWidth() * 0.4);
            pager->letGo(0);
            QTRY_VERIFY(!host.page->pageController().isAnimating());
            QCOMPARE(host.shown(), today);
            pager->dragBy(-pager->pageWidth() * 0.6);
            QCOMPARE(host.shown(), today + 1);
            pager->letGo(0);
            QTRY_COMPARE(host.page->pageController().position(), std::optional<double>(today + 1));
            // Hidden and shown again, as when the user visits another section.
            host.page->hide();
            QVERIFY(!host.page->isStarted());
            host.page->show();
            QVERIFY(host.page->isStarted());
            QCOMPARE(host.page->pageController().position(), std::optional<double>(today + 1));
        }
        CalendarHost again;
        QCOMPARE(again.page->pageController().initialPage(), today + 1);
        QCOMPARE(again.page->dayBarController()->initialIndex(), today + 1);
    }

    // A screen reader is told of the day in view, not of the days built beside it for a swipe;
    // halfway through a swipe, of both days that show.
    void readerFindsTheDayInView()
    {
        installAccessibleControls();
        ViewClock::Override clock(pageNow());
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        CalendarHost host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        const int today = pageToday();
        ChooserPager *pager = host.page->pager();
        // The days beside it are built in turns of their own.
        QTRY_VERIFY(host.page->dayView(today - 1) && host.page->dayView(today + 1));
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(pager);
        const auto readDays = [reader] {
            QList<int> days;
            for (int i = 0; i < reader->childCount(); ++i) {
                auto *view = qobject_cast<DayView *>(reader->child(i)->object());
                days << (view ? DateTimeEx::intDay(view->day()->date()) : -1);
            }
            std::sort(days.begin(), days.end());
            return days;
        };
        QCOMPARE(readDays(), QList<int>{today});
        QAccessibleInterface *beside =
            QAccessible::queryAccessibleInterface(host.page->dayView(today + 1));
        QCOMPARE(reader->indexOfChild(beside), -1);

        pager->dragBy(-pager->pageWidth() * 0.3);
        QCOMPARE(readDays(), (QList<int>{today, today + 1}));
        QCOMPARE(reader->indexOfChild(beside) >= 0, true);
        pager->dragBy(-pager->pageWidth() * 0.3);
        pager->letGo(0);
        QTRY_COMPARE(host.page->pageController().position(), std::optional<double>(today + 1));
        QCOMPARE(readDays(), QList<int>{today + 1});
    }
};

CORVANE_TEST_MAIN(TestCalendarPage)
#include "tst_calendar_page.moc"
