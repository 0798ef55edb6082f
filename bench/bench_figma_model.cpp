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
// BM_DeepFailure        an answer of about 4 MB whose bad value stands 200 frames deep, each
//                       frame with about 20 KB of siblings after the one it holds: refused
//                       straight from its text (timed) and, in the same iteration, by way of
//                       parsed JSON; x_parsed is the first's CPU time over the second's

#include "figma/src/models/read_error.h"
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

// 200 frames, each inside the one before and followed by its siblings; the innermost node's
// "name" is a number.
const std::string &deepFailureText()
{
    static const std::string text = [] {
        constexpr int levels = 200;
        constexpr int siblings = 100;
        std::string sibling;
        std::string text =
            R"({"name": "deep", "document": {"id": "0:0", "type": "DOCUMENT", "children": [)";
        for (int i = 0; i < levels; ++i)
            text += R"({"id": "1:)" + std::to_string(i) + R"(", "type": "FRAME", "children": [)";
        text += R"({"id": "2:0", "type": "SLICE", "name": 5})";
        for (int i = levels - 1; i >= 0; --i) {
            for (int s = 0; s < siblings; ++s) {
                text += R"(, {"id": "3:)" + std::to_string(i * siblings + s) +
                        R"(", "type": "RECTANGLE", "name": "Box", "absoluteBoundingBox": )"
                        R"({"x": 10.5, "y": 20, "width": 100, "height": 40}, "fills": )"
                        R"([{"type": "SOLID", "color": {"r": 0.2, "g": 0.4, "b": 0.6, "a": 1}}]})";
            }
            text += "]}";
        }
        return text + "]}}";
    }();
    return text;
}

void BM_DeepFailure(benchmark::State &state)
{
    const std::string &text = deepFailureText();
    double parsedSeconds = 0;
    double textSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double start = threadCpuSeconds();
        try {
            figma::FileResponse::fromJson(readJson(text));
            state.SkipWithError("the parsed answer was read");
        } catch (const figma::ReadError &) {
        }
        parsedSeconds += threadCpuSeconds() - start;
        state.ResumeTiming();
        start = threadCpuSeconds();
        try {
            figma::FileResponse::fromText(text);
            state.SkipWithError("the answer was read from its text");
        } catch (const figma::ReadError &) {
        }
        textSeconds += threadCpuSeconds() - start;
    }
    state.counters["x_parsed"] = textSeconds / parsedSeconds;
    state.counters["file_MB"] = double(text.size()) / 1e6;
    state.counters["parsed_ms"] = parsedSeconds * 1e3 / double(state.iterations());
}
BENCHMARK(BM_DeepFailure)->Unit(benchmark::kMillisecond);

} // namespace
