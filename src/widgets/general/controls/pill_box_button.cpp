#include "widgets/general/controls/pill_box_button.h"

#include "widgets/corvane_colors.h"
#include "widgets/general/text/styled_text.h"

namespace {

PillBox::Options pillBoxButtonOptions(PillBoxState state, PillBox::Action onTap, bool shrink)
{
    PillBox::Options options;
    options.backgroundColor = PillBoxButton::fillFor(state);
    options.onTap = std::move(onTap);
    options.padding = QMargins(12, 6, 12, 6);
    options.radius = 6;
    options.shrink = shrink;
    return options;
}

TextStyle pillBoxButtonStyle(PillBoxState state)
{
    TextStyle style;
    style.fontSize = 17;
    style.fontWeight = 700;
    style.color = PillBoxButton::textFor(state);
    return style;
}

} // namespace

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
    setBackgroundColor(fillFor(state));
    m_label->setTextStyle(pillBoxButtonStyle(state));
}

QColor PillBoxButton::fillFor(PillBoxState state)
{
    switch (state) {
    case PillBoxState::off:
        return QColor::fromRgba(CorvaneColors::whiteSurface);
    case PillBoxState::on:
        return QColor::fromRgba(CorvaneColors::brandBlue);
    case PillBoxState::disabled:
        return QColor::fromRgba(CorvaneColors::disabled);
    }
    return {};
}

QColor PillBoxButton::textFor(PillBoxState state)
{
    switch (state) {
    case PillBoxState::off:
        return QColor::fromRgba(CorvaneColors::brandBlue);
    case PillBoxState::on:
        return QColor::fromRgba(CorvaneColors::onBrand);
    case PillBoxState::disabled:
        return QColor::fromRgba(CorvaneColors::disabledStrong);
    }
    return {};
}
