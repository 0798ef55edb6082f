/*
 * Shows the calendar section in a services page, fed by a scripted service, and saves a picture of
 * each state it is put in, once in light and once in dark. A case pins the clock, fills the fake
 * calendar, signs in and builds the window, then waits until today's view holds its cards. From
 * there the same window is steered through menus, filter, day jumps, text scale and size, so a
 * picture starts from the state the one before left behind, and the order of the steps matters.
 */
#include "framework/frame_callbacks.h"
#include "framework/registry.h"
#include "pages/calendar/calendar_app_bar.h"
#include "pages/calendar/calendar_page.h"
#include "pages/services/services_page.h"
#include "support/accessible_tree.h"
#include "support/fake_calendar.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/corvane/day.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/services/calendar_service.h"
#include "utils/corvane/services/services.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/platform/network_image_loader.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/day_view/day_view.h"
#include "widgets/controllers/day_controller.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/page_controller.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include "widgets/general/strip/item_scroll_controller.h"

#include <QTest>

#include "test_registry.h"

namespace {

// The pinned clock and the events are both built from this, so they share one month: screenAt(10,
// 9, 45) is 9:45 on 10 March 2031.
QDateTime screenAt(int day, int hour, int minute = 0)
{
    return DateTimeEx::build(2031, 3, day, hour, minute);
}

// A day of cards of every kind around 10:07 on the 10th of March 2031.
void screenEvents(FakeCalendar &calendar)
{
    const auto meeting = [&calendar](qint64 id, const char *summary, const QDateTime &start,
                                     const QDateTime &end,
                                     const QList<FakeCalendar::ActorEntry> &actors) {
        Json event = FakeCalendar::meeting(id, start, end, actors);
        event["summary"] = summary;
        calendar.add(event);
    };
    const QList<FakeCalendar::ActorEntry> team{
        {FakeCalendar::me, 100, 100}, {"31", 100, 75}, {"32", 100, 75}, {"33", 25, 75}};
    Json allDay = FakeCalendar::meeting(1, screenAt(10, 0), screenAt(11, 0), team);
    allDay["summary"] = "Harbour open day";
    allDay["allday"] = true;
    calendar.add(allDay);
    meeting(2, "Daily stand-up", screenAt(10, 9), screenAt(10, 9, 15), team);
    // From 9:45 to 10:45, so at the pinned 10:07 it is 22 minutes in, the one timed card that is
    // running. Moving the clock or these times changes which cards are past, running or to come.
    Json running = FakeCalendar::meeting(3, screenAt(10, 9, 45), screenAt(10, 10, 45), team);
    running["summary"] = "Steel supplier call";
    running["location"] = "Pier 4, Harbour Road";
    running["projectid"] = 7;
    running["projectname"] = "Harbour renovation";
    running["ispublic"] = true;
    calendar.add(running);
    Json review = FakeCalendar::meeting(4, screenAt(10, 12), screenAt(10, 13), team);
    review["summary"] = "Design review";
    review["projectid"] = 7;
    review["projectname"] = "Harbour renovation";
    calendar.add(review);
    meeting(5, "Lunch and learn", screenAt(10, 13), screenAt(10, 14),
            {{FakeCalendar::me, 0, 75}, {"31", 100, 100}});
    Json invite = FakeCalendar::meeting(6, screenAt(10, 15), screenAt(10, 16),
                                        {{FakeCalendar::me, 15, 75}, {"32", 100, 100}});
    invite["summary"] = "Website copy workshop";
    invite["lastmoved"] = "p-32";
    calendar.add(invite);
    Json memo = FakeCalendar::memo(7, screenAt(10, 16, 30), QStringLiteral("Bring the permits"),
                                   QStringLiteral("Signed copies for the council"));
    memo["endtime"] = screenAt(10, 16, 45).toMSecsSinceEpoch();
    calendar.add(memo);
}

} // namespace

// Pictures of the calendar page for a person to look at, light and dark: a full day, each
// menu, the options drawer, an empty day, a day loading, and a full day at text scale 1.5.
class TestCalendarScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SessionFixture::initProcess();
        NetworkImageLoader::instance().setCacheFolder(SessionFixture::homePath() + "/faces");
    }
    // Runs after each row, also when a check has ended it early, so the text scale of 1.5 that
    // screens() leaves on the shared root does not reach the next row.
    void cleanup()
    {
        MediaQuery::root().setTextScaleFactor(1);
        ProcessState::reset();
    }

    void screens_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screens()
    {
        QFETCH(bool, dark);
        // Declared before the window, so it is destroyed after it: the views live wholly under the
        // pinned time.
        ViewClock::Override clock(screenAt(10, 10, 7));
        ThemeFixture themes;
        themes.setDark(dark);
        Provider::provideRoot(&themes.settings());
        SessionFixture f;
        f.scriptSignIn();
        FakeCalendar calendar(f.service);
        screenEvents(calendar);
        const QList<std::tuple<int, QString, QColor>> people{
            {31, QStringLiteral("Bo Marsh"), QColor(0x4D, 0xB6, 0xAC)},
            {32, QStringLiteral("Cy Okafor"), QColor(0x79, 0x86, 0xCB)},
            {33, QStringLiteral("Di Park"), QColor(0xFF, 0xB7, 0x4D)}};
        f.service.answerPathPrefix(
            "/images/", FakeReply::text(ScreenCapture::facePicture(QColor(0x90, 0xA4, 0xAE), 'Z')));
        f.start();
        QVERIFY(!f.signIn());
        for (const auto &[id, name, color] : people) {
            // For id 31 the face is p31: the reply is scripted for /images/p31-80x80.png, while
            // the persona's avatar reads /images/p31.png, without the size. Both are built from
            // the same stem and have to change together.
            const QString face = QStringLiteral("p%1").arg(id);
            f.service.answerPath("/images/" + face + "-80x80.png",
                                 FakeReply::text(ScreenCapture::facePicture(color, name.at(0))));
            Persona::shared(Json(id))->loadData(
                Json{{"version", 1},
                     {"ts", 10},
                     {"nickname", toStd(name)},
                     {"avatar", toStd("/images/" + face + ".png")}});
        }
        // A local handed to the registry by pointer. It stands before the window so that the page,
        // a child of the window, is destroyed while the menu still exists.
        MMenuController menu;
        Registry::put<MMenuController>(&menu);
        CalendarPage::registerSectionPage();
        // A page of an earlier case belongs to its days: this case's sign-in makes a new one.
        CalendarService::instance().page().close();
        Services::instance().open();

        // The client's style and font before the first build, as in the client.
        ThemeManager::instance().installApplicationLook();
        QWidget window;
        window.resize(800, 760);
        ThemeManager::instance().addWindow(&window);
        // The bars a page hands over arrive after the window's next frame.
        FrameCallbacks::instance().attach(&window);
        auto *page = new ServicesPage(&window);
        // No layout ties the page to the window, so its size is set by hand, here and again after
        // the window shrinks.
        page->resize(window.size());
        window.show();
        CalendarPage *calendarPage = nullptr;
        // The cast is repeated on each try and gives null until the section page is there and is a
        // calendar page.
        QTRY_VERIFY((calendarPage = qobject_cast<CalendarPage *>(page->sectionPage())));
        const int today = DateTimeEx::intDay(screenAt(10, 0));
        QTRY_COMPARE(page->rollupController()->serviceBar(), calendarPage->appBar());
        QTRY_VERIFY(calendarPage->appBar()->isVisible());
        QCOMPARE(CalendarPage::dayController().value(), today);
        QTRY_VERIFY(calendarPage->dayView(today));
        // One card for each event of screenEvents(): the all-day one, five timed meetings and the
        // memo. An event added there for this day changes this number.
        QTRY_COMPARE(calendarPage->dayView(today)->cards().size(), 7);
        QTRY_VERIFY(calendarPage->typeMenuVertical().has_value());
        QTest::qWait(400);
        // A failed check in here returns from the lambda alone: the test is marked as failed but
        // goes on to the next picture. The unnamed controls are joined and compared with an empty
        // string so that a failure prints which they are.
        const auto save = [&](const QString &name) {
            QTest::qWait(150);
            QVERIFY(!ScreenCapture::save(window, name, dark).isEmpty());
            QCOMPARE(AccessibleTree::unnamedControls(&window).join(QStringLiteral("; ")),
                     QString());
        };
        save(QStringLiteral("calendar_page"));

        for (const auto &[type, name] :
             {std::pair{MenuType::calendarMonth, "calendar_month"},
              std::pair{MenuType::create, "calendar_add"},
              std::pair{MenuType::calendarTypeAndFilter, "calendar_type_and_filter"},
              std::pair{MenuType::calendarSideMenu, "calendar_options"}}) {
            menu.forceValue(type);
            QTest::qWait(300);
            save(QLatin1String(name));
            menu.setValue(MenuType::none);
        }

        // Under Next: what has ended leaves today's page, the mark on the type pill.
        themes.settings().setCalendarFilterType(CalendarFilterType::next);
        QTRY_VERIFY(calendarPage->appBar()->nextMark()->isVisibleTo(calendarPage->appBar()));
        save(QStringLiteral("calendar_next"));
        // Back to all before the day jumps: under Next the 9:00 stand-up, over since 9:15, would
        // be absent from the later pictures of the full day.
        themes.settings().setCalendarFilterType(CalendarFilterType::all);

        // A day without events, then one still loading.
        calendarPage->pageController().jumpToPage(today + 4);
        QTRY_COMPARE(calendarPage->dayView(today + 4)->messageText(), QString("No Events"));
        save(QStringLiteral("calendar_empty"));
        // The delay has to be in force before the jump, so that the answer for today + 30 (9
        // April) is held back while the loading text is awaited and pictured. It stays on for the
        // pictures after that, which show today, whose cards have already arrived.
        f.service.setGatewayDelay(60000);
        calendarPage->pageController().jumpToPage(today + 30);
        QTRY_COMPARE(calendarPage->dayView(today + 30)->messageText(), QString("Loading data..."));
        save(QStringLiteral("calendar_loading"));

        // The full day with larger text.
        MediaQuery::root().setTextScaleFactor(1.5);
        calendarPage->pageController().jumpToPage(today);
        // The strip followed the jumps above only as far as needed (today at its edge); as the
        // page opens, today stands in its middle.
        calendarPage->dayBarController()->jumpToCenter(today);
        QTest::qWait(300);
        save(QStringLiteral("calendar_page_text_1_5"));

        // The month chooser in a low window, at both text scales: it ends above the window's
        // bottom edge and scrolls within its card.
        window.resize(600, 450);
        page->resize(window.size());
        for (const auto &[scale, name] : {std::pair{1.0, "calendar_month_600x450"},
                                          std::pair{1.5, "calendar_month_600x450_text_1_5"}}) {
            // The first pass undoes the 1.5 of the picture before; the second sets it again and
            // leaves it for cleanup().
            MediaQuery::root().setTextScaleFactor(scale);
            menu.forceValue(MenuType::calendarMonth);
            QTest::qWait(300);
            save(QLatin1String(name));
            menu.setValue(MenuType::none);
        }
        f.service.setGatewayDelay(0);
    }
};

CORVANE_TEST_MAIN(TestCalendarScreens)
#include "tst_calendar_screens.moc"
