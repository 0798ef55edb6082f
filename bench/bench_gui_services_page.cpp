// The services page's first frame: the page with its overlay shown over 14 sections and 200
// recently online people, laid out and painted once, beside an empty page in the same frame.
//
//   build-release/bench/bench_gui_services_page --benchmark_repetitions=5

#include "framework/registry.h"
#include "pages/services/services_page.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/services/services.h"
#include "utils/service_config.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/general/app_container/app_container.h"

#include <QApplication>
#include <QPixmap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int benchPeople = 200;

void benchSetUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    // Pictures are asked of a closed local port: they fail at once, nothing leaves the machine.
    ServiceConfig::setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9")));
    static MMenuController menu;
    Registry::put<MMenuController>(&menu);
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < benchPeople; ++i) {
        auto person = Persona::shared(Json(5000 + i));
        person->loadData(Json{
            {"version", 1}, {"ts", 10}, {"nickname", toStd(QStringLiteral("Person %1").arg(i))}});
        person->setLastOn(now.addSecs(-qint64(i) * 97));
    }
    // One page shown and painted before any measurement: fonts, the theme, the preferences and
    // the icon pictures are loaded once per process, not per page.
    QWidget warm;
    warm.resize(800, 600);
    Services::instance().setShowServices(true);
    auto *page = new ServicesPage(&warm);
    page->resize(800, 600);
    warm.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    benchmark::DoNotOptimize(warm.grab().cacheKey());
}

// Shows the page in a window of the client's size and waits for its first painted frame.
template <typename Make> void benchFirstFrame(benchmark::State &state, Make make)
{
    benchSetUpOnce();
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(800, 600);
        QWidget *page = make(window.get());
        page->resize(800, 600);
        window->show();
        // Views build on the next turn of the event loop, then the frame is painted.
        QApplication::processEvents();
        QApplication::processEvents();
        const QPixmap frame = window->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_EmptyFramedPage(benchmark::State &state)
{
    benchFirstFrame(state, [](QWidget *window) {
        auto *frame = new AppContainer(new QWidget, {}, window);
        return frame;
    });
}
BENCHMARK(BM_EmptyFramedPage)->Unit(benchmark::kMillisecond);

void BM_ServicesPageClosed(benchmark::State &state)
{
    benchFirstFrame(state, [](QWidget *window) {
        Services::instance().setShowServices(false);
        return new ServicesPage(window);
    });
}
BENCHMARK(BM_ServicesPageClosed)->Unit(benchmark::kMillisecond);

void BM_ServicesPageWithOverlay(benchmark::State &state)
{
    benchFirstFrame(state, [](QWidget *window) {
        Services::instance().setShowServices(true);
        return new ServicesPage(window);
    });
    state.counters["people"] = double(Persona::lastOnList().size());
}
BENCHMARK(BM_ServicesPageWithOverlay)->Unit(benchmark::kMillisecond);

} // namespace
