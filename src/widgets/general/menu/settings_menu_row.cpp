#include "widgets/general/menu/settings_menu_row.h"

#include "widgets/general/controls/ink_well.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/menu/settings_system_block.h"
#include "widgets/general/text/styled_text.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace SettingsMenuRow {

namespace {

QHBoxLayout *settingsRowLayout(QWidget *row, QMargins margins)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}

// A label given as text wraps where the row is narrower than it (a long label in a drawer of
// fixed width, larger text), rather than pushing what stands right of it out of the row.
QWidget *settingsLabel(const Label &label)
{
    if (const auto *text = std::get_if<QString>(&label)) {
        auto *shown = new StyledText(*text);
        shown->setWordWrap(true);
        return shown;
    }
    return std::get<QWidget *>(label);
}

} // namespace

QWidget *title(const QString &text, QWidget *right)
{
    auto *row = new QWidget;
    auto *layout = settingsRowLayout(row, {});
    auto *label = new StyledText(text);
    label->setRole(TextRole::titleMedium);
    label->setWordWrap(true);
    // The label takes the room there is, so it wraps only where the row is too narrow for it.
    layout->addWidget(label, 1);
    if (right)
        layout->addWidget(right);
    return row;
}

QWidget *onOffSwitch(const Label &label, bool value, std::function<void(bool)> onChanged,
                     QWidget *beforeSwitch)
{
    auto *row = new InkWell;
    row->setObjectName(QStringLiteral("onOffRow"));
    auto *layout = settingsRowLayout(row, QMargins(rowIndent, 2, 12, 2));
    // A label given as text takes the room there is, so it wraps only where the row is too
    // narrow for it; a view keeps its own width.
    if (std::holds_alternative<QString>(label)) {
        layout->addWidget(settingsLabel(label), 1);
    } else {
        layout->addWidget(settingsLabel(label));
        layout->addStretch(1);
    }
    // Room between a label cut to the row and what follows it.
    layout->addSpacing(controlGap);
    if (beforeSwitch)
        layout->addWidget(beforeSwitch);
    // Both the row and the switch report the opposite of the value the row was built with.
    auto report = [onChanged, value](bool) {
        if (onChanged)
            onChanged(!value);
    };
    auto *toggle = new ToggleSwitch(value, report);
    // The row takes the keyboard (Space turns it): its switch as a second stop would be the
    // same control again, read twice by a screen reader.
    toggle->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(toggle);
    if (onChanged)
        row->setOnTap([report] { report(true); });
    // The row is the switch for assistive technology: a check box named by its label.
    row->setAccessibleRole(QAccessible::CheckBox);
    row->setAccessibleChecked(value);
    toggle->setAccessibleName(row->accessibleText());
    return row;
}

void textChanged(QWidget *row)
{
    auto *well = qobject_cast<InkWell *>(row);
    if (!well)
        return;
    if (auto *toggle = well->findChild<ToggleSwitch *>(QString(), Qt::FindDirectChildrenOnly))
        toggle->setAccessibleName(well->accessibleText());
}

QWidget *checkBox(const QString &label, bool value, std::function<void(bool)> onChanged)
{
    auto *row = new QWidget;
    auto *layout = settingsRowLayout(row, QMargins(rowIndent, 0, 0, 0));
    auto *box = new QCheckBox;
    box->setChecked(value);
    box->setEnabled(bool(onChanged));
    layout->addWidget(box);
    layout->addSpacing(controlGap);
    auto *text = new StyledText(label);
    text->setBuddy(box);
    layout->addWidget(text);
    layout->addStretch(1);
    if (onChanged) {
        QObject::connect(box, &QCheckBox::clicked, box, [box, value, onChanged](bool checked) {
            // The box shows the caller's value until the caller builds the row anew.
            box->setChecked(value);
            onChanged(checked);
        });
    } else {
        auto *faded = new QGraphicsOpacityEffect(row);
        faded->setOpacity(disabledOpacity);
        row->setGraphicsEffect(faded);
    }
    return row;
}

QWidget *radioRow(const QString &label, bool selected, std::function<void()> onChosen)
{
    auto *row = new QWidget;
    auto *layout = settingsRowLayout(row, QMargins(rowIndent, 0, 0, 0));
    auto *radio = new QRadioButton;
    radio->setAutoExclusive(false);
    radio->setChecked(selected);
    radio->setEnabled(bool(onChosen));
    layout->addWidget(radio);
    layout->addSpacing(controlGap);
    auto *text = new StyledText(label);
    text->setBuddy(radio);
    layout->addWidget(text);
    layout->addStretch(1);
    if (onChosen) {
        QObject::connect(radio, &QRadioButton::clicked, radio, [radio, onChosen](bool checked) {
            // The button shows the caller's value until the caller says otherwise: the click
            // is undone (it toggled the button) before the choice is reported.
            {
                const QSignalBlocker quiet(radio);
                radio->setChecked(!checked);
            }
            onChosen();
        });
    }
    return row;
}

void setRadioSelected(QWidget *row, bool selected)
{
    auto *radio = row ? row->findChild<QRadioButton *>() : nullptr;
    if (!radio || radio->isChecked() == selected)
        return;
    // Showing the model's value is no choice of the user's: nothing may be reported.
    const QSignalBlocker quiet(radio);
    radio->setChecked(selected);
}

QWidget *entry(const QString &text, std::function<void()> onTap)
{
    auto *row = new InkWell;
    auto *layout = settingsRowLayout(row, entryInset);
    layout->addWidget(new StyledText(text));
    layout->addStretch(1);
    row->setOnTap(std::move(onTap));
    return row;
}

QWidget *stats(const QString &label, const QString &value)
{
    auto *row = new QWidget;
    auto *layout = settingsRowLayout(row, blockInset);
    layout->addWidget(new StyledText(label));
    layout->addStretch(1);
    layout->addWidget(new StyledText(value));
    return row;
}

QWidget *button(const QString &label, std::function<void()> onTap)
{
    auto *row = new InkWell;
    auto *layout = settingsRowLayout(row, blockInset);
    auto *text = new StyledText(label);
    text->setRole(TextRole::bodyLarge);
    layout->addWidget(text);
    layout->addStretch(1);
    row->setOnTap(std::move(onTap));
    return row;
}

QWidget *child(QWidget *content)
{
    auto *row = new QWidget;
    auto *layout = settingsRowLayout(row, blockInset + QMargins(rowIndent, 0, 0, 0));
    layout->addWidget(content);
    layout->addStretch(1);
    return row;
}

QWidget *system(QWidget *context)
{
    return new SettingsSystemBlock(context);
}

} // namespace SettingsMenuRow
