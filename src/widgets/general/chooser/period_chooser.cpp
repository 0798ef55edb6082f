#include "widgets/general/chooser/period_chooser.h"

#include "widgets/corvane_colors.h"
#include "widgets/general/chooser/chooser_label.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/chooser/date_time_controller.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/view/view_clock.h"

#include <QHBoxLayout>

#include <cmath>

PeriodChooser::PeriodChooser(DateTimeController *controller, int width, int height,
                             double itemWidth, double across, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_itemWidth(itemWidth),
      m_across(std::max(1.0, across)), m_height(height), m_today(ViewClock::now())
{
    setFixedSize(width, height);
}

void PeriodChooser::start()
{
    m_shown = valueOf(m_controller->dateTime());
    m_pager = new ChooserPager(
        m_shown, 1.0 / m_across,
        [this](QWidget *context, int page) { return buildItem(context, page); },
        ChooserPager::choicePages(), this);
    m_pager->setGeometry(rect());
    connect(m_controller, &DateTimeController::changed, this, &PeriodChooser::follow);
    connect(m_pager, &ChooserPager::pageChanged, this, [this](int page) {
        // The strip's own moves after a change of the date, and drags within the quiet period
        // after one, do not feed back into the date. Its own move is told by its target too: on a
        // busy machine the move's first frame may come after the quiet period has ended, and the
        // months it passes would otherwise become the date.
        const PageController &pages = m_pager->pageController();
        if (pages.isAnimating() && pages.animationTarget() == m_shown)
            return;
        if (m_controller && !m_controller->isDebouncing())
            pageMoved(page);
    });
}

TextStyle PeriodChooser::itemStyle(bool chosen, bool current)
{
    TextStyle style;
    style.fontSize = fontSize;
    style.fontWeight = chosen ? 700 : 400;
    style.color = current  ? CorvaneColors::fixed(ColorRole::chooserCurrent)
                  : chosen ? CorvaneColors::fixed(ColorRole::chooserChosen)
                           : CorvaneColors::fixed(ColorRole::chooserOther);

    return style;
}

QWidget *PeriodChooser::buildItem(QWidget *context, int page)
{
    auto *label =
        new ChooserLabel(textOf(page), itemStyle(page == m_shown, page == currentValue()));
    label->setFixedSize(int(std::ceil(m_itemWidth)) - itemPadding().left() - itemPadding().right(),
                        m_height - itemPadding().top() - itemPadding().bottom());
    PillBox::Options options;
    options.radius = itemRadius;
    options.padding = itemPadding();
    options.onTap = [this, page] { tap(page); };
    options.onDoubleTap = [this, page] { doubleTap(page); };
    auto *item = new PillBox(label, options);
    // Centred in the page, which may be wider or narrower than the item.
    auto *cell = new QWidget(context);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(item, 0, Qt::AlignCenter);
    cell->setProperty("chooserPage", page);
    return cell;
}

void PeriodChooser::follow()
{
    if (!m_controller)
        return;
    const int next = valueOf(m_controller->dateTime());
    if (next != m_shown) {
        const int old = m_shown;
        m_shown = next;
        const int windowStart = int(old - m_across / 2);
        if (next < windowStart || next > windowStart + m_across)
            m_pager->pageController().jumpToPage(next);
        else
            m_pager->pageController().animateToPage(next, moveMs, QEasingCurve::InOutCubic);
    }
    restyle(true);
}

void PeriodChooser::setToday(const QDateTime &today)
{
    if (today == m_today)
        return;
    m_today = today;
    restyle(false);
}

void PeriodChooser::restyle(bool animate)
{
    const int current = currentValue();
    for (QWidget *cell : m_pager->pageWidgets()) {
        const int page = cell->property("chooserPage").toInt();
        if (auto *label = cell->findChild<ChooserLabel *>())
            label->setTextStyle(itemStyle(page == m_shown, page == current), animate);
    }
}
