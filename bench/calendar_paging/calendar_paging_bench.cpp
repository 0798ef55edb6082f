// A timed tool: the calendar page over a month of 40 events a day. It pages through the month
// by dragging (a tenth of a page per frame, as a hand moves), goes back to today from a month
// away and from two days away, and scrolls a day of 40 cards one step at a time. Each frame
// moves the page, builds what comes into view and paints the window. For each run the tool
// prints the slowest and the median frame beside the budget of a 60 Hz frame (16.7 ms), by the
// clock and by the processor time of the user-interface thread (the frame's own work, without
// the time the machine gave to other processes), and how many frames pass 16 ms by each.
// The four people of the meetings are asked of the service when the month is loaded; their
// answer comes a third of the way through the drag, as a slow service's does, and every
// meeting that waits for them hears of it.
//
//   build-release/bench/calendar_paging/bench_calendar_paging [events-per-day] [days]

#include "framework/registry.h"
#include "pages/calendar/calendar_app_bar.h"
#include "pages/calendar/calendar_page.h"
#include "support/bench_clock.h"
#include "support/frame_figures.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/day_view/day_view.h"
#include "widgets/controllers/day_controller.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/scroll/page_controller_ex.h"
#include "widgets/view/page_controller.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int viewWidth = 800;
constexpr int viewHeight = 760;

void report(const char *what, const FrameTimes &times)
{
    const FrameFigures wall = frameFiguresOf(times.wall);
    const FrameFigures cpu = frameFiguresOf(times.cpu);
    std::printf("%-44s %5d frames; slowest %6.2f ms, median %5.2f ms (%.2f and %.2f of a "
                "16.7 ms frame)\n",
                what, wall.count, wall.slowest, wall.median, wall.slowest / 16.7,
                wall.median / 16.7);
    std::printf("%-44s processor time: slowest %6.2f ms, median %5.2f ms; over 16 ms: %d by the "
                "clock, %d by processor time\n",
                "", cpu.slowest, cpu.median, framesOver16(times.wall), framesOver16(times.cpu));
}

// `perDay` meetings of half an hour from 7:00 on each day of the month from `first`, with
// four people.
void loadMonth(const QDate &first, int days, int perDay)
{
    qint64 id = 100000;
    for (int day = 0; day < days; ++day) {
        for (int i = 0; i < perDay; ++i) {
            const QDateTime start(first.addDays(day), QTime(7, 0).addSecs(i * 15 * 60));
            Json actors = Json::array();
            for (const int person : {17, 21, 22, 23})
                actors.push_back(Json{{"actorid", "p-" + std::to_string(person)},
                                      {"state", person == 17 ? 100 : 25},
                                      {"involvement", 75}});
            CalendarEvent::fromSite(Json{{"id", "p-" + std::to_string(id++)},
                                         {"type", i % 7 == 3 ? "memo" : "meeting"},
                                         {"starttime", start.toMSecsSinceEpoch()},
                                         {"endtime", start.addSecs(30 * 60).toMSecsSinceEpoch()},
                                         {"summary", "Meeting " + std::to_string(i)},
                                         {"location", "Pier " + std::to_string(i % 9)},
                                         {"meid", "p-17"},
                                         {"actors", actors}});
        }
    }
}

// One frame: the work of `step`, what it posted, and a paint of the whole window.
template <typename Step> void frame(QWidget &window, Step step, FrameTimes &times)
{
    times.time([&window, &step] {
        step();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        window.repaint();
    });
}

// A frame that is not measured.
template <typename Step> void frame(QWidget &window, Step step)
{
    FrameTimes unmeasured;
    frame(window, step, unmeasured);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // Pictures are asked of a closed local port: nothing leaves the machine.
    ServiceConfig::setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9")));
    const int perDay = argc > 1 ? std::atoi(argv[1]) : 40;
    const int days = argc > 2 ? std::atoi(argv[2]) : 31;

    const QDate first(2031, 3, 1);
    ViewClock::Override clock(QDateTime(first.addDays(14), QTime(6, 30)));
    Provider::provideRoot(&Settings::instance());
    MMenuController menu;
    Registry::put<MMenuController>(&menu);
    // The people's request waits until the drag is under way (there is no service here: the
    // answer is a failure, which ends every person's load as an answer does).
    PersonaDetailsBatch::instance().setDelay(std::chrono::hours(1));
    loadMonth(first, days, perDay);

    QWidget window;
    RollupController rollup;
    Provider::provide<RollupController>(&window, &rollup);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new CalendarPage;
    layout->addWidget(page->appBar());
    layout->addWidget(page, 1);
    window.resize(viewWidth, viewHeight);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    const int today = CalendarPage::dayController().value();
    PageController &pages = page->pageController();
    ChooserPager *pager = page->pager();
    // Fonts, icons and the first cards are made once for the client: the first screen is
    // built and painted before the clock runs.
    for (int i = 0; i < 5; ++i)
        frame(window, [] {});

    // Through the month by hand: from its first day to its last, a tenth of a page a frame.
    pages.jumpToPage(DateTimeEx::intDay(QDateTime(first, QTime(12, 0))));
    frame(window, [] {});
    std::printf("%d events a day over %d days in %dx%d (load average %.1f)\n", perDay, days,
                viewWidth, viewHeight, loadAverage());
    FrameTimes dragging;
    const double step = pager->pageWidth() / 10;
    const int peopleAnswerAt = (days - 1) * 10 / 3;
    for (int i = 0; i < (days - 1) * 10; ++i) {
        if (i == peopleAnswerAt) {
            // Asked again for a person already waiting: the request goes out at once.
            PersonaDetailsBatch::instance().setDelay(std::chrono::milliseconds(0));
            (void)PersonaDetailsBatch::instance().schedule(QStringLiteral("17"));
        }
        frame(
            window, [pager, step] { pager->dragBy(-step); }, dragging);
    }
    report("dragging through the month", dragging);
    if (qEnvironmentVariableIsSet("CORVANE_BENCH_SLOW_FRAMES")) {
        for (std::size_t i = 0; i < dragging.wall.size(); ++i) {
            if (dragging.cpu[i] > 8)
                std::fprintf(stderr, "drag frame %zu: %.1f ms (processor %.1f), ended at %.4f s\n",
                             i, dragging.wall[i], dragging.cpu[i], dragging.ends[i]);
        }
    }

    // Back to today: from the month's end (a jump), and from two days away (an animation).
    FrameTimes toToday;
    frame(
        window, [&] { page->appBar()->goToTodayOrToggleNext(); }, toToday);
    for (int i = 0; i < 3; ++i)
        pages.jumpToPage(today + 2);
    frame(window, [] {});
    frame(
        window, [&] { page->appBar()->goToTodayOrToggleNext(); }, toToday);
    QElapsedTimer glide;
    glide.start();
    while (pages.isAnimating() && glide.elapsed() < 2000)
        frame(
            window, [] {}, toToday);
    report("going to today (a jump, then a glide)", toToday);

    // A day of cards, scrolled 60 px a frame from top to bottom.
    DayView *view = page->dayView(today);
    FrameTimes scrolling;
    if (view) {
        QScrollBar *bar = view->list()->verticalScrollBar();
        while (bar->value() < bar->maximum())
            frame(
                window, [bar] { bar->setValue(bar->value() + 60); }, scrolling);
        std::printf("today's list: %lld cards, %d px tall\n",
                    static_cast<long long>(view->cards().size()), bar->maximum() + bar->pageStep());
    }
    report("scrolling a day of cards", scrolling);
    std::printf("load average at the end %.1f\n", loadAverage());
    delete page;
    return 0;
}
