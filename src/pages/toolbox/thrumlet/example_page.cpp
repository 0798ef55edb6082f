/*
 * Collects test commands in a queue and sends them together through the developer gateway. A tap
 * on a command pill puts its command into `m_queue`; "Send" empties the queue and starts one
 * coroutine for each entry, known by a marker in `m_active` until it ends. `refresh` shows both
 * counts and dresses the pills from colour roles that the build helpers stored as properties on
 * the widgets.
 */
#include "pages/toolbox/thrumlet/example_page.h"

#include "framework/detached.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/corvane/developer_commands.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/layout/flow_layout.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

namespace toolbox::thrumlet {

namespace {

constexpr QMargins pillPadding{12, 6, 12, 6};
constexpr int columnGap = 12;
constexpr int pillGap = 8;

StyledText *pillLabel(const QString &text, ColorRole color)
{
    auto *label = new StyledText(text, TextStyle{.fontSize = 17, .fontWeight = 700});
    label->setRole(TextRole::labelLarge);
    // Set again in `refresh` from the theme in force.
    label->setProperty("colorRole", int(color));
    return label;
}

PillBox *commandPill(const QString &text, ColorRole ground, ColorRole label, PillBox::Action onTap)
{
    PillBox::Options options;
    options.padding = pillPadding;
    options.radius = 1000;
    options.shrink = true;
    options.onTap = std::move(onTap);
    auto *pill = new PillBox(pillLabel(text, label), options);
    pill->setProperty("groundRole", int(ground));
    pill->setObjectName(text);
    pill->setAccessibleName(text);
    return pill;
}

StyledText *centredText()
{
    auto *text = new StyledText();
    text->setRole(TextRole::bodyLarge);
    text->setAlignment(Qt::AlignCenter);
    return text;
}

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Thrumlet"),
                        [](QWidget *) {
                            return ToolPageRoute{
                                [](QWidget *context) { return new ExamplePage(context); }};
                        },
                        {.route = QStringLiteral("thrumlet_test")});
}

// Works out the times from `now` alone. At 15:00 the first command spans the day from local
// midnight to its end, and the second asks from 14:59, 60 * 1000 ms earlier.
QList<ExamplePage::Command> ExamplePage::predefinedCommands(const QDateTime &now)
{
    const QDateTime midnight(now.date(), QTime(0, 0));
    return {
        {QStringLiteral("calendar.events.get"),
         Json{{"type", "home"},
              {"dates", Json::array({midnight.toMSecsSinceEpoch(),
                                     DateTimeEx::endOfDay(now).toMSecsSinceEpoch()})},
              {"rsvp", false},
              {"compliance", false}}},
        {QStringLiteral("clientdb.online.get"),
         Json{{"order", true}, {"from", now.toMSecsSinceEpoch() - 60 * 1000}}},
        {QStringLiteral("unknown.get"), Json::object()},
    };
}

// The commands are made once, as the page opens, so their times stay those of that moment however
// late they are sent.
ExamplePage::ExamplePage(QWidget *parent)
    : WatchingWidget(parent), m_commands(predefinedCommands(QDateTime::currentDateTime()))
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(columnGap, columnGap, columnGap, columnGap);
    layout->setSpacing(columnGap);
    layout->addStretch(1);

    m_entries = centredText();
    m_entries->setObjectName(QStringLiteral("entries"));
    layout->addWidget(m_entries);

    auto *pills = new QWidget;
    auto *flow = new FlowLayout(pills, pillGap, pillGap);
    for (const Command &command : std::as_const(m_commands)) {
        const QString name = command.first;
        PillBox *pill = commandPill(name, ColorRole::canvas, ColorRole::brandBlue,
                                    [this, name] { enqueue(name); });
        m_pills.append(pill);
        flow->addWidget(pill);
    }
    auto *pillRow = new QHBoxLayout;
    pillRow->addStretch(1);
    pillRow->addWidget(pills, 0);
    pillRow->addStretch(1);
    layout->addLayout(pillRow);

    m_send = commandPill(QStringLiteral("Send"), ColorRole::brandBlue, ColorRole::onBrand,
                         [this] { send(); });
    layout->addWidget(m_send, 0, Qt::AlignHCenter);

    m_activeText = centredText();
    m_activeText->setObjectName(QStringLiteral("active"));
    layout->addWidget(m_activeText);
    layout->addStretch(1);

    m_frame = new SettingsPageFrame(QStringLiteral("WORK"), column, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
}

ExamplePage::~ExamplePage()
{
    // Ended before the members are destroyed: a command that returns later sees its guard false
    // and leaves `m_active` alone.
    m_lifeline.end();
}

// An unknown name adds nothing; the same pill tapped twice queues its command twice.
void ExamplePage::enqueue(const QString &name)
{
    for (const Command &command : std::as_const(m_commands)) {
        if (command.first == name) {
            m_queue.append(command);
            break;
        }
    }
    watcher().markDirty();
}

void ExamplePage::send()
{
    const QList<Command> taken = std::exchange(m_queue, {});
    // Forgets commands still running from an earlier send. Their markers are not given out again,
    // so if 4 and 5 are still running and a new send takes 6 and 7, the end of 4 removes nothing
    // and the count stays 2.
    m_active.clear();
    for (const Command &command : taken)
        sendOne(command);
    watcher().markDirty();
}

void ExamplePage::sendOne(Command command)
{
    const int marker = m_nextMarker++;
    // Entered before the coroutine starts: a task runs at once, and should the command end without
    // a wait, its marker must be there to remove.
    m_active.insert(marker);
    // The lambda captures nothing and takes all by parameter: parameters are copied into the
    // coroutine's frame, while captures would go with the lambda object when `sendOne` returns,
    // which can be before the answer.
    auto run = [](ExamplePage *page, Lifeline::Guard alive, int marker,
                  Command command) -> QCoro::Task<> {
        try {
            co_await DeveloperCommands::gateway(command.first, command.second);
        } catch (const std::exception &) {
            // A failing command (an error answer, no session) only ends its marker.
        }
        if (!alive)
            co_return;
        page->m_active.remove(marker);
        page->watcher().markDirty();
    };
    // Not awaited, so the commands of one send run side by side.
    detached(run(this, m_lifeline.guard(), marker, std::move(command)),
             QStringLiteral("The gateway test's command"));
}

void ExamplePage::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    m_entries->setText(QStringLiteral("Entries: %1").arg(m_queue.size()));
    m_send->setVisible(!m_queue.isEmpty());
    m_activeText->setVisible(!m_active.isEmpty());
    m_activeText->setText(QStringLiteral("Active: %1").arg(m_active.size()));
    // A copy, so that adding "Send" for this pass does not lengthen `m_pills`.
    QList<PillBox *> pills = m_pills;
    pills.append(m_send);
    for (PillBox *pill : pills) {
        const auto ground = ColorRole(pill->property("groundRole").toInt());
        // The command pills are clear, outlined in the theme's separator; "Send" is filled.
        pill->setBackgroundColor(ground == ColorRole::canvas ? QColor(Qt::transparent)
                                                             : theme.color(ground));
        if (ground == ColorRole::canvas)
            pill->setBorder(BorderSide{theme.color(ColorRole::separator)});
        // Holds because `commandPill` gives a pill a `StyledText` as its child; another kind of
        // child would break the cast.
        auto *label = static_cast<StyledText *>(pill->child());
        // Starts from the label's own style, so size 17 and weight 700 stay and only the colour
        // changes.
        TextStyle style = label->textStyle();
        style.color = theme.color(ColorRole(label->property("colorRole").toInt()));
        label->setTextStyle(style);
    }
}

} // namespace toolbox::thrumlet
