/*
 * Shows the calendar as a pager with one `DayView` for each day, and lends its title bar and its
 * Add button to the rollup controller found above it while it is shown. One `DayController` that
 * outlives the pages holds the chosen day. Pager movements write to it through `pageMoved` and
 * `pageSettled`, and its changes come back through `dayChanged`, which stops the circle when the
 * pager is already there. `start` and `end` bracket the time the page is shown: the menu builders
 * go in and out with them, and `refresh` hands over the bars only in between. The type menu's
 * shape is measured ahead of its opening, so the provider has only to read the result.
 */
#include "pages/calendar/calendar_page.h"

#include "framework/log.h"
#include "framework/registry.h"
#include "framework/section_page.h"
#include "pages/calendar/calendar_app_bar.h"
#include "pages/calendar/create_event.h"
#include "utils/corvane/day.h"
#include "utils/corvane/services/calendar_service.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/string_colors.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/day_view/day_view.h"
#include "widgets/calendar/menus/calendar_options_menu.h"
#include "widgets/calendar/menus/calendar_type_and_filter.h"
#include "widgets/controllers/day_controller.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/general/chooser/calendar_selector.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/layout/fit_one.h"
#include "widgets/general/layout/positioned.h"
#include "widgets/general/menu/menu.h"
#include "widgets/general/scroll/column_scroll.h"
#include "widgets/general/scroll/drag_axis_lock.h"
#include "widgets/general/scroll/page_controller_ex.h"
#include "widgets/general/strip/item_scroll_controller.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_large.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/media_query.h"
#include "widgets/view/page_controller.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// Holds the chosen day for the life of the process, so a page made later opens on the day the
// previous one left. It is a pointer so that `resetProcessState` can empty it.
std::unique_ptr<DayController> &calendarDayController()
{
    static std::unique_ptr<DayController> controller;
    return controller;
}

// Asks the day of each number to load (days that are loaded or loading answer at once).
void calendarLoadDays(int from, int to)
{
    // Both ends are included: 4 to 6 asks for three days, and a `to` below `from` asks for none.
    for (int day = from; day <= to; ++day)
        Day::shared(IntEx::fromIntDay(day), true);
}

} // namespace

void CalendarPage::registerSectionPage()
{
    // The factory ignores its argument, so each calendar section gets a new page of the same kind.
    // What the pages have in common is the day controller.
    SectionPage::registerFactory(QLatin1String(CalendarService::calendarPageKind),
                                 [](const QString &) -> QWidget * { return new CalendarPage; });
}

// Made on the first call, starting on the view clock's today; later calls return the same object
// and do not move it to a new date.
DayController &CalendarPage::dayController()
{
    std::unique_ptr<DayController> &controller = calendarDayController();
    if (!controller)
        controller = std::make_unique<DayController>(DateTimeEx::intDay(ViewClock::now()));
    return *controller;
}

// Destroys the day controller, so references from `dayController` are void afterwards. A page
// still alive would stay unconnected to the controller that the next call makes; call this only
// when no calendar page exists.
void CalendarPage::resetProcessState()
{
    calendarDayController().reset();
    CalendarAppBar::resetProcessState();
}

// The day controller is provided before the children are made, and the pager comes before the
// title bar because the bar needs its page controller. The menu controller is not looked up until
// `start`.
CalendarPage::CalendarPage(QWidget *parent)
    : WatchingWidget(parent), m_shown(new ShownSpan(
                                  this, [this] { start(); }, [this] { end(); }))
{
    Log::note(StringColors::greenBold(QStringLiteral("*** Calendar Page Init ***")));
    setObjectName(QStringLiteral("CalendarPage"));
    DayController &days = dayController();
    Provider::provide<DayController>(this, &days);

    // The strip and the pages start on the day shown last.
    m_dayBar = new ItemScrollController(days.value(), this);
    m_pager = new ChooserPager(
        days.value(), 1.0, [this](QWidget *, int page) { return buildPage(page); },
        ChooserPager::dayPages(), this);
    m_pager->setObjectName(QStringLiteral("dayPager"));
    // These three connections form a loop: a drag changes the day, and a changed day moves the
    // pages. It ends because `pageMoved` sets only a differing day and `dayChanged` leaves the
    // pages alone when they already round to that day.
    connect(&m_pager->pageController(), &PageController::positionChanged, this,
            &CalendarPage::pageMoved);
    connect(&m_pager->pageController(), &PageController::animationFinished, this,
            &CalendarPage::pageSettled);
    connect(&days, &DayController::changed, this, &CalendarPage::dayChanged);

    // Made without a parent, as is the Add button below, because both are shown in the rollup's
    // bars and not inside this page. The destructor therefore has to retire them itself.
    m_appBar = new CalendarAppBar(&m_pager->pageController(), m_dayBar, &days);

    QPointer<CalendarPage> self(this);
    auto *create = new SvgPictureView(IconsLarge::create().svg());
    m_addButton = PillBox::icon(
        create, addButtonSize, std::nullopt,
        [self] {
            if (!self)
                return;
            if (MMenuController *menu = MMenuController::of(self, false))
                menu->toggle(MenuType::create);
        },
        QMargins());
    m_addButton->setObjectName(QStringLiteral("addToCalendar"));
    m_addButton->setAccessibleName(QStringLiteral("Add to Calendar"));
    // One list for the page's whole life: `refresh` sets this very object on the rollup and `end`
    // names the same one when clearing it. The guarded pointer in it turns null if the button is
    // deleted first.
    m_buttons = std::make_shared<const QList<QPointer<QWidget>>>(
        QList<QPointer<QWidget>>{QPointer<QWidget>(m_addButton)});
}

CalendarPage::~CalendarPage()
{
    // Ended here, in the destructor's body, while the members that `end` uses (the menu, the
    // rollup, the bar and the button list) still exist.
    m_shown->end();
    // Lent to the services page: one that still shows them may be handling their event now.
    RetiredViews::retire(m_appBar.data());
    RetiredViews::retire(m_addButton.data());
}

PageController &CalendarPage::pageController() const
{
    return m_pager->pageController();
}

// Null when the pager has no `DayView` for that day, so callers must check.
DayView *CalendarPage::dayView(int day) const
{
    return qobject_cast<DayView *>(m_pager->pageWidget(day));
}

// Runs when the page comes to be shown. The bars are not set here: marking the watcher dirty
// brings on a `refresh`, which hands them over now that the span has started.
void CalendarPage::start()
{
    m_menu = Registry::find<MMenuController>();
    if (!m_menu)
        m_menu = MMenuController::of(this, false);
    if (m_menu) {
        // A builder is known by the page together with the method, so `end` must remove exactly
        // the pairs added here.
        m_menu->addMenuBuilder(this, &CalendarPage::menuProvider);
        m_menu->addSideBuilder(this, &CalendarPage::sideProvider);
    }
    chooseTypeMenu();
    watcher().markDirty();
}

// Undoes what `start` and `refresh` set up. The bar and the button list are passed along to say
// whose are to be cleared.
void CalendarPage::end()
{
    if (m_menu) {
        m_menu->removeMenuBuilder(this, &CalendarPage::menuProvider);
        m_menu->removeSideBuilder(this, &CalendarPage::sideProvider);
    }
    if (m_rollup) {
        m_rollup->clearServiceBar(m_appBar);
        m_rollup->clearFilterBarButtons(m_buttons);
    }
}

void CalendarPage::refresh()
{
    Settings *settings = Provider::of<Settings>(this);
    // Today's page under Next leaves out what has ended; the other pages show the whole day.
    const bool next = settings && settings->calendarFilterType() == CalendarFilterType::next;
    const int today = DateTimeEx::intDay(ViewClock::now());
    // Every built page is set, not only today's, so that a page loses the setting when Next is
    // turned off or the date moves on. With Next on and today 100, pages 99 and 101 get false and
    // page 100 gets true.
    for (QWidget *page : m_pager->pageWidgets()) {
        if (auto *view = qobject_cast<DayView *>(page))
            view->setOnlyFromNow(next && DateTimeEx::intDay(view->day()->date()) == today);
    }
    // Heard here when the text scale changes.
    MediaQuery::of(this);
    // A page that is not shown must not put its bars in the place of another page's. Its day views
    // above are still kept up to date.
    if (!m_shown->isStarted())
        return;
    chooseTypeMenuLater();
    m_rollup = RollupController::of(this, false);
    if (m_rollup) {
        m_rollup->setFilterBarButtons(m_buttons);
        m_rollup->setServiceBar(m_appBar);
    }
}

void CalendarPage::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    m_pager->setGeometry(rect());
    if (m_fitOne)
        m_fitOne->lower();
    if (m_shown->isStarted())
        chooseTypeMenuLater();
}

void CalendarPage::chooseTypeMenuLater()
{
    // Once for all the sizes a drag of the window's edge passes in one turn.
    if (m_typeMenuPending)
        return;
    m_typeMenuPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so that a resize during the measuring can queue another
            // turn. The page may have ended since the call was queued, hence the second test; a
            // destroyed page gets no call at all, being the context object.
            m_typeMenuPending = false;
            if (m_shown->isStarted())
                chooseTypeMenu();
        },
        Qt::QueuedConnection);
}

void CalendarPage::chooseTypeMenu()
{
    // The type-and-filter menu in a row when the window is wide enough, else in a column;
    // measured unseen, under the pages, and again whenever the window's width or the text
    // scale differs from what it was measured for (a row that fitted may no longer).
    const QWidget *frame = window();
    // The window's width counts, not the page's, less 12: a window 600 wide leaves 588. A page
    // that is its own window uses its own width.
    const double limit = (frame && frame != this ? frame->width() : width()) - 12;
    const TypeMenuMeasure measure{limit, MediaQuery::of(this, false).textScaleFactor()};
    // Every `refresh` and resize may lead here; a change of height alone gives the same measure
    // and builds nothing.
    if (m_typeMenuMeasure == measure)
        return;
    m_typeMenuMeasure = measure;
    RetiredViews::retire(m_fitOne.data());
    QPointer<CalendarPage> self(this);
    m_fitOne = new FitOne(
        {new CalendarTypeAndFilterMenu(false), new CalendarTypeAndFilterMenu(true)}, limit,
        [self](const FitOneReport &report) {
            // A report may come from a measurer that has since been replaced. Only a variant that
            // belongs to the present one may decide the shape.
            if (!self || !self->m_fitOne || report.variant->parentWidget() != self->m_fitOne)
                return;
            auto *menu = qobject_cast<CalendarTypeAndFilterMenu *>(report.variant);
            self->m_typeMenuVertical = menu ? menu->isVertical() : true;
            // Measured; the menu itself is built anew each time it opens.
            RetiredViews::retire(self->m_fitOne.data());
        },
        this);
    m_fitOne->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fitOne->lower();
    m_fitOne->ensurePolished();
    // The size itself is not used. `m_fitOne` is already assigned at this point, which the
    // report's handler relies on when it compares the variant's parent.
    m_fitOne->sizeHint();
}

QWidget *CalendarPage::buildPage(int day)
{
    // Each page asks its day to load; once the day has loaded, its neighbours follow: the days
    // of the strip in view when the day is among them, else the day before and after.
    const QSharedPointer<Day> shared = Day::shared(IntEx::fromIntDay(day), true);
    const auto loadNeighbours = [this, day] {
        // `last` is one past the final day in view. With a view of 100 to 107, day 103 loads 100
        // to 106, while day 110 lies outside and loads 109 to 111.
        const ItemScrollView view = m_dayBar->view();
        if (view.first <= day && day < view.last)
            calendarLoadDays(view.first, view.last - 1);
        else
            calendarLoadDays(day - 1, day + 1);
    };

    Settings *settings = Provider::find<Settings>(this);
    // The same rule as in `refresh`, applied here so that a page built between two refreshes
    // starts out right.
    const bool onlyFromNow = settings &&
                             settings->calendarFilterType() == CalendarFilterType::next &&
                             day == DateTimeEx::intDay(ViewClock::now());
    auto *view = new DayView(shared, onlyFromNow, RollupController::of(this, false));
    QPointer<ChooserPager> pager = m_pager;
    view->dragLock()->setSideways({[pager](double dx) {
                                       if (pager)
                                           pager->dragBy(dx);
                                   },
                                   [pager](double velocity) {
                                       // Turns a speed in pixels into one in pages, with the sign
                                       // reversed because dragging left leads to later days: -1600
                                       // on a page 800 wide becomes 2. The width test keeps the
                                       // division from zero.
                                       if (pager && pager->pageWidth() > 0)
                                           pager->letGo(-velocity / pager->pageWidth());
                                   }});

    if (!shared->isLoading()) {
        loadNeighbours();
    } else {
        // The handler has to cut its own connection, whose handle exists only after `connect`
        // returns, so both share it through this pointer. The handler also keeps the day alive
        // until it is disconnected or the view, its context, is destroyed.
        auto connection = std::make_shared<QMetaObject::Connection>();
        QPointer<CalendarPage> self(this);
        *connection =
            connect(shared.data(), &Day::changed, view, [self, shared, connection, loadNeighbours] {
                // The day may notify several times while it loads; only the first notice after
                // loading has ended goes on. `self` is tested first because `loadNeighbours` holds
                // a bare pointer to the page.
                if (!self || shared->isLoading())
                    return;
                QObject::disconnect(*connection);
                loadNeighbours();
            });
    }
    return view;
}

void CalendarPage::pageMoved()
{
    const std::optional<double> position = pageController().position();
    if (!position)
        return;
    // The nearest page counts, so a drag changes the day halfway: 103.4 is still 103, 103.5 is
    // 104. The strip below follows even during a glide, when the day itself is left alone.
    const int page = int(std::lround(*position));
    // While the pages glide to a chosen day (today, a date of the month chooser) the days they
    // pass are not chosen: the last one is, when they arrive (`pageSettled`).
    if (!pageController().isAnimating() && page != dayController().value())
        dayController().safeSet(page);
    m_dayBar->jumpInView(page);
}

// Takes over the day that `pageMoved` held back during the animation. After a plain drag the day
// is usually set already, and only the strip is brought along.
void CalendarPage::pageSettled(int page)
{
    if (page != dayController().value())
        dayController().safeSet(page);
    m_dayBar->jumpInView(page);
}

void CalendarPage::dayChanged()
{
    // The pages follow the day unless they are on their way there already (the user's drag
    // that changed it).
    const std::optional<double> position = pageController().position();
    const int day = dayController().value();
    // Dragging to 103.6 makes `pageMoved` choose 104; the position rounds to 104 as well, so the
    // drag goes on undisturbed. Had something else chosen 110, the pages would be sent there.
    if (position && int(std::lround(*position)) == day)
        return;
    PageControllerEx::setPage(pageController(), day);
}

// Builds the menu for the controller's current value. Null means that this page has nothing to
// show for it; the options drawer is answered by `sideProvider` instead.
QWidget *CalendarPage::menuProvider(QWidget *, MMenuController &menu, const TitleBarInfo &info)
{
    switch (menu.value()) {
    case MenuType::calendarMonth:
        return monthMenu(info);
    case MenuType::create:
        return createMenu();
    case MenuType::calendarTypeAndFilter:
        return typeMenu(info);
    default:
        return nullptr;
    }
}

QWidget *CalendarPage::sideProvider(QWidget *, MMenuController &menu, const TitleBarInfo &)
{
    if (menu.value() != MenuType::calendarSideMenu)
        return nullptr;
    return new CalendarOptionsMenu;
}

QWidget *CalendarPage::monthMenu(const TitleBarInfo &info)
{
    const std::optional<double> position = pageController().position();
    // The fraction is cut off, not rounded: between pages at 103.7 the chooser opens on day 103.
    // Before the pager has a position it opens on the view clock's now.
    const QDateTime date =
        position ? IntEx::fromIntDay(int(std::trunc(*position))) : ViewClock::now();
    QPointer<CalendarPage> self(this);
    auto *selector = new CalendarSelector(
        date, [self](const QDateTime &chosen, const std::optional<QDateTime> &) {
            // Only the pages are moved; the day controller follows from the pager's own signals.
            if (self)
                PageControllerEx::setPage(self->pageController(), DateTimeEx::intDay(chosen));
        });
    // In a window too low for the whole chooser (a large text scale) it scrolls within the
    // card, which ends above the window's bottom edge.
    auto *holder = new QWidget;
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(selector);
    auto *scroll = new ColumnScroll(holder);
    scroll->setObjectName(QStringLiteral("calendarMonthRows"));
    auto *card = new Menu(
        scroll, QMargins(monthMenuPadding, monthMenuPadding, monthMenuPadding, monthMenuPadding),
        true);
    card->setObjectName(QStringLiteral("calendarMonth"));
    // Centred across the page.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(card, 0, Qt::AlignTop);
    layout->addStretch(1);
    // Starts `menuGap` below the title bar, whose height is cut to whole pixels.
    return new Positioned(
        {.left = 0, .top = int(info.height) + menuGap, .right = 0, .bottomLimit = menuBottom}, row);
}

QWidget *CalendarPage::createMenu()
{
    QPointer<CalendarPage> self(this);
    // Shared by both choices. The menu is closed before the entry is created, and the page
    // controller is passed on so that the creation can work with the pages.
    const auto add = [self](const QString &type) {
        if (!self)
            return;
        if (MMenuController *menu = MMenuController::of(self, false))
            menu->setValue(MenuType::none);
        CalendarCreate::createEvent(self->pageController(), type, ViewClock::now());
    };

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The title: the icon, "Add to Calendar" and the close pill.
    auto *title = new QWidget;
    title->setFixedHeight(40);
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    titleRow->addStretch(1);
    titleRow->addWidget(PillBox::icon(new SvgPictureView(IconsWidgets::eventAdd().svg()), 40,
                                      std::nullopt, {}, QMargins(6, 6, 6, 6)));
    auto *heading = new StyledText(QStringLiteral("Add to Calendar"), TextStyle{}.withSize(20.4));
    heading->setContentsMargins(6, 0, 6, 0);
    titleRow->addWidget(heading);
    titleRow->addWidget(PillBox::menuX());
    layout->addWidget(title);

    // Memo and Event.
    layout->addSpacing(12);
    auto *adds = new QHBoxLayout;
    adds->setContentsMargins(0, 0, 0, 0);
    adds->setSpacing(0);
    adds->addStretch(1);
    PillBox *memo = PillBox::addIcon(
        new SvgPictureView(IconsWidgets::memo().svg()), [add] { add(QStringLiteral("memo")); },
        QStringLiteral("Memo"));
    memo->setObjectName(QStringLiteral("addMemo"));
    // The keyboard starts on the first choice, not on the close pill beside the title.
    FocusTrap::markStart(memo);
    adds->addWidget(memo);
    adds->addSpacing(24);
    // The label says Event, but the type handed to `createEvent` is "meeting".
    PillBox *event = PillBox::addIcon(
        new SvgPictureView(IconsWidgets::eventAdd().svg()),
        [add] { add(QStringLiteral("meeting")); }, QStringLiteral("Event"));
    event->setObjectName(QStringLiteral("addEvent"));
    adds->addWidget(event);
    layout->addLayout(adds);
    layout->addSpacing(12);

    // Cancel.
    layout->addSpacing(6);
    auto *cancel = new QHBoxLayout;
    cancel->setContentsMargins(0, 0, 0, 0);
    cancel->addStretch(1);
    cancel->addWidget(PillBox::cancel());
    cancel->addSpacing(6);
    layout->addLayout(cancel);
    layout->addSpacing(6);

    auto *card = new Menu(
        column,
        QMargins(createMenuPadding, createMenuPadding, createMenuPadding, createMenuPadding),
        false);
    card->setObjectName(QStringLiteral("create"));
    return new Positioned({.top = 0, .right = createMenuRight}, card);
}

QWidget *CalendarPage::typeMenu(const TitleBarInfo &info)
{
    // Until a first measurement has reported, the shape is unknown and an empty widget stands in.
    // While a later one is under way, the previous shape is still used.
    QWidget *content =
        m_typeMenuVertical
            ? static_cast<QWidget *>(new CalendarTypeAndFilterMenu(*m_typeMenuVertical))
            : new QWidget;
    content->setObjectName(QStringLiteral("calendarTypeAndFilter"));
    return new Positioned(
        {.left = typeMenuLeft, .top = int(info.height) + menuGap, .bottomLimit = menuBottom},
        content);
}
