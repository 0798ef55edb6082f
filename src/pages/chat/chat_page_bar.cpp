#include "pages/chat/chat_page_bar.h"

#include "framework/navigator.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QHBoxLayout>
#include <QPainter>

ChatPageBar::ChatPageBar(QWidget *title, std::optional<QColor> color, int titleSpacing,
                         QWidget *parent)
    : WatchingWidget(parent), m_title(title), m_color(std::move(color))
{
    setFixedHeight(barHeight);
    // The page opens below the bar, in its message field.
    PageFocus::markBar(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto navigator = Navigator::instance();
    if (navigator && navigator->canPop()) {
        auto *arrow = new SvgPictureView(IconsSmall::back().svg());
        m_back = PillBox::icon(arrow, backSize, std::nullopt, [] {
            if (const auto navigator = Navigator::instance())
                navigator->pop();
        });
        m_back->setObjectName(QStringLiteral("back"));
        m_back->setAccessibleName(QStringLiteral("Back"));
        PageFocus::markLeaving(m_back);
        auto *leading = new QWidget(this);
        leading->setFixedWidth(leadingWidth);
        auto *box = new QHBoxLayout(leading);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(m_back, 0, Qt::AlignCenter);
        row->addWidget(leading);
    }
    row->addSpacing(titleSpacing);
    m_title->setParent(this);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
}

void ChatPageBar::setTitle(QWidget *title)
{
    if (title == m_title)
        return;
    auto *row = static_cast<QHBoxLayout *>(layout());
    // The layout hands back the old title's item, which is then the caller's to delete.
    delete row->replaceWidget(m_title, title);
    RetiredViews::retire(m_title);
    m_title = title;
    m_title->setParent(this);
    row->setAlignment(m_title, Qt::AlignVCenter);
    m_title->show();
    // Made anew after the page below it (in another theme's colours): Tab still takes it right
    // after Back, as on screen.
    if (m_back)
        TabOrder::follow(m_back, {m_title});
}

QColor ChatPageBar::barColor() const
{
    return m_color.value_or(CorvaneTheme::of(this).color(ColorRole::appBar));
}

void ChatPageBar::refresh()
{
    update();
}

void ChatPageBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), barColor());
}
