#pragma once

#include "framework/text_style.h"
#include "widgets/general/chooser/date_time_controller.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class ChooserPager;

// The common part of the year and the month strips of the date chooser: a paged strip of
// items `itemWidth` wide whose centred page is the chosen value, styled by whether each item is
// chosen and whether it is the current one. Taps, double taps and drags of the strip move the
// chosen date; moves of the date move the strip (animated within the visible window, else a
// jump).
class PeriodChooser : public QWidget
{
    Q_OBJECT
public:
    static constexpr double fontSize = 17;
    static constexpr int moveMs = 100;
    static constexpr double itemRadius = 20;

    DateTimeController *controller() const { return m_controller; }
    ChooserPager *pager() const { return m_pager; }
    double across() const { return m_across; }
    int shown() const { return m_shown; }

    // The start of the current day; the current year or month is drawn in orange.
    void setToday(const QDateTime &today);
    int currentValue() const { return valueOf(m_today); }

    // The style of an item: chosen and current in orange bold, chosen in purple bold, current
    // in orange, others in grey.
    static TextStyle itemStyle(bool chosen, bool current);

protected:
    PeriodChooser(DateTimeController *controller, int width, int height, double itemWidth,
                  double across, QWidget *parent);
    // Call at the end of the subclass's constructor.
    void start();

    virtual int valueOf(const QDateTime &time) const = 0;
    virtual QString textOf(int page) const = 0;
    virtual QMargins itemPadding() const = 0;
    virtual void tap(int page) = 0;
    virtual void doubleTap(int page) = 0;

    // Moves the chosen date as a tap on the strip's new centred page would.
    virtual void pageMoved(int page) { tap(page); }

private:
    QWidget *buildItem(QWidget *context, int page);
    void follow();
    void restyle(bool animate);

    QPointer<DateTimeController> m_controller;
    double m_itemWidth;
    double m_across;
    int m_shown = 0;
    ChooserPager *m_pager = nullptr;
    int m_height;
    QDateTime m_today;
};
