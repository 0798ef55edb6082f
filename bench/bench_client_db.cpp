// Reading a client-database script of 10,000 projects and 50,000 people (with script noise
// between them) into the shared projects and people, as the client does after a download,
// against a bare JSON parse of the same lines' objects in the same run.
//
//   BM_ClientPath/store:1   the client's path after a download for a signed-in user (the
//                           session of the service double): ClientDB::process with its own
//                           timing, the projects file written for the user, the download's
//                           log row, its kept record and the heap's free pages given back;
//                           each person stored in the local database through the database
//                           worker, as the client does by default; timed until the file is
//                           written and the worker has written everything
//   BM_ClientPath/store:0   the same without storing the people
//   BM_ClientStart          a start of the client with the signed-in user's kept data (the
//                           projects file and the people stored by such a read, and the kept
//                           record of an unchanged address): the loader of a stored session
//                           fills the shared projects and people from them and downloads
//                           nothing; timed from its creation until its update pass has ended,
//                           the first thing its process does (start_*)
//   BM_BareJsonParse        the objects of the script's lines parsed into the client's JSON
//                           (nlohmann's ordered_json, which keeps the order of keys)
//   BM_PlainJsonParse       the same parsed into nlohmann::json (objects unordered)
//   BM_MakeObjects          the shared objects of the script made and registered empty
//
// Each repetition of BM_ClientPath runs in fresh processes. The first read (first_*) is the
// first thing its process does after signing in: nothing of the script's lines was parsed
// before it, its heap is empty and its code untouched, as at the client's first read after
// sign-in. Its bare parse is as cold: the first action of a process of its own. Three more
// reads follow the first, each after emptying the registry as a sign-out does, each after a
// bare parse of the same lines (the median of three) in the same process; steady_* is their
// median. Every read is reported as:
//   wall_ms          from the start until everything is written
//   ui_cpu_ms        the UI thread's processor time in that span
//   longest_ms       the longest time the UI thread's event loop did not turn (a frozen window
//                    past 16 ms); longest_busy_ms the UI thread's processor time within it, which
//                    leaves out waits for a processor on a loaded machine
//   x_parse_wall     wall_ms over the wall time of the bare parse of the same lines
//   x_parse_ui       ui_cpu_ms over the processor time of that parse (parse_ms: the cold parse
//                    for the first read, the parse just before it for the others)
// The counter "load" is the machine's load average when the repetition started. Every
// repetition is reported, besides their mean and median: a fixed count, no adaptive iterations.
//
//   build-release/bench/bench_client_db --benchmark_filter=BM_ClientPath

#include "database/database.h"
#include "framework/heap.h"
#include "support/bench_clock.h"
#include "support/child_run.h"
#include "support/loop_stretch.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/item.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/corvane/projects_file.h"
#include "utils/platform/file_path.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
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
// thread CPU time is added to `parseSeconds`, so that both sides see the same machine load.
void pausedBareParse(benchmark::State &state, const GeneratedScript &script, double &parseSeconds)
{
    state.PauseTiming();
    emptyRegistry();
    const double parseStart = threadCpuSeconds();
    bareParse(script);
    parseSeconds += threadCpuSeconds() - parseStart;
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
BENCHMARK(BM_MakeObjects)->Unit(benchmark::kMillisecond)->Iterations(5);

// --- The client's path: each run in fresh processes ---
//
// The parent runs the children (this program again, told so by the environment) for each
// repetition and reports what they measured. Only a fresh process meets the first read as the
// client does at sign-in: an empty heap, code and tables not yet touched.

constexpr const char *childModeVariable = "CORVANE_BENCH_CLIENT_DB_CHILD";
constexpr const char *childOutVariable = "CORVANE_BENCH_CLIENT_DB_OUT";
// The child that parses the lines as its first action.
constexpr const char *parseMode = "parse";
// The child that reads the script with the people stored and keeps what it wrote (the
// database and the projects file) in the folder named by `keptVariable`, and the child that
// starts over what was kept there.
constexpr const char *prepareMode = "prepare";
constexpr const char *keptMode = "kept";
constexpr const char *keptVariable = "CORVANE_BENCH_CLIENT_DB_KEPT";
constexpr const char *databaseFile = "db.sqlite";
constexpr int steadyReads = 3;

// One read of the script as the client makes it after a download, with the bare parse of the
// same lines that it is set against.
struct ReadFigures
{
    double parseMs = 0;       // the bare parse's CPU time (it runs on one thread)
    double parseWallMs = 0;   // and its wall time
    double wallMs = 0;        // from the start until everything is written
    double uiCpuMs = 0;       // the UI thread's CPU time in that span
    double longestMs = 0;     // the longest time the UI thread's loop did not turn
    double longestBusyMs = 0; // the UI thread's CPU time within one such stretch

    Json toJson() const
    {
        return Json{{"parse", parseMs},     {"parse_wall", parseWallMs},
                    {"wall", wallMs},       {"ui", uiCpuMs},
                    {"longest", longestMs}, {"longest_busy", longestBusyMs}};
    }
    static ReadFigures fromJson(const Json &j)
    {
        return {j.at("parse").get<double>(),   j.at("parse_wall").get<double>(),
                j.at("wall").get<double>(),    j.at("ui").get<double>(),
                j.at("longest").get<double>(), j.at("longest_busy").get<double>()};
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The bare parse of the script's lines: its CPU and wall time, the median of `runs`.
std::pair<double, double> timedParse(int runs)
{
    const GeneratedScript &script = generatedScript();
    std::vector<double> parses;
    std::vector<double> parseWalls;
    for (int i = 0; i < runs; ++i) {
        const double start = threadCpuSeconds();
        const double wallStart = wallSeconds();
        bareParse(script);
        parses.push_back(threadCpuSeconds() - start);
        parseWalls.push_back(wallSeconds() - wallStart);
    }
    return {median(parses) * 1000, median(parseWalls) * 1000};
}

// The figures of a span timed from `uiStart` and `wallStart` whose loop `probe` watched (now
// stopped). With CORVANE_BENCH_STRETCH_AT set, says when its longest stretches ended, to find
// them in a profile taken with the monotonic clock.
ReadFigures probedFigures(const LoopStretch &probe, double uiStart, double wallStart)
{
    ReadFigures figures;
    figures.wallMs = (wallSeconds() - wallStart) * 1000;
    figures.uiCpuMs = (threadCpuSeconds() - uiStart) * 1000;
    figures.longestMs = probe.longestMs();
    figures.longestBusyMs = probe.longestBusyMs();
    if (qEnvironmentVariableIsSet("CORVANE_BENCH_STRETCH_AT"))
        std::fprintf(stderr,
                     "longest stretch %.1f ms, ended at %.1f ms (monotonic %.3f s); busiest "
                     "%.1f ms, ended at monotonic %.3f s\n",
                     probe.longestMs(), probe.longestEndMs(),
                     (double(probe.startMonotonicMs()) + probe.longestEndMs()) / 1000,
                     probe.longestBusyMs(),
                     (double(probe.startMonotonicMs()) + probe.longestBusyEndMs()) / 1000);
    return figures;
}

// The read alone: the processing, the projects file it writes for the signed-in user and the
// log row, until the file is in place and the worker has written everything.
ReadFigures measuredRead(ClientDB &loader)
{
    const GeneratedScript &script = generatedScript();
    bool fileWritten = false;
    const QMetaObject::Connection written =
        QObject::connect(&ProjectsFile::instance(), &ProjectsFile::saved,
                         [&fileWritten](const QString &, int) { fileWritten = true; });
    // A timer of 1 ms rather than 0: while the UI thread waits for the database worker its loop
    // sleeps, as in the client, instead of spinning on the probe.
    LoopStretch probe(1);
    const double uiStart = threadCpuSeconds();
    const double wallStart = wallSeconds();
    probe.start();
    Json info = await(loader.process(script.text, Json::object()));
    const bool readWhole = info.value("projectCount", 0) == projectCount &&
                           info.value("personaCount", 0) == personCount;
    // What the download does with the processing's figures: the log row takes them.
    CorvaneTransport::writeLogRow(QLatin1String(ClientDB::storeKey), std::move(info));
    // The kept record, as the download writes it: the worker runs statements in arrival
    // order, so it is written after everything else. Then the heap's free pages go back.
    await(Database::instance().setData(
        QLatin1String(ClientDB::storeKey),
        DataValue(
            Json{{"url", "/clientdb/db-42.js"}, {"version", ClientDB::version}, {"userId", 42}}),
        true));
    Heap::returnFreePages();
    // The file is written in slices between the processing's own (a few records at a time).
    const QDeadlineTimer patience(std::chrono::minutes(2));
    while (!fileWritten && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    probe.stop();
    QObject::disconnect(written);
    const ReadFigures figures = probedFigures(probe, uiStart, wallStart);
    if (!readWhole) {
        std::fprintf(stderr, "the script was not read whole\n");
        std::exit(1);
    }
    if (!fileWritten) {
        std::fprintf(stderr, "the projects file was not written\n");
        std::exit(1);
    }
    return figures;
}

// A start over the kept data: the loader of a stored session (no reload forced) reads the
// projects file and the stored people, finds the client database's address unchanged and
// downloads nothing. Timed from its creation until its update pass has ended.
ReadFigures measuredStart()
{
    LoopStretch probe(1);
    const double uiStart = threadCpuSeconds();
    const double wallStart = wallSeconds();
    probe.start();
    {
        ClientDB loader;
        await(loader.update());
        if (loader.loadedAddress()) {
            std::fprintf(stderr, "the start downloaded the script again\n");
            std::exit(1);
        }
    }
    probe.stop();
    const ReadFigures figures = probedFigures(probe, uiStart, wallStart);
    if (Project::all().size() != projectCount ||
        Item::groups().value(Persona::typeName()).size() < personCount) {
        std::fprintf(stderr, "the kept data was not read whole\n");
        std::exit(1);
    }
    return figures;
}

// A signed-in user of the service double, whose projects file the reads write. The session's
// own loader (which would download) and the services that would talk to the double meanwhile
// are left out; made and kept to the end of the process (the client outlives the application
// object).
SessionFixture &signedIn()
{
    static SessionFixture *fixture = [] {
        for (const char *name : {"clientDB", "updatePass", "updateLoop", "sectionServices",
                                 "serviceCounts", "recentProjects"})
            Corvane::unregisterSessionService(QLatin1String(name));
        auto *made = new SessionFixture;
        made->scriptSignIn();
        made->start();
        if (made->signIn()) {
            std::fprintf(stderr, "the sign-in failed\n");
            std::exit(1);
        }
        return made;
    }();
    return *fixture;
}

// The child: the first read of the process, then `steadyReads` more, each after a sign-out's
// emptying of the registry (and, with the people stored, over the rows the first one wrote) and
// a bare parse of the same lines. In the parse mode, the bare parse as the first action.
void childRun(benchmark::State &state)
{
    const QString mode = qEnvironmentVariable(childModeVariable);
    if (mode == QLatin1String(parseMode)) {
        for (auto _ : state) {
            const auto [cpu, wall] = timedParse(1);
            writeBenchChildFigures(state, childOutVariable,
                                   Json{{"parse", cpu}, {"parse_wall", wall}});
        }
        return;
    }
    SessionFixture::initProcess();
    const QString kept = qEnvironmentVariable(keptVariable);
    const QString projectsFile = QStringLiteral("projects_42.txt");
    if (mode == QLatin1String(keptMode)) {
        // What an earlier run of the client left in the user's folder.
        await(FilePath::settled());
        const QDir support(FilePath::support());
        for (const QString &name : {QString::fromLatin1(databaseFile), projectsFile}) {
            if (!QFile::copy(QDir(kept).filePath(name), support.filePath(name))) {
                std::fprintf(stderr, "the kept data could not be put in place\n");
                std::exit(1);
            }
        }
    }
    Database &db = Database::initIsolate();
    await(db.customSelect(QStringLiteral("SELECT 1"))); // opened, schema made
    // Made before the sign-in, so it does not start a load of its own.
    ClientDB loader;
    loader.setStorePeople(mode != QLatin1String("none"));
    signedIn();
    // What the sign-in left for the loop (its answers' last steps, the preferences written)
    // is done before the reads.
    const QDeadlineTimer settling(std::chrono::milliseconds(500));
    while (!settling.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (mode == QLatin1String(keptMode)) {
        for (auto _ : state)
            writeBenchChildFigures(state, childOutVariable,
                                   Json{{"first", measuredStart().toJson()}});
        return;
    }
    generatedScript();
    if (mode == QLatin1String(prepareMode)) {
        for (auto _ : state) {
            measuredRead(loader);
            await(db.backupTo(QDir(kept).filePath(QString::fromLatin1(databaseFile))));
            await(FilePath::settled());
            if (!QFile::copy(QDir(FilePath::support()).filePath(projectsFile),
                             QDir(kept).filePath(projectsFile)))
                state.SkipWithError("the projects file could not be kept");
            writeBenchChildFigures(state, childOutVariable, Json::object());
        }
        return;
    }

    Json out = Json::object();
    for (auto _ : state) {
        out["first"] = measuredRead(loader).toJson();
        Json steady = Json::array();
        for (int i = 0; i < steadyReads; ++i) {
            emptyRegistry();
            const auto [cpu, wall] = timedParse(3);
            Json read = measuredRead(loader).toJson();
            read["parse"] = cpu;
            read["parse_wall"] = wall;
            steady.push_back(std::move(read));
        }
        out["steady"] = std::move(steady);
    }
    writeBenchChildFigures(state, childOutVariable, out);
}

void reportRead(benchmark::State &state, const std::string &prefix, const ReadFigures &f)
{
    state.counters[prefix + "wall_ms"] = f.wallMs;
    state.counters[prefix + "ui_cpu_ms"] = f.uiCpuMs;
    state.counters[prefix + "longest_ms"] = f.longestMs;
    state.counters[prefix + "longest_busy_ms"] = f.longestBusyMs;
    state.counters[prefix + "x_parse_wall"] = f.wallMs / f.parseWallMs;
    state.counters[prefix + "x_parse_ui"] = f.uiCpuMs / f.parseMs;
}

// Runs this program as a child in `mode` and answers the figures it wrote (none when it failed).
std::optional<Json> runChild(const QString &mode, const QString &kept = {})
{
    return runBenchChild(childOutVariable, {{childModeVariable, mode}, {keptVariable, kept}});
}

// Arg 1: each person stored in the local database (the client's default); 0: not stored.
// first_*: the process's first read over the cold parse; steady_*: the median of the later
// reads, each figure over the bare parse measured beside it. The time is the first read's wall
// time.
void BM_ClientPath(benchmark::State &state)
{
    const bool storePeople = state.range(0) != 0;
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        const std::optional<Json> figures =
            runChild(storePeople ? QStringLiteral("store") : QStringLiteral("none"));
        const std::optional<Json> coldParse = runChild(QLatin1String(parseMode));
        if (!figures || !coldParse) {
            state.SkipWithError("a child run failed");
            return;
        }
        ReadFigures first = ReadFigures::fromJson(figures->at("first"));
        first.parseMs = coldParse->at("parse").get<double>();
        first.parseWallMs = coldParse->at("parse_wall").get<double>();
        std::vector<ReadFigures> steady;
        for (const Json &read : figures->at("steady"))
            steady.push_back(ReadFigures::fromJson(read));
        const auto steadyMedian = [&steady](double ReadFigures::*member) {
            std::vector<double> values;
            for (const ReadFigures &read : steady)
                values.push_back(read.*member);
            return median(values);
        };
        ReadFigures steadyFigures;
        for (double ReadFigures::*member :
             {&ReadFigures::parseMs, &ReadFigures::parseWallMs, &ReadFigures::wallMs,
              &ReadFigures::uiCpuMs, &ReadFigures::longestMs, &ReadFigures::longestBusyMs})
            steadyFigures.*member = steadyMedian(member);
        state.counters["parse_ms"] = first.parseMs;
        state.counters["parse_wall_ms"] = first.parseWallMs;
        reportRead(state, "first_", first);
        reportRead(state, "steady_", steadyFigures);
        state.SetIterationTime(first.wallMs / 1000);
    }
}

// The start over kept data, each repetition in fresh processes: one reads the script with the
// people stored and keeps what it wrote, the next starts over it. start_*: that start.
void BM_ClientStart(benchmark::State &state)
{
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        QTemporaryDir kept;
        const std::optional<Json> prepared = runChild(QLatin1String(prepareMode), kept.path());
        const std::optional<Json> figures =
            prepared ? runChild(QLatin1String(keptMode), kept.path()) : std::nullopt;
        if (!figures) {
            state.SkipWithError("a child run failed");
            return;
        }
        const ReadFigures start = ReadFigures::fromJson(figures->at("first"));
        state.counters["start_wall_ms"] = start.wallMs;
        state.counters["start_ui_cpu_ms"] = start.uiCpuMs;
        state.counters["start_longest_ms"] = start.longestMs;
        state.counters["start_longest_busy_ms"] = start.longestBusyMs;
        state.SetIterationTime(start.wallMs / 1000);
    }
}

// The child registers only its own run; the parent everything else.
const bool registered = [] {
    if (qEnvironmentVariableIsSet(childModeVariable)) {
        benchmark::RegisterBenchmark("BM_ChildRun", childRun)->Iterations(1);
        return true;
    }
    benchmark::RegisterBenchmark("BM_ClientPath", BM_ClientPath)
        ->ArgName("store")
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("BM_ClientStart", BM_ClientStart)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3);
    return true;
}();
} // namespace
