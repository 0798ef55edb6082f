/*
 * Draws a padded label that fills its background with a theme colour looked up at each repaint, or
 * with nothing when it has no colour.
 */
#include "pages/toolbox/notifications/log_row_chip.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"

#include <QHBoxLayout>
#include <QPainter>

namespace toolbox::notifications {

LogRowChip::LogRowChip(const QString &text, std::optional<ColorRole> color, QWidget *parent)
    : WatchingWidget(parent), m_color(color), m_label(new StyledText(text))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(m_label);
    // The chip takes no clicks itself, so they reach the button that holds it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LogRowChip::paintEvent(QPaintEvent *)
{
    if (!m_color)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), CorvaneTheme::of(this).color(*m_color));
}

} // namespace toolbox::notifications
