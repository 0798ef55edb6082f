/*
 * Turns a state into a fill and a text colour and applies them to a pill with a text label. The
 * constructor and setState() both go through the same static colour lookups, so a button built in
 * a state and one switched to it end up alike.
 */
#include "widgets/general/controls/pill_box_button.h"

#include "widgets/corvane_colors.h"
#include "widgets/general/controls/control_styles.h"
#include "widgets/general/text/styled_text.h"

namespace {

PillBox::Options pillBoxButtonOptions(PillBoxState state, PillBox::Action onTap, bool shrink)
{
    PillBox::Options options;
    options.backgroundColor = PillBoxButton::fillFor(state);
    options.onTap = std::move(onTap);
    options.padding = ControlStyles::pillButton().padding;
    options.radius = ControlStyles::pillButton().radius;
    options.shrink = shrink;
    return options;
}

TextStyle pillBoxButtonStyle(PillBoxState state)
{
    return ControlStyles::pillButton().text.withColor(PillBoxButton::textFor(state));
}

} // namespace

// The label is created inside the base-class call and fetched back through child(), so the cast
// relies on that child being the StyledText made here.
PillBoxButton::PillBoxButton(const QString &text, PillBoxState state, Action onTap, bool shrink,
                             QWidget *parent)
    : PillBox(new StyledText(text, pillBoxButtonStyle(state)),
              pillBoxButtonOptions(state, std::move(onTap), shrink), parent),
      m_label(static_cast<StyledText *>(child())), m_state(state)
{}

void PillBoxButton::setState(PillBoxState state)
{
    if (state == m_state)
        return;
    m_state = state;
    // The fill may animate to its new colour, while the text changes at once. The tap action is
    // left as it is.
    setBackgroundColor(fillFor(state));
    m_label->setTextStyle(pillBoxButtonStyle(state));
}

// Static because it is needed while the base class's options are being built, before the button
// exists.
QColor PillBoxButton::fillFor(PillBoxState state)
{
    switch (state) {
    case PillBoxState::off:
        return CorvaneColors::fixed(ColorRole::whiteSurface);
    case PillBoxState::on:
        return CorvaneColors::fixed(ColorRole::brandBlue);
    case PillBoxState::disabled:
        return CorvaneColors::fixed(ColorRole::disabled);
    }
    // Reached only by a value outside the cases above; the result is then an invalid colour.
    return {};
}

QColor PillBoxButton::textFor(PillBoxState state)
{
    switch (state) {
    case PillBoxState::off:
        return CorvaneColors::fixed(ColorRole::brandBlue);
    case PillBoxState::on:
        return CorvaneColors::fixed(ColorRole::onBrand);
    case PillBoxState::disabled:
        return CorvaneColors::fixed(ColorRole::disabledStrong);
    }
    return {};
}
