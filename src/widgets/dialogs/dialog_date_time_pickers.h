#pragma once

#include "widgets/general/time/date_time_pickers.h"

// The in-window dialogs: a month calendar, and an hour-and-minute field framed by
// `CorvaneTimePicker`.
class DialogDateTimePickers : public DateTimePickers
{
public:
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, QDate initial, QDate first,
                                               QDate last) override;
    QCoro::Task<std::optional<QTime>> pickTime(QWidget *context, QTime initial) override;

    // The dialogs themselves, unopened (for pictures and tests).
    static QWidget *dateDialog(QDate initial, QDate first, QDate last);
    static QWidget *timeDialog(QTime initial);
};
