#pragma once

#include "framework/seam.h"

#include <QCoroTask>
#include <QDate>
#include <QTime>

#include <memory>
#include <optional>

class QWidget;

// The date and time picker dialogs that tappable dates and times open; nothing when the user
// cancels. Tests put in pickers that answer at once.
class DateTimePickers
{
public:
    virtual ~DateTimePickers() = default;

    virtual QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, QDate initial, QDate first,
                                                       QDate last) = 0;
    virtual QCoro::Task<std::optional<QTime>> pickTime(QWidget *context, QTime initial) = 0;

    // The pickers in force: the in-window dialogs unless a test has put others in.
    static std::shared_ptr<DateTimePickers> instance();
    static void setInstance(std::shared_ptr<DateTimePickers> pickers);
};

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
