// A timed tool: a chat channel of 5,000 messages shown as bubbles in a scrolling list, scrolled
// one screen at a time from the newest message to the oldest. Each step builds and lays out the
// bubbles that come into view, drops those that leave it, and paints the view; the tool prints
// the slowest and the median step. A second pass puts all 5,000 bubbles into one scroll area
// and scrolls it the same way, showing that bubbles outside the view cost nothing to paint.
//
//   build-release/bench/chat_scroll/bench_chat_scroll [messages] [steps]

#include "support/frame_figures.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/persona.h"
#include "utils/service_config.h"
#include "widgets/general/chat/chat_message_display.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int viewWidth = 600;
constexpr int viewHeight = 800;

// The rows of a channel, built only while in view: a list keeps each row's measured height
// (an estimate until it was built once) and places the built bubbles by those heights.
class LazyBubbleList : public QWidget
{
public:
    explicit LazyBubbleList(QList<QSharedPointer<ChatMessage>> messages)
        : m_messages(std::move(messages)), m_heights(m_messages.size(), estimate)
    {
        resize(viewWidth, viewHeight);
    }

    int contentHeight() const
    {
        int sum = 0;
        for (const int h : m_heights)
            sum += h;
        return sum;
    }

    // Shows the rows from `offset` down; answers how many bubbles were built anew.
    int scrollTo(int offset)
    {
        int built = 0;
        int top = 0;
        int row = 0;
        while (row < m_heights.size() && top + m_heights[row] <= offset)
            top += m_heights[row++];
        std::map<int, ChatMessageDisplay *> keep;
        int y = top - offset;
        for (; row < m_messages.size() && y < height(); ++row) {
            ChatMessageDisplay *bubble = m_built.value(row);
            if (!bubble) {
                const auto author = m_messages[row]->persona();
                const bool above = row > 0 && m_messages[row - 1]->persona() == author;
                const bool below =
                    row + 1 < m_messages.size() && m_messages[row + 1]->persona() == author;
                bubble = new ChatMessageDisplay(m_messages[row], above, below, false, this);
                bubble->show();
                ++built;
            }
            const int h = bubble->heightForWidth(width());
            m_heights[row] = h;
            bubble->setGeometry(0, y, width(), h);
            keep[row] = bubble;
            y += h;
        }
        for (auto it = m_built.begin(); it != m_built.end(); ++it)
            if (!keep.count(it.key()))
                delete it.value();
        m_built.clear();
        for (const auto &[index, bubble] : keep)
            m_built.insert(index, bubble);
        return built;
    }

private:
    static constexpr int estimate = 80;
    QList<QSharedPointer<ChatMessage>> m_messages;
    QList<int> m_heights;
    QHash<int, ChatMessageDisplay *> m_built;
};

QList<QSharedPointer<ChatMessage>> channelMessages(int count)
{
    QList<QSharedPointer<Persona>> people;
    const char *names[] = {"Ann Lee",  "Bo Marsh",   "Cy Okafor",
                           "Dee Park", "Eli Moreau", "Fay Quinn"};
    for (int i = 0; i < 6; ++i) {
        auto person = Persona::shared(Json(100 + i));
        person->loadData(Json{{"version", 1}, {"ts", 10}, {"nickname", names[i]}});
        people << person;
    }
    const QStringList texts{
        QStringLiteral("Morning! The <b>harbour</b> drawings are in."),
        QStringLiteral("Plans: <a href=\"https://example.com/plan\">example.com/plan</a>"),
        QStringLiteral("Can we meet at 3? I would like to go through the schedule for the "
                       "second phase, the budget and who takes the site visits next week."),
        QStringLiteral("Thanks."),
        QStringLiteral("Notes from today:<br>1. Foundations done<br>2. Steel on Monday<br>3. "
                       "Permits <i>pending</i>")};
    QList<QSharedPointer<ChatMessage>> messages;
    const QDateTime start = QDateTime::currentDateTime().addDays(-30);
    quint32 seed = 7;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        ChatMessageOptions options;
        // Runs of one author: a new author every few messages.
        options.persona = people[(i / (1 + (seed >> 28) % 4)) % people.size()];
        options.read = (seed >> 8) % 3 != 0;
        options.hold = (seed >> 12) % 7 == 0 ? HoldType::hot : HoldType::cold;
        if ((seed >> 16) % 5 == 0)
            options.publicTags = QStringLiteral("plans");
        options.postDate = start.addSecs(i * 300);
        messages << ChatMessage::create(texts[int((seed >> 20) % texts.size())], options);
    }
    return messages;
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

// Counts the paint events the bubbles of a view receive.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Scrolls the lazy list one screen at a time: build, lay out and paint per step. The window is
// a real one of the platform (offscreen in CI), painted through its backing store.
FrameFigures lazyPass(const QList<QSharedPointer<ChatMessage>> &messages, int maxSteps, int &built,
                      FrameFigures &buildOnly)
{
    LazyBubbleList list(messages);
    list.show();
    waitExposed(list);
    // Fonts, icon pictures and the first avatars are made once for the whole client: the
    // first screen is built and painted before the clock runs.
    list.scrollTo(0);
    list.repaint();
    list.scrollTo(viewHeight);
    list.repaint();
    std::vector<double> times;
    std::vector<double> builds;
    built = 0;
    for (int step = 0, offset = 0; step < maxSteps && offset < list.contentHeight();
         ++step, offset += viewHeight) {
        QElapsedTimer timer;
        timer.start();
        built += list.scrollTo(offset);
        QCoreApplication::sendPostedEvents();
        builds.push_back(timer.nsecsElapsed() / 1e6);
        list.repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    buildOnly = frameFiguresOf(builds);
    return frameFiguresOf(times);
}

// Every bubble built up front in one scroll area; each step moves by one screen and paints.
FrameFigures fullPass(const QList<QSharedPointer<ChatMessage>> &messages, int maxSteps,
                      double &buildMs, double &paintedPerStep)
{
    QElapsedTimer build;
    build.start();
    QScrollArea area;
    area.resize(viewWidth, viewHeight);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    for (int row = 0; row < messages.size(); ++row) {
        const auto author = messages[row]->persona();
        const bool above = row > 0 && messages[row - 1]->persona() == author;
        const bool below = row + 1 < messages.size() && messages[row + 1]->persona() == author;
        column->addWidget(new ChatMessageDisplay(messages[row], above, below));
    }
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.show();
    waitExposed(area);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    area.viewport()->repaint();
    buildMs = build.nsecsElapsed() / 1e6;
    std::vector<double> times;
    PaintCounter counter;
    for (auto *bubble : content->findChildren<ChatMessageDisplay *>(Qt::FindDirectChildrenOnly))
        bubble->installEventFilter(&counter);
    QScrollBar *bar = area.verticalScrollBar();
    for (int step = 0; step < maxSteps && bar->value() < bar->maximum(); ++step) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(bar->value() + area.viewport()->height());
        QCoreApplication::sendPostedEvents();
        area.viewport()->repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    paintedPerStep = times.empty() ? 0 : double(counter.paints) / double(times.size());
    return frameFiguresOf(times);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // People's pictures are asked of a closed local port: nothing leaves the machine.
    ServiceConfig::setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9")));
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const auto messages = channelMessages(count);

    int built = 0;
    FrameFigures buildOnly;
    const FrameFigures lazy = lazyPass(messages, steps, built, buildOnly);
    std::printf("Built in view only: %d messages, %d steps of one screen (%dx%d), %d bubbles "
                "built; slowest step %.2f ms, median %.2f ms (building and laying out alone: "
                "slowest %.2f ms, median %.2f ms)\n",
                count, lazy.count, viewWidth, viewHeight, built, lazy.slowest, lazy.median,
                buildOnly.slowest, buildOnly.median);
    double buildMs = 0;
    double painted = 0;
    const FrameFigures full = fullPass(messages, steps, buildMs, painted);
    std::printf("All built in one scroll area (%.0f ms to build and lay out): %d steps; slowest "
                "step %.2f ms, median %.2f ms; %.1f of %d bubbles painted per step\n",
                buildMs, full.count, full.slowest, full.median, painted, count);
    return 0;
}
