/*
 * Turns the shared registry of settings entries into a column of tappable tiles and decides where
 * a tap leads. The constructor refills the registry and leaves the column empty but for a closing
 * stretch; `refresh` then puts the tiles and their separators ahead of that stretch, reading the
 * registry anew at each build. A tile's tap calls `open`, which tests the entry's route with
 * `rxUrl` to choose between the browser and a page inside the application.
 */
#include "pages/settings/settings_page.h"

#include "framework/detached.h"
#include "framework/navigator.h"
#include "pages/settings/setting_data.h"
#include "pages/settings/settings_index.h"
#include "pages/settings/settings_page_frame.h"
#include "utils/settings/settings.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/layout/separator.h"
#include "widgets/general/links/corvane_url.h"
#include "widgets/general/scroll/in_view_column.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QWidget *settingsTile(SettingsPage *page, const std::shared_ptr<SettingData> &entry)
{
    auto *tile = new InkWell;
    tile->setObjectName(entry->name());
    tile->setAccessibleName(entry->name());
    tile->setMinimumHeight(SettingsPage::tileHeight);
    auto *lines = new QVBoxLayout(tile);
    lines->setContentsMargins(SettingsPage::tilePaddingX, 8, SettingsPage::tilePaddingX, 8);
    lines->setSpacing(2);
    // An entry without a title builder and one whose builder returns null both fall back to the
    // plain name.
    QWidget *title = entry->titleWidgetBuilder() ? entry->titleWidgetBuilder()(page) : nullptr;
    if (!title) {
        auto *text = new StyledText(entry->name());
        text->setRole(TextRole::bodyLarge);
        title = text;
    }
    lines->addWidget(title);
    // A description builder wins over the description text: if it returns null the tile has no
    // second line, even when a text is set.
    QWidget *second = nullptr;
    if (entry->descriptionWidgetBuilder())
        second = entry->descriptionWidgetBuilder()(page);
    else if (entry->description())
        second = new StyledText(*entry->description());
    if (second)
        lines->addWidget(second);
    // Held weakly, so that a tile does not keep its entry alive; a tap after the entry is gone
    // does nothing.
    std::weak_ptr<SettingData> held = entry;
    tile->setOnTap([page, held] {
        if (const auto shown = held.lock())
            page->open(*shown);
    });
    return tile;
}

} // namespace

SettingsPage::SettingsPage(QWidget *parent)
    : WatchingWidget(parent), m_list(new InViewColumn), m_listLayout(new QVBoxLayout(m_list))
{
    // The registry is made anew at every opening.
    SettingsIndex::init();
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_listLayout->addStretch(1);
    m_frame = new SettingsPageFrame(QStringLiteral("Settings"),
                                    SettingsPageFrame::scrolling(m_list), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

const QRegularExpression &SettingsPage::rxUrl()
{
    // Compiled once, at the first call. The match is anchored and case-sensitive, so the scheme
    // has to stand in lower case at the very start of the route.
    static const QRegularExpression rx(QStringLiteral("^https?\\:"));
    return rx;
}

void SettingsPage::open(const SettingData &entry)
{
    if (rxUrl().match(entry.route()).hasMatch()) {
        detached(corvaneUrl(this, entry.route()), QStringLiteral("Opening ") + entry.name());
        return;
    }
    if (const auto navigator = Navigator::instance()) {
        const QString path = QStringLiteral("/settings/") + entry.route();
        navigator->push(Route{QStringLiteral("SettingsPageRoute"),
                              path,
                              {{QStringLiteral("page"), entry.route()}},
                              SettingsPageRouteArgs{entry.route(), std::nullopt},
                              {},
                              {}});
    }
}

void SettingsPage::refresh()
{
    // The list follows the preferences; it shows the registry as it is at this build.
    Provider::of<Settings>(this);
    // `m_rows` holds the separators as well as the tiles, so both leave the list together.
    for (QWidget *row : std::as_const(m_rows))
        RetiredViews::retire(row);
    m_rows.clear();
    m_tiles.clear();
    const QList<std::shared_ptr<SettingData>> entries = SettingData::all();
    // The position in the layout, counting separators: three entries put tiles at 0, 2 and 4 and
    // separators at 1 and 3, with the stretch still behind them.
    int at = 0;
    for (const auto &entry : entries) {
        if (!m_tiles.isEmpty()) {
            auto *divider = new Separator;
            m_listLayout->insertWidget(at++, divider);
            m_rows << divider;
        }
        QWidget *tile = settingsTile(this, entry);
        m_listLayout->insertWidget(at++, tile);
        m_rows << tile;
        m_tiles << tile;
    }
}
