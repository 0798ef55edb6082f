// A timed tool: the client's own message list (`ChatMessageList`) over a chat channel of 5,000
// messages in a window of 600 x 800. It prints
// - the opening: from making the list to its first painted frame at the newest message, and the
//   idle turns after it that build the rows around the view;
// - scrolling from the newest message to the oldest in frames of a fling (120 px each, an idle
//   turn of the event loop after each frame, timed as a frame of its own) and in steps of one
//   screen with no idle turn in between (every row that comes into view is built in its step);
//   a frame is the scroll and the posted events it causes, the window's repaint among them, as
//   the event loop delivers them (the paints per frame are counted: one);
// - the views the list holds (rows built, widgets under it) at the newest and the oldest
//   message, beside those of a channel of 500, showing that they follow what shows;
// - as the yardstick, the same channel with every message built as a bubble in one scroll
//   area, as the list did before it built only what shows (skipped with "no-yardstick").
//
//   build-release/bench/bench_chat_scroll [messages] [no-yardstick]

#include "pages/chat/chat_message_list.h"
#include "support/frame_figures.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/persona.h"
#include "utils/service_config.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/scroll/lazy_column.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int viewWidth = 600;
constexpr int viewHeight = 800;
constexpr int flingFrame = 120;

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A channel of `count` messages as the service describes it: six authors in runs of one to
// four, a third unread, some hot or tagged, five kinds of text.
QSharedPointer<ChatChannel> benchChannel(qint64 uid, int count)
{
    const char *names[] = {"Ann Lee",  "Bo Marsh",   "Cy Okafor",
                           "Dee Park", "Eli Moreau", "Fay Quinn"};
    for (int i = 0; i < 6; ++i)
        Persona::shared(Json(100 + i))
            ->loadData(Json{{"version", 1}, {"ts", 10}, {"nickname", names[i]}});
    const char *texts[] = {
        "Morning! The <b>harbour</b> drawings are in.",
        "Plans: <a href=\"https://example.com/plan\">example.com/plan</a>",
        "Can we meet at 3? I would like to go through the schedule for the second phase, the "
        "budget and who takes the site visits next week.",
        "Thanks.",
        "Notes from today:<br>1. Foundations done<br>2. Steel on Monday<br>3. Permits "
        "<i>pending</i>"};
    const qint64 start = QDateTime::currentDateTime().addDays(-30).toMSecsSinceEpoch();
    Json messages = Json::array();
    quint32 seed = 7;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        messages.push_back(Json{{"msgId", uid * 100000 + i},
                                {"poster", 100 + (i / (1 + (seed >> 28) % 4)) % 6},
                                {"uid", uid},
                                {"postDate", start + qint64(i) * 300000},
                                {"system_tags", ""},
                                {"people_tags", ""},
                                {"private_tags", ""},
                                {"public_tags", (seed >> 16) % 5 == 0 ? "plans" : ""},
                                {"read", (seed >> 8) % 3 != 0},
                                {"hold", (seed >> 12) % 7 == 0 ? 1 : 0},
                                {"text", texts[(seed >> 20) % 5]}});
    }
    return ChatChannel::fromSiteMap(Json{{"channelType", 2},
                                         {"linkId", uid},
                                         {"uid", uid},
                                         {"channelName", "Bench"},
                                         {"messages", messages}});
}

// Waits until the platform shows the window, so repaints really paint.
void waitExposed(QWidget &window)
{
    QElapsedTimer waited;
    waited.start();
    while ((!window.windowHandle() || !window.windowHandle()->isExposed()) &&
           waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

// Counts the paints of a view.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// One frame of a scroll: the new scroll value and what the event loop delivers for it at once
// (layout requests, then the window's update request, which paints what changed).
void scrollFrame(QScrollBar *bar, int value, FrameTimes &times)
{
    times.time([bar, value] {
        bar->setValue(value);
        QCoreApplication::sendPostedEvents();
    });
}

struct Held
{
    int built = 0;
    int widgets = 0;
};

Held heldBy(ChatMessageList &list)
{
    return Held{list.column()->builtCount(), int(list.findChildren<QWidget *>().size())};
}

// Runs the idle turns until the list has built what lies around the view; answers the turns'
// times.
std::vector<double> idleTurns(ChatMessageList &list)
{
    std::vector<double> turns;
    while (list.column()->workPending()) {
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::processEvents();
        turns.push_back(msSince(timer));
    }
    return turns;
}

struct Window
{
    QWidget host;
    ChatMessageList *list = nullptr;

    Window()
    {
        host.resize(viewWidth, viewHeight);
        host.setLayout(new QVBoxLayout);
        host.layout()->setContentsMargins(0, 0, 0, 0);
        host.show();
        waitExposed(host);
    }

    // Makes the list and paints its first frame; answers the time it took.
    double open(const QSharedPointer<ChatChannel> &channel)
    {
        QElapsedTimer timer;
        timer.start();
        list = new ChatMessageList(channel, nullptr, &host);
        host.layout()->addWidget(list);
        list->show();
        QCoreApplication::sendPostedEvents();
        host.repaint();
        return msSince(timer);
    }
};

void printFigures(const char *what, const FrameFigures &figures)
{
    std::printf("  %s: %d frames, slowest %.2f ms, median %.2f ms\n", what, figures.count,
                figures.slowest, figures.median);
}

// Frames by the clock and by this thread's processor time: a frame slow by the clock but not by
// its processor time waited for the machine, not for the list.
void printFrames(const char *what, const FrameTimes &times)
{
    printFigures(what, frameFiguresOf(times.wall));
    const FrameFigures cpu = frameFiguresOf(times.cpu);
    std::printf("    processor time: slowest %.2f ms, median %.2f ms; over 16 ms: %d frames by the "
                "clock, %d by processor time\n",
                cpu.slowest, cpu.median, framesOver16(times.wall), framesOver16(times.cpu));
}

void measureList(int count)
{
    // Fonts, icon pictures and the people's first pictures are made once for the whole client:
    // a small channel is opened and scrolled first.
    {
        Window warm;
        warm.open(benchChannel(1, 60));
        idleTurns(*warm.list);
        warm.list->scrollToRow(59);
        idleTurns(*warm.list);
    }

    Window window;
    const double openMs = window.open(benchChannel(2, count));
    const bool opened = window.list->rowCount() == count && window.list->isAtNewest();
    const FrameFigures ahead = frameFiguresOf(idleTurns(*window.list));
    const Held atNewest = heldBy(*window.list);
    std::printf("The client's list, %d messages in %dx%d (load average %.1f):\n", count, viewWidth,
                viewHeight, loadAverage());
    std::printf("  opened at the newest message and painted in %.1f ms%s (goal 200 ms: %.2fx)\n",
                openMs, opened ? "" : " (NOT at the newest)", openMs / 200.0);
    printFigures("then the idle turns that build a screen around the view", ahead);

    // A fling: frames of 120 px, each followed by the event loop's idle turn.
    QScrollBar *bar = window.list->scrollArea()->verticalScrollBar();
    FrameTimes frames;
    std::vector<double> turns;
    int mostHeld = 0;
    PaintCounter paints;
    window.list->scrollArea()->viewport()->installEventFilter(&paints);
    int framePaints = 0;
    while (bar->value() > 0) {
        const int before = paints.count;
        scrollFrame(bar, bar->value() - flingFrame, frames);
        framePaints += paints.count - before;
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::processEvents();
        turns.push_back(msSince(timer));
        mostHeld = std::max(mostHeld, window.list->column()->builtCount());
    }
    printFrames("fling to the oldest, scroll frames of 120 px", frames);
    std::printf("    the list painted %.2f times a frame\n",
                double(framePaints) / double(frames.wall.size()));
    printFigures("and the idle turns between them", frameFiguresOf(turns));
    std::printf("    idle turns over 16 ms: %d\n", framesOver16(turns));
    idleTurns(*window.list);
    const Held atOldest = heldBy(*window.list);

    // Back to the newest a screen per step, with no idle turn between the steps.
    FrameTimes steps;
    while (bar->value() < bar->maximum())
        scrollFrame(bar, bar->value() + window.list->scrollArea()->viewport()->height(), steps);
    printFrames("a screen per step back to the newest, no idle turns", steps);
    std::printf("  held: at the newest %d rows built (%d widgets), at the oldest %d (%d widgets), "
                "at most %d rows during the fling\n",
                atNewest.built, atNewest.widgets, atOldest.built, atOldest.widgets, mostHeld);
}

void measureSmallChannel(int count)
{
    Window window;
    window.open(benchChannel(3, count));
    idleTurns(*window.list);
    const Held held = heldBy(*window.list);
    std::printf("  a channel of %d for comparison: %d rows built (%d widgets) at the newest\n",
                count, held.built, held.widgets);
}

// Every message a bubble in one scroll area, as the list was before.
void measureYardstick(int count)
{
    const QSharedPointer<ChatChannel> channel = benchChannel(4, count);
    const QList<QSharedPointer<ChatMessage>> messages = channel->messages();
    QElapsedTimer timer;
    timer.start();
    QScrollArea area;
    area.resize(viewWidth, viewHeight);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    for (qsizetype row = messages.size() - 1; row >= 0; --row) {
        const auto author = messages[row]->persona();
        const bool above = row + 1 < messages.size() && messages[row + 1]->persona() == author;
        const bool below = row > 0 && messages[row - 1]->persona() == author;
        column->addWidget(new ChatMessageDisplay(messages[row], above, below));
    }
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.show();
    waitExposed(area);
    QCoreApplication::sendPostedEvents();
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    area.viewport()->repaint();
    const double openMs = msSince(timer);
    FrameTimes frames;
    QScrollBar *bar = area.verticalScrollBar();
    while (bar->value() > 0)
        scrollFrame(bar, bar->value() - flingFrame, frames);
    std::printf("Yardstick, every message built as a bubble in one scroll area: opened in %.0f ms, "
                "%d widgets\n",
                openMs, int(content->findChildren<QWidget *>().size()));
    printFrames("fling to the oldest, scroll frames of 120 px", frames);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // People's pictures are asked of a closed local port: nothing leaves the machine.
    ServiceConfig::setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9")));
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const bool yardstick = !(argc > 2 && std::strcmp(argv[2], "no-yardstick") == 0);

    measureList(count);
    measureSmallChannel(count / 10);
    if (yardstick)
        measureYardstick(count);
    return 0;
}
