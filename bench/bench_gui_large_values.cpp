// Values of megabytes in the developer's views of local data, shown as a developer opens them:
// a log of four rows in a temporary database, one small, one whose data holds a note of
// 20,971,520 characters, one whose error holds 10,485,760, and a "state" row whose "last" holds
// 20,971,520 (the table writes it in the row's note).
//
// - The log table's row dialog: from the call that a tap makes (`Example::showRow`) to the
//   dialog laid out and the window painted; the small row and each large one in the same run.
// - The table browser's tooltip of a cell: the tooltip event the pointer's rest sends to the
//   table, through the model and the tooltip's layout, to the window painted; a short cell and
//   the cell of the 20 MB note.
// - The table browser's detail of the chosen row: from the row chosen to the window painted.
// - The log table opened over these rows: from the page's construction to its rows painted.
//
// Each view's times are given in milliseconds, the large beside the small, with their ratio;
// "load" is the machine's load average of the last minute when the run began:
//
//   build-release/bench/bench_gui_large_values
//
// Each case runs once: one run shows each value once.

#include "database/database.h"
#include "pages/toolbox/database_viewer/database_table_model.h"
#include "pages/toolbox/database_viewer/database_viewer.h"
#include "pages/toolbox/log/example.h"
#include "pages/toolbox/log/log_table_model.h"
#include "support/bench_clock.h"
#include "support/test_await.h"
#include "widgets/dialogs/dialog_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr qint64 largeNoteBytes = 10485760; // hex doubles it: 20,971,520 characters
constexpr qint64 largeErrorBytes = 5242880; // 10,485,760 characters

struct LargeValueLog
{
    QTemporaryDir folder;
    std::unique_ptr<Database> db;
    QString path;
};

LargeValueLog &largeValueLog()
{
    static LargeValueLog log;
    if (log.db)
        return log;
    qputenv("HOME", log.folder.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    log.path = log.folder.filePath(QStringLiteral("db.sqlite"));
    log.db = Database::openWorker(log.path);
    await(log.db->customUpdate(
        QStringLiteral(
            "INSERT INTO log (ts, type, source, value, data, error) VALUES "
            "(1765000001, 'corvane_send', 3, 412, '{\"func\":\"calendar.events.get2\"}', NULL), "
            "(1765000002, 'note', 3, NULL, '{\"note\":\"' || "
            "replace(hex(zeroblob(?1)), '0', 'n') || '\"}', NULL), "
            "(1765000003, 'failed', 3, NULL, '{}', '{\"err\":\"' || "
            "replace(hex(zeroblob(?2)), '0', 'e') || '\"}'), "
            "(1765000004, 'state', 3, NULL, '{\"last\":\"' || "
            "replace(hex(zeroblob(?1)), '0', 'p') || '\",\"state\":\"resumed\"}', NULL)"),
        {largeNoteBytes, largeErrorBytes}, {QStringLiteral("log")}));
    return log;
}

// What a turn of the event loop owes after a change: the layout and the paint of the window.
void paintWindow()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

int rowOfId(const toolbox::log::LogTableModel &model, qint64 id)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.row(row).id == id)
            return row;
    }
    return -1;
}

// Opens the row dialog of log row `id` and closes it again; answers the time to the dialog
// painted.
double dialogMs(toolbox::log::Example &page, qint64 id)
{
    QElapsedTimer clock;
    clock.start();
    page.showRow(rowOfId(*page.model(), id));
    paintWindow();
    const double ms = msSince(clock);
    DialogHost *host = DialogHost::of(&page);
    if (host && host->topDialog())
        DialogHost::close(host->topDialog());
    paintWindow();
    return ms;
}

void BM_LogRowDialog(benchmark::State &state)
{
    LargeValueLog &log = largeValueLog();
    toolbox::log::Example::setPickUpInterval(std::chrono::hours(1));
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        QElapsedTimer clock;
        clock.start();
        toolbox::log::Example page(log.db.get());
        page.resize(1000, 700);
        page.show();
        while (page.isLoading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        paintWindow();
        state.counters["table_open_ms"] = msSince(clock);
        const double small = dialogMs(page, 1);
        const double note = dialogMs(page, 2);
        const double error = dialogMs(page, 3);
        state.counters["small_ms"] = small;
        state.counters["note_20MB_ms"] = note;
        state.counters["error_10MB_ms"] = error;
        state.counters["note/small"] = note / small;
        state.counters["error/small"] = error / small;
    }
}

// Rests the pointer on the cell of `row` in `column` until its tooltip is painted; answers the
// time.
double tooltipMs(QTableView &view, int row, int column)
{
    const QRect cell = view.visualRect(view.model()->index(row, column));
    QElapsedTimer clock;
    clock.start();
    QHelpEvent rest(QEvent::ToolTip, cell.center(), view.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(view.viewport(), &rest);
    paintWindow();
    const double ms = msSince(clock);
    QToolTip::hideText();
    paintWindow();
    return ms;
}

double detailMs(toolbox::database_viewer::DatabaseViewer &viewer, int row)
{
    QElapsedTimer clock;
    clock.start();
    viewer.showRow(row);
    paintWindow();
    return msSince(clock);
}

void BM_TableBrowserLargeCell(benchmark::State &state)
{
    LargeValueLog &log = largeValueLog();
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        toolbox::database_viewer::DatabaseViewer viewer(log.path);
        viewer.resize(1000, 700);
        viewer.show();
        viewer.showTable(QStringLiteral("log"));
        paintWindow();
        const int data = int(viewer.model()->columnNames().indexOf(QStringLiteral("data")));
        // Rows in stored order: the small row first, then the 20 MB note.
        const double small = tooltipMs(*viewer.rowsView(), 0, data);
        const double note = tooltipMs(*viewer.rowsView(), 1, data);
        state.counters["tooltip_small_ms"] = small;
        state.counters["tooltip_20MB_ms"] = note;
        state.counters["tooltip 20MB/small"] = note / small;
        const double smallRow = detailMs(viewer, 0);
        const double noteRow = detailMs(viewer, 1);
        state.counters["detail_small_ms"] = smallRow;
        state.counters["detail_20MB_ms"] = noteRow;
        state.counters["detail 20MB/small"] = noteRow / smallRow;
    }
}

} // namespace

BENCHMARK(BM_LogRowDialog)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableBrowserLargeCell)->Iterations(1)->Unit(benchmark::kMillisecond);
