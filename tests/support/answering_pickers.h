#pragma once

#include "widgets/general/time/date_time_pickers.h"

#include <QDate>
#include <QTime>

#include <memory>
#include <optional>

// Date and time pickers that answer at once with what the test chose (nothing: cancelled), and
// count and remember what they were opened with.
//
//     auto pickers = AnsweringPickers::install();   // ProcessState::reset() removes them
//     pickers->date = QDate(2031, 3, 12);
class AnsweringPickers : public DateTimePickers
{
public:
    std::optional<QDate> date;
    std::optional<QTime> time;
    int opened = 0;
    // What the last date picker was opened with: the first choice and the range.
    QDate initial;
    QDate first;
    QDate last;

    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate initialDate, QDate firstDate,
                                               QDate lastDate) override
    {
        ++opened;
        initial = initialDate;
        first = firstDate;
        last = lastDate;
        co_return date;
    }
    QCoro::Task<std::optional<QTime>> pickTime(QWidget *, QTime) override
    {
        ++opened;
        co_return time;
    }

    static std::shared_ptr<AnsweringPickers> install()
    {
        auto pickers = std::make_shared<AnsweringPickers>();
        DateTimePickers::setInstance(pickers);
        return pickers;
    }
};
