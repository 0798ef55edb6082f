/*
 * Registers a tool whose page puts a `ChooserPager` of days into a settings frame. The pager is
 * given a start page and `dayPage` as its builder, so the page keeps no list of days. Position
 * changes of its controller go straight to the log and alter nothing here.
 */
#include "pages/toolbox/page_view/example_page.h"

#include "framework/log.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/view_clock.h"

#include <QVBoxLayout>

namespace toolbox::page_view {

namespace {

// Page n: its number over the date of day number n, centred.
QWidget *dayPage(int page)
{
    // The pager's page number serves as the day number without any offset, so both lines of a page
    // come from the same value.
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("page %1").arg(page));
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    for (const QString &line :
         {QString::number(page), DateTimeEx::fullDate(IntEx::fromIntDay(page))}) {
        auto *text = new StyledText(line);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return view;
}

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Page View"), [](QWidget *) {
        return ToolPageRoute{[](QWidget *context) { return new ExamplePage(context); }};
    });
}

ExamplePage::ExamplePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageViewExample"));
    ChooserPager::Behaviour behaviour;
    behaviour.buildNeighbours = true;
    // The clock is read once, here: a page left open past midnight keeps the day it started from.
    m_pager = new ChooserPager(
        DateTimeEx::intDay(ViewClock::now()), 1.0,
        [](QWidget *, int page) { return dayPage(page); }, behaviour);
    // Twelve significant digits keep the fraction of a large page number: 20123.256 stays whole,
    // where the default of six would note 20123.3.
    connect(&m_pager->pageController(), &PageController::positionChanged, this,
            [](double position) {
                Log::note(QStringLiteral("Page Controller: ") + QString::number(position, 'g', 12));
            });
    m_frame = new SettingsPageFrame(QStringLiteral("Page View"), m_pager, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

PageController &ExamplePage::pageController() const
{
    return m_pager->pageController();
}

} // namespace toolbox::page_view
