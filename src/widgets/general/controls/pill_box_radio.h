#pragma once

#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/pill_box_state.h"

#include <functional>

class StyledText;

// The look of a choice chip, without its value: round, 12 by 6 around the label, always
// tappable. Off: no fill, a light grey border and grey text; on: the accent fill with white
// text; disabled: the accent fill with light grey text. A label view of the caller's own is
// shown as it is in every state.
class PillBoxRadioBase : public PillBox
{
    Q_OBJECT
public:
    PillBoxState state() const { return m_state; }
    void setState(PillBoxState state);
    // The label's text, when the chip made it from a text.
    StyledText *textLabel() const { return m_textLabel; }

    static QColor fillFor(PillBoxState state);
    static BorderSide borderFor(PillBoxState state);
    static QColor textFor(PillBoxState state);

protected:
    PillBoxRadioBase(QWidget *label, const QString &text, PillBoxState state, Action onTap,
                     QWidget *parent);

private:
    PillBoxState m_state;
    StyledText *m_textLabel = nullptr;
};

// A choice chip for a value of type T: a tap reports its value through `onChanged`, in every
// state (a disabled-looking chip included).
template <typename T> class PillBoxRadio : public PillBoxRadioBase
{
public:
    using OnChanged = std::function<void(const T &)>;

    // With a text label.
    PillBoxRadio(T value, PillBoxState state, OnChanged onChanged, const QString &text,
                 QWidget *parent = nullptr)
        : PillBoxRadioBase(nullptr, text, state, tapFor(value, onChanged), parent),
          m_value(std::move(value))
    {}
    // With a label view of the caller's own.
    PillBoxRadio(T value, PillBoxState state, OnChanged onChanged, QWidget *label,
                 QWidget *parent = nullptr)
        : PillBoxRadioBase(label, QString(), state, tapFor(value, onChanged), parent),
          m_value(std::move(value))
    {}

    const T &value() const { return m_value; }

private:
    static Action tapFor(const T &value, const OnChanged &onChanged)
    {
        return [value, onChanged] {
            if (onChanged)
                onChanged(value);
        };
    }

    T m_value;
};

// A view that reports a value of type T when tapped: the view without padding, centred, on a
// transparent round surface with tap feedback, as narrow as it is.
template <typename T> class PillBoxValue : public PillBox
{
public:
    using OnChanged = std::function<void(const T &)>;

    PillBoxValue(QWidget *child, T value, OnChanged onChanged, QWidget *parent = nullptr)
        : PillBox(child, optionsFor(value, onChanged), parent), m_value(std::move(value))
    {}

    const T &value() const { return m_value; }

private:
    static Options optionsFor(const T &value, const OnChanged &onChanged)
    {
        Options options;
        options.radius = 40;
        options.shrink = true;
        options.onTap = [value, onChanged] {
            if (onChanged)
                onChanged(value);
        };
        return options;
    }

    T m_value;
};
