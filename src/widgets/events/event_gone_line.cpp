/*
 * Shows one sentence on a rounded panel in the theme's error colours. The constructor builds the
 * text once, refresh() recolours it, and paintEvent() looks the panel's colour up again at each
 * paint.
 */
#include "widgets/events/event_gone_line.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"

#include <QHBoxLayout>
#include <QPainter>

EventGoneLine::EventGoneLine(const QString &what, QWidget *parent)
    : WatchingWidget(parent),
      m_text(new StyledText(QStringLiteral("This %1 was deleted").arg(what)))
{
    setObjectName(QStringLiteral("eventGone"));
    m_text->setObjectName(QStringLiteral("eventGoneText"));
    m_text->setRole(TextRole::titleSmall);
    m_text->setWordWrap(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->addWidget(m_text, 1);
    // The line may grow in width but keeps the height its layout asks for, so spare room on the
    // page does not stretch the panel.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString EventGoneLine::text() const
{
    return m_text->text();
}

void EventGoneLine::refresh()
{
    m_text->setTextStyle(
        TextStyle{}.withColor(CorvaneTheme::of(this).color(ColorRole::schemeOnError)));
    // The text has its own colour, but the panel is painted by this widget, so a new theme needs
    // this repaint as well.
    update();
}

void EventGoneLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CorvaneTheme::of(this).color(ColorRole::schemeError));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
