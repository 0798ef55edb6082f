// Opening a project of the toolbox's design-file viewer whose file is the generated 20 MB design
// file (support/design_file_generator.h), served over HTTP/2 on TLS by the service double on
// loopback: from the row's tap to the first paint of the grid of the page's layers, with the
// file not yet kept (its download, the read into the model on a worker thread, the export and
// the grid). The yardstick is a bare parse of the same text into the client's JSON (Json::parse)
// on the user-interface thread, timed in the same iteration, so both see the same machine load:
//
//   build-release/bench/bench_gui_figma_page
//
// "open/parse" is the ratio of the two wall times; the target is at most 2.

#include "database/database.h"
#include "pages/toolbox/figma/figma_grid.h"
#include "pages/toolbox/figma/figma_memory.h"
#include "pages/toolbox/figma/figma_page.h"
#include "support/fake_service.h"
#include "support/test_await.h"
#include "utils/figma_config.h"

#include "support/design_file_generator.h"
#include "support/figma_bench_parts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const char *const benchFigmaToken = "figd_bench-token";
const QString benchFigmaKey = QStringLiteral("BenchKey");
constexpr double benchFigmaTarget = 2;

struct BenchFigmaStand
{
    QTemporaryDir folder;
    std::unique_ptr<Database> db;
    std::unique_ptr<FakeService> design;
    std::unique_ptr<FakeService> pictures;
    QString pageId;

    BenchFigmaStand()
    {
        qputenv("HOME", folder.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        db = Database::openWorker(folder.filePath(QStringLiteral("db.sqlite")));
        SecureStore::setInstance(
            std::make_shared<FigmaBenchSecureStore>(QString::fromLatin1(benchFigmaToken)));
        design = std::make_unique<FakeService>(nullptr, 0, FakeService::Protocol::http2);
        design->pointFigmaClientHere();
        pictures = std::make_unique<FakeService>();
        const QByteArray file = QByteArray::fromStdString(designFileText());
        // The first page and its top-level frames, as the viewer will ask for them.
        const Json document = Json::parse(designFileText())["document"]["children"][0];
        pageId = QString::fromStdString(document["id"].get<std::string>());
        Json images = Json::object();
        for (const Json &child : document["children"])
            images[child["id"].get<std::string>()] =
                pictures->url(QStringLiteral("/picture.svg")).toString().toStdString();
        design->answerPath(QStringLiteral("/v1/me"),
                           FakeReply::json(Json{{"id", "1"}, {"handle", "Bench"}}));
        design->answerPath(QStringLiteral("/v1/files/") + benchFigmaKey,
                           FakeReply::text(file, 200, "application/json"));
        design->answerPath(QStringLiteral("/v1/images/") + benchFigmaKey + QStringLiteral("/"),
                           FakeReply::json(Json{{"err", nullptr}, {"images", images}}));
        pictures->answerPath(QStringLiteral("/picture.svg"),
                             FakeReply::text("<svg xmlns='http://www.w3.org/2000/svg' "
                                             "width='4' height='4'/>",
                                             200, "image/svg+xml"));
        toolbox::figma::FigmaData record;
        record.putProject({{QStringLiteral("key"), benchFigmaKey},
                           {QStringLiteral("file.name"), QStringLiteral("Benchmark file")},
                           {QStringLiteral("canvas.name"), QStringLiteral("Page 1")},
                           {QStringLiteral("node-id"), pageId}});
        toolbox::figma::FigmaMemory::record() = record;
    }
};

void BM_FigmaOpenProject(benchmark::State &state)
{
    static BenchFigmaStand stand;
    const std::string &text = designFileText();
    const QString id = toolbox::figma::FigmaData::projectId(benchFigmaKey, stand.pageId);
    double openSum = 0;
    double parseSum = 0;
    double worstRatio = 0;
    for (auto _ : state) {
        toolbox::figma::FigmaMemory::files().clear();
        toolbox::figma::FigmaMemory::record()->clearProject();
        auto page = std::make_unique<toolbox::figma::FigmaPage>(stand.db.get());
        page->resize(800, 900);
        page->show();
        while (page->state() != FigmaStageState::projectList)
            QApplication::processEvents(QEventLoop::AllEvents, 50);

        // The grid, or a row of it, is drawn once the cells stand in it.
        FigmaBenchFirstPaint paint(page->grid());
        QElapsedTimer clock;
        clock.start();
        page->openProject(id);
        while (!(page->state() == FigmaStageState::active && paint.painted)) {
            if (page->state() == FigmaStageState::projectList || clock.elapsed() > 120000) {
                state.SkipWithError(qPrintable(page->error().value_or(QStringLiteral("failed"))));
                return;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        const double openMs = double(clock.nsecsElapsed()) / 1e6;

        clock.restart();
        benchmark::DoNotOptimize(Json::parse(text));
        const double parseMs = double(clock.nsecsElapsed()) / 1e6;

        openSum += openMs;
        parseSum += parseMs;
        worstRatio = std::max(worstRatio, openMs / parseMs);
        page.reset();
        QApplication::processEvents();
    }
    const double runs = double(state.iterations());
    state.counters["file_MB"] = double(text.size()) / 1e6;
    state.counters["open_ms"] = openSum / runs;
    state.counters["parse_ms"] = parseSum / runs;
    state.counters["open/parse"] = openSum / parseSum;
    state.counters["worst_open/parse"] = worstRatio;
    state.counters["ratio/target"] = (openSum / parseSum) / benchFigmaTarget;
}

} // namespace

BENCHMARK(BM_FigmaOpenProject)->Iterations(5)->Unit(benchmark::kMillisecond);
