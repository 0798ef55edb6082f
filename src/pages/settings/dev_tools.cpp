/*
 * Builds the developer options page from one static table whose entries pair the texts of a row
 * with a getter and a setter on `Settings`. The constructor lays out only the frame and an empty
 * scrolling column. `refresh` then fills the column with a block of switches read from the
 * settings, and replaces that block as a whole on the next run. A flipped switch only calls its
 * setter; the page keeps no copy of the values.
 */
#include "pages/settings/dev_tools.h"

#include "pages/settings/setting_data.h"
#include "pages/settings/settings_page_frame.h"
#include "utils/settings/settings.h"
#include "widgets/general/menu/menu_section_title.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QVBoxLayout>

const QList<DevTools::Option> &DevTools::options()
{
    // Entries of one section must stay adjacent, because `refresh` adds a title whenever the
    // section differs from the entry before. Three "Overlays", one "Startup" and three "General"
    // entries give three titles; one more "Overlays" entry at the end would add a second
    // "Overlays" title. Labels must differ from each other, as `row` finds a row by its label.
    static const QList<Option> all = {
        {QStringLiteral("Overlays"), QStringLiteral("Show floating theme button"),
         QStringLiteral("Shows a floating theme button on all screens"),
         [](Settings &s) { return s.showDevFloatingThemeButton(); },
         [](Settings &s, bool v) { s.setShowDevFloatingThemeButton(v); }},
        {QStringLiteral("Overlays"), QStringLiteral("Show floating text size button"),
         QStringLiteral("Shows a floating text size button on all screens"),
         [](Settings &s) { return s.showDevFloatingTextButton(); },
         [](Settings &s, bool v) { s.setShowDevFloatingTextButton(v); }},
        {QStringLiteral("Overlays"), QStringLiteral("Floating buttons at top"),
         QStringLiteral("Floating debug buttons at top of the screen"),
         [](Settings &s) { return s.showDevFloatingTop(); },
         [](Settings &s, bool v) { s.setShowDevFloatingTop(v); }},
        {QStringLiteral("Startup"), QStringLiteral("Clear cache on startup"),
         QStringLiteral("Clear cache when the app starts"),
         [](Settings &s) { return s.clearCacheOnStart(); },
         [](Settings &s, bool v) { s.setClearCacheOnStart(v); }},
        {QStringLiteral("General"), QStringLiteral("Show toolbox"),
         QStringLiteral("Shows the toolbox on the main desktop"),
         [](Settings &s) { return s.showToolbox(); },
         [](Settings &s, bool v) { s.setShowToolbox(v); }},
        {QStringLiteral("General"), QStringLiteral("Show debug info"),
         QStringLiteral("Show extra ids and other buttons"),
         [](Settings &s) { return s.showDebugStuff(); },
         [](Settings &s, bool v) { s.setShowDebugStuff(v); }},
        {QStringLiteral("General"), QStringLiteral("Enable all services"),
         QStringLiteral("Enable all services.  If disabled these will most likely be experemental "
                        "or placeholders"),
         [](Settings &s) { return s.enableAllServices(); },
         [](Settings &s, bool v) { s.setEnableAllServices(v); }},
    };
    return all;
}

DevTools::DevTools(QWidget *parent)
    : WatchingWidget(parent), m_column(new QWidget), m_columnLayout(new QVBoxLayout(m_column))
{
    setObjectName(QStringLiteral("DevTools"));
    m_columnLayout->setContentsMargins(12, 6, 12, 12);
    m_columnLayout->setSpacing(0);
    // Takes the spare height below the rows; `refresh` inserts above it, so it stays last.
    m_columnLayout->addStretch(1);
    m_frame = new SettingsPageFrame(QStringLiteral("Dev Tools"),
                                    SettingsPageFrame::scrolling(m_column), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

QWidget *DevTools::row(const QString &label) const
{
    // Searches by the object name that `refresh` sets, so the label must match exactly. The answer
    // is null while no rows are built, and a found row is replaced at the next `refresh`.
    return m_rows ? m_rows->findChild<QWidget *>(label) : nullptr;
}

void DevTools::refresh()
{
    // A switch of these rows asked for this build, in its own tap.
    RetiredViews::retire(m_rows);
    // Cleared before the early return, so that without settings `row` answers null instead of
    // searching the retired block.
    m_rows = nullptr;
    Settings *settings = Provider::of<Settings>(this);
    if (!settings)
        return;
    // The switch callbacks outlive this call, so they hold a guarded pointer, and a flip after the
    // settings are gone does nothing.
    QPointer<Settings> held(settings);
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QString section;
    for (const Option &option : options()) {
        if (option.section != section) {
            section = option.section;
            column->addWidget(new MenuSectionTitle(section));
        }
        auto set = option.set;
        QWidget *row = SettingsMenuRow::onOffSwitch(option.label, option.get(*settings),
                                                    [held, set](bool value) {
                                                        if (held)
                                                            set(*held, value);
                                                    });
        row->setObjectName(option.label);
        row->setToolTip(option.tooltip);
        column->addWidget(row);
    }
    m_columnLayout->insertWidget(0, rows);
    m_rows = rows;
}

void DevTools::init()
{
    // Registering creates no page; the inner builder makes a new one on each call, as a child of
    // the context it is given.
    SettingData::create(QStringLiteral("Dev tools"), {.pageRoute = [](QWidget *) {
                            return SettingPageRoute{
                                [](QWidget *context) { return new DevTools(context); }};
                        }});
}
