// The command gateway's own work per batch: writing a batch of 500 commands (arguments in
// block notation, the header and one line per command) and reading its XML answer with JSON
// payloads (hex escapes repaired, JSON decoded). Items are commands: read "items_per_second"
// as commands per second.

#include "utils/corvane/corvane_args.h"
#include "utils/corvane/thrumlet_codec.h"

#include <benchmark/benchmark.h>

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

} // namespace
