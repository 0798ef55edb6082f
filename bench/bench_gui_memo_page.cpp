// Opening a memo's page on a long memo: the event screen made, every view built, laid out and the
// first frame painted, for a memo of 20,000 lines beside one of 60 lines (more than the page
// shows), each a memo the process has not shown before. The lines beyond the page should cost
// less than a frame's work (16.7 ms at 60 Hz).
//
//   BM_FirstPageLongMemo   the process's first page, the long memo of its owner: what the
//                          client pays when a long memo is the first thing it shows (fonts and
//                          pictures loaded on first use included)
//   BM_LongBesideShort     in a process that has shown a page: a page and a long memo of their
//                          owner, then the long one of another person (read only), each opened
//                          once. Counters: page_ms, long_ms, reader_long_ms, the long memo's
//                          extra over the page's (extra_ms) and that extra in frames
//                          (extra_frames, below 1 meets the target); load is the machine's load
//                          average of the last minute
//
//   build-release/bench/bench_gui_memo_page --benchmark_repetitions=5
//
// Each case opens its pages once per repetition (each opening is a first one).

#include "pages/calendar_event/calendar_event_screen.h"
#include "support/event_page_open.h"
#include "utils/corvane/calendar_event.h"
#include "utils/service_config.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int longMemoLines = 20000;
constexpr int pageMemoLines = 60;
constexpr double frameMs = 1000.0 / 60;

void memoBenchProcess()
{
    static bool once = false;
    if (once)
        return;
    once = true;
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    // Pictures and commands go to a closed local port: they fail at once.
    ServiceConfig::setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9")));
}

// A memo of `lines` lines the process has not shown before, the user's own or another person's.
QSharedPointer<CalendarEvent> memoOf(int lines, bool own)
{
    static int nextId = 8000;
    const int id = nextId++;
    std::string description;
    for (int i = 1; i <= lines; ++i) {
        description += "Entry " + std::to_string(i) + " of memo " + std::to_string(id) +
                       ": crane slot at the north gate, deliveries before nine";
        if (i < lines)
            description += '\n';
    }
    const QDateTime start = QDateTime::currentDateTime().addDays(2);
    Json actors = Json::array();
    actors.push_back(
        Json{{"actorid", own ? "p-17" : "p-23"}, {"state", 100}, {"involvement", 100}});
    return CalendarEvent::fromSite(Json{{"id", "p-" + std::to_string(id)},
                                        {"type", "memo"},
                                        {"starttime", start.toMSecsSinceEpoch()},
                                        {"endtime", start.toMSecsSinceEpoch()},
                                        {"summary", "Site diary " + std::to_string(id)},
                                        {"description", description},
                                        {"meid", "p-17"},
                                        {"actors", actors}});
}

// Makes the event's screen, lets every view build and paints its first frame; answers the time.
double openMemo(const QSharedPointer<CalendarEvent> &memo)
{
    QElapsedTimer clock;
    clock.start();
    auto *page = new CalendarEventScreen(memo);
    openEventPageOnce(page);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    delete page;
    QApplication::processEvents();
    return ms;
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

void BM_FirstPageLongMemo(benchmark::State &state)
{
    memoBenchProcess();
    const QSharedPointer<CalendarEvent> memo = memoOf(longMemoLines, true);
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        state.counters["first_page_ms"] = openMemo(memo);
    }
}
// First: it runs in the fresh process.
BENCHMARK(BM_FirstPageLongMemo)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LongBesideShort(benchmark::State &state)
{
    memoBenchProcess();
    for (auto _ : state) {
        state.PauseTiming();
        const auto pageMemo = memoOf(pageMemoLines, true);
        const auto longMemo = memoOf(longMemoLines, true);
        const auto readerMemo = memoOf(longMemoLines, false);
        state.ResumeTiming();
        state.counters["load"] = loadAverage();
        const double pageMs = openMemo(pageMemo);
        const double longMs = openMemo(longMemo);
        const double readerMs = openMemo(readerMemo);
        state.counters["page_ms"] = pageMs;
        state.counters["long_ms"] = longMs;
        state.counters["reader_long_ms"] = readerMs;
        state.counters["extra_ms"] = longMs - pageMs;
        state.counters["extra_frames"] = (longMs - pageMs) / frameMs;
    }
}
BENCHMARK(BM_LongBesideShort)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
