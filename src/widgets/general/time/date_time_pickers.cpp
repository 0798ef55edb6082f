#include "widgets/general/time/date_time_pickers.h"

#include "widgets/general/button.h"
#include "widgets/general/custom_dialog.h"
#include "widgets/general/dialog_host.h"
#include "widgets/general/text_button.h"
#include "widgets/general/time/corvane_time_picker.h"

#include <QCalendarWidget>
#include <QTimeEdit>

namespace {

Seam<DateTimePickers> &pickersSeam()
{
    static Seam<DateTimePickers> seam([] {
        return std::static_pointer_cast<DateTimePickers>(std::make_shared<DialogDateTimePickers>());
    });
    return seam;
}

QList<QWidget *> pickerActions(QWidget *answerSource, std::function<QVariant()> answer)
{
    QPointer<QWidget> source(answerSource);
    return {TextButton::text(QStringLiteral("Cancel"),
                             [source] {
                                 if (source)
                                     DialogHost::close(source);
                             }),
            button(QStringLiteral("OK"), [source, answer] {
                if (source)
                    DialogHost::close(source, answer());
            })};
}

} // namespace

std::shared_ptr<DateTimePickers> DateTimePickers::instance()
{
    return pickersSeam().get();
}

void DateTimePickers::setInstance(std::shared_ptr<DateTimePickers> pickers)
{
    pickersSeam().set(std::move(pickers));
}

QWidget *DialogDateTimePickers::dateDialog(QDate initial, QDate first, QDate last)
{
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    QPointer<QCalendarWidget> picked(calendar);
    CustomDialog::Options options;
    options.width = 340;
    options.actions = pickerActions(
        calendar, [picked] { return picked ? QVariant(picked->selectedDate()) : QVariant(); });
    auto *dialog = new CustomDialog(calendar, options);
    // A double click on a day picks it at once, as the OK button would.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog,
                     [calendar](QDate date) { DialogHost::close(calendar, date); });
    return dialog;
}

QWidget *DialogDateTimePickers::timeDialog(QTime initial)
{
    auto *field = new QTimeEdit(initial);
    field->setObjectName(QStringLiteral("timePickerField"));
    field->setDisplayFormat(QStringLiteral("h:mm AP"));
    field->setAlignment(Qt::AlignCenter);
    QFont font = field->font();
    font.setPointSizeF(font.pointSizeF() * 2);
    field->setFont(font);
    QPointer<QTimeEdit> picked(field);
    CustomDialog::Options options;
    options.width = 280;
    options.actions =
        pickerActions(field, [picked] { return picked ? QVariant(picked->time()) : QVariant(); });
    return new CorvaneTimePicker(new CustomDialog(field, options));
}

QCoro::Task<std::optional<QDate>> DialogDateTimePickers::pickDate(QWidget *context, QDate initial,
                                                                  QDate first, QDate last)
{
    co_return co_await showDialog<QDate>(context, dateDialog(initial, first, last));
}

QCoro::Task<std::optional<QTime>> DialogDateTimePickers::pickTime(QWidget *context, QTime initial)
{
    co_return co_await showDialog<QTime>(context, timeDialog(initial));
}
