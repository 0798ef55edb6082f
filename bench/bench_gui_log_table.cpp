// The toolbox's log table paged through as a user would: 100,000 log rows of 12 types in a
// temporary database; the page opens (full reload, the newest 100), then "More" is pressed
// until every row counted is shown; once with every type on and once with two types on (the
// marks come with them). Each page's time runs from the press to the rows standing in the
// table's model under its view: the read on the database worker, the merge and the insert.
//
// The counters give each run's pages and their times in milliseconds, side by side with the
// target of 50 ms per page ("worst/target" below 1 meets it):
//
//   build-release/bench/bench_gui_log_table
//
// The benchmark runs each case once (a run pages through every row).

#include "database/database.h"
#include "pages/toolbox/log/example.h"
#include "pages/toolbox/log/log_table_model.h"
#include "pages/toolbox/log/log_type_filter.h"
#include "support/test_await.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int benchLogRows = 100000;
constexpr int benchLogTypes = 12;
constexpr double benchPageTargetMs = 50;

Database &benchLogDatabase()
{
    static QTemporaryDir folder;
    static std::unique_ptr<Database> db;
    if (db)
        return *db;
    qputenv("HOME", folder.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    db = Database::openWorker(folder.filePath(QStringLiteral("db.sqlite")));
    // Twelve types in turn, one of them the marks; a second apart, as a busy client writes them.
    await(db->customUpdate(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
            "INSERT INTO log (ts, type, source, value, data) SELECT 1765000000 + i, "
            "CASE i % ?2 WHEN 0 THEN 'mark' ELSE 'type' || (i % ?2) END, 3, i, "
            "'{\"func\":\"calendar.events.get2\",\"n\":' || i || '}' FROM n"),
        {qint64(benchLogRows), qint64(benchLogTypes)}, {QStringLiteral("log")}));
    return *db;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at =
        size_t(std::min<double>(double(values.size() - 1), share * double(values.size())));
    return values[at];
}

void benchPaging(benchmark::State &state, bool twoTypesOn)
{
    Database &db = benchLogDatabase();
    toolbox::log::Example::setPickUpInterval(std::chrono::hours(1));
    for (auto _ : state) {
        toolbox::log::LogTypeFilter &filter = toolbox::log::Example::filter();
        filter.reset();
        if (twoTypesOn) {
            for (int t = 3; t < benchLogTypes; ++t)
                filter.off.insert(QStringLiteral("type%1").arg(t));
            filter.off.insert(QStringLiteral("mark"));
        }
        auto page = std::make_unique<toolbox::log::Example>(&db);
        page->resize(1000, 700);
        page->show();
        std::vector<double> pages;
        QElapsedTimer clock;
        clock.start();
        await(page->redoList());
        pages.push_back(double(clock.nsecsElapsed()) / 1e6);
        while (page->model()->rowCount() < page->total()) {
            const int before = page->model()->rowCount();
            clock.restart();
            await(page->addBottom());
            pages.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (page->model()->rowCount() == before)
                break;
        }
        double sum = 0;
        for (double ms : pages)
            sum += ms;
        const double worst = *std::max_element(pages.begin(), pages.end());
        state.counters["rows"] = double(page->model()->rowCount());
        state.counters["pages"] = double(pages.size());
        state.counters["reload_ms"] = pages.front();
        state.counters["mean_ms"] = sum / double(pages.size());
        state.counters["p95_ms"] = percentile(pages, 0.95);
        state.counters["worst_ms"] = worst;
        state.counters["worst/target"] = worst / benchPageTargetMs;
        page.reset();
        QApplication::processEvents();
    }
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

BENCHMARK(BM_LogTableAllTypes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogTableTwoTypes)->Iterations(1)->Unit(benchmark::kMillisecond);
