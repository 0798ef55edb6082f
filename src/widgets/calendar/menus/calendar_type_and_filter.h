#pragma once

#include "utils/settings/calendar_filter_type.h"
#include "utils/settings/calendar_type.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

class ColumnScroll;
class MenuIconRowValue;
class Settings;

// The calendar's type-and-filter menu: the view types outside the second group, those of the
// second group, then the three filters, each a row with its icon and label. The current type
// and filter are on; a type that is not drawn yet is faded but still answers a tap. Choosing a
// row changes `Settings` and leaves the menu open, so the user sees the choice take effect.
// `vertical` stacks the groups in one column (a narrow window); otherwise they stand side by
// side. The rows are built anew whenever `Settings` notifies. Given less height than its rows
// take, the menu scrolls them.
class CalendarTypeAndFilterMenu : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int groupPadding = 6;

    explicit CalendarTypeAndFilterMenu(bool vertical, QWidget *parent = nullptr);

    bool isVertical() const { return m_vertical; }
    // The row of a type or filter as last built (named by the member's name).
    MenuIconRowValue *typeRow(CalendarType type) const;
    MenuIconRowValue *filterRow(CalendarFilterType filter) const;

protected:
    void refresh() override;

private:
    QWidget *buildGroups(Settings *settings);

    bool m_vertical;
    ColumnScroll *m_scroll;
    QWidget *m_holder;
    QPointer<QWidget> m_content;
};
