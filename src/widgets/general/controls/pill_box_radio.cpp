/*
 * Derives a choice chip's fill, border and text colour from its state. The constructor hands these
 * to the PillBox base as options, and setState pushes the same mappings through setters, so a chip
 * built in a state and one switched to it get the same colours. A tap runs the given action but
 * leaves the state alone; the chip looks different only after setState is called.
 */
#include "widgets/general/controls/pill_box_radio.h"

#include "widgets/corvane_colors.h"
#include "widgets/general/text/styled_text.h"

namespace {

PillBox::Options pillBoxRadioOptions(PillBoxState state, PillBox::Action onTap)
{
    PillBox::Options options;
    options.backgroundColor = PillBoxRadioBase::fillFor(state);
    options.border = PillBoxRadioBase::borderFor(state);
    options.onTap = std::move(onTap);
    options.padding = QMargins(12, 6, 12, 6);
    options.radius = 40;
    options.shrink = true;
    return options;
}

TextStyle pillBoxRadioStyle(PillBoxState state)
{
    TextStyle style;
    style.color = PillBoxRadioBase::textFor(state);
    return style;
}

} // namespace

// Without a label, a StyledText is made from the text and read back through child(), so the cast
// is valid only in that case. With a caller's own label m_textLabel stays null, and setState then
// leaves the label's colours alone.
PillBoxRadioBase::PillBoxRadioBase(QWidget *label, const QString &text, PillBoxState state,
                                   Action onTap, QWidget *parent)
    : PillBox(label ? label : new StyledText(text, pillBoxRadioStyle(state)),
              pillBoxRadioOptions(state, std::move(onTap)), parent),
      m_state(state), m_textLabel(label ? nullptr : static_cast<StyledText *>(child()))
{
    // A chip of a set of choices: checked while it is the one chosen.
    setAccessibleRole(QAccessible::RadioButton);
    setAccessibleChecked(state == PillBoxState::on);
}

void PillBoxRadioBase::setState(PillBoxState state)
{
    if (state == m_state)
        return;
    m_state = state;
    setAccessibleChecked(state == PillBoxState::on);
    setBackgroundColor(fillFor(state));
    setBorder(borderFor(state));
    if (m_textLabel)
        m_textLabel->setTextStyle(pillBoxRadioStyle(state));
}

QColor PillBoxRadioBase::fillFor(PillBoxState state)
{
    return state == PillBoxState::off ? QColor(Qt::transparent)
                                      : CorvaneColors::fixed(ColorRole::accent);
}

BorderSide PillBoxRadioBase::borderFor(PillBoxState state)
{
    // The width is 1 in all three states, so a state change alters only the border's colour.
    return BorderSide{state == PillBoxState::off ? CorvaneColors::fixed(ColorRole::disabled)
                                                 : QColor(Qt::transparent),
                      1};
}

QColor PillBoxRadioBase::textFor(PillBoxState state)
{
    switch (state) {
    case PillBoxState::off:
        return CorvaneColors::fixed(ColorRole::disabledStrong);
    case PillBoxState::on:
        return CorvaneColors::fixed(ColorRole::onBrand);
    case PillBoxState::disabled:
        return CorvaneColors::fixed(ColorRole::disabled);
    }
    // Reached only by a value outside the enumerators; the result is then an invalid QColor.
    return {};
}
