/*
 * Shows a row of chips for each command name the transport knows and writes the hold picked back
 * to the transport, where the holds are kept. refresh() adds items for names not listed yet, then
 * sets the chips of every item from the transport's entries. A click runs choose(), which stores
 * the hold and touches no chip; the page follows through the watched commandInfosChanged signal.
 */
#include "pages/toolbox/debug_tools/example_page.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/extensions/duration_ex.h"
#include "widgets/general/controls/pill_box_radio.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace std::chrono;

namespace toolbox::debug_tools {

namespace {

constexpr QMargins listMargins{6, 12, 6, 12};
constexpr int itemInset = 6;
constexpr int nameGap = 12;
constexpr int chipGap = 6;

// Only for show: the transport and m_chips know this entry by its empty name.
QString itemName(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Default") : name;
}

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Delay specific Corvane Commands"),
                        [](QWidget *) {
                            return ToolPageRoute{
                                [](QWidget *context) { return new ExamplePage(nullptr, context); }};
                        },
                        {.route = QStringLiteral("debug_tools")});
}

const QList<ExamplePage::Delay> &ExamplePage::delayChoices()
{
    // Each hold turns into microseconds, so 5 s is kept as 5,000,000. The order matters beyond the
    // screen: refresh() pairs choice i with chip i.
    static const QList<Delay> choices{std::nullopt, seconds(5),  seconds(10),
                                      seconds(30),  seconds(60), seconds(120)};
    return choices;
}

QString ExamplePage::choiceLabel(const Delay &delay)
{
    if (!delay)
        return QStringLiteral("Off");
    return DurationEx::shortText(*delay, {.noSeconds = false});
}

ExamplePage::ExamplePage(Corvane *client, QWidget *parent)
    : WatchingWidget(parent), m_client(client)
{
    auto *column = new QWidget;
    m_items = new QVBoxLayout(column);
    m_items->setContentsMargins(listMargins);
    m_items->setSpacing(0);
    // This stretch stays the last entry of the layout, and refresh() counts on it when it picks
    // the place for a new item.
    m_items->addStretch(1);
    m_frame = new SettingsPageFrame(QStringLiteral("Delay Specific Corvane Commands"),
                                    SettingsPageFrame::scrolling(column), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
}

// Looked up at each call and may be null, in which case both callers do nothing. m_client turns
// null by itself when the client given to the constructor is destroyed, and the search then goes
// on to the view tree and last to the existing client.
Corvane *ExamplePage::client()
{
    if (m_client)
        return m_client;
    Corvane *found = Provider::of<Corvane>(this);
    return found ? found : Corvane::existing();
}

void ExamplePage::choose(const QString &name, const Delay &delay)
{
    Corvane *corvane = client();
    if (!corvane)
        return;
    CorvaneTransport &transport = corvane->transport();
    // "Off" is an entry without a hold: `copyWith` would keep the old one.
    const CorvaneCommandInfo current = transport.getCommandInfo(name);
    transport.setCommandInfo(name, delay ? current.copyWith(delay)
                                         : CorvaneCommandInfo{current.key, std::nullopt});
}

QWidget *ExamplePage::makeItem(const QString &name)
{
    auto *item = new QWidget;
    item->setObjectName(itemName(name));
    auto *layout = new QVBoxLayout(item);
    layout->setContentsMargins(0, itemInset, 0, itemInset);
    layout->setSpacing(nameGap);
    auto *title = new StyledText(itemName(name));
    title->setRole(TextRole::titleMedium);
    layout->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setSpacing(chipGap);
    row->addStretch(1);
    QList<PillBoxRadioBase *> chips;
    for (const Delay &delay : delayChoices()) {
        // The chip starts off, and the refresh() pass that makes the item sets its state. Its
        // handler keeps a copy of the raw name, empty for "Default", since choose() needs that as
        // the key.
        auto *chip = new PillBoxRadio<Delay>(
            delay, PillBoxState::off, [this, name](const Delay &chosen) { choose(name, chosen); },
            choiceLabel(delay));
        // Screen readers hear which command the choice is for.
        chip->setAccessibleName(choiceLabel(delay));
        chip->setAccessibleDescription(itemName(name));
        chips.append(chip);
        row->addWidget(chip);
    }
    row->addStretch(1);
    layout->addLayout(row);
    m_chips.insert(name, chips);
    return item;
}

void ExamplePage::refresh()
{
    Corvane *corvane = client();
    if (!corvane)
        return;
    CorvaneTransport &transport = corvane->transport();
    watcher().watch(&transport, &CorvaneTransport::commandInfosChanged);
    // Names only join, in order: new ones are appended before the closing stretch.
    const QStringList names = transport.commandNames();
    // With 3 names listed and 5 known, only items 3 and 4 are built. The layout then counts 4
    // entries with the stretch, so the first new item goes in at index 3.
    for (qsizetype i = m_names.size(); i < names.size(); ++i) {
        m_items->insertWidget(m_items->count() - 1, makeItem(names[i]));
        m_names.append(names[i]);
    }
    for (const QString &name : std::as_const(m_names)) {
        const Delay delay = transport.getCommandInfo(name).delay;
        const QList<PillBoxRadioBase *> chips = m_chips.value(name);
        for (qsizetype i = 0; i < chips.size(); ++i) {
            // Both sides are optionals: no hold equals the "Off" choice, and a hold that is no
            // choice, say 7 s, leaves all six chips off.
            chips[i]->setState(delayChoices()[i] == delay ? PillBoxState::on : PillBoxState::off);
            chips[i]->setAccessibleChecked(delayChoices()[i] == delay);
        }
    }
}

} // namespace toolbox::debug_tools
