#pragma once

#include "widgets/general/menu/menu_icon_row.h"

#include <any>
#include <functional>

// A menu row that stands for a value: it looks like `MenuIconRow`; a tap hands the row's value
// to the change action (tappable exactly when there is one); a `disabled` row is drawn fainter
// still, at 0.3.
class MenuIconRowValue : public MenuIconRow
{
    Q_OBJECT
public:
    static constexpr double disabledOpacity = 0.3;

    template <typename T>
    MenuIconRowValue(QWidget *picture, const QString &text, std::function<void(const T &)> onChange,
                     T value, PillBoxState state, QWidget *parent = nullptr)
        : MenuIconRow(picture, text, tapFor(onChange, value), state, disabledOpacity, parent),
          m_value(std::move(value))
    {}

    // The row's value; throws std::bad_any_cast when asked as another type.
    template <typename T> T value() const { return std::any_cast<T>(m_value); }

private:
    template <typename T>
    static Action tapFor(const std::function<void(const T &)> &onChange, const T &value)
    {
        if (!onChange)
            return {};
        return [onChange, value] { onChange(value); };
    }

    std::any m_value;
};
