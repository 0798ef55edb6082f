#include "widgets/general/time/tick_builder.h"

#include "utils/extensions/next_timer.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QVBoxLayout>

TickBuilder::TickBuilder(Step step, Builder builder, QWidget *parent)
    : QWidget(parent), m_builder(std::move(builder)), m_now(ViewClock::now()),
      m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    rebuild();
    auto onTick = [this](const QDateTime &time) { tick(time); };
    m_timer = step == Step::minute ? NextTimer::onMinute(onTick, this, &ViewClock::now)
                                   : NextTimer::onSecond(onTick, this, &ViewClock::now);
}

TickBuilder::~TickBuilder()
{
    if (m_timer)
        m_timer->cancel();
}

void TickBuilder::setBuilder(Builder builder)
{
    m_builder = std::move(builder);
    rebuild();
}

void TickBuilder::tick(const QDateTime &time)
{
    m_now = time;
    rebuild();
}

void TickBuilder::rebuild()
{
    ++m_builds;
    QWidget *next = m_builder ? m_builder(this, m_now) : nullptr;
    if (m_content && m_content != next)
        RetiredViews::retire(m_content.data());
    m_content = next;
    if (next && m_layout->indexOf(next) < 0) {
        m_layout->addWidget(next);
        // A layout shows a new child of a shown widget only on the next turn of the event loop:
        // show it now, so no frame is painted without the content.
        if (isVisible())
            next->show();
    }
}
