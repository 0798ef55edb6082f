/*
 * Builds the timers page from a fixed table, one row widget per entry, stacked in a scrolling
 * column inside the settings frame. The page only settles durations, repeats and real waiting
 * times; each row then runs its own timers and keeps its own state, so rows can run side by side.
 */
#include "pages/toolbox/timers/example_page.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "pages/toolbox/timers/timer_example.h"

#include <QVBoxLayout>

namespace toolbox::timers {

namespace {

struct TimerRow
{
    std::chrono::seconds duration;
    int repeat;
};

constexpr TimerRow timerRows[] = {
    {std::chrono::seconds(5), 1},   {std::chrono::seconds(30), 1}, {std::chrono::seconds(60), 1},
    {std::chrono::seconds(300), 1}, {std::chrono::seconds(5), 3},  {std::chrono::seconds(60), 10},
};

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Timers"), [](QWidget *) {
        return ToolPageRoute{[](QWidget *context) { return new ExamplePage(context); }};
    });
}

ExamplePage::ExamplePage(QWidget *parent, Wait wait) : QWidget(parent)
{
    setObjectName(QStringLiteral("TimersExample"));
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const TimerRow &row : timerRows) {
        const std::chrono::milliseconds duration = row.duration;
        // Without a `wait` function the row gets nullopt and waits the full duration. With one,
        // the label still names the duration, while the timer runs for the returned time.
        auto *example = new TimerExample(duration, row.repeat, nullptr,
                                         wait ? std::optional(wait(duration)) : std::nullopt);
        m_rows.append(example);
        rows->addWidget(example);
    }
    rows->addStretch(1);
    m_frame =
        new SettingsPageFrame(QStringLiteral("Timers"), SettingsPageFrame::scrolling(column), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

} // namespace toolbox::timers
