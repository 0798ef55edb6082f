// Processing a client-database script of 10,000 projects and 50,000 people (with script noise
// between them) into the shared projects and people, against a bare JSON parse of the same
// lines' objects in the same run.
//
//   BM_BareJsonParse        the objects of the script's lines parsed into the client's JSON
//                           (nlohmann's ordered_json, which keeps the order of keys)
//   BM_PlainJsonParse       the same parsed into nlohmann::json (objects unordered)
//   BM_Process              ClientDB::process without storing the people; the counters
//                           x_bare_parse and x_plain_parse are its CPU time (all threads: the
//                           lines are read on a worker thread) over the two parses', all
//                           measured in each iteration; x_bare_parse_ui counts the UI thread's
//                           CPU time alone
//   BM_ProcessWithWrites    the same, each person stored in the local database (through the
//                           database worker) and the last-online times written; timed until
//                           the worker has written everything. x_bare_parse is the UI thread's
//                           CPU time over the bare parse's, x_bare_parse_wall the time until
//                           everything is written over the bare parse's, both per iteration
//
// The deliberate pauses of processing (100 ms after every 200 ms of work, so the screens stay
// responsive) are idle time and are switched off here. Each iteration starts from an empty
// registry and last-online order, as a fresh sign-in after a sign-out does. The first run in a
// process also pays for growing the heap (fresh pages), which the bare parse, reusing the same few
// blocks, never does: a warm-up run is left out of the figures. The machine may be shared: run with
// --benchmark_repetitions and read the medians.

#include "database/database.h"
#include "support/test_await.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/item.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int projectCount = 10000;
constexpr int personCount = 50000;

struct GeneratedScript
{
    QString text;
    std::vector<std::string> objects; // the JSON object of every project and person line
};

std::string scriptLine(const std::string &key, const std::string &object)
{
    return "try {r.push((w[\"" + key + "\"]=" + object + "));} catch (e) {}";
}

const GeneratedScript &generatedScript()
{
    static const GeneratedScript script = [] {
        GeneratedScript s;
        std::string text = "var w = {}, r = [];\n";
        const char *regions[] = {"North", "South", "East", "West"};
        for (int i = 1; i <= projectCount; ++i) {
            Json members = Json::array();
            for (int m = 0; m < 8; ++m) {
                members.push_back((i * 7 + m * 13) % personCount + 1);
                members.push_back(m == 0 ? 75 : 50);
            }
            Json project = Json::object();
            project["projectid"] = i;
            // One name in ten carries HTML, as the service sends names with entities.
            project["name"] = i % 10 == 0 ? "R&amp;D project " + std::to_string(i)
                                          : "Project " + std::to_string(i) + " planning";
            project["roleid"] = i % 3 ? 50 : 75;
            project["personaArr"] = members;
            project["rawKeywords"] = "alpha beta " + std::to_string(i % 50);
            project["company"] = "Company " + std::to_string(i % 200);
            project["icon"] = "/images/projects/" + std::to_string(i) + ".png";
            project["labels"] = {{"region", regions[i % 4]}, {"phase", "build"}};
            s.objects.push_back(project.dump());
            text += scriptLine("p-" + std::to_string(i), s.objects.back()) + "\n";
            if (i % 100 == 0)
                text += "if (r.length > " + std::to_string(i) + ") { r.sort(); }\n";
        }
        for (int i = 1; i <= personCount; ++i) {
            const std::string id = std::to_string(i);
            std::string object =
                "{\"personaid\":" + id + ",\"nickname\":\"User" + id + "\",\"fullname\":\"User " +
                id + " Example\",\"lastname\":\"Example" + id + "\",\"url\":\"/upload/p/" + id +
                "-80x80.jpg\",\"w\":80,\"h\":80,\"laston\":" +
                std::to_string(1700000000000LL + i * 1000LL) + ",\"type\":1,\"email\":\"user" + id +
                "@example.com\"}";
            s.objects.push_back(object);
            text += scriptLine("u-" + id, object) + "\n";
        }
        s.text = QString::fromStdString(text);
        return s;
    }();
    return script;
}

// A fresh registry and last-online order for the next iteration, as after a sign-out, with the
// dropped objects really gone (else the next iteration pays for deleting the last one's).
void emptyRegistry()
{
    Persona::stopLastOnline();
    Item::clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A large request makes the allocator merge the hundreds of thousands of small blocks freed
    // just now. Made here, so that the merge is not charged to the processing's first large
    // request: in the client it comes long after the sign-out that frees them.
    void *large = std::malloc(64 * 1024);
    benchmark::DoNotOptimize(large);
    std::free(large);
}

void noPauses()
{
    ClientDB::timing().peopleSlice = std::chrono::hours(1);
}

void countItems(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * (projectCount + personCount));
    state.counters["script_kB"] = double(generatedScript().text.size() * 2) / 1024.0;
}

// CPU time of this thread: the machine may be busy with other work, and both sides of the
// comparison are measured the same way in the same iteration.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU time of every thread of the process, for work that is shared with a worker thread.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void bareParse(const GeneratedScript &script)
{
    for (const std::string &object : script.objects)
        benchmark::DoNotOptimize(Json::parse(object));
}

void plainParse(const GeneratedScript &script)
{
    for (const std::string &object : script.objects)
        benchmark::DoNotOptimize(nlohmann::json::parse(object));
}

// Outside the measured time: an empty registry and the bare parse of the same lines, whose
// thread CPU time (and wall time, when asked) is added to the given sums. Each ratio benchmark
// times its own reference in the same iteration, so both see the same machine load.
void pausedBareParse(benchmark::State &state, const GeneratedScript &script, double &parseSeconds,
                     double *parseWallSeconds = nullptr, double *plainSeconds = nullptr)
{
    state.PauseTiming();
    emptyRegistry();
    if (plainSeconds) {
        const double plainStart = threadCpuSeconds();
        plainParse(script);
        *plainSeconds += threadCpuSeconds() - plainStart;
    }
    const double parseStart = threadCpuSeconds();
    const double parseWallStart = wallSeconds();
    bareParse(script);
    parseSeconds += threadCpuSeconds() - parseStart;
    if (parseWallSeconds)
        *parseWallSeconds += wallSeconds() - parseWallStart;
    state.ResumeTiming();
}

void BM_BareJsonParse(benchmark::State &state)
{
    const GeneratedScript &script = generatedScript();
    for (auto _ : state)
        bareParse(script);
    countItems(state);
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1);

void BM_PlainJsonParse(benchmark::State &state)
{
    const GeneratedScript &script = generatedScript();
    for (auto _ : state)
        plainParse(script);
    countItems(state);
}
BENCHMARK(BM_PlainJsonParse)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1);

// "x_bare_parse": the processing's CPU time over the bare parse's, both measured in every
// iteration.
void BM_Process(benchmark::State &state)
{
    const GeneratedScript &script = generatedScript();
    noPauses();
    ClientDB loader;
    loader.setStorePeople(false);
    double parseSeconds = 0;
    double plainSeconds = 0;
    double processSeconds = 0;
    double uiSeconds = 0;
    for (auto _ : state) {
        pausedBareParse(state, script, parseSeconds, nullptr, &plainSeconds);
        const double processStart = processCpuSeconds();
        const double uiStart = threadCpuSeconds();
        const Json info = await(loader.process(script.text, Json::object()));
        processSeconds += processCpuSeconds() - processStart;
        uiSeconds += threadCpuSeconds() - uiStart;
        if (info.value("projectCount", 0) != projectCount ||
            info.value("personaCount", 0) != personCount)
            state.SkipWithError("the script was not read whole");
    }
    state.counters["x_bare_parse"] = processSeconds / parseSeconds;
    state.counters["x_plain_parse"] = processSeconds / plainSeconds;
    state.counters["x_bare_parse_ui"] = uiSeconds / parseSeconds;
    countItems(state);
}
BENCHMARK(BM_Process)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1);

// The part of processing that no reading can avoid: the shared objects of the script's 10,000
// projects and 50,000 people made and registered empty, nothing read into them. x_bare_parse
// as for BM_Process.
void BM_MakeObjects(benchmark::State &state)
{
    const GeneratedScript &script = generatedScript();
    double parseSeconds = 0;
    double makeSeconds = 0;
    for (auto _ : state) {
        pausedBareParse(state, script, parseSeconds);
        const double makeStart = threadCpuSeconds();
        for (int i = 1; i <= projectCount; ++i)
            Project::shared(Json(i));
        for (int i = 1; i <= personCount; ++i)
            Persona::ofKey(QString::number(i));
        makeSeconds += threadCpuSeconds() - makeStart;
    }
    state.counters["x_bare_parse"] = makeSeconds / parseSeconds;
    countItems(state);
}
BENCHMARK(BM_MakeObjects)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1);

void BM_ProcessWithWrites(benchmark::State &state)
{
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    Database &db = Database::initIsolate();
    await(db.customSelect(QStringLiteral("SELECT 1"))); // opened, schema made

    const GeneratedScript &script = generatedScript();
    noPauses();
    ClientDB loader;
    double parseSeconds = 0;
    double parseWallSeconds = 0;
    double processSeconds = 0;
    double processWallSeconds = 0;
    for (auto _ : state) {
        pausedBareParse(state, script, parseSeconds, &parseWallSeconds);
        const double processStart = threadCpuSeconds();
        const double processWallStart = wallSeconds();
        await(loader.process(script.text, Json::object()));
        // The worker runs statements in arrival order: this one ends after every write.
        await(db.customSelect(QStringLiteral("SELECT 1")));
        processSeconds += threadCpuSeconds() - processStart;
        processWallSeconds += wallSeconds() - processWallStart;
    }
    state.counters["x_bare_parse"] = processSeconds / parseSeconds;
    state.counters["x_bare_parse_wall"] = processWallSeconds / parseWallSeconds;
    countItems(state);
}
BENCHMARK(BM_ProcessWithWrites)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
