/*
 * Paints a round badge of fixed size with an icon centred on it, looking up the ground's colour
 * from the theme at each paint.
 */
#include "pages/calendar/next_mark.h"

#include "widgets/corvane_theme.h"
#include "widgets/svg/icons_small.h"

#include <QPainter>

NextMark::NextMark(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("nextMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(markSize, markSize);
}

void NextMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CorvaneTheme::of(this).color(ColorRole::calendarNextBadge));
    painter.drawEllipse(QRectF(0, 0, markSize, markSize));
    // The margin on each side is (18 - 15) / 2.0 = 1.5; an integer division would give 1 and shift
    // the icon off centre.
    const double inset = (markSize - iconSize) / 2.0;
    IconsSmall::filterNext().colored().paint(painter, QRectF(inset, inset, iconSize, iconSize));
}
