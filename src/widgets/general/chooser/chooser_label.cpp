/*
 * Paints one centred text and crossfades it when its style changes. `setTextStyle` keeps the
 * replaced style and runs an animation from 0 to 1 whose steps only ask for a repaint;
 * `paintEvent` reads its value to weigh the two styles.
 */
#include "widgets/general/chooser/chooser_label.h"

#include "widgets/view/media_query.h"
#include "widgets/view/view_watcher.h"

#include <QPainter>

ChooserLabel::ChooserLabel(const QString &text, const TextStyle &style, QWidget *parent)
    : QWidget(parent), m_text(text), m_style(style), m_previous(style)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setDuration(fadeMs);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Follows the text scale: looking it up with listening repaints the label when it changes.
    new ViewWatcher(this, [this] {
        MediaQuery::of(this);
        update();
    });
}

void ChooserLabel::setTextStyle(const TextStyle &style, bool animate)
{
    if (style == m_style)
        return;
    m_previous = m_style;
    m_style = style;
    // Starting a running animation does nothing, so it is stopped first and the new fade begins at
    // 0. A hidden label takes the style at once.
    m_fade.stop();
    if (animate && isVisible())
        m_fade.start();
    update();
}

void ChooserLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = MediaQuery::of(this, false).textScaleFactor();
    const bool fading = m_fade.state() == QAbstractAnimation::Running;
    const double t = fading ? m_fade.currentValue().toDouble() : 1.0;
    auto draw = [&](const TextStyle &style, double opacity) {
        if (opacity <= 0)
            return;
        painter.setOpacity(opacity);
        painter.setFont(style.font(scale));
        painter.setPen(style.colorOr(palette().color(QPalette::WindowText)));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    };
    // At a quarter of the fade the old style is drawn at 0.75 and the new one over it at 0.25.
    if (fading)
        draw(m_previous, 1 - t);
    draw(m_style, t);
}
