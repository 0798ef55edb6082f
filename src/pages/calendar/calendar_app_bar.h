#pragma once

#include "utils/settings/calendar_filter_type.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

#include <optional>

class DayController;
class ItemListView;
class ItemScrollController;
class PageController;
class PillBox;
class Settings;
class StyledText;

// The calendar page's title bar (the service bar above the calendar): the title row with the
// date pill in the middle (the month chooser; a double click goes to today), the calendar type
// and filter pill at the left with its Next mark and the invitations badge, and the options
// button at the right; below it the strip of day cells. It follows the shown day
// (`DayController`), the preferences, the invitations and the date.
//
// Today is the day number of the view clock when the bar is drawn, drawn again when the date
// moves on (`Today`): the cells, the date's colour and the Next mark compare with it.
class CalendarAppBar : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 144;
    static constexpr int padding = 6;
    static constexpr int titleHeight = 40;
    static constexpr int stripGap = 12;
    static constexpr int stripHeight = 80;
    static constexpr int typeLeft = 20;
    static constexpr int typeWidth = 30;
    static constexpr int badgeGap = 12;
    static constexpr int badgeSize = 30;
    static constexpr int moreSize = 40;
    static constexpr int moreGap = 12;
    static constexpr int nextMarkSize = 18;
    static constexpr int nextIconSize = 15;
    static constexpr int nextMarkRight = -5;
    static constexpr double dateFontSize = 17;

    CalendarAppBar(PageController *pages, ItemScrollController *strip, DayController *days,
                   QWidget *parent = nullptr);
    ~CalendarAppBar() override;

    PillBox *datePill() const { return m_datePill; }
    StyledText *dateText() const { return m_dateText; }
    PillBox *typePill() const { return m_typePill; }
    // The Next mark at the type pill's corner (hidden unless Next is on and today is shown).
    QWidget *nextMark() const { return m_nextMark; }
    // The invitations badge, or null without invitations.
    PillBox *invitesBadge() const { return m_invites; }
    PillBox *moreButton() const { return m_more; }
    ItemListView *strip() const { return m_strip; }
    int today() const { return m_today; }

    // The badge's text for a number of invitations: the number up to 99, then "99+".
    static QString invitesText(qsizetype count);

    // A double click on the date or on a cell: on today's page toggles Next; elsewhere moves
    // the pages to today (an animation when near, a jump from afar) and centres it in the strip.
    void goToTodayOrToggleNext();
    // Next on (remembering the filter before it) or off (back to the remembered filter, `all`
    // without one). The memory lasts as long as the process.
    static void toggleNext(Settings &settings);
    static std::optional<CalendarFilterType> filterBeforeNext();
    static void resetProcessState();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void refresh() override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place();
    void orderTabChain();
    void datePillTap();
    QWidget *buildCell(int day);

    QPointer<PageController> m_pages;
    QPointer<ItemScrollController> m_stripController;
    QPointer<DayController> m_days;
    int m_today;
    PillBox *m_datePill;
    StyledText *m_dateText;
    PillBox *m_typePill;
    QWidget *m_nextMark;
    PillBox *m_invites = nullptr;
    StyledText *m_invitesText = nullptr;
    PillBox *m_more;
    ItemListView *m_strip;
    bool m_centred = false;
};
