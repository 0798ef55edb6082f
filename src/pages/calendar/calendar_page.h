#pragma once

#include "pages/calendar/calendar_app_bar.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/controllers/title_bar_info.h"
#include "widgets/view/shown_span.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

#include <optional>

class ChooserPager;
class DayController;
class DayView;
class FitOne;
class ItemScrollController;
class MMenuController;
class PageController;

// The calendar section's page: one day per page of a sideways pager whose page numbers are day
// numbers (`DateTimeEx::intDay`), under the title bar (`CalendarAppBar`, the service bar of the
// roll-up bars) with its strip of days, and one "add" button among the filter bar's buttons.
// Each page is the `DayView` of its date; a page asks its day to load and, once the day has
// loaded, its neighbours (the days of the strip in view). The pager, the strip and the title
// follow one `DayController` that lives as long as the process, so the calendar opens again on
// the day shown last.
//
// The page is the calendar service's own and outlives its showings: it starts (menu builders,
// bars) each time it is shown and ends each time it is hidden. Its menus: the month chooser,
// "Add to Calendar" (a new memo or meeting on the shown day), the type-and-filter menu, and the
// options drawer at the side.
class CalendarPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int menuGap = 44;
    static constexpr int monthMenuPadding = 12;
    static constexpr int createMenuRight = 60;
    static constexpr int createMenuPadding = 6;
    static constexpr int typeMenuLeft = 12;
    // The least room below the type-and-filter menu and the month chooser: a window too low
    // for all of one leaves it this far above its bottom edge, its content scrolling.
    static constexpr int menuBottom = 12;
    static constexpr int addButtonSize = 40;

    explicit CalendarPage(QWidget *parent = nullptr);
    ~CalendarPage() override;

    // Makes this page the calendar section's (once per process; the shell calls it at start-up).
    static void registerSectionPage();
    // The one day controller of the process, made on first use at today's day number.
    static DayController &dayController();
    // Tests: forgets the day controller and the filter remembered before Next.
    static void resetProcessState();

    ChooserPager *pager() const { return m_pager; }
    PageController &pageController() const;
    ItemScrollController *dayBarController() const { return m_dayBar; }
    CalendarAppBar *appBar() const { return m_appBar; }
    QWidget *addButton() const { return m_addButton; }
    // The day view of a built page, or null.
    DayView *dayView(int day) const;
    bool isStarted() const { return m_shown->isStarted(); }
    // Whether the type-and-filter menu is the narrow (vertical) variant; none before the
    // choice.
    std::optional<bool> typeMenuVertical() const { return m_typeMenuVertical; }

    QWidget *menuProvider(QWidget *context, MMenuController &menu, const TitleBarInfo &info);
    QWidget *sideProvider(QWidget *context, MMenuController &menu, const TitleBarInfo &info);

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void start();
    void end();
    QWidget *buildPage(int day);
    void pageMoved();
    void pageSettled(int page);
    void dayChanged();
    void chooseTypeMenu();
    void chooseTypeMenuLater();
    QWidget *monthMenu(const TitleBarInfo &info);
    QWidget *createMenu();
    QWidget *typeMenu(const TitleBarInfo &info);

    ChooserPager *m_pager;
    ItemScrollController *m_dayBar;
    // Lent to the bars above the page, which may go first.
    QPointer<CalendarAppBar> m_appBar;
    QPointer<QWidget> m_addButton;
    RollupController::Buttons m_buttons;
    QPointer<RollupController> m_rollup;
    QPointer<MMenuController> m_menu;
    QPointer<FitOne> m_fitOne;
    std::optional<bool> m_typeMenuVertical;
    // What the type-and-filter menu was last measured for: the width it must fit and the
    // text scale.
    struct TypeMenuMeasure
    {
        double width = 0;
        double textScale = 1;
        bool operator==(const TypeMenuMeasure &) const = default;
    };
    std::optional<TypeMenuMeasure> m_typeMenuMeasure;
    bool m_typeMenuPending = false;
    // Runs `start` and `end` as the page is shown and hidden.
    ShownSpan *m_shown;
};
