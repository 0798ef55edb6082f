#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class Day;
class QLabel;
class TimeViewController;

// One day of the time grid: the day number in a green box. While it exists its day is loaded
// and registered with the grid's controller; it says so in the log as it comes and goes.
class TimeDayTile : public QWidget
{
    Q_OBJECT
public:
    static constexpr int margin = 5;

    TimeDayTile(int day, TimeViewController *controller, QWidget *parent = nullptr);
    ~TimeDayTile() override;

    int day() const { return m_dayNumber; }
    const QSharedPointer<Day> &dayObject() const { return m_day; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_dayNumber;
    QPointer<TimeViewController> m_controller;
    QSharedPointer<Day> m_day;
    QLabel *m_label;
};
