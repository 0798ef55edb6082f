/*
 * Builds the date and time dialogs around the toolkit's own calendar and time field and turns the
 * way they close into a typed answer. Both dialogs share one pair of buttons: Cancel closes
 * without a value, OK reads the input at the moment it is pressed. The value goes through
 * `DialogHost::close` into the future that `showDialog` awaits, and there becomes a `QDate` or
 * `QTime`, or nothing.
 */
#include "widgets/dialogs/dialog_date_time_pickers.h"

#include "widgets/dialogs/corvane_time_picker.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/text_button.h"

#include "widgets/corvane_theme.h"
#include "widgets/theme_manager.h"
#include "widgets/view/view_watcher.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// `answerSource` is a widget inside the dialog; `DialogHost::close` climbs from it to the layer to
// close. `answer` runs only when OK is pressed, so it gives what is chosen then and not what was
// chosen when the buttons were made. Both handlers hold the widget weakly and do nothing once it
// is gone.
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

// The month calendar in the theme in force: a quiet header instead of the selection-coloured
// bar, plain arrows, and weekends in the ordinary text colour.
void themeDatePickerCalendar(QCalendarWidget *calendar)
{
    const ThemeData &theme = CorvaneTheme::forMode(ThemeManager::instance().isDarkMode());
    QTextCharFormat weekend;
    // The toolkit paints Saturday and Sunday red by default; an explicit format for both days
    // overrides that.
    weekend.setForeground(theme.color(ColorRole::schemeOnSurface));
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    // The bar and the arrow buttons are reachable only by the toolkit's internal object names.
    // When a name is not found, that part keeps the toolkit's look and the rest is still themed.
    if (auto *bar = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Highlight, theme.color(ColorRole::dialog));
        palette.setColor(QPalette::HighlightedText, theme.color(ColorRole::schemeOnSurface));
        palette.setColor(QPalette::ButtonText, theme.color(ColorRole::schemeOnSurface));
        palette.setColor(QPalette::WindowText, theme.color(ColorRole::schemeOnSurface));
        bar->setPalette(palette);
    }
    const std::pair<const char *, Qt::ArrowType> arrows[] = {
        {"qt_calendar_prevmonth", Qt::LeftArrow}, {"qt_calendar_nextmonth", Qt::RightArrow}};
    for (const auto &[name, arrow] : arrows) {
        if (auto *button = calendar->findChild<QToolButton *>(QLatin1String(name))) {
            button->setIcon(QIcon());
            button->setArrowType(arrow);
        }
    }
}

} // namespace

// The calendar can answer in two ways: through the OK button, or through its `activated` signal,
// which the toolkit also sends for Return and Enter. Whichever comes first wins, since
// `DialogHost::close` ignores a layer that is already closing.
QWidget *DialogDateTimePickers::dateDialog(QDate initial, QDate first, QDate last)
{
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setDateRange(first, last);
    // The calendar holds the selection within its range, so an `initial` before `first` selects
    // `first` and one after `last` selects `last`.
    calendar->setSelectedDate(initial);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    // Keys move over the days; a typed date would open the toolkit's small date editor, whose
    // checker the toolkit never frees.
    calendar->setDateEditEnabled(false);
    // Again whenever the theme switches while the picker is open.
    new ViewWatcher(calendar, [calendar] { themeDatePickerCalendar(calendar); });
    // Held weakly because the OK handler keeps its own copy of the lambda; if the calendar is gone
    // the answer is an invalid variant, which `showDialog` reads as no answer.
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
    // The layer holds the frame and not the inner dialog. The buttons still find the layer,
    // because `DialogHost::close` walks up through every parent and not just one level.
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
