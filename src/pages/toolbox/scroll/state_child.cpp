#include "pages/toolbox/scroll/state_child.h"

#include "framework/log.h"
#include "framework/text_theme.h"
#include "widgets/corvane_theme.h"
#include "widgets/decorations.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/text/styled_text.h"

#include <QHBoxLayout>
#include <QPainter>

#include <array>

namespace toolbox::scroll {

int StateChild::initialHeightAt(int position)
{
    static constexpr std::array<int, 3> heights{100, 200, 400};
    return heights[size_t((position + 1) % 3)];
}

StateChild::StateChild(int position, int initialHeight, QWidget *parent)
    : WatchingWidget(parent), m_position(position), m_height(initialHeight),
      m_number(new StyledText(QString::number(position))),
      m_grow(TextButton::text(QStringLiteral("Grow"), [this] { grow(); })),
      m_shrink(TextButton::text(QStringLiteral("Shrink"), [this] { shrink(); }))
{
    setObjectName(QStringLiteral("item %1").arg(position));
    m_number->setRole(TextRole::titleLarge);
    auto *row = new QHBoxLayout(this);
    // The row stands in the middle of the card, 16 in from its sides; an item shrunk below its
    // row lets the row reach over the card's padding, so its buttons stay whole and can be
    // pressed.
    const int inset = cardMargin + cardPadding;
    row->setContentsMargins(inset, 0, inset, 0);
    row->setSpacing(0);
    row->addWidget(m_number, 0, Qt::AlignVCenter);
    row->addWidget(m_grow, 0, Qt::AlignVCenter);
    row->addWidget(m_shrink, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The item's own height rules, not what its row asks for.
    setFixedHeight(m_height);
    Log::note(QStringLiteral("init %1").arg(position));
}

StateChild::~StateChild()
{
    Log::note(QStringLiteral("dispose %1").arg(m_position));
}

void StateChild::grow()
{
    setItemHeight(m_height + step);
}

void StateChild::shrink()
{
    if (m_height > leastHeight)
        setItemHeight(m_height - step);
}

void StateChild::setItemHeight(int height)
{
    m_height = height;
    setFixedHeight(m_height);
    update();
}

void StateChild::refresh()
{
    update();
}

void StateChild::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = CorvaneTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration card;
    card.color = theme.color(ColorRole::schemeSurface);
    card.borderRadius = cardRadius;
    card.boxShadow = cMenuBoxShadow(theme);
    card.paint(painter, QRectF(rect()).adjusted(cardMargin, cardMargin, -cardMargin, -cardMargin));
}

} // namespace toolbox::scroll
