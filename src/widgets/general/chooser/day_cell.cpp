#include "widgets/general/chooser/day_cell.h"

#include "framework/text_style.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/corvane_theme.h"
#include "widgets/focus_ring.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/view/media_query.h"

#include <QPainter>

QString DayCell::accessibleText() const
{
    // The whole date ("Tuesday, December 15, 2026"): the cell shows only the day's number.
    return DateTimeEx::format(m_date.startOfDay(), QStringLiteral("EEEE, MMMM d, yyyy"));
}

DayCell::DayCell(QDate date, double dayTextWidth, QWidget *parent)
    : QWidget(parent), m_date(date), m_dayTextWidth(dayTextWidth)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DayCell::setLook(const Look &look)
{
    if (look == m_look)
        return;
    m_look = look;
    update();
}

void DayCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeData &theme = m_look.theme ? *m_look.theme : CorvaneTheme::of(this);
    QColor text;
    if (m_look.chosen) {
        const QColor fill = theme.color(m_look.today ? ColorRole::chooserChosenTodayFill
                                                     : ColorRole::chooserChosenFill);
        const QColor border =
            theme.color(m_look.today ? ColorRole::chooserCurrent : ColorRole::chooserChosen);
        // The decoration's corner radius is the cell size: a circle inside the border.
        const double side = std::min(width(), height()) - borderWidth;
        const QRectF circle(QPointF((width() - side) / 2, (height() - side) / 2),
                            QSizeF(side, side));
        painter.setPen(QPen(border, borderWidth));
        painter.setBrush(fill);
        painter.drawEllipse(circle);
        // The chosen day covers the wash and the ring its pill shows for the keyboard's focus: it
        // shows them over its own circle, the ring's outer band on the border (today's orange is
        // light in the dark theme, where the ring's outer band is light too).
        if (const auto *pill = qobject_cast<const InkWell *>(parentWidget());
            pill && pill->showsFocus()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.color(ColorRole::focusWash));
            painter.drawEllipse(circle);
            FocusRing::paint(
                painter,
                [](const QRectF &box) {
                    QPainterPath path;
                    path.addEllipse(box);
                    return path;
                },
                circle.adjusted(-borderWidth / 2, -borderWidth / 2, borderWidth / 2,
                                borderWidth / 2),
                theme, border);
        }
        text = border;
    } else if (!m_look.selectable) {
        text = theme.color(ColorRole::disabledText);
    } else if (m_look.today) {
        text = theme.color(ColorRole::chooserCurrent);
    } else if (m_look.inMonth) {
        text = theme.color(ColorRole::chooserMonthDay);
    } else {
        text = theme.color(ColorRole::chooserOtherDay);
    }
    TextStyle style;
    style.fontSize = fontSize;
    style.fontWeight = m_look.chosen ? 700 : 400;
    painter.setFont(style.font(MediaQuery::of(this, false).textScaleFactor()));
    painter.setPen(text);
    const QRectF box((width() - m_dayTextWidth) / 2, 0, m_dayTextWidth, height());
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(m_date.day()));
}
