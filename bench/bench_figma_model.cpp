// Reading a design file's answer into the document model, against a bare parse of the same
// text by the JSON library in the same run, and writing the model back. The file is generated:
// about 20 MB holding 50,000 nodes of mixed kinds, each with the members the service sends
// (boxes, transforms, paints, strokes, effects, path data, text styles).
//
// BM_PlainParse         nlohmann::json::parse of the text (a plain DOM, objects unordered)
// BM_BareParse          Json::parse of the text (the ordered JSON the client keeps)
// BM_ReadJson           the reader the client uses for outside text (nesting check + parse)
// BM_ReadModel          the answer read by way of parsed JSON: readJson + FileResponse::fromJson
// BM_ModelFromParsed    FileResponse::fromJson of already parsed JSON
// BM_ReadModelFromText  the answer read straight from its text (FileResponse::fromText), the
//                       way the client reads it; x_plain_parse and x_ordered_parse are its CPU
//                       time over the two parses' of the same text, each timed in the same
//                       iteration (so both sides see the same machine load)
// BM_WriteBack          FileResponse::toJson and dump back to text

#include "figma/src/models/service/file_response.h"
#include "utils/extensions/json_reader.h"

#include "support/design_file_generator.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

void setFileCounters(benchmark::State &state)
{
    state.SetBytesProcessed(state.iterations() * qint64(designFileText().size()));
    state.SetItemsProcessed(state.iterations() * figmaBenchNodes);
    state.counters["file_MB"] = double(designFileText().size()) / 1e6;
}

// CPU time of this thread.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_PlainParse(benchmark::State &state)
{
    const std::string &text = designFileText();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    setFileCounters(state);
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

void BM_BareParse(benchmark::State &state)
{
    const std::string &text = designFileText();
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
    setFileCounters(state);
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_ReadJson(benchmark::State &state)
{
    const std::string &text = designFileText();
    for (auto _ : state)
        benchmark::DoNotOptimize(readJson(text));
    setFileCounters(state);
}
BENCHMARK(BM_ReadJson)->Unit(benchmark::kMillisecond);

void BM_ReadModel(benchmark::State &state)
{
    const std::string &text = designFileText();
    for (auto _ : state)
        benchmark::DoNotOptimize(figma::FileResponse::fromJson(readJson(text)));
    setFileCounters(state);
}
BENCHMARK(BM_ReadModel)->Unit(benchmark::kMillisecond);

void BM_ReadModelFromText(benchmark::State &state)
{
    const std::string &text = designFileText();
    double plainSeconds = 0;
    double orderedSeconds = 0;
    double readSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double start = threadCpuSeconds();
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
        plainSeconds += threadCpuSeconds() - start;
        start = threadCpuSeconds();
        benchmark::DoNotOptimize(Json::parse(text));
        orderedSeconds += threadCpuSeconds() - start;
        state.ResumeTiming();
        start = threadCpuSeconds();
        benchmark::DoNotOptimize(figma::FileResponse::fromText(text));
        readSeconds += threadCpuSeconds() - start;
    }
    state.counters["x_plain_parse"] = readSeconds / plainSeconds;
    state.counters["x_ordered_parse"] = readSeconds / orderedSeconds;
    setFileCounters(state);
}
BENCHMARK(BM_ReadModelFromText)->Unit(benchmark::kMillisecond);

void BM_ModelFromParsed(benchmark::State &state)
{
    const Json parsed = Json::parse(designFileText());
    for (auto _ : state)
        benchmark::DoNotOptimize(figma::FileResponse::fromJson(parsed));
    setFileCounters(state);
}
BENCHMARK(BM_ModelFromParsed)->Unit(benchmark::kMillisecond);

void BM_WriteBack(benchmark::State &state)
{
    const figma::FileResponse file = figma::FileResponse::fromJson(readJson(designFileText()));
    for (auto _ : state)
        benchmark::DoNotOptimize(file.toJson().dump());
    setFileCounters(state);
}
BENCHMARK(BM_WriteBack)->Unit(benchmark::kMillisecond);

} // namespace
