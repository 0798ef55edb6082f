#pragma once

#include "widgets/general/chooser/day_chooser.h"
#include "widgets/general/chooser/month_chooser.h"
#include "widgets/general/chooser/year_chooser.h"
#include "widgets/view/watching_widget.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <optional>

class DateTimeController;
class QVBoxLayout;
class Separator;

// The compact date chooser of the calendar's month menu: a strip of years, a strip of months,
// a thin line and the month grid of days, all bound to one `DateTimeController` made from the
// date it is given. Every change of the chosen date goes to `onChanged` with the controller's
// `selected` of that moment. Its sizes follow the text scale: cells fit the widest weekday name
// (never narrower than 40), and a strip whose measure changes is made anew.
class CalendarSelector : public WatchingWidget
{
    Q_OBJECT
public:
    using OnChanged =
        std::function<void(const QDateTime &date, const std::optional<QDateTime> &selected)>;

    static constexpr double minCell = 40;
    static constexpr int stripHeight = 40;

    explicit CalendarSelector(const QDateTime &dateTime, OnChanged onChanged = {},
                              QWidget *parent = nullptr);
    ~CalendarSelector() override;

    DateTimeController &controller() { return *m_controller; }
    YearChooser *yearChooser() const { return m_years; }
    MonthChooser *monthChooser() const { return m_months; }
    DayChooser *dayChooser() const { return m_days; }
    double cell() const { return m_cell; }

protected:
    void refresh() override;

private:
    void controllerChanged();

    DateTimeController *m_controller;
    OnChanged m_onChanged;
    QDateTime m_curDateTime;
    double m_cell = minCell;
    QVBoxLayout *m_column;
    QPointer<YearChooser> m_years;
    QPointer<MonthChooser> m_months;
    QPointer<Separator> m_separator;
    QPointer<DayChooser> m_days;
    QString m_yearKey;
    QString m_monthKey;
    QString m_dayKey;
};
