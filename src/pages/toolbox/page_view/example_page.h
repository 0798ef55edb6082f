#pragma once

#include <QWidget>

class ChooserPager;
class PageController;
class SettingsPageFrame;

namespace toolbox::page_view {

// Registers the tool "Page View" (route "page_view").
void init();

// The "Page View" tool: an endless sideways pager with one page per day, page n standing for
// the day of day number n, as the calendar pages its days. It opens on today's day number (a
// new pager each time the page opens); each page shows its number and its date ("yyyy-MM-dd").
// Each move of the pager is noted ("Page Controller: " and the fractional page).
class ExamplePage : public QWidget
{
    Q_OBJECT
public:
    explicit ExamplePage(QWidget *parent = nullptr);

    SettingsPageFrame *frame() const { return m_frame; }
    ChooserPager *pager() const { return m_pager; }
    PageController &pageController() const;

private:
    ChooserPager *m_pager;
    SettingsPageFrame *m_frame;
};

} // namespace toolbox::page_view
