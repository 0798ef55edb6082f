/*
 * Fills the row's ground with a theme colour and eases to the next one: `refresh` picks the
 * target, the animation steps `m_colour`, and `paintSurface` paints it.
 */
#include "pages/parts/channel_title_row.h"

#include "widgets/corvane_theme.h"

#include <QPainter>
#include <QVBoxLayout>

ChannelTitleRow::ChannelTitleRow(QWidget *content, Action onTap, QWidget *parent)
    : InkWell(parent), m_content(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    setOnTap(std::move(onTap));
    m_animation.setDuration(colourMs);
    m_animation.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_colour = value.value<QColor>();
        update();
    });
}

void ChannelTitleRow::refresh()
{
    const QColor target = CorvaneTheme::of(this).color(ColorRole::channelTitle);

    // The first colour, or one that arrives while the row is hidden, is taken at once.
    if (!m_colour.isValid() || !isVisible()) {
        m_colour = target;
        update();
        return;
    }
    if (target == m_colour)
        return;
    // Starting from the colour now showing lets a change in mid-animation turn round without a
    // jump.
    m_animation.stop();
    m_animation.setStartValue(m_colour);
    m_animation.setEndValue(target);
    m_animation.start();
}

void ChannelTitleRow::paintSurface(QPainter &painter)
{
    painter.fillRect(rect(), m_colour);
}
