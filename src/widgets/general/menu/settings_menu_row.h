#pragma once

#include <QRadioButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

// The rows of settings pages and option menus: section titles, switches, check boxes, radio
// buttons, tappable entries, statistics lines, a full-width action row, an indented wrapper and
// the shared "System" block. The rows keep no state: the caller passes the current value and
// an operation that receives the new one, and builds the row anew when its model changes.
namespace SettingsMenuRow {

constexpr int rowIndent = 30;
constexpr int controlGap = 8;
constexpr QMargins blockInset{30, 6, 12, 6};
constexpr QMargins entryInset{30, 12, 0, 12};
constexpr double disabledOpacity = 0.5;
// The second line of the "Silence alarm" row.
constexpr double untilFontSize = 10;

using Label = std::variant<QString, QWidget *>;

// The section title in the theme's medium title style, `right` at the far right.
QWidget *title(const QString &text, QWidget *right = nullptr);

// The label at the left, the switch at the far right (`beforeSwitch` just left of it). A tap
// anywhere on the row or on the switch reports the opposite of `value`, once.
QWidget *onOffSwitch(const Label &label, bool value, std::function<void(bool)> onChanged,
                     QWidget *beforeSwitch = nullptr);

// The text of a row made by `onOffSwitch` changed in place (the count beside its switch): the
// switch takes the row's new text as its name.
void textChanged(QWidget *row);

// A check box and its label; without `onChanged` the box is disabled and the row drawn at half
// opacity.
QWidget *checkBox(const QString &label, bool value, std::function<void(bool)> onChanged = {});

// A tappable row of text.
QWidget *entry(const QString &text, std::function<void()> onTap);

// The label at the left and the value at the far right.
QWidget *stats(const QString &label, const QString &value);

// A full-width tappable row with its label in the large body style.
QWidget *button(const QString &label, std::function<void()> onTap);

// The row indented another 30 inside the block inset.
QWidget *child(QWidget *row);

// The shared "System" block over the `Settings` provided above `context`'s place (it follows
// them as they change): verbose times, removing old notifications, silencing the alarm (which
// asks the turn-off dialog first) and full screen.
QWidget *system(QWidget *context = nullptr);

// A row of the 30 indent, a radio button, the 8 gap and the label; selected when `value`
// equals `groupValue`; choosing it reports `value`.
QWidget *radioRow(const QString &label, bool selected, std::function<void()> onChosen);

// Shows a row made by `radioRow` selected or not, as the model now says, without reporting a
// choice (a page that keeps its rows re-syncs them this way).
void setRadioSelected(QWidget *row, bool selected);

template <typename T>
QWidget *radioButton(const QString &label, const T &value, const std::optional<T> &groupValue,
                     std::function<void(const std::optional<T> &)> onChanged = {})
{
    std::function<void()> chosen;
    if (onChanged)
        chosen = [value, onChanged] { onChanged(value); };
    return radioRow(label, groupValue && *groupValue == value, std::move(chosen));
}

} // namespace SettingsMenuRow
