/*
 * Builds gallery sections whose controls keep their state outside themselves. A builder reads the
 * section's values and makes controls showing them; a control's action stores the new value and
 * calls `redraw`, and the rebuilt controls then show it. Until that rebuild, a tapped check box or
 * radio is put back to the value it was given. Text fields work differently: each is bound to a
 * controller kept in the values, so typing needs no rebuild. The date and time pickers are
 * coroutines that can outlast the page, so they check it after waiting.
 */
#include "pages/settings/settings_icons.h"
#include "pages/toolbox/widgets/widget_sections.h"
#include "pages/toolbox/widgets/widgets_example.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "framework/value_notifier.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/chooser/month_calendar.h"
#include "widgets/general/controls/label_item.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/text/floating_label_field.h"
#include "widgets/general/time/date_time_pickers.h"
#include "widgets/svg/svg_picture.h"
#include "widgets/view/view_clock.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace toolbox::widgets::sections {

// The text of a field, kept in the section's values so that it outlives the field.
using TextController = ValueNotifier<QString>;

namespace {

Qt::CheckState checkStateOf(const std::optional<bool> &value)
{
    if (!value)
        return Qt::PartiallyChecked;
    return *value ? Qt::Checked : Qt::Unchecked;
}

// Reads back what `switches` stores for a tristate box: a missing or null value is the empty
// state, which is distinct from a stored false.
std::optional<bool> optionalBool(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return std::nullopt;
    return stored.toBool();
}

// A check box showing `value`; with `onChanged` a tap reports the next value (off, on, and for
// a tristate box empty, then off again), without it the box is disabled.
QCheckBox *choiceCheckBox(const QString &name, std::optional<bool> value, bool tristate,
                          std::function<void(std::optional<bool>)> onChanged)
{
    auto *box = new QCheckBox;
    box->setAccessibleName(name);
    box->setTristate(tristate);
    box->setCheckState(checkStateOf(value));
    box->setEnabled(bool(onChanged));
    if (onChanged) {
        // `clicked` comes from a tap and not from `setCheckState`, so putting the box back inside
        // the handler does not call it again.
        QObject::connect(box, &QCheckBox::clicked, box, [box, value, tristate, onChanged] {
            // The box shows the value it was given until the page is built anew.
            box->setCheckState(checkStateOf(value));
            // The next value is worked out from `value`, not from the box, because Qt's own
            // tristate cycle goes from off to partial to on. Here a tristate box at true reports
            // empty, at empty reports false and at false reports true; a plain box at true reports
            // false.
            std::optional<bool> next = true;
            if (!value)
                next = false;
            else if (*value)
                next = tristate ? std::nullopt : std::optional(false);
            onChanged(next);
        });
    }
    return box;
}

// A radio button of a group of values: checked while `group` holds `value`; with `onChanged` a
// tap reports `value`, without it the radio is disabled.
template <typename T>
QRadioButton *choiceRadio(const QString &name, const T &value, const T &group,
                          std::function<void(const T &)> onChanged)
{
    auto *radio = new QRadioButton;
    radio->setAccessibleName(name);
    // Each radio shows its group's value as given: Qt's own grouping would move the others.
    radio->setAutoExclusive(false);
    radio->setChecked(value == group);
    radio->setEnabled(bool(onChanged));
    if (onChanged) {
        QObject::connect(radio, &QRadioButton::clicked, radio, [radio, value, group, onChanged] {
            // The tap has already flipped Qt's own mark, so it is set back to what the group says.
            // Without this, tapping the checked radio would clear it, since auto-exclusion is off.
            radio->setChecked(value == group);
            onChanged(value);
        });
    }
    return radio;
}

// The handle and `redraw` are taken by value because the coroutine goes on after the button's
// handler has returned, and the button itself may be gone by then.
QCoro::Task<void> pickSelectedDate(WidgetsExample *context, SectionValues values, Redraw redraw)
{
    const auto alive = context->guard();
    const QDateTime selected = values.value(selectedDayKey).toDateTime();
    const auto pickers = DateTimePickers::instance();
    const std::optional<QDate> picked =
        co_await pickers->pickDate(context, selected.date(), QDate(1900, 1, 1), QDate(2100, 1, 1));
    // The guard comes first: once the page is gone, nothing is stored or redrawn. An empty result
    // leaves the stored moment unchanged.
    if (!alive || !picked)
        co_return;
    // The stored moment is read again instead of reusing `selected`, which dates from before the
    // wait and would undo a change made in the meantime.
    values.setValue(selectedDayKey, DateTimeEx::newDay(values.value(selectedDayKey).toDateTime(),
                                                       QDateTime(*picked, QTime(0, 0))));
    redraw();
}

QCoro::Task<void> pickSelectedTime(WidgetsExample *context, SectionValues values, Redraw redraw)
{
    const auto alive = context->guard();
    const QDateTime selected = values.value(selectedDayKey).toDateTime();
    const auto pickers = DateTimePickers::instance();
    const std::optional<QTime> picked =
        co_await pickers->pickTime(context, DateTimeEx::timeOfDay(selected));
    if (!alive || !picked)
        co_return;
    // As with the date, the new time is combined with the moment stored now, not with the one
    // shown when the picker opened.
    values.setValue(selectedDayKey,
                    DateTimeEx::newTimeOfDay(values.value(selectedDayKey).toDateTime(), *picked));
    redraw();
}

// Finds the controller for `key`, or stores a new one on the first call. The variant holds a
// shared pointer, so each rebuild gets the same controller and its text; the fresh one made for
// the fallback is simply dropped when one is already stored.
std::shared_ptr<TextController> textController(SectionValues &values, const QString &key)
{
    const QVariant stored =
        values.valueOrStore(key, QVariant::fromValue(std::make_shared<TextController>(QString())));
    return stored.value<std::shared_ptr<TextController>>();
}

// A field of the "Text Fields" section, 20 in from both sides, bound to `controller`, with a
// trailing cancel button that empties it.
QWidget *boundField(const QString &label, FloatingLabelField::Border border,
                    const std::shared_ptr<TextController> &controller, const ThemeData &theme)
{
    auto *field = new FloatingLabelField(label, border);
    QLineEdit *edit = field->edit();
    // The text is filled in before the connections are made, so this first fill is not reported
    // back to the controller.
    edit->setText(controller->value());
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [controller](const QString &text) { controller->setValue(text); });
    // The other half of the two-way binding. Comparing first ends the round trip: typing "a" sets
    // the controller to "a", the field already holds "a", and `setText` is skipped, which would
    // otherwise move the cursor to the end. With `edit` as the context, Qt drops the connection
    // when the field is destroyed, though the controller lives on.
    QObject::connect(controller.get(), &ChangeNotifier::changed, edit, [edit, controller] {
        if (edit->text() != controller->value())
            edit->setText(controller->value());
    });
    // The icon is drawn once, in the theme's text colour and at the field's current pixel ratio.
    QAction *clear =
        edit->addAction(QIcon(SvgPicture(SettingsIcons::svg(SettingsIcon::cancel,
                                                            theme.palette().color(QPalette::Text)))
                                  .pixmap(QSizeF(20, 20), edit->devicePixelRatioF())),
                        QLineEdit::TrailingPosition);
    clear->setText(QStringLiteral("Clear ") + label);
    clear->setToolTip(QStringLiteral("Clear"));
    // Clearing goes through the controller, whose change then empties the field, so both stay in
    // step.
    QObject::connect(clear, &QAction::triggered, edit, [controller] { controller->setValue({}); });
    auto *inset = new QWidget;
    auto *layout = new QHBoxLayout(inset);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(field);
    return inset;
}

} // namespace

QWidget *dateAndTime(WidgetsExample *context, int, SectionValues values, const Redraw &redraw)
{
    // The first build stores the current moment, so later builds show the same one and the pickers
    // and calendar find a value under this key.
    const QDateTime selected = values.valueOrStore(selectedDayKey, ViewClock::now()).toDateTime();
    // Only read here: the month format is the default and is not stored until the user changes the
    // format.
    const auto format = values.value(calendarFormatKey, CalendarFormat::month);
    TextButton *date = TextButton::text(DateTimeEx::fullDate(selected), [context, values, redraw] {
        detached(pickSelectedDate(context, values, redraw), QStringLiteral("Picking a date"));
    });
    date->setObjectName(QStringLiteral("selectedDate"));
    TextButton *time = TextButton::text(DateTimeEx::fullTime(selected), [context, values, redraw] {
        detached(pickSelectedTime(context, values, redraw), QStringLiteral("Picking a time"));
    });
    time->setObjectName(QStringLiteral("selectedTime"));

    MonthCalendar::Options options;
    // The range runs from the first of the selected month to the first of the next: for 17 May
    // that is 1 May to 1 June, and for a day in December it ends on 1 January of the next year.
    const QDate month(selected.date().year(), selected.date().month(), 1);
    options.firstDay = month;
    options.lastDay = month.addMonths(1);
    options.focusedDay = selected.date();
    options.selectedDay = selected.date();
    options.format = format;
    // `mutable` is needed because `setValue` is not const and the captured handle would be.
    options.onDaySelected = [values, redraw](QDate day) mutable {
        values.setValue(selectedDayKey,
                        DateTimeEx::newDay(values.value(selectedDayKey).toDateTime(),
                                           QDateTime(day, QTime(0, 0))));
        redraw();
    };
    options.onFormatChanged = [values, redraw](CalendarFormat changed) mutable {
        values.setValue(calendarFormatKey, QVariant::fromValue(changed));
        redraw();
    };
    auto *calendar = new MonthCalendar(options);
    return sectionColumn({sectionRow({date, time}, 16, true), calendar}, 8);
}

QWidget *switches(WidgetsExample *, int, SectionValues values, const Redraw &redraw)
{
    const std::optional<bool> l1 = values.value(l1Key, false);
    // Before the first tap nothing is stored, so this box starts in its empty state.
    const std::optional<bool> tri = optionalBool(values.value(triKey));
    const QString l2 = values.valueOrStore(l2Key, QStringLiteral("First")).toString();
    const bool on = values.valueOrStore(switchKey, true).toBool();
    // Makes the action for one key. The inner lambda is generic, so the same code serves the check
    // boxes' optional bool, the radios' string and the switch's bool.
    auto store = [values, redraw](const QString &key) {
        return [values, redraw, key](const auto &value) mutable {
            using Value = std::decay_t<decltype(value)>;
            // An optional is unwrapped before storing, so that `optionalBool` can read it back.
            // Tapping the ticked tristate box reports empty, stores an invalid variant and is read
            // back as empty, whereas false is stored as a real false.
            if constexpr (std::is_same_v<Value, std::optional<bool>>)
                values.setValue(key, value ? QVariant(*value) : QVariant());
            else
                values.setValue(key, QVariant::fromValue(value));
            redraw();
        };
    };
    const QString testValue = QStringLiteral("Test Value");
    QWidget *boxes = sectionRow(
        {
            new LabelItem(choiceCheckBox(testValue, l1, false, store(l1Key)), testValue),
            new LabelItem(choiceCheckBox(testValue, l1, false, {}), testValue),
            new LabelItem(choiceCheckBox(QStringLiteral("Tristate"), tri, true, store(triKey)),
                          QStringLiteral("Tristate")),
        },
        0);
    QList<QWidget *> group;
    // The type is spelled out because it cannot be deduced from a lambda, nor from the `{}` used
    // for the disabled radio.
    for (const QString &choice :
         {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")})
        group.append(new LabelItem(choiceRadio<QString>(choice, choice, l2, store(l2Key)), choice));
    const QString firstDisabled = QStringLiteral("First (disabled)");
    // This radio follows the same stored choice, so it is checked while "First" is selected above
    // but cannot change it.
    QWidget *disabledRadio = sectionRow(
        {new LabelItem(choiceRadio<QString>(firstDisabled, QStringLiteral("First"), l2, {}),
                       firstDisabled)},
        0);
    auto *enabledSwitch = new ToggleSwitch(on, store(switchKey));
    enabledSwitch->setAccessibleName(QStringLiteral("Switch"));
    auto *disabledSwitch = new ToggleSwitch(on, {});
    disabledSwitch->setAccessibleName(QStringLiteral("Switch"));
    QWidget *toggles = sectionRow({new LabelItem(enabledSwitch, QStringLiteral("Switch")),
                                   new LabelItem(disabledSwitch, QStringLiteral("Switch"))},
                                  0);
    // The labels keep the controls apart: the rows add no gap of their own.
    return sectionColumn({boxes, sectionRow(group, 0), disabledRadio, toggles});
}

QWidget *nonInteractiveSwitches(WidgetsExample *, int, SectionValues, const Redraw &)
{
    // An action that does nothing still enables a control, while an empty function disables it.
    // Tapping an enabled box here therefore leaves it showing the value it was given.
    const auto ignore = [](std::optional<bool>) {};
    QList<QWidget *> boxes;
    for (bool enabled : {true, false}) {
        // The first arm is named as a `std::function` because a lambda and `nullptr` have no
        // common type.
        const std::function<void(std::optional<bool>)> action =
            enabled ? std::function<void(std::optional<bool>)>(ignore) : nullptr;
        boxes.append(choiceCheckBox(QStringLiteral("Ticked"), true, false, action));
        boxes.append(choiceCheckBox(QStringLiteral("Not ticked"), false, false, action));
        boxes.append(choiceCheckBox(QStringLiteral("Neither"), std::nullopt, true, action));
    }
    QList<QWidget *> radios;
    for (bool enabled : {true, false}) {
        const std::function<void(const int &)> action =
            enabled ? std::function<void(const int &)>([](const int &) {}) : nullptr;
        // The group value is fixed at 0, so "Value 0" stays checked and "Value 1" unchecked, even
        // after a tap.
        radios.append(choiceRadio<int>(QStringLiteral("Value 0"), 0, 0, action));
        radios.append(choiceRadio<int>(QStringLiteral("Value 1"), 1, 0, action));
    }
    QList<QWidget *> toggles;
    for (bool enabled : {true, false}) {
        for (bool value : {false, true}) {
            auto *toggle = new ToggleSwitch(value, enabled ? ToggleSwitch::OnChanged([](bool) {})
                                                           : ToggleSwitch::OnChanged());
            toggle->setAccessibleName(value ? QStringLiteral("On") : QStringLiteral("Off"));
            toggles.append(toggle);
        }
    }
    return sectionColumn({sectionRow(boxes, 8), sectionRow(radios, 8), sectionRow(toggles, 8)}, 4);
}

// Takes no part in the redraw cycle: edits go straight to the stored controllers, and a later
// rebuild fills the new fields from them.
QWidget *textFields(WidgetsExample *context, int, SectionValues values, const Redraw &)
{
    const ThemeData &theme = CorvaneTheme::of(context);
    const std::shared_ptr<TextController> outline = textController(values, outlineKey);
    const std::shared_ptr<TextController> underline = textController(values, underlineKey);
    QWidget *outlined = boundField(QStringLiteral("Outline input"),
                                   FloatingLabelField::Border::outline, outline, theme);
    // `boundField` returns the padded wrapper, so the line edit has to be looked up among its
    // descendants.
    auto *outlinedEdit = outlined->findChild<QLineEdit *>();
    QObject::connect(outlinedEdit, &QLineEdit::returnPressed, outlinedEdit,
                     [] { Log::note(QStringLiteral("Widgets: Enter in the outlined field")); });
    QWidget *underlined = boundField(QStringLiteral("Input"), FloatingLabelField::Border::underline,
                                     underline, theme);
    return sectionColumn({outlined, underlined}, 12);
}

} // namespace toolbox::widgets::sections
