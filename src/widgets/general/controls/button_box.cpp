/*
 * Lays one child out in a row inside a tappable surface and paints the rounded background behind
 * it. `InkWell::paintEvent` calls `paintSurface` first and then draws the ink with the same
 * painter, so the ripple lies over the colour.
 */
#include "widgets/general/controls/button_box.h"

#include "widgets/corvane_colors.h"
#include "widgets/general/text/styled_text.h"

#include <QHBoxLayout>
#include <QPainter>

ButtonBox::ButtonBox(QWidget *child, Action onTap, QColor color, QMargins inset, QWidget *parent)
    : InkWell(parent), m_color(std::move(color)), m_child(child)
{
    // The same radius as in `paintSurface`, so the ink ends where the colour does.
    setInkShape(InkShape::rounded(radius));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(inset);
    row->setSpacing(0);
    // The layout makes the child this box's own; a null child leaves just the inset.
    if (child)
        row->addWidget(child, 0, Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    setOnTap(std::move(onTap));
}

ButtonBox *ButtonBox::text(const QString &text, Action onTap, QWidget *parent)
{
    TextStyle style;
    style.color = CorvaneColors::fixed(ColorRole::onBrand);
    style.fontSize = textSize;
    style.fontWeight = 400;
    // Made without a parent; the box's layout adopts it.
    auto *label = new StyledText(text, style);
    return new ButtonBox(label, std::move(onTap), CorvaneColors::fixed(ColorRole::brandBlue),
                         defaultInset, parent);
}

void ButtonBox::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ButtonBox::paintSurface(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.restore();
}
