// Opening an event's page from a warm model: the event loaded and the themes built, the screen
// made, laid out and its first frame painted, for a meeting and a memo beside the framed
// loading page (the least a page of the frame costs) in the same run. Opening should stay
// under 100 ms.
//
// BM_OpenLongAgendaMeeting: the same opening for a meeting whose agenda has 5,000 lines, shown
// closed (the whole text with its links, laid out once per width).
//
// BM_LongAgendaLayout: the meeting page with its agenda open on 20,000 lines (pasted in), laid
// out anew after its width changed by a pixel (which drops the layout of every line) and
// painted. Counters: laid_out, the agenda's lines laid out after it (of 20,000); field_px, the
// agenda field's height.
//
//   build-release/bench/bench_gui_event_page --benchmark_repetitions=5

#include "pages/calendar_event/calendar_event_screen.h"
#include "pages/calendar_event/event_loading_page.h"
#include "pages/calendar_event/meeting_page.h"
#include "support/event_page_open.h"
#include "support/laid_out_blocks.h"
#include "utils/corvane/calendar_event.h"
#include "utils/service_config.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QSharedPointer<CalendarEvent>
benchEvent(bool memo, const std::string &id = {},
           const QString &description = QStringLiteral("Bring the permits.\nCheck the north gate."))
{
    static bool once = false;
    if (!once) {
        once = true;
        static QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        // Pictures and commands go to a closed local port: they fail at once.
        ServiceConfig::setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9")));
    }
    const QDateTime start = QDateTime::currentDateTime().addDays(2);
    Json actors = Json::array();
    for (int i = 0; i < 6; ++i)
        actors.push_back(Json{{"actorid", "p-" + std::to_string(17 + i)},
                              {"state", 100},
                              {"involvement", i == 0 ? 100 : 50}});
    Json event{{"id", !id.empty() ? id
                      : memo      ? "p-7002"
                                  : "p-7001"},
               {"type", memo ? "memo" : "meeting"},
               {"starttime", start.toMSecsSinceEpoch()},
               {"endtime", start.addSecs(3600).toMSecsSinceEpoch()},
               {"summary", "Site walk with the council"},
               {"description", description.toStdString()},
               {"location", "Harbour office, room 4"},
               {"meid", "p-17"},
               {"actors", actors}};
    return CalendarEvent::fromSite(event);
}

void BM_OpenEventPage(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QSharedPointer<CalendarEvent> event = kind > 0 ? benchEvent(kind == 2) : nullptr;
    // Warm: the themes and pictures of one opening are built before the measured ones.
    openEventPageOnce(kind > 0 ? static_cast<QWidget *>(new CalendarEventScreen(event))
                               : new EventLoadingPage);
    for (auto _ : state) {
        QWidget *page = kind > 0 ? static_cast<QWidget *>(new CalendarEventScreen(event))
                                 : new EventLoadingPage;
        openEventPageOnce(page);
        state.PauseTiming();
        delete page;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(kind == 0 ? "loading page" : kind == 1 ? "meeting" : "memo");
}
BENCHMARK(BM_OpenEventPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LongAgendaLayout(benchmark::State &state)
{
    constexpr int agendaLines = 20000;
    auto *page = new CalendarEventScreen(benchEvent(false, "p-7003"));
    openEventPageOnce(page);
    auto *meeting = page->findChild<MeetingPage *>();
    meeting->open(EventEditing::agenda);
    openEventPageOnce(page);
    EventTextField *agenda = meeting->editor();
    QString text;
    for (int i = 1; i <= agendaLines; ++i)
        text += QStringLiteral("Item %1: crane slot at the north gate, deliveries before nine\n")
                    .arg(i);
    QApplication::clipboard()->setText(text);
    agenda->paste();
    openEventPageOnce(page);
    int width = 640;
    for (auto _ : state) {
        width = width == 640 ? 641 : 640;
        page->resize(width, 820);
        // The layout requests, each lays out the page level below the one before.
        for (int i = 0; i < 3; ++i)
            QApplication::sendPostedEvents();
        benchmark::DoNotOptimize(agenda->sizeHint());
        const QPixmap frame = page->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
    state.counters["laid_out"] = laidOutBlocks(agenda->document());
    state.counters["field_px"] = agenda->height();
    delete page;
    QApplication::processEvents();
}
BENCHMARK(BM_LongAgendaLayout)->Unit(benchmark::kMillisecond);

// A meeting whose agenda runs to 5,000 lines, opened with its sections closed: the closed
// Agenda section shows the whole text with its links, laid out for the page's width.
void BM_OpenLongAgendaMeeting(benchmark::State &state)
{
    QString agenda;
    for (int i = 1; i <= 5000; ++i)
        agenda +=
            QStringLiteral("Item %1: crane slot at the north gate, see harbour.example.com/slots\n")
                .arg(i);
    const QSharedPointer<CalendarEvent> event = benchEvent(false, "p-7004", agenda);
    for (auto _ : state) {
        QWidget *page = new CalendarEventScreen(event);
        openEventPageOnce(page);
        state.PauseTiming();
        delete page;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLongAgendaMeeting)->Unit(benchmark::kMillisecond);

} // namespace
