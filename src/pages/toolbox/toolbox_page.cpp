/*
 * Shows the registered tools as rows that can be tapped. The constructor fills the registry and
 * lays out an empty column; refresh then watches the settings, reads the listed tools and replaces
 * the rows if the list has changed. A tap goes from the row to open, which pushes the tool's route
 * on the navigator.
 */
#include "pages/toolbox/toolbox_page.h"

#include "framework/navigator.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "pages/toolbox/toolbox_index.h"
#include "utils/settings/settings.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/layout/separator.h"
#include "widgets/general/scroll/in_view_column.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QVBoxLayout>

namespace {

QWidget *toolboxRow(const std::shared_ptr<ToolboxData> &entry)
{
    auto *row = new InkWell;
    row->setObjectName(entry->name());
    row->setAccessibleName(entry->name());
    row->setMinimumHeight(ToolboxPage::rowHeight);
    auto *line = new QVBoxLayout(row);
    line->setContentsMargins(ToolboxPage::rowPaddingX, 0, ToolboxPage::rowPaddingX, 0);
    auto *name = new StyledText(entry->name());
    name->setRole(TextRole::bodyLarge);
    line->addWidget(name, 0, Qt::AlignVCenter);
    // Weak, so that a row does not keep its tool alive; once the entry is gone, a tap does
    // nothing.
    std::weak_ptr<ToolboxData> held = entry;
    row->setOnTap([held] {
        if (const auto tool = held.lock())
            ToolboxPage::open(*tool);
    });
    return row;
}

} // namespace

ToolboxPage::ToolboxPage(QWidget *parent)
    : WatchingWidget(parent), m_list(new InViewColumn), m_listLayout(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("ToolboxPage"));
    // The registry is made anew at every opening.
    ToolboxIndex::init();
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // Stays the last item: refresh inserts from index 0, so the rows sit above the stretch and
    // keep to the top.
    m_listLayout->addStretch(1);
    m_frame = new SettingsPageFrame(QStringLiteral("Toolbox"), SettingsPageFrame::scrolling(m_list),
                                    this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

void ToolboxPage::open(const ToolboxData &entry)
{
    if (const auto navigator = Navigator::instance())
        navigator->push(ToolboxPageRoute(entry.route()));
}

void ToolboxPage::refresh()
{
    // The list follows the preferences; it shows the registry as it is at this build, built
    // anew only when that differs from what it shows.
    Provider::of<Settings>(this);
    const QList<std::shared_ptr<ToolboxData>> listed = ToolboxData::listed();
    // Shared pointers compare by address, so a tool registered anew counts as a change even under
    // the same name. `m_built` lets the first pass through even when the list is empty.
    if (m_built && listed == m_shown)
        return;
    m_built = true;
    m_shown = listed;
    // `m_views` holds rows and dividers alike. `m_rows` points to some of the same widgets, so it
    // is only cleared.
    for (QWidget *view : std::as_const(m_views))
        RetiredViews::retire(view);
    m_views.clear();
    m_rows.clear();
    // Layout position of the next view. Three tools give row, divider, row, divider, row at
    // positions 0 to 4, with the stretch after them.
    int at = 0;
    for (const auto &entry : listed) {
        if (!m_rows.isEmpty()) {
            auto *divider = new Separator;
            m_listLayout->insertWidget(at++, divider);
            m_views << divider;
        }
        QWidget *row = toolboxRow(entry);
        m_listLayout->insertWidget(at++, row);
        m_views << row;
        m_rows << row;
    }
}
