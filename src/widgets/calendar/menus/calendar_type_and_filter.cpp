/*
 * Fills a menu card with three groups of rows, two of view types and one of filters, built from
 * the current settings. The constructor sets up the lasting parts, a holder within a scroller
 * within the card, and `refresh` swaps the content inside the holder. A tapped row calls a setter
 * on the settings and changes no row itself; the marks move with the next refresh. `typeRow` and
 * `filterRow` search by the object names that `buildGroups` gives the rows, so both sides must
 * form them alike.
 */
#include "widgets/calendar/menus/calendar_type_and_filter.h"

#include "utils/settings/settings.h"
#include "widgets/general/menu/menu.h"
#include "widgets/general/menu/menu_icon_row_value.h"
#include "widgets/general/menu/menu_seperator.h"
#include "widgets/general/menu/menu_seperator_vertical.h"
#include "widgets/general/scroll/column_scroll.h"
#include "widgets/svg/icon_resolver.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/svg/svg_string_source.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

SvgPictureView *menuPicture(const IconRef &icon)
{
    // An icon that does not resolve yields an empty picture, so its row is still built, with no
    // drawing, instead of going through a null pointer.
    const SvgStringSource *source = IconResolver::resolve(icon);
    return new SvgPictureView(source ? source->svg() : SvgPicture());
}

QVBoxLayout *groupColumn(QWidget *group, int padding)
{
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    return column;
}

} // namespace

CalendarTypeAndFilterMenu::CalendarTypeAndFilterMenu(bool vertical, QWidget *parent)
    : WatchingWidget(parent), m_vertical(vertical)
{
    setObjectName(QStringLiteral("calendarTypeAndFilterMenu"));
    setAccessibleName(tr("Calendar view and filter"));
    m_holder = new QWidget;
    auto *holderLayout = new QVBoxLayout(m_holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Where the window leaves the menu less height than its rows take (the column in a low
    // window at a large text scale), the rows scroll within the card.
    m_scroll = new ColumnScroll(m_holder);
    m_scroll->setObjectName(QStringLiteral("calendarTypeAndFilterRows"));
    layout->addWidget(new Menu(m_scroll, Menu::defaultPadding(), false));
}

MenuIconRowValue *CalendarTypeAndFilterMenu::typeRow(CalendarType type) const
{
    // The prefix keeps type rows and filter rows apart in one search tree, even if two enum
    // members share a name. Before the first refresh there is no content and the result is null.
    return m_content
               ? m_content->findChild<MenuIconRowValue *>(QStringLiteral("type_") + enumName(type))
               : nullptr;
}

MenuIconRowValue *CalendarTypeAndFilterMenu::filterRow(CalendarFilterType filter) const
{
    return m_content ? m_content->findChild<MenuIconRowValue *>(QStringLiteral("filter_") +
                                                                enumName(filter))
                     : nullptr;
}

void CalendarTypeAndFilterMenu::refresh()
{
    Settings *settings = Provider::of<Settings>(this);
    // A menu that was scrolled stays where the user left it while its rows are replaced.
    const int offset = m_scroll->verticalScrollBar()->value();
    // A row chosen in the menu changes the settings that build it.
    RetiredViews::retire(m_content);
    m_content = buildGroups(settings);
    m_holder->layout()->addWidget(m_content);
    // Shown now rather than on the next turn, so that the column is measured with it.
    m_content->show();
    m_scroll->fit();
    // The offset goes back after the fit because a scroll bar clamps its value to its range: set
    // while the range is still too short, the value would be cut down.
    m_scroll->verticalScrollBar()->setValue(offset);
}

QWidget *CalendarTypeAndFilterMenu::buildGroups(Settings *settings)
{
    // Without settings the menu marks agenda and the all filter as current, and a tap does nothing
    // because `target` is null.
    const CalendarType currentType = settings ? settings->calendarType() : CalendarType::agenda;
    const CalendarFilterType currentFilter =
        settings ? settings->calendarFilterType() : CalendarFilterType::all;
    QPointer<Settings> target = settings;

    // Capturing by reference works here because this lambda runs only within the present call.
    // `choose` lives on in the rows, so it copies the guarded `target`.
    const auto typeGroup = [&](const QList<CalendarType> &types) {
        auto *group = new QWidget;
        QVBoxLayout *column = groupColumn(group, m_vertical ? 0 : groupPadding);
        const std::function<void(const CalendarType &)> choose = [target](const CalendarType &t) {
            if (target)
                target->setCalendarType(t);
        };
        for (const CalendarType type : types) {
            // Disabled is tested first, so a type that is both disabled and current is drawn as
            // disabled, not as on.
            const PillBoxState state = CalendarTypes::disabled(type) ? PillBoxState::disabled
                                       : type == currentType         ? PillBoxState::on
                                                                     : PillBoxState::off;
            auto *row = new MenuIconRowValue(menuPicture(CalendarTypes::icon(type)),
                                             CalendarTypes::label(type), choose, type, state);
            row->setObjectName(QStringLiteral("type_") + enumName(type));
            row->setAccessibleName(CalendarTypes::label(type));
            column->addWidget(row);
        }
        // The stretch takes up spare height, so the rows stay packed at the top of a group that is
        // given more than they need.
        column->addStretch(1);
        return group;
    };

    auto *filters = new QWidget;
    QVBoxLayout *filterColumn = groupColumn(filters, m_vertical ? 0 : groupPadding);
    const std::function<void(const CalendarFilterType &)> chooseFilter =
        [target](const CalendarFilterType &filter) {
            if (target)
                target->setCalendarFilterType(filter);
        };
    // The loop follows the enum's own table, so a filter added there gets a row without a change
    // to this loop.
    for (const CalendarFilterType filter : enumTable<CalendarFilterType>().all()) {
        auto *row = new MenuIconRowValue(
            menuPicture(CalendarFilterTypes::icon(filter)), CalendarFilterTypes::label(filter),
            chooseFilter, filter, filter == currentFilter ? PillBoxState::on : PillBoxState::off);
        row->setObjectName(QStringLiteral("filter_") + enumName(filter));
        row->setAccessibleName(CalendarFilterTypes::label(filter));
        filterColumn->addWidget(row);
    }
    filterColumn->addStretch(1);

    // The array sets the order on display, whichever group was built first.
    QWidget *groups[] = {typeGroup(CalendarTypes::normalValues()),
                         typeGroup(CalendarTypes::weirdValues()), filters};
    auto *content = new QWidget;
    // The casts give both branches of the conditional one type; the two layout pointers do not
    // convert to each other.
    QBoxLayout *layout = m_vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(content))
                                    : static_cast<QBoxLayout *>(new QHBoxLayout(content));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int index = 0; index < 3; ++index) {
        // A separator goes before each group but the first, so three groups get two.
        if (index > 0) {
            if (m_vertical)
                layout->addWidget(new MenuSeperator);
            else
                layout->addWidget(new MenuSeperatorVertical);
        }
        // Upright: one column as narrow as its widest row; side by side: tops aligned.
        layout->addWidget(groups[index], 0, m_vertical ? Qt::Alignment() : Qt::AlignTop);
    }
    return content;
}
