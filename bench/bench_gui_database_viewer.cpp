// The table browser's filter over a busy client's log: 100,000 log rows of 12 types in a
// temporary database, the browser open on the table "log", and a text typed into its filter
// for any column, as a developer looking for a row would. What the user-interface thread owes
// for it, from the filter applied until the rows it lets through stand in the table and the
// window is painted:
//
// - "stretch_ms": the longest time the event loop did not turn (support/loop_stretch.h), the
//   time the window stood frozen; the target is a frame, 16 ms ("stretch/frame" below 1 meets
//   it). "busy_max_ms" is the processor time the thread spent in that stretch, the work itself
//   on a loaded machine.
// - "result_ms": the wall time until the rows are shown.
// - "query_ms": the yardstick, in the same iteration: the filter's own reads (its count and its
//   first page) run bare on this thread, what the window would stand frozen for if it read them
//   itself.
//
// Three texts: one that only the "type" column holds, for 8,333 rows ("type7"); one every row
// holds, in its data ("get2"); and one no row holds, so every column of every row is searched
// ("no such text"). "load" is the machine's load average of the last minute when the run began:
//
//   build-release/bench/bench_gui_database_viewer
//
// Each case runs once; the figures come from three runs.

#include "database/database_browser.h"
#include "pages/toolbox/database_viewer/database_table_model.h"
#include "pages/toolbox/database_viewer/database_viewer.h"
#include "support/bench_clock.h"
#include "support/bench_log.h"
#include "support/loop_stretch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using toolbox::database_viewer::DatabaseTableModel;
using toolbox::database_viewer::DatabaseViewer;

constexpr double frameMs = 16;

// Turns the event loop until the viewer has read what it was asked for and painted it.
void settle(DatabaseViewer &viewer)
{
    do
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    while (viewer.isBusy());
    QApplication::processEvents();
}

void benchFilter(benchmark::State &state, const QString &text)
{
    BenchLog &log = busyBenchLog();
    DatabaseViewer viewer(log.path);
    viewer.resize(1000, 700);
    viewer.show();
    settle(viewer);
    viewer.showTable(QStringLiteral("log"));
    settle(viewer);
    DatabaseBrowser bare(log.path);
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        viewer.filterField()->clear();
        viewer.applyFilter();
        settle(viewer);

        viewer.filterField()->setText(text);
        QElapsedTimer clock;
        LoopStretch probe;
        probe.start();
        clock.start();
        QTimer::singleShot(0, &viewer, [&viewer] { viewer.applyFilter(); });
        QApplication::processEvents();
        settle(viewer);
        const double resultMs = msSince(clock);
        probe.stop();

        clock.restart();
        const DatabaseBrowser::Filter filter{std::nullopt, text};
        const qint64 count = bare.count(QStringLiteral("log"), filter);
        bare.rows(QStringLiteral("log"), filter, {}, 0, DatabaseTableModel::pageRows);
        const double queryMs = msSince(clock);

        if (viewer.model()->rowCount() != count)
            state.SkipWithError("the viewer shows another count than the bare read");
        state.counters["rows"] = double(count);
        state.counters["stretch_ms"] = probe.longestMs();
        state.counters["busy_max_ms"] = probe.longestBusyMs();
        state.counters["stretch/frame"] = probe.longestMs() / frameMs;
        state.counters["result_ms"] = resultMs;
        state.counters["query_ms"] = queryMs;
    }
}

void BM_DatabaseViewerFilterOneType(benchmark::State &state)
{
    benchFilter(state, QStringLiteral("type7"));
}

void BM_DatabaseViewerFilterEveryRow(benchmark::State &state)
{
    benchFilter(state, QStringLiteral("get2"));
}

void BM_DatabaseViewerFilterNoRow(benchmark::State &state)
{
    benchFilter(state, QStringLiteral("no such text"));
}

} // namespace

BENCHMARK(BM_DatabaseViewerFilterOneType)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseViewerFilterEveryRow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseViewerFilterNoRow)->Iterations(1)->Unit(benchmark::kMillisecond);
