/*
 * Steps a text-scale override through a fixed cycle and shows the current value on the button. A
 * tap reads the override from the settings, takes the value after it and writes that back, leaving
 * the label alone. The label changes in refresh, which reads the settings again, so it shows what
 * they hold rather than what was tapped.
 */
#include "widgets/general/dev/text_scale_toggle.h"

#include "framework/text_style.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/view/provider.h"

#include <QPainter>

#include <cmath>

const QList<std::optional<double>> &TextScaleToggle::cycle()
{
    static const QList<std::optional<double>> values{std::nullopt, 0.85, 1.0, 1.15, 1.3, 1.5};
    return values;
}

TextScaleToggle::TextScaleToggle(QWidget *parent) : DevFloatingButton(parent)
{
    setToolTip(QStringLiteral("Text scale"));
    setOnTap([this] { step(); });
}

std::optional<double> TextScaleToggle::next(std::optional<double> current)
{
    const QList<std::optional<double>> &values = cycle();
    // A value outside the cycle gives -1, and the last one, 1.5 at index 5, has no successor; both
    // return to no override. The value 1.0 at index 2 gives 1.15.
    const qsizetype at = values.indexOf(current);
    if (at < 0 || at + 1 >= values.size())
        return std::nullopt;
    return values[at + 1];
}

QString TextScaleToggle::label(std::optional<double> value)
{
    if (!value)
        return QStringLiteral("S");
    // A whole number keeps one decimal ("1.0"); others show what they have ("1.15").
    if (*value == std::floor(*value))
        return QString::number(*value, 'f', 1);
    // The 'g' format adds no trailing zeros, so 0.85 stays "0.85".
    return QString::number(*value, 'g', 6);
}

QString TextScaleToggle::accessibleText() const
{
    return QStringLiteral("Text scale: ") +
           (m_label == QLatin1String("S") ? QStringLiteral("system") : m_label);
}

void TextScaleToggle::refresh()
{
    if (Settings *settings = Provider::of<Settings>(this))
        m_label = label(settings->devTextScaleFactor());
    notifyAccessibleNameChanged(this);
    update();
}

void TextScaleToggle::step()
{
    if (Settings *settings = Provider::of<Settings>(this, false))
        settings->setDevTextScaleFactor(next(settings->devTextScaleFactor()));
}

void TextScaleToggle::paintSurface(QPainter &painter)
{
    DevFloatingButton::paintSurface(painter);
    TextStyle style;
    style.fontSize = labelSize;
    style.fontWeight = 700;
    painter.save();
    // Never scaled: the button must stay readable whatever the override.
    painter.setFont(style.font(1.0));
    painter.setPen(CorvaneTheme::of(this).color(ColorRole::devButtonForeground));
    painter.drawText(rect(), Qt::AlignCenter, m_label);
    painter.restore();
}
