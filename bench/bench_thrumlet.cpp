// The command gateway's own work per batch: writing a batch of 500 commands (arguments in
// block notation, the header and one line per command) and reading its XML answer with JSON
// payloads (hex escapes repaired, JSON decoded). Items are commands: read "items_per_second"
// as commands per second.
//
// And what a large answer costs the user-interface thread on the client's real path: a
// 5.6 MB answer of 200,000 small values, served by the service double on a thread of its own
// over loopback, through the gateway (one command in the batch) and through a single command,
// with call and result logging off and on (the log row written to a database of its own). The
// figure is the longest stretch in which the event loop did not turn, from the call until the
// caller has its answer and the log row is written (support/loop_stretch.h); the target is a
// frame, 16 ms, whatever the logging. On a loaded machine a stretch also holds time the thread
// waited for a processor: "busy_max_ms" is the longest processor time it spent in one stretch.
// Beside them, in the same iteration, the yardstick: a bare parse of the same values on this
// thread ("stretch/parse"). "drop_ms" is the caller's own
// freeing of the answer it got, after the measured stretch; "peak_MB" the process's peak
// resident memory during the case; "load" the machine's load at its end.
//
//   build-release/bench/bench_thrumlet --benchmark_filter=Large

#include "database/database.h"
#include "support/fake_service.h"
#include "utils/corvane/corvane_args.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/thrumlet.h"
#include "utils/corvane/thrumlet_codec.h"
#include "utils/corvane/transport_fixture.h"
#include "utils/platform/file_path.h"

#include "support/bench_clock.h"
#include "support/loop_stretch.h"
#include "support/peak_memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

constexpr int batchSize = 500;

Json argumentsOf(int i)
{
    return Json{{"type", "home"},
                {"from", 1718236800000LL + i},
                {"to", 1718323200000LL + i},
                {"ids", Json::array({i, i + 1, i + 2})},
                {"text", "line \"" + std::to_string(i) + "\"\nwith ^ caret"}};
}

QByteArray answerOf(int count)
{
    QByteArray xml = "<group>";
    for (int i = 0; i < count; ++i) {
        const Json event = {{"id", "p-" + std::to_string(i)},
                            {"summary", "Weekly review & planning <team>"},
                            {"starttime", 1718236800000LL + i},
                            {"endtime", 1718240400000LL + i},
                            {"actors", Json::array({{{"id", i}, {"state", 1}}})}};
        const Json answer = {{"success", Json::array({event, event})}};
        // The gateway writes some characters of its JSON as hex escapes.
        const QByteArray json = QByteArray::fromStdString(answer.dump())
                                    .replace("&", "\\x26")
                                    .replace("<", "\\x3c")
                                    .replace(">", "\\x3e");
        xml += "<cmd id=\"" + QByteArray::number(i) + "\"><![CDATA[" + json + "]]></cmd>";
    }
    return xml + "</group>";
}

void BM_EncodeBatch(benchmark::State &state)
{
    std::vector<Json> arguments;
    for (int i = 0; i < batchSize; ++i)
        arguments.push_back(argumentsOf(i));
    for (auto _ : state) {
        std::vector<ThrumletCodec::Command> commands;
        commands.reserve(batchSize);
        for (const auto &args : arguments)
            commands.push_back({QStringLiteral("calendar.events.get2"), CorvaneArgs(args).text()});
        benchmark::DoNotOptimize(ThrumletCodec::body(QStringLiteral("0123456789abcdef"), commands));
    }
    state.SetItemsProcessed(state.iterations() * batchSize);
}
BENCHMARK(BM_EncodeBatch)->Unit(benchmark::kMillisecond);

void BM_DecodeAnswer(benchmark::State &state)
{
    const QByteArray xml = answerOf(batchSize);
    state.counters["answer_bytes"] = double(xml.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ThrumletCodec::readAnswer(xml, batchSize));
    state.SetItemsProcessed(state.iterations() * batchSize);
}
BENCHMARK(BM_DecodeAnswer)->Unit(benchmark::kMillisecond);

constexpr int largeValueCount = 200000;

// [{"id":100000,"n":"v100000"}, ...]: 28 bytes a value.
std::string largeValues()
{
    std::string text = "[";
    for (int i = 0; i < largeValueCount; ++i) {
        const std::string n = std::to_string(100000 + i);
        if (i)
            text += ',';
        text += "{\"id\":" + n + ",\"n\":\"v" + n + "\"}";
    }
    return text + "]";
}

// The service double on a thread of its own (its writing of the answer is not the client's
// work), the client's transport and gateway with preferences and a log database of their own.
struct LargeAnswerStand
{
    QTemporaryDir folder;
    std::string values = largeValues();
    QThread serverThread;
    QObject serverContext;
    FakeService *service = nullptr;
    std::unique_ptr<TestSettings> prefs = std::make_unique<TestSettings>();
    FakeSession session;
    std::unique_ptr<CorvaneTransport> transport;
    std::unique_ptr<Thrumlet> gateway;

    static LargeAnswerStand &get()
    {
        static LargeAnswerStand *stand = nullptr;
        if (!stand) {
            stand = new LargeAnswerStand;
            // Ended while the application still stands, the server's thread included.
            qAddPostRoutine([] { delete stand; });
        }
        return *stand;
    }

    LargeAnswerStand()
    {
        FilePath::setFolderQuery([this](FilePath::Folder) { return folder.path(); });
        Database::instance();
        const QByteArray json = QByteArray::fromStdString(values);
        serverContext.moveToThread(&serverThread);
        serverThread.start();
        QMetaObject::invokeMethod(
            &serverContext,
            [this, json] {
                service = new FakeService();
                service->pointClientHere();
                service->answerGatewayBatch(FakeReply::text(
                    "<group><cmd id=\"0\"><![CDATA[{\"success\":" + json + "}]]></cmd></group>",
                    200, "text/xml"));
                service->answerCommand(
                    QStringLiteral("bench.many"),
                    FakeReply::text("{\"returncode\":\"success\",\"data\":" + json + "}", 200,
                                    "application/json"));
            },
            Qt::BlockingQueuedConnection);
        session.currentToken = QStringLiteral("bench-token");
        transport = std::make_unique<CorvaneTransport>(session);
        transport->setSettings(prefs->settings.get());
        gateway = std::make_unique<Thrumlet>(*transport);
    }

    ~LargeAnswerStand()
    {
        gateway.reset();
        transport.reset();
        QMetaObject::invokeMethod(
            &serverContext, [this] { delete service; }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
    }
};

struct LargeAnswerPass
{
    double stretchMs = 0;
    double busyMs = 0;
    double dropMs = 0;
    std::optional<QString> failure;
};

// Waits for the call as its caller would, keeps what it answers and says when it is done.
QCoro::Task<> keepAnswer(QCoro::Task<Json> call, std::optional<Json> *kept,
                         std::optional<QString> *failure, std::function<void()> done)
{
    try {
        *kept = co_await std::move(call);
    } catch (const std::exception &e) {
        *failure = QString::fromUtf8(e.what());
    }
    done();
}

// One call from its start until the caller has the answer and, while logging, the log row is
// written; the longest stretch of the loop meanwhile.
template <typename Call> LargeAnswerPass largeAnswerPass(bool logging, Call call)
{
    LargeAnswerPass pass;
    bool answered = false;
    bool logged = !logging;
    std::optional<Json> kept;
    QEventLoop loop;
    QObject::connect(&Database::instance(), &Database::tablesUpdated, &loop,
                     [&](const QStringList &tables) {
                         if (!tables.contains(QStringLiteral("log")))
                             return;
                         logged = true;
                         if (answered)
                             loop.quit();
                     });
    LoopStretch probe;
    probe.start();
    auto task = keepAnswer(call(), &kept, &pass.failure, [&] {
        answered = true;
        if (logged)
            loop.quit();
    });
    if (!(answered && logged))
        loop.exec();
    probe.stop();
    pass.stretchMs = probe.longestMs();
    pass.busyMs = probe.longestBusyMs();
    QElapsedTimer clock;
    clock.start();
    kept.reset();
    pass.dropMs = msSince(clock);
    return pass;
}

template <typename Call> void measureLargeAnswer(benchmark::State &state, Call call)
{
    LargeAnswerStand &stand = LargeAnswerStand::get();
    const bool logging = state.range(0) != 0;
    stand.prefs->settings->setLogSiteCalls(logging);
    stand.prefs->settings->setLogSiteResults(logging);
    resetPeakMemory();
    double worst = 0;
    double worstBusy = 0;
    double stretchSum = 0;
    double parseSum = 0;
    double worstDrop = 0;
    for (auto _ : state) {
        const LargeAnswerPass pass = largeAnswerPass(logging, [&] { return call(stand); });
        if (pass.failure) {
            state.SkipWithError(qPrintable(*pass.failure));
            return;
        }
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(Json::parse(stand.values));
        parseSum += msSince(clock);
        worst = std::max(worst, pass.stretchMs);
        worstBusy = std::max(worstBusy, pass.busyMs);
        stretchSum += pass.stretchMs;
        worstDrop = std::max(worstDrop, pass.dropMs);
    }
    const double runs = double(state.iterations());
    state.counters["answer_MB"] = double(stand.values.size()) / 1e6;
    state.counters["stretch_max_ms"] = worst;
    state.counters["stretch_mean_ms"] = stretchSum / runs;
    state.counters["busy_max_ms"] = worstBusy;
    state.counters["parse_ms"] = parseSum / runs;
    state.counters["stretch/parse"] = worst / (parseSum / runs);
    state.counters["drop_ms"] = worstDrop;
    state.counters["peak_MB"] = peakResidentMiB();
    state.counters["load"] = loadAverage();
}

QCoro::Task<Json> gatewayLargeAnswer(LargeAnswerStand &stand)
{
    Json answer = co_await stand.gateway->thrumlet(QStringLiteral("bench.many"));
    if (answer["success"].size() != std::size_t(largeValueCount))
        throw std::runtime_error("the gateway's answer lost values");
    co_return answer;
}

QCoro::Task<Json> commandLargeAnswer(LargeAnswerStand &stand)
{
    Json data = co_await stand.transport->send(QStringLiteral("bench.many"));
    if (data.size() != std::size_t(largeValueCount))
        throw std::runtime_error("the command's answer lost values");
    co_return data;
}

// Logging off and on, five calls each.
void largeAnswerCases(benchmark::internal::Benchmark *cases)
{
    cases->ArgName("logging")->Arg(0)->Arg(1)->Iterations(5)->UseRealTime()->Unit(
        benchmark::kMillisecond);
}

void BM_GatewayLargeAnswer(benchmark::State &state)
{
    measureLargeAnswer(state, gatewayLargeAnswer);
}
BENCHMARK(BM_GatewayLargeAnswer)->Apply(largeAnswerCases);

void BM_CommandLargeAnswer(benchmark::State &state)
{
    measureLargeAnswer(state, commandLargeAnswer);
}
BENCHMARK(BM_CommandLargeAnswer)->Apply(largeAnswerCases);

} // namespace
