/*
 * Puts two scrolling demonstrations, a list of resizable cards and a vertical pager, behind tabs
 * in one settings frame. Tabs and stacked views are added in the same order, so the index of a tab
 * picks its view. `buildList` and `buildPager` also set the members that the accessors return. Tab
 * changes and pager positions are logged with running counts, which nothing resets while the page
 * lives.
 */
#include "pages/toolbox/scroll/example_page.h"

#include "framework/log.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "pages/toolbox/scroll/state_child.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/controls/underline_tab_bar.h"
#include "widgets/general/scroll/more_list_view.h"
#include "widgets/general/text/styled_text.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace toolbox::scroll {

namespace {

// One title for each of the `pageCount` pages; change the two together.
const QStringList scrollPageTitles = {QStringLiteral("First Page"), QStringLiteral("Second Page"),
                                      QStringLiteral("Third Page")};

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Scroll Demo"), [](QWidget *) {
        return ToolPageRoute{[](QWidget *context) { return new ExamplePage(context); }};
    });
}

ExamplePage::ExamplePage(QWidget *parent)
    : QWidget(parent), m_tabBar(new UnderlineTabBar), m_tabView(new QStackedWidget)
{
    setObjectName(QStringLiteral("ScrollDemo"));
    m_tabBar->setObjectName(QStringLiteral("scrollDemoTabs"));
    m_tabBar->setAccessibleName(QStringLiteral("Scroll demonstrations"));
    m_tabBar->addTab(QStringLiteral("MoreListView"));
    m_tabBar->addTab(QStringLiteral("Vertical Pages"));
    m_tabView->addWidget(buildList());
    m_tabView->addWidget(buildPager());
    // Connected after the tabs are added: a `QTabBar` makes its first tab current and signals
    // that, which would otherwise count as a change.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        // The count is raised after it is read: the first change logs 0 and leaves `tabChanges()`
        // at 1.
        Log::note(QStringLiteral("Changes: %1").arg(m_tabChanges++));
        m_tabView->setCurrentIndex(index);
    });

    m_frame = new SettingsPageFrame(QString(), m_tabView, this);
    m_frame->topBar()->setBottom(m_tabBar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

QString ExamplePage::messageFor(const MoreRequested &request)
{
    return request.later ? QStringLiteral("More (Bottom) Requested")
                         : QStringLiteral("More (Top) Requested");
}

QWidget *ExamplePage::buildList()
{
    // The items stay alive as long as the list: what each was grown or shrunk to survives
    // scrolling it out of view and back.
    m_list = new MoreListView([this](QWidget *, int position) {
        // Items are remembered in the order the list asks for them, so `items()` runs from the top
        // only if the list builds upwards from position 0. The plain pointers hold only while the
        // list keeps its items.
        auto *item = new StateChild(position, StateChild::initialHeightAt(position));
        m_items.append(item);
        return item;
    });
    m_list->setObjectName(QStringLiteral("moreList"));
    // Other listeners of the list hear its requests as well; the page only says what came.
    connect(m_list, &MoreListView::moreRequested, this, [this](const MoreRequested &request) {
        // The request only chooses the wording; no item is added in answer to it.
        MessageBar::show(this, messageFor(request), messageDuration);
    });
    return m_list;
}

QWidget *ExamplePage::buildPager()
{
    // Unlike an endless pager, this one gets a page count, and it moves vertically.
    ChooserPager::Behaviour behaviour;
    behaviour.buildNeighbours = true;
    behaviour.orientation = Qt::Vertical;
    behaviour.pageCount = pageCount;
    m_pager = new ChooserPager(
        0, 1.0,
        [](QWidget *, int page) -> QWidget * {
            // `value` gives an empty string for an index outside the titles, so a page without a
            // title would be blank rather than fail.
            auto *text = new StyledText(scrollPageTitles.value(page));
            text->setAlignment(Qt::AlignCenter);
            return text;
        },
        behaviour);
    m_pager->setObjectName(QStringLiteral("verticalPages"));
    connect(&m_pager->pageController(), &PageController::positionChanged, this,
            [this](double position) {
                // Counts position signals, not whole pages: a move reported as 0.25, 0.5 and 1
                // adds three. The position is turned into text first because `arg` would cut a
                // double to six significant digits.
                Log::note(QStringLiteral("Page Controller: %1, %2")
                              .arg(m_pageChanges++)
                              .arg(QString::number(position, 'g', 12)));
            });
    return m_pager;
}

} // namespace toolbox::scroll
