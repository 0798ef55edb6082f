/*
 * Lays a child out inside a painted card and can float a close pill over it. The constructor turns
 * the padding into layout margins once; painting and pill placement both start from `cardRect`, so
 * they agree at any size. The theme's colours are read at paint time, which is why a refresh needs
 * only a repaint.
 */
#include "widgets/general/menu/menu.h"

#include "widgets/corvane_theme.h"
#include "widgets/decorations.h"
#include "widgets/general/controls/pill_box.h"

#include <QPainter>
#include <QVBoxLayout>

Menu::Menu(QWidget *child, QMargins padding, bool showClose, QWidget *parent)
    : WatchingWidget(parent), m_child(child), m_padding(padding)
{
    // The card is drawn on a transparent ground; only the card and its shadow show.
    setAttribute(Qt::WA_TranslucentBackground, true);
    auto *layout = new QVBoxLayout(this);
    const int border = int(cStandardBorder().width);
    // Layout margins count from the widget's edge, not the card's, so the shadow's room and the
    // border are added to the padding.
    layout->setContentsMargins(effectivePadding(padding, showClose) +
                               QMargins(outerMargin + border, outerMargin + border,
                                        outerMargin + border, outerMargin + border));
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    if (showClose) {
        // The pill stays out of the layout; `resizeEvent` places it.
        m_closePill = PillBox::menuX();
        m_closePill->setParent(this);
    }
}

QMargins Menu::effectivePadding(const QMargins &padding, bool showClose)
{
    if (!showClose)
        return padding;
    QMargins result = padding;
    result.setTop(std::max(0, closeSize - padding.top() + 6 + closeInset));
    return result;
}

QRect Menu::cardRect() const
{
    return rect().marginsRemoved(QMargins(outerMargin, outerMargin, outerMargin, outerMargin));
}

void Menu::refresh()
{
    update();
}

void Menu::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = CorvaneTheme::of(this);
    BoxDecoration card;
    card.color = theme.color(ColorRole::menuCard);
    card.border = cStandardBorder();
    card.borderRadius = cornerRadius;
    card.boxShadow = cMenuBoxShadow(theme);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    card.paint(painter, QRectF(cardRect()));
}

void Menu::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    if (m_closePill) {
        const QRect card = cardRect();
        // `QRect::right()` is the last column inside, hence the 1. At width 300 it is 295, so the
        // pill starts at 244.
        m_closePill->setGeometry(card.right() + 1 - closeInset - closeSize, card.top() + closeInset,
                                 closeSize, closeSize);
        m_closePill->raise();
    }
}
