#pragma once

#include <QList>
#include <QWidget>

#include <chrono>

class ChooserPager;
class MoreListView;
class QStackedWidget;
class QTabBar;
class SettingsPageFrame;
struct MoreRequested;

namespace toolbox::scroll {

class StateChild;

// Registers the tool "Scroll Demo" (route "scroll_demo").
void init();

// The "Scroll Demo" tool: a bar without a title whose lower edge is a tab bar of two tabs over
// their views. "MoreListView" holds a `MoreListView` of 20 `StateChild` items, and says "More
// (Bottom) Requested" or "More (Top) Requested" for a second when the list is pulled past an end
// (it adds no items); "Vertical Pages" a vertical pager of three pages. Tab changes and page
// moves are noted with a count of those before them.
class ExamplePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int pageCount = 3;
    static constexpr std::chrono::milliseconds messageDuration{1000};

    explicit ExamplePage(QWidget *parent = nullptr);

    static QString messageFor(const MoreRequested &request);

    SettingsPageFrame *frame() const { return m_frame; }
    QTabBar *tabBar() const { return m_tabBar; }
    QStackedWidget *tabView() const { return m_tabView; }
    MoreListView *list() const { return m_list; }
    ChooserPager *pager() const { return m_pager; }
    // The list's items, top first.
    const QList<StateChild *> &items() const { return m_items; }

    int tabChanges() const { return m_tabChanges; }
    int pageChanges() const { return m_pageChanges; }

private:
    QWidget *buildList();
    QWidget *buildPager();

    int m_tabChanges = 0;
    int m_pageChanges = 0;
    QList<StateChild *> m_items;
    MoreListView *m_list = nullptr;
    ChooserPager *m_pager = nullptr;
    QTabBar *m_tabBar;
    QStackedWidget *m_tabView;
    SettingsPageFrame *m_frame;
};

} // namespace toolbox::scroll
