// Large answers of the service on the client's path, each case the first thing a fresh process
// does (an empty heap, code and tables not yet touched), beside a yardstick measured the same
// way, so that the ratios stand side by side in one run. A signed-in client of the service
// double (in the same thread; its answer is made before the clock starts) asks, and the clock
// runs until what the answer holds is in the client's objects.
//
//   BM_DeepDay/depth:<d>   a day of 2,000 meetings loaded as the calendar page loads one
//                          (`Day::load`, one "calendar.events.get2" through the gateway, every
//                          event read, normalised, stored and placed in its day), each meeting
//                          with a member holding a value <d> levels deep (maps in maps); the
//                          yardstick is the same day whose values hold as many maps side by
//                          side in a list, one level deep: the same number of values.
//     deep_ms, flat_ms          from `Day::load` to the day ready
//     deep_stretch_ms, ...      the longest the event loop did not turn meanwhile
//     deep_busy_ms, ...         the thread's processor time in its busiest stretch
//     deep_peak_mib, ...        the process's peak memory (resident) during the load
//     deep_grown_mib, ...       how much the peak grew over what was resident before the load
//                               (the heap's free pages given back first)
//     x_time, x_grown           deep over flat: 1 when the depth costs nothing
//     x_answer                  the deep day's growth over its answer's size
//     deep_mb, flat_mb          the answers' sizes
//
//   BM_LongChannel/messages:<n>  a chat channel opened ("chat.getChannel") whose answer holds
//                          <n> messages, until the channel holds them all; the yardstick is a
//                          bare parse of the same answer's text in the same process, after it.
//     channel_ms                from the request until the channel holds every message
//     stretch_ms, busy_ms       the longest the event loop did not turn meanwhile, and the
//                               thread's processor time in its busiest stretch
//     parse_ms, x_parse         the bare parse, and channel_ms over it
//     answer_mb                 the answer's size (the cap of a command's answer is 8 MB)
//
//   build-bench/bench/bench_large_answers
//
// A case runs its child processes one after the other; load: the one-minute load average.

#include "database/database.h"
#include "support/bench_clock.h"
#include "support/child_run.h"
#include "support/fake_calendar.h"
#include "support/fake_chat.h"
#include "support/gateway_answer.h"
#include "support/loop_stretch.h"
#include "support/peak_memory.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/day.h"
#include "utils/corvane/day_loader.h"
#include "utils/corvane/link_id.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/json_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>

namespace {

constexpr const char *childCaseVariable = "CORVANE_BENCH_LARGE_ANSWERS";
constexpr const char *childOutVariable = "CORVANE_BENCH_LARGE_ANSWERS_OUT";
constexpr int dayMeetings = 2000;

// A signed-in client of the service double, as the tests sign one in.
SessionFixture &signedIn()
{
    static SessionFixture *made = [] {
        SessionFixture::initProcess();
        Database::initIsolate();
        auto *fixture = new SessionFixture;
        // The calendar section would load today at sign-in; the case loads its own day.
        Corvane::unregisterSessionService(QStringLiteral("sectionServices"));
        fixture->scriptSignIn();
        fixture->start();
        if (fixture->signIn())
            std::abort();
        PersonaDetailsBatch::instance().setDelay(SessionFixture::personaBatchDelay);
        DayLoader::instance().setBatchDelay(std::chrono::milliseconds(0));
        return fixture;
    }();
    return *made;
}

// The text of `depth` maps, each inside the one before (deep), or side by side in a list
// (flat): as many values either way. Written as text: the benchmark never holds the tree of a
// deep value, whose freed memory the client could take again without the peak growing.
std::string nestedValueText(int depth, bool deep)
{
    std::string text;
    if (!deep) {
        text = "[";
        for (int value = 0; value < depth; ++value)
            text += value ? ",{}" : "{}";
        return text + "]";
    }
    for (int level = 1; level < depth; ++level)
        text += "{\"v\":";
    text += "{}";
    return text + std::string(std::size_t(depth - 1), '}');
}

// The deep day: the child's case "day:<depth>:<deep|flat>". The service's reply is made before
// the clock starts, so that what the load costs is the client's.
Json runDay(int depth, bool deep)
{
    SessionFixture &fixture = signedIn();
    const QDateTime date = DateTimeEx::build(2031, 3, 4);
    QList<FakeCalendar::ActorEntry> actors{{QLatin1String(FakeCalendar::me), 100, 100},
                                           {QStringLiteral("18"), 100, 50}};
    const std::string value = nestedValueText(depth, deep);
    std::string events;
    for (int e = 0; e < dayMeetings; ++e) {
        const QDateTime start = date.addSecs(6 * 3600 + e * 20);
        std::string meeting =
            FakeCalendar::meeting(700000 + e, start, start.addSecs(1800), actors).dump();
        // The member "layout" last, as the meeting's map would print with it.
        meeting.pop_back();
        events += (e ? "," : "") + meeting + ",\"layout\":" + value + "}";
    }
    const QByteArray answer = QByteArray::fromStdString("{\"events\":[" + events + "]}");
    events = {};
    const double answerMb = double(answer.size()) / 1e6;
    const FakeReply reply =
        FakeReply::text(GatewayAnswer::groupXml({{0, GatewayAnswer::raw(answer)}}));
    fixture.service.answerGatewayBatch([reply](const HttpRequest &) { return reply; });
    QCoreApplication::processEvents();
    resetPeakMemory(true);
    const double before = peakResidentMiB();
    LoopStretch probe;
    probe.start();
    QElapsedTimer clock;
    clock.start();
    const QSharedPointer<Day> day = Day::shared(date, false);
    await(day->load());
    const double ms = msSince(clock);
    probe.stop();
    if (day->arr().size() != dayMeetings)
        std::abort();
    return Json{{"ms", ms},
                {"stretch_ms", probe.longestMs()},
                {"busy_ms", probe.longestBusyMs()},
                {"peak_mib", peakResidentMiB()},
                {"grown_mib", peakResidentMiB() - before},
                {"answer_mb", answerMb}};
}

// The long channel: the child's case "channel:<messages>".
Json runChannel(int messages)
{
    SessionFixture &fixture = signedIn();
    constexpr qint64 project = 7;
    constexpr qint64 uid = 9101;
    Json description = FakeChat::channel(2, project, uid, project);
    Json list = Json::array();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Short messages, so that 60,000 stay under the cap of a command's answer (8 MB).
    for (int m = 0; m < messages; ++m) {
        description["messages"].push_back(Json{{"msgId", 100000 + m},
                                               {"poster", "p-" + std::to_string(18 + m % 40)},
                                               {"uid", uid},
                                               // A minute apart, counted in 64 bits:
                                               // 60,000 minutes of milliseconds pass 2^31.
                                               {"postDate", now - qint64(messages - m) * 60000},
                                               {"read", m < messages - 3},
                                               {"text", "Crane slot " + std::to_string(m)}});
    }
    description["showMore"] = false;
    const Json answer{{"all", Json::array({std::move(description)})}};
    const std::string text = answer.dump();
    const double answerMb = double(text.size()) / 1e6;
    fixture.service.answerCommand(QStringLiteral("chat.getChannel"), FakeReply::apiSuccess(answer));
    QCoreApplication::processEvents();

    LoopStretch probe;
    probe.start();
    QElapsedTimer clock;
    clock.start();
    const QSharedPointer<ChatChannel> channel =
        await(ChatChannel::getChannel(LinkId(LinkType::project, project)));
    const double ms = msSince(clock);
    probe.stop();
    if (!channel || channel->messages().size() != messages)
        std::abort();

    clock.restart();
    const Json parsed = readJson(text);
    const double parseMs = msSince(clock);
    benchmark::DoNotOptimize(parsed.size());
    return Json{{"channel_ms", ms},
                {"stretch_ms", probe.longestMs()},
                {"busy_ms", probe.longestBusyMs()},
                {"parse_ms", parseMs},
                {"answer_mb", answerMb}};
}

void childRun(benchmark::State &state)
{
    const QStringList what = qEnvironmentVariable(childCaseVariable).split(QLatin1Char(':'));
    Json out;
    for (auto _ : state) {
        if (what.value(0) == QLatin1String("day"))
            out = runDay(what.value(1).toInt(), what.value(2) == QLatin1String("deep"));
        else
            out = runChannel(what.value(1).toInt());
    }
    writeBenchChildFigures(state, childOutVariable, out);
}

std::optional<Json> runChild(const QString &what)
{
    return runBenchChild(childOutVariable, {{childCaseVariable, what}});
}

void BM_DeepDay(benchmark::State &state)
{
    const QString depth = QString::number(state.range(0));
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        const std::optional<Json> flat =
            runChild(QStringLiteral("day:") + depth + QStringLiteral(":flat"));
        const std::optional<Json> deep =
            runChild(QStringLiteral("day:") + depth + QStringLiteral(":deep"));
        if (!flat || !deep) {
            state.SkipWithError("a child run failed");
            return;
        }
        for (const char *figure : {"ms", "stretch_ms", "busy_ms", "peak_mib", "grown_mib"}) {
            state.counters[std::string("deep_") + figure] = deep->at(figure).get<double>();
            state.counters[std::string("flat_") + figure] = flat->at(figure).get<double>();
        }
        state.counters["x_time"] = deep->at("ms").get<double>() / flat->at("ms").get<double>();
        state.counters["x_grown"] =
            deep->at("grown_mib").get<double>() / flat->at("grown_mib").get<double>();
        state.counters["deep_mb"] = deep->at("answer_mb").get<double>();
        state.counters["flat_mb"] = flat->at("answer_mb").get<double>();
        // The peak's growth over the answer's size: what a deep value costs per byte.
        state.counters["x_answer"] = deep->at("grown_mib").get<double>() * 1024 * 1024 / 1e6 /
                                     deep->at("answer_mb").get<double>();
        state.SetIterationTime(deep->at("ms").get<double>() / 1000);
    }
}

void BM_LongChannel(benchmark::State &state)
{
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        const std::optional<Json> run =
            runChild(QStringLiteral("channel:") + QString::number(state.range(0)));
        if (!run) {
            state.SkipWithError("a child run failed");
            return;
        }
        for (const char *figure : {"channel_ms", "stretch_ms", "busy_ms", "parse_ms", "answer_mb"})
            state.counters[figure] = run->at(figure).get<double>();
        state.counters["x_parse"] =
            run->at("channel_ms").get<double>() / run->at("parse_ms").get<double>();
        state.SetIterationTime(run->at("channel_ms").get<double>() / 1000);
    }
}

// The child registers only its own run; the parent everything else.
const bool registered = [] {
    if (qEnvironmentVariableIsSet(childCaseVariable)) {
        benchmark::RegisterBenchmark("BM_ChildRun", childRun)->Iterations(1);
        return true;
    }
    benchmark::RegisterBenchmark("BM_DeepDay", BM_DeepDay)
        ->ArgNames({"depth"})
        ->Arg(50)
        ->Arg(500)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_LongChannel", BM_LongChannel)
        ->ArgNames({"messages"})
        ->Arg(5000)
        ->Arg(60000)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    return true;
}();

} // namespace
