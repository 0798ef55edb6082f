// Opening a page of 500 layers in the toolbox's design-file viewer and scrolling it to its end:
// how long the user-interface thread is held at a stretch, and how soon the first screen is
// painted. The design service (HTTP/2 on TLS) and the picture host are the service doubles on
// loopback; the picture host runs on a thread of its own so that serving 500 pictures costs the
// user-interface thread nothing. Every layer has a picture of its own of some 20 KB (paths, a
// gradient and a soft shadow, text as outlines, as the service exports frames). The pictures are
// fetched again in every iteration; the file is read again too.
//
//   build-release/bench/bench_gui_figma_grid
//
// One iteration a run (run it three times), from the row's tap:
//   first_paint_ms      until the grid is first painted
//   in_view_ms          until every cell in view shows its picture
//   open_stretch_ms     the longest stretch the event loop did not turn, from the tap until the
//                       pictures in view are shown and the loop has run a second more
//                       (open_busy_ms: the processor time of the thread within one stretch)
//   scroll_stretch_ms   the same while the grid is scrolled a screen at a time, one step per
//                       frame, to its end and the pictures there are shown
//   cells_made, picture_requests  what the grid made and asked for by then
// The goal is no stretch over 16 ms. The machine's load is noted beside the figures.

#include "database/database.h"
#include "pages/toolbox/figma/figma_grid.h"
#include "pages/toolbox/figma/figma_memory.h"
#include "pages/toolbox/figma/figma_page.h"
#include "pages/toolbox/figma/svg_grid_cache.h"
#include "pages/toolbox/figma/svg_grid_square.h"
#include "support/bench_clock.h"
#include "support/fake_service.h"
#include "support/figma_bench_parts.h"
#include "support/loop_stretch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

const char *const gridBenchToken = "figd_bench-token";
const QString gridBenchKey = QStringLiteral("GridKey");
const QString gridBenchPage = QStringLiteral("0:1");
constexpr int gridBenchLayers = 500;
constexpr qint64 gridBenchSettleMs = 1000;
constexpr int gridBenchScrollStepMs = 16;

using toolbox::figma::SvgGridSquare;

QString gridLayerId(int layer)
{
    return QStringLiteral("1:%1").arg(layer + 10);
}

// The picture of one layer: a phone screen of cards and shapes, different for every layer.
QByteArray gridPicture(int layer)
{
    std::mt19937 random(unsigned(layer) * 7919u + 1u);
    const auto real = [&](double from, double to) {
        return std::uniform_real_distribution<double>(from, to)(random);
    };
    const auto colour = [&] {
        return QStringLiteral("#%1").arg(unsigned(random() & 0xffffffu), 6, 16, QLatin1Char('0'));
    };
    QString svg =
        QStringLiteral("<svg width=\"360\" height=\"640\" viewBox=\"0 0 360 640\" fill=\"none\" "
                       "xmlns=\"http://www.w3.org/2000/svg\"><defs><linearGradient id=\"g\" "
                       "x1=\"0\" y1=\"0\" x2=\"360\" y2=\"640\" gradientUnits=\"userSpaceOnUse\">"
                       "<stop stop-color=\"%1\"/><stop offset=\"1\" stop-color=\"%2\"/>"
                       "</linearGradient><filter id=\"s\" x=\"-10%\" y=\"-10%\" width=\"120%\" "
                       "height=\"130%\"><feGaussianBlur stdDeviation=\"4\"/></filter></defs>"
                       "<rect width=\"360\" height=\"640\" rx=\"24\" fill=\"url(#g)\"/>")
            .arg(colour(), colour());
    for (int card = 0; card < 6; ++card) {
        const double y = 80 + card * 90;
        svg += QStringLiteral("<rect x=\"20\" y=\"%1\" width=\"320\" height=\"76\" rx=\"12\" "
                              "fill=\"#000\" fill-opacity=\".25\" filter=\"url(#s)\"/>"
                              "<rect x=\"16\" y=\"%2\" width=\"320\" height=\"76\" rx=\"12\" "
                              "fill=\"#fff\"/>")
                   .arg(y + 4)
                   .arg(y);
    }
    // Shapes and outlined glyphs: curves in many small paths.
    for (int shape = 0; shape < 140; ++shape) {
        const double x = real(16, 330);
        const double y = real(16, 620);
        QString d = QStringLiteral("M%1 %2").arg(x, 0, 'f', 2).arg(y, 0, 'f', 2);
        for (int piece = 0; piece < 6; ++piece)
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(x + real(-14, 14), 0, 'f', 2)
                     .arg(y + real(-14, 14), 0, 'f', 2)
                     .arg(x + real(-14, 14), 0, 'f', 2)
                     .arg(y + real(-14, 14), 0, 'f', 2)
                     .arg(x + real(-14, 14), 0, 'f', 2)
                     .arg(y + real(-14, 14), 0, 'f', 2);
        svg +=
            QStringLiteral("<path d=\"%1Z\" fill=\"%2\" fill-opacity=\"0.8\"/>").arg(d, colour());
    }
    svg += QStringLiteral("</svg>");
    return svg.toUtf8();
}

Json gridLayer(int layer)
{
    const std::string id = gridLayerId(layer).toStdString();
    const double x = (layer % 25) * 400.0;
    const double y = (layer / 25) * 700.0;
    const Json box{{"x", x}, {"y", y}, {"width", 360}, {"height", 640}};
    Json children = Json::array();
    for (int child = 0; child < 3; ++child)
        children.push_back(
            {{"id", id + ";" + std::to_string(child)},
             {"name", "Card " + std::to_string(child + 1)},
             {"type", "RECTANGLE"},
             {"absoluteBoundingBox",
              {{"x", x + 16}, {"y", y + 80 + child * 90}, {"width", 320}, {"height", 76}}}});
    return {{"id", id},
            {"name", "Screen " + std::to_string(layer + 1)},
            {"type", "FRAME"},
            {"absoluteBoundingBox", box},
            {"children", children}};
}

QByteArray gridFile()
{
    Json layers = Json::array();
    for (int layer = 0; layer < gridBenchLayers; ++layer)
        layers.push_back(gridLayer(layer));
    const Json file{{"name", "Grid benchmark"},
                    {"role", "owner"},
                    {"version", "1"},
                    {"document",
                     {{"id", "0:0"},
                      {"name", "Document"},
                      {"type", "DOCUMENT"},
                      {"children", Json::array({{{"id", gridBenchPage.toStdString()},
                                                 {"name", "Many screens"},
                                                 {"type", "CANVAS"},
                                                 {"children", layers}}})}}}};
    return QByteArray::fromStdString(file.dump());
}

// The picture host, made, scripted, run and ended on a thread of their own: it answers 500
// requests, work that is not the client's.
class GridPictureHost : public QThread
{
public:
    GridPictureHost()
    {
        for (int layer = 0; layer < gridBenchLayers; ++layer)
            m_pictures.insert(QStringLiteral("/pictures/%1.svg").arg(layer), gridPicture(layer));
        start();
        m_ready.acquire();
    }

    ~GridPictureHost() override
    {
        quit();
        wait();
    }

    QUrl url(int layer) const
    {
        return m_base.resolved(QStringLiteral("/pictures/%1.svg").arg(layer));
    }

protected:
    void run() override
    {
        FakeService pictures;
        for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
            pictures.answerPath(it.key(), FakeReply::text(*it, 200, "image/svg+xml"));
        m_base = pictures.baseUrl();
        m_ready.release();
        exec();
    }

private:
    QHash<QString, QByteArray> m_pictures;
    QUrl m_base;
    QSemaphore m_ready;
};

struct GridBenchStand
{
    QTemporaryDir folder;
    std::unique_ptr<Database> db;
    std::unique_ptr<FakeService> design;
    std::unique_ptr<GridPictureHost> pictures;

    GridBenchStand()
    {
        qputenv("HOME", folder.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        db = Database::openWorker(folder.filePath(QStringLiteral("db.sqlite")));
        SecureStore::setInstance(
            std::make_shared<FigmaBenchSecureStore>(QString::fromLatin1(gridBenchToken)));
        pictures = std::make_unique<GridPictureHost>();
        // The design service's three answers are small beside the pictures: it runs on the
        // user-interface thread, as in the tests.
        design = std::make_unique<FakeService>(nullptr, 0, FakeService::Protocol::http2);
        design->pointFigmaClientHere();
        Json images = Json::object();
        for (int layer = 0; layer < gridBenchLayers; ++layer)
            images[gridLayerId(layer).toStdString()] =
                pictures->url(layer).toString().toStdString();
        design->answerPath(QStringLiteral("/v1/me"),
                           FakeReply::json(Json{{"id", "1"}, {"handle", "Bench"}}));
        design->answerPath(QStringLiteral("/v1/files/") + gridBenchKey,
                           FakeReply::text(gridFile(), 200, "application/json"));
        design->answerPath(QStringLiteral("/v1/images/") + gridBenchKey + QStringLiteral("/"),
                           FakeReply::json(Json{{"err", nullptr}, {"images", images}}));
        toolbox::figma::FigmaData record;
        record.putProject({{QStringLiteral("key"), gridBenchKey},
                           {QStringLiteral("file.name"), QStringLiteral("Grid benchmark")},
                           {QStringLiteral("canvas.name"), QStringLiteral("Many screens")},
                           {QStringLiteral("node-id"), gridBenchPage}});
        toolbox::figma::FigmaMemory::record() = record;
    }
};

// Whether a cell shows its picture: the picture is ready to be drawn.
bool gridPictureShown(const SvgGridSquare *square)
{
    return square->pictureShown();
}

// Whether every cell that the grid's viewport shows has its picture.
bool gridInViewShown(toolbox::figma::FigmaGrid *grid)
{
    const QRect view = grid->viewport()->rect();
    int inView = 0;
    for (SvgGridSquare *square : grid->squares()) {
        const QRect where(square->mapTo(grid->viewport(), QPoint(0, 0)), square->size());
        if (!where.intersects(view))
            continue;
        ++inView;
        if (!gridPictureShown(square))
            return false;
    }
    return inView > 0;
}

// Runs the event loop until `done` (false: it did not come within two minutes).
template <typename Done> bool gridRunUntil(Done done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 120000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void gridSettle(qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

void BM_FigmaGridOpenAndScroll(benchmark::State &state)
{
    static GridBenchStand stand;
    const QString id = toolbox::figma::FigmaData::projectId(gridBenchKey, gridBenchPage);
    double firstPaintSum = 0, inViewSum = 0;
    double openStretch = 0, openBusy = 0, scrollStretch = 0, scrollBusy = 0;
    double cellsMade = 0, requests = 0;
    const double loadBefore = loadAverage();
    for (auto _ : state) {
        toolbox::figma::FigmaMemory::files().clear();
        toolbox::figma::FigmaMemory::record()->clearProject();
        toolbox::figma::SvgGridCache::instance().reset();
        auto page = std::make_unique<toolbox::figma::FigmaPage>(stand.db.get());
        page->resize(800, 900);
        page->show();
        if (!gridRunUntil([&] { return page->state() == FigmaStageState::projectList; })) {
            state.SkipWithError("the project list did not come");
            return;
        }
        gridSettle(200);

        FigmaBenchFirstPaint paint(page->grid());
        LoopStretch probe;
        QElapsedTimer clock;
        probe.start();
        clock.start();
        page->openProject(id);
        double firstPaintMs = -1;
        const bool shown = gridRunUntil([&] {
            if (page->state() == FigmaStageState::projectList)
                return true;
            if (firstPaintMs < 0 && page->state() == FigmaStageState::active && paint.painted)
                firstPaintMs = msSince(clock);
            return firstPaintMs >= 0 && gridInViewShown(page->grid());
        });
        if (!shown || page->state() != FigmaStageState::active) {
            state.SkipWithError(qPrintable(page->error().value_or(QStringLiteral("no grid"))));
            return;
        }
        const double inViewMs = msSince(clock);
        gridSettle(gridBenchSettleMs);
        probe.stop();
        firstPaintSum += firstPaintMs;
        inViewSum += inViewMs;
        openStretch = std::max(openStretch, probe.longestMs());
        openBusy = std::max(openBusy, probe.longestBusyMs());

        // A screen at a time to the end, one step a frame.
        QScrollBar *bar = page->grid()->verticalScrollBar();
        probe.start();
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + page->grid()->viewport()->height());
            gridSettle(gridBenchScrollStepMs);
        }
        if (!gridRunUntil([&] { return gridInViewShown(page->grid()); })) {
            state.SkipWithError("the pictures at the end did not come");
            return;
        }
        gridSettle(gridBenchSettleMs);
        probe.stop();
        scrollStretch = std::max(scrollStretch, probe.longestMs());
        scrollBusy = std::max(scrollBusy, probe.longestBusyMs());
        cellsMade += page->grid()->squares().size();
        requests += toolbox::figma::SvgGridCache::instance().requestCount();
        page.reset();
        QApplication::processEvents();
    }
    const double runs = double(state.iterations());
    state.counters["layers"] = gridBenchLayers;
    state.counters["first_paint_ms"] = firstPaintSum / runs;
    state.counters["in_view_ms"] = inViewSum / runs;
    state.counters["open_stretch_ms"] = openStretch;
    state.counters["open_busy_ms"] = openBusy;
    state.counters["scroll_stretch_ms"] = scrollStretch;
    state.counters["scroll_busy_ms"] = scrollBusy;
    state.counters["cells_made"] = cellsMade / runs;
    state.counters["picture_requests"] = requests / runs;
    state.counters["load"] = (loadBefore + loadAverage()) / 2;
}

} // namespace

BENCHMARK(BM_FigmaGridOpenAndScroll)->Iterations(1)->Unit(benchmark::kMillisecond);
