#include "widgets/general/text/styled_text.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/media_query.h"

StyledText::StyledText(const QString &text, TextStyle style, QWidget *parent)
    : QLabel(text, parent), m_style(std::move(style)), m_watcher(this, [this] { refresh(); })
{
    setTextFormat(Qt::PlainText);
}

void StyledText::setTextStyle(TextStyle style)
{
    if (style == m_style)
        return;
    m_style = std::move(style);
    refresh();
}

void StyledText::setRole(TextRole role)
{
    if (role == m_role)
        return;
    m_role = role;
    refresh();
}

void StyledText::setScaled(bool scaled)
{
    if (scaled == m_scaled)
        return;
    m_scaled = scaled;
    refresh();
}

TextStyle StyledText::resolvedStyle() const
{
    return CorvaneTheme::of(this).textTheme.style(m_role).merge(m_style);
}

void StyledText::refresh()
{
    const TextStyle style = resolvedStyle();
    const double scale = m_scaled ? MediaQuery::of(this).textScaleFactor() : 1.0;
    const QFont font = style.font(scale);
    if (font != this->font())
        setFont(font);
    const QColor color = style.colorOr(CorvaneTheme::of(this).textTheme.bodyMedium().colorOr(
        palette().color(QPalette::WindowText)));
    if (palette().color(QPalette::Active, QPalette::WindowText) != color ||
        palette().color(QPalette::Disabled, QPalette::WindowText) != color) {
        QPalette own = palette();
        own.setColor(QPalette::WindowText, color);
        setPalette(own);
    }
}
