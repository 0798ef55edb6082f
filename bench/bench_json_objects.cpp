// Reading a JSON object of many members (an event's attendees: a map from person to entry),
// side by side in one run with what the same text cost before and with the same values as an
// array:
//
//   object_ms     readJson of {"1000000": {"status": 100, "role": 50}, ...}
//   pull_ms       JsonPull::readValue of the same text (the design file's reader)
//   library_ms    the JSON library's own reading of the same text (Json::parse), which placed
//                 each member by walking those placed before: how the client read it before
//   array_ms      readJson of [{"actorid": "1000000", "status": 100, "role": 50}, ...]
//   x_library     library_ms over object_ms
//   x_array       object_ms over array_ms: 1 when an object costs what an array of the same
//                 entries does, whatever the number of members
//   load          the machine's load average of the last minute when the case began
//
//   build-release/bench/bench_json_objects
//
// Each case runs once: the library's reading of 32,000 members takes seconds.

#include "support/bench_clock.h"
#include "utils/extensions/json_pull.h"
#include "utils/extensions/json_reader.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Texts
{
    std::string object;
    std::string array;
};

Texts attendeeTexts(int members)
{
    Texts texts{"{", "["};
    for (int i = 0; i < members; ++i) {
        const std::string id = std::to_string(1000000 + i);
        const std::string values = "\"status\": " + std::to_string(i % 3 ? 100 : 0) +
                                   ", \"role\": " + std::to_string(i % 4 ? 50 : 75);
        const char *comma = i ? ", " : "";
        texts.object += comma + ("\"" + id + "\": {" + values + "}");
        texts.array += comma + ("{\"actorid\": \"" + id + "\", " + values + "}");
    }
    texts.object += "}";
    texts.array += "]";
    return texts;
}

template <typename Read> double timedMs(Read &&read)
{
    QElapsedTimer clock;
    clock.start();
    benchmark::DoNotOptimize(read());
    return msSince(clock);
}

void BM_ReadObject(benchmark::State &state)
{
    const Texts texts = attendeeTexts(int(state.range(0)));
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        const double object = timedMs([&] { return readJson(texts.object); });
        const double pull = timedMs([&] {
            JsonPull json(texts.object);
            return json.readValue();
        });
        const double library = timedMs([&] { return Json::parse(texts.object); });
        const double array = timedMs([&] { return readJson(texts.array); });
        state.counters["object_ms"] = object;
        state.counters["pull_ms"] = pull;
        state.counters["library_ms"] = library;
        state.counters["array_ms"] = array;
        state.counters["x_library"] = library / object;
        state.counters["x_array"] = object / array;
    }
}
BENCHMARK(BM_ReadObject)
    ->Arg(1000)
    ->Arg(8000)
    ->Arg(32000)
    ->ArgName("members")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
