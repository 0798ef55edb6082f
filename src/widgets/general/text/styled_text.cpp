#include "widgets/general/text/styled_text.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/media_query.h"

#include <QFontMetricsF>

#include <cmath>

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

void StyledText::setTight(bool tight)
{
    if (tight == m_tight)
        return;
    m_tight = tight;
    updateGeometry();
}

QSize StyledText::sizeHint() const
{
    const QSize label = QLabel::sizeHint();
    if (!m_tight || wordWrap())
        return label;
    const QMargins margins = contentsMargins();
    const int advance = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    return QSize(advance + margins.left() + margins.right() + 2 * margin(), label.height());
}

QSize StyledText::minimumSizeHint() const
{
    if (!m_tight || wordWrap())
        return QLabel::minimumSizeHint();
    return sizeHint();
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
