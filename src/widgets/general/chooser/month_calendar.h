#pragma once

#include "widgets/general/chooser/calendar_format.h"
#include "widgets/view/watching_widget.h"

#include <QDate>
#include <QList>
#include <QPointer>

#include <functional>

class DayCell;
class PillBox;
class PillBoxButton;
class StyledText;
class SvgPictureView;

// A calendar of whole weeks to pick a day from: a header with the shown month's name, a button
// that switches between the month, two weeks and one week (`CalendarFormat`) and arrows to the
// earlier and later pages, a row of weekday names from the week start, and the days. Only days
// from `firstDay` to `lastDay` can be picked; the others are greyed. The selected day is
// circled, today is marked.
//
// The view keeps the page it shows (`focusedDay`), the selected day and the format itself; a
// picked day and a new format are also told to the owner.
class MonthCalendar : public WatchingWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QDate firstDay;
        QDate lastDay;
        // The day whose page shows first.
        QDate focusedDay;
        QDate selectedDay;
        CalendarFormat format = CalendarFormat::month;
        std::function<void(QDate)> onDaySelected;
        std::function<void(CalendarFormat)> onFormatChanged;
    };

    // A row's height before the text scale, and the widest the days spread.
    static constexpr double rowHeight = 44;
    static constexpr int maxWidth = 7 * 64;

    explicit MonthCalendar(Options options, QWidget *parent = nullptr);

    QDate focusedDay() const { return m_focused; }
    QDate selectedDay() const { return m_selected; }
    CalendarFormat format() const { return m_format; }
    int weekStart() const { return m_weekStart; }
    // "December 2026": the month of the focused day.
    QString title() const;

    // The days shown, whole weeks from `weekStart` (1 Monday … 7 Sunday): every week that holds
    // a day of the focused day's month, or the week of the focused day and the next, or that
    // week alone.
    static QList<QDate> shownDays(QDate focused, CalendarFormat format, int weekStart);
    QList<QDate> shownDays() const { return shownDays(m_focused, m_format, m_weekStart); }
    bool isSelectable(QDate day) const;

    // Whether the page before or after the one shown holds a day that can be picked.
    bool canShowEarlier() const;
    bool canShowLater() const;
    // Moves a page (a month, two weeks or a week) back or on, when it can.
    void showEarlier();
    void showLater();
    // What a tap on a day does: selects it when it can be picked and tells the owner.
    void selectDay(QDate day);
    // What the format button does: shows `format` and tells the owner.
    void changeFormat(CalendarFormat format);

    PillBoxButton *formatButton() const { return m_formatButton; }
    PillBox *earlierButton() const { return m_earlier; }
    PillBox *laterButton() const { return m_later; }
    QList<DayCell *> dayCells() const { return m_cells; }

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void focus(QDate day);
    // Makes the day cells of the shown page anew.
    void rebuildDays();
    void updateHeader();
    void updateLooks();
    void place();
    double scale() const;
    int rowPixels() const;

    QDate m_firstDay;
    QDate m_lastDay;
    QDate m_focused;
    QDate m_selected;
    CalendarFormat m_format;
    std::function<void(QDate)> m_onDaySelected;
    std::function<void(CalendarFormat)> m_onFormatChanged;
    int m_weekStart = 1;
    double m_dayTextWidth = 0;

    QWidget *m_header;
    PillBox *m_earlier;
    SvgPictureView *m_earlierIcon;
    StyledText *m_title;
    PillBoxButton *m_formatButton;
    PillBox *m_later;
    SvgPictureView *m_laterIcon;
    QList<StyledText *> m_weekdays;
    QList<QPointer<PillBox>> m_dayPills;
    QList<DayCell *> m_cells;
};
