// One long paragraph against the same text in lines, in the memo page's field and in the
// meeting page's agenda editor: shown, filled, typed into and resized. The two forms of the
// text are measured side by side in one run, each in a fresh process of its own whose first
// page it is, on the client's path (the event screen of a memo or meeting whose text came from
// the service; the agenda opened as a tap opens it).
//
//   BM_LongParagraph/field:<0 memo, 1 agenda>/kchars:<thousands of characters>
//     Counters for each form, "lines_" (the text in lines of 40 characters) and "word_" (the
//     same characters without a line feed or a space: one word, as a pasted base64 block, no
//     line break in it but anywhere):
//       show_ms     the page made, built, laid out and its first frame painted (the agenda:
//                   the meeting's page, then its agenda opened and painted)
//       fill_ms     from then until the whole text is in the field, the event loop turning
//       stretch_ms  the longest the event loop did not turn during show and fill
//                   (LoopStretch: what a person sees as a held window)
//       type_ms     a key typed in the middle of the text, laid out and painted (median of 100)
//       resize_ms   the page made a pixel narrower or wider, laid out and painted (median of 20)
//     and x_<figure>: the word's figure over the lines'. load: the one-minute load average.
//     For the word also, the same word put in again in the middle of the text:
//       paste_ms, paste_held_ms    pasted, until laid out and painted, and the longest the
//                                  event loop did not turn meanwhile (at least the paste's time:
//                                  a frame is painted only after it)
//       insert_ms, insert_held_ms  the same put in through assistive technology's editable
//                                  text (the insert of a dictation tool or a screen reader)
//       x_insert                   insert_ms over paste_ms
//
//   build-bench/bench/bench_gui_long_paragraph
//
// The time reported is the word's show and fill.

#include "pages/calendar_event/calendar_event_screen.h"
#include "pages/calendar_event/meeting_page.h"
#include "pages/calendar_event/memo_page.h"
#include "support/bench_clock.h"
#include "support/child_run.h"
#include "support/event_page_open.h"
#include "support/loop_stretch.h"
#include "utils/corvane/calendar_event.h"
#include "utils/service_config.h"
#include "widgets/events/event_text_field.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr const char *childCaseVariable = "CORVANE_BENCH_LONG_PARAGRAPH";
constexpr const char *childOutVariable = "CORVANE_BENCH_LONG_PARAGRAPH_OUT";
constexpr int lineChars = 40;
constexpr int typedKeys = 100;
constexpr int resizes = 20;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `chars` characters of a base64 block without its signs, which would let a line break after
// them: one word that no line can break but anywhere; in lines of `lineChars` characters each
// (the line feeds added) or whole.
QString benchText(qsizetype chars, bool lines)
{
    const QString letters = QStringLiteral("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0NTY3ODkxa");
    QString text;
    text.reserve(chars + chars / lineChars + 1);
    for (qsizetype i = 0; i < chars; ++i) {
        if (lines && i > 0 && i % lineChars == 0)
            text += QLatin1Char('\n');
        text += letters.at(i % letters.size());
    }
    return text;
}

QSharedPointer<CalendarEvent> benchEvent(bool memo, const QString &text)
{
    const QDateTime start = QDateTime::currentDateTime().addDays(2);
    Json actors = Json::array();
    actors.push_back(Json{{"actorid", "p-17"}, {"state", 100}, {"involvement", 100}});
    return CalendarEvent::fromSite(Json{{"id", memo ? "p-9101" : "p-9102"},
                                        {"type", memo ? "memo" : "meeting"},
                                        {"starttime", start.toMSecsSinceEpoch()},
                                        {"endtime", start.addSecs(3600).toMSecsSinceEpoch()},
                                        {"summary", "Site diary"},
                                        {"description", text.toStdString()},
                                        {"meid", "p-17"},
                                        {"actors", actors}});
}

// Lays the page out after a change and paints it.
void paint(QWidget *page)
{
    for (int i = 0; i < 3; ++i)
        QApplication::sendPostedEvents();
    const QPixmap frame = page->grab();
    benchmark::DoNotOptimize(frame.cacheKey());
}

// The child: one form of the text in one field, the first page of its process.
void childRun(benchmark::State &state)
{
    const QStringList what = qEnvironmentVariable(childCaseVariable).split(QLatin1Char(':'));
    const bool memo = what.value(0) == QLatin1String("memo");
    const bool lines = what.value(1) == QLatin1String("lines");
    const qsizetype chars = what.value(2).toLongLong();
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    // Pictures and commands go to a closed local port: they fail at once.
    ServiceConfig::setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9")));
    const QSharedPointer<CalendarEvent> event = benchEvent(memo, benchText(chars, lines));
    Json out = Json::object();
    for (auto _ : state) {
        LoopStretch probe;
        probe.start();
        QElapsedTimer clock;
        clock.start();
        auto *page = new CalendarEventScreen(event);
        openEventPageOnce(page);
        EventTextField *field = nullptr;
        if (memo) {
            field = page->findChild<MemoPage *>()->field();
        } else {
            auto *meeting = page->findChild<MeetingPage *>();
            meeting->open(EventEditing::agenda);
            openEventPageOnce(page);
            field = meeting->editor();
        }
        out["show_ms"] = msSince(clock);
        QElapsedTimer filling;
        filling.start();
        while (field->isFilling())
            QApplication::processEvents();
        paint(page);
        out["fill_ms"] = msSince(filling);
        probe.stop();
        out["stretch_ms"] = probe.longestMs();

        QTextCursor middle(field->document());
        middle.setPosition(field->document()->characterCount() / 2);
        field->setTextCursor(middle);
        std::vector<double> typed;
        for (int key = 0; key < typedKeys; ++key) {
            QElapsedTimer one;
            one.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("Q"));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, QStringLiteral("Q"));
            QApplication::sendEvent(field, &release);
            paint(page);
            typed.push_back(msSince(one));
        }
        out["type_ms"] = median(typed);
        std::vector<double> resized;
        for (int i = 0; i < resizes; ++i) {
            QElapsedTimer one;
            one.start();
            page->resize(page->width() + (i % 2 ? 1 : -1), page->height());
            paint(page);
            resized.push_back(msSince(one));
        }
        out["resize_ms"] = median(resized);

        // The same word put in again in the middle of the text, pasted and through assistive
        // technology's insert (a dictation tool's, a screen reader's): each from the call
        // until laid out and painted, and the longest the event loop did not turn meanwhile.
        // Each is taken back before the next.
        if (!lines) {
            const QString word = benchText(chars, false);
            const auto insertOnce = [&](bool accessible) {
                QTextCursor at(field->document());
                at.setPosition(field->document()->characterCount() / 2);
                field->setTextCursor(at);
                LoopStretch held;
                held.start();
                QElapsedTimer one;
                one.start();
                if (accessible) {
                    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(field);
                    tree->editableTextInterface()->insertText(
                        tree->textInterface()->cursorPosition(), word);
                } else {
                    QGuiApplication::clipboard()->setText(word);
                    field->paste();
                }
                paint(page);
                const double ms = msSince(one);
                held.stop();
                field->undo();
                paint(page);
                return std::pair(ms, std::max(ms, held.longestMs()));
            };
            const auto [pasteMs, pasteHeld] = insertOnce(false);
            const auto [insertMs, insertHeld] = insertOnce(true);
            out["paste_ms"] = pasteMs;
            out["paste_held_ms"] = pasteHeld;
            out["insert_ms"] = insertMs;
            out["insert_held_ms"] = insertHeld;
        }
        delete page;
        QApplication::processEvents();
    }
    writeBenchChildFigures(state, childOutVariable, out);
}

// Runs this program as a child on one case and answers its figures (none when it failed).
std::optional<Json> runChild(const QString &what)
{
    return runBenchChild(childOutVariable, {{childCaseVariable, what}});
}

void BM_LongParagraph(benchmark::State &state)
{
    const QString field = state.range(0) == 0 ? QStringLiteral("memo") : QStringLiteral("agenda");
    const QString chars = QString::number(state.range(1) * 1000);
    for (auto _ : state) {
        state.counters["load"] = loadAverage();
        const std::optional<Json> lines = runChild(field + QStringLiteral(":lines:") + chars);
        const std::optional<Json> word = runChild(field + QStringLiteral(":word:") + chars);
        if (!lines || !word) {
            state.SkipWithError("a child run failed");
            return;
        }
        for (const char *figure : {"show_ms", "fill_ms", "stretch_ms", "type_ms", "resize_ms"}) {
            const double inLines = lines->at(figure).get<double>();
            const double asWord = word->at(figure).get<double>();
            state.counters[std::string("lines_") + figure] = inLines;
            state.counters[std::string("word_") + figure] = asWord;
            std::string ratio(figure);
            ratio.resize(ratio.size() - 3);
            state.counters["x_" + ratio] = inLines > 0 ? asWord / inLines : 0;
        }
        for (const char *figure : {"paste_ms", "paste_held_ms", "insert_ms", "insert_held_ms"})
            state.counters[std::string("word_") + figure] = word->at(figure).get<double>();
        state.counters["x_insert"] =
            word->at("insert_ms").get<double>() / word->at("paste_ms").get<double>();
        state.SetIterationTime(
            (word->at("show_ms").get<double>() + word->at("fill_ms").get<double>()) / 1000);
    }
}

// The child registers only its own run; the parent everything else.
const bool registered = [] {
    if (qEnvironmentVariableIsSet(childCaseVariable)) {
        benchmark::RegisterBenchmark("BM_ChildRun", childRun)->Iterations(1);
        return true;
    }
    benchmark::RegisterBenchmark("BM_LongParagraph", BM_LongParagraph)
        ->ArgNames({"field", "kchars"})
        ->Args({0, 200})
        ->Args({1, 200})
        ->Args({0, 820})
        ->Args({1, 820})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3);
    return true;
}();

} // namespace
