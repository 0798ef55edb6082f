// The toolbox's log table paged through as a user would: 100,000 log rows of 12 types in a
// temporary database; the page opens (its own full reload, the newest 100), the refresh button
// reloads it, then "More" is pressed until no older row comes; once with every type on
// and once with two types on (the marks come with them). Each page's time runs from the press
// (or the page's construction) to the rows standing in the table's model under its view and the
// window painted: the read on the database worker, the merge, the insert and the paint. The rows
// a reload lets go of are freed on a worker after that frame, as in the client, and a run
// waits for the thread pool before each reload, so that one reload's freeing is not another's.
//
// The client opens the tool from the toolbox list, in a window that has drawn its theme, fonts
// and icons long before: the services grid has drawn its SVG icons and written its counts, the
// clock and the calendar their times. So before the paged runs the benchmark draws an SVG
// picture, writes a number and a time and shows that list, once (`warmUp`). The first case,
// registered first so that it runs in a fresh process, opens the log table without it: the price
// of a first screen of the process (the SVG library with its two dozen dependencies, the locale
// data of the number and time formats and the fonts, all loaded on first use), reported beside
// the others but not a page of the log.
//
// The counters give each run's pages and their times in milliseconds, side by side with the
// target of 50 ms per page ("worst/target" below 1 meets it); "load" is the machine's load
// average of the last minute when the run began:
//
//   build-release/bench/bench_gui_log_table
//
// The benchmark runs each case once (a run pages through every row).

#include "database/database.h"
#include "framework/frame_callbacks.h"
#include "pages/toolbox/log/example.h"
#include "pages/toolbox/log/log_table_model.h"
#include "pages/toolbox/log/log_type_filter.h"
#include "pages/toolbox/toolbox_page.h"
#include "support/bench_clock.h"
#include "support/bench_log.h"
#include "support/test_await.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/num_ex.h"
#include "widgets/svg/svg_renderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>

namespace {

constexpr double benchPageTargetMs = 50;

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at =
        size_t(std::min<double>(double(values.size() - 1), share * double(values.size())));
    return values[at];
}

// What a turn of the event loop owes after a page: the layout and the paint of the window.
void paintWindow()
{
    QApplication::processEvents();
}

// What the client has done before the tool is opened, once per process: an SVG icon drawn, a
// count and a time written, and the screen the tool is opened from shown and painted.
void warmUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SvgRenderer::render(QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='8' "
                                          "height='8'><rect width='8' height='8'/></svg>"),
                        QSize(8, 8));
    NumEx::i(1234);
    DateTimeEx::timeWithSeconds(QDateTime::currentDateTime());
    ToolboxPage list;
    list.resize(1000, 700);
    list.show();
    paintWindow();
    paintWindow();
}

// Opens the log table on `db` and waits for its own first reload; answers the page and the time.
std::unique_ptr<toolbox::log::Example> openLogTable(Database &db, double *openMs)
{
    QElapsedTimer clock;
    clock.start();
    auto page = std::make_unique<toolbox::log::Example>(&db);
    page->resize(1000, 700);
    // The page is the window, whose frames the client's work after a frame waits for.
    FrameCallbacks::instance().attach(page.get());
    page->show();
    while (page->isLoading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    paintWindow();
    *openMs = msSince(clock);
    return page;
}

void setFilter(bool twoTypesOn)
{
    toolbox::log::LogTypeFilter &filter = toolbox::log::Example::filter();
    filter.reset();
    if (twoTypesOn) {
        for (int t = 3; t < busyLogTypes; ++t)
            filter.off.insert(QStringLiteral("type%1").arg(t));
        filter.off.insert(QStringLiteral("mark"));
    }
}

void benchFirstOpen(benchmark::State &state)
{
    Database &db = *busyBenchLog().db;
    toolbox::log::Example::setPickUpInterval(std::chrono::hours(1));
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        setFilter(false);
        double openMs = 0;
        auto page = openLogTable(db, &openMs);
        state.counters["open_ms"] = openMs;
        page.reset();
        QApplication::processEvents();
    }
}

void benchPaging(benchmark::State &state, bool twoTypesOn)
{
    Database &db = *busyBenchLog().db;
    toolbox::log::Example::setPickUpInterval(std::chrono::hours(1));
    warmUp();
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        setFilter(twoTypesOn);
        double openMs = 0;
        auto page = openLogTable(db, &openMs);

        QElapsedTimer clock;
        clock.start();
        await(page->redoList());
        paintWindow();
        const double reloadMs = msSince(clock);

        // To the end of the rows read, the marks that come with two types included (the total
        // counts only the types switched on).
        std::vector<double> more;
        for (;;) {
            const int before = page->model()->rowCount();
            clock.restart();
            await(page->addBottom());
            paintWindow();
            if (page->model()->rowCount() == before)
                break;
            more.push_back(msSince(clock));
        }
        const double moreWorst = more.empty() ? 0 : *std::max_element(more.begin(), more.end());
        const int rowsShown = page->model()->rowCount();

        // The refresh button once every row is shown: the whole list goes at once.
        QThreadPool::globalInstance()->waitForDone();
        clock.restart();
        await(page->redoList());
        paintWindow();
        const double reloadFullMs = msSince(clock);
        const double worst = std::max({openMs, reloadMs, moreWorst, reloadFullMs});
        state.counters["rows"] = double(rowsShown);
        state.counters["reload_all_shown_ms"] = reloadFullMs;
        state.counters["open_ms"] = openMs;
        state.counters["reload_ms"] = reloadMs;
        state.counters["more_pages"] = double(more.size());
        state.counters["more_mean_ms"] =
            more.empty() ? 0 : std::accumulate(more.begin(), more.end(), 0.0) / double(more.size());
        state.counters["more_p95_ms"] = percentile(more, 0.95);
        state.counters["more_worst_ms"] = moreWorst;
        state.counters["worst/target"] = worst / benchPageTargetMs;
        page.reset();
        QApplication::processEvents();
        // The rows the page let go of are freed before the next case opens its page.
        QThreadPool::globalInstance()->waitForDone();
    }
}

void BM_LogTableFirstOpenOfProcess(benchmark::State &state)
{
    benchFirstOpen(state);
}

void BM_LogTableAllTypes(benchmark::State &state)
{
    benchPaging(state, false);
}

void BM_LogTableTwoTypes(benchmark::State &state)
{
    benchPaging(state, true);
}

} // namespace

// First: it measures a fresh process only when it runs before the others.
BENCHMARK(BM_LogTableFirstOpenOfProcess)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogTableAllTypes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogTableTwoTypes)->Iterations(1)->Unit(benchmark::kMillisecond);
