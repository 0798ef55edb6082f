#pragma once

#include <QCoroTask>
#include <QDate>
#include <QTime>

#include <memory>
#include <optional>

class QWidget;

// The date and time picker dialogs that tappable dates and times open; nothing when the user
// cancels. The in-window dialogs (`DialogDateTimePickers`) put themselves in at start-up
// (`installDialogOpeners`), so these views need not depend on them; tests put in pickers that
// answer at once.
class DateTimePickers
{
public:
    virtual ~DateTimePickers() = default;

    virtual QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, QDate initial, QDate first,
                                                       QDate last) = 0;
    virtual QCoro::Task<std::optional<QTime>> pickTime(QWidget *context, QTime initial) = 0;

    // The pickers in force, never null: the ones put in last; before any (or after
    // `setInstance(nullptr)`), pickers that answer nothing, as if cancelled.
    static std::shared_ptr<DateTimePickers> instance();
    static void setInstance(std::shared_ptr<DateTimePickers> pickers);
};
