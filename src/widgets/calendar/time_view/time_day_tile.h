#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class Day;
class TimeViewController;

// One day of the time grid: the day number in a green box. While it exists its day is loaded
// and registered with the grid's controller; it says so in the log as it comes and goes.
//
// The box is as tall as the grid's column, twice the screen, so the number stands in the middle
// of the part of the box in view (centred in the whole box it would sit on the screen's lower
// edge, cut in half); the grid repaints the tiles as it scrolls.
class TimeDayTile : public QWidget
{
    Q_OBJECT
public:
    static constexpr int margin = 5;

    TimeDayTile(int day, TimeViewController *controller, QWidget *parent = nullptr);
    ~TimeDayTile() override;

    int day() const { return m_dayNumber; }
    const QSharedPointer<Day> &dayObject() const { return m_day; }
    // Where the number is drawn: the middle of the box's part in view, or of the whole box
    // while none of it shows.
    QRect numberBox() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_dayNumber;
    QPointer<TimeViewController> m_controller;
    QSharedPointer<Day> m_day;
};
