#include "pages/calendar_event/event_page_bar.h"

#include "widgets/general/controls/pill_box.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

EventPageBar::EventPageBar(std::function<void()> onBack, QWidget *parent)
    : WatchingWidget(parent), m_column(new QVBoxLayout(this)), m_row(new QHBoxLayout),
      m_actionsRow(new QHBoxLayout)
{
    setObjectName(QStringLiteral("eventPageBar"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto *top = new QWidget;
    top->setFixedHeight(barHeight);
    top->setLayout(m_row);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_back = PillBox::icon(new SvgPictureView(IconsSmall::back().svg()), backSize, std::nullopt,
                           std::move(onBack));
    m_back->setObjectName(QStringLiteral("back"));
    m_back->setAccessibleName(QStringLiteral("Back"));
    // The page opens below the bar, never with the keyboard on Back.
    PageFocus::markLeaving(m_back);
    PageFocus::markBar(this);
    auto *leading = new QWidget;
    leading->setFixedWidth(leadingWidth);
    auto *box = new QHBoxLayout(leading);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_back, 0, Qt::AlignCenter);
    m_row->addWidget(leading);
    m_row->addStretch(1);
    m_actionsRow->setContentsMargins(0, 0, 4, 0);
    m_actionsRow->setSpacing(0);
    m_row->addLayout(m_actionsRow);
    m_column->addWidget(top);
}

void EventPageBar::setTitle(QWidget *title)
{
    if (title == m_title)
        return;
    // The pages set a new title at each build, under the pointer perhaps.
    RetiredViews::retire(m_title.data());
    m_title = title;
    // After the leading area, taking the width the actions leave.
    m_row->insertWidget(1, title, 1, Qt::AlignVCenter | Qt::AlignLeft);
    if (auto *stretch = m_row->itemAt(2); stretch && stretch->spacerItem())
        m_row->removeItem(stretch), delete stretch;
    title->show();
    keepTabOrder();
}

void EventPageBar::setActions(const QList<QWidget *> &actions)
{
    for (const QPointer<QWidget> &action : std::as_const(m_actions))
        RetiredViews::retire(action.data());
    m_actions.clear();
    for (QWidget *action : actions) {
        m_actionsRow->addWidget(action, 0, Qt::AlignVCenter);
        m_actions << action;
    }
    keepTabOrder();
}

void EventPageBar::setBottom(QWidget *bottom)
{
    if (bottom == m_bottom)
        return;
    RetiredViews::retire(m_bottom.data());
    m_bottom = bottom;
    if (bottom)
        m_column->addWidget(bottom);
    keepTabOrder();
}

void EventPageBar::keepTabOrder()
{
    // Each build of the page gives the bar a new title, new actions and a new strip below:
    // Tab still takes them in the order they stand, after Back and before the page.
    QList<QWidget *> shown{m_title.data()};
    for (const QPointer<QWidget> &action : std::as_const(m_actions))
        shown << action.data();
    shown << m_bottom.data();
    shown.removeAll(nullptr);
    TabOrder::follow(m_back, shown);
}

void EventPageBar::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void EventPageBar::setForeground(const QColor &color)
{
    m_foreground = color;
    if (auto *arrow = m_back->findChild<SvgPictureView *>())
        arrow->setPicture(IconsSmall::back().svg().withFilter(
            std::make_shared<const SvgColorFilter>(SvgColorFilter::sourceIn(color))));
}

void EventPageBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}
