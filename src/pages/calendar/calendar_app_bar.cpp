#include "pages/calendar/calendar_app_bar.h"

#include "framework/navigator.h"
#include "framework/registry.h"
#include "framework/route.h"
#include "pages/calendar/day_strip_cell.h"
#include "pages/calendar/next_mark.h"
#include "utils/corvane/services/calendar_service.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/today.h"
#include "utils/settings/settings.h"
#include "widgets/controllers/day_controller.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/scroll/page_controller_ex.h"
#include "widgets/general/strip/item_list_view.h"
#include "widgets/general/strip/item_scroll_controller.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/page_controller.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"
#include "widgets/view/view_clock.h"

#include <QHBoxLayout>
#include <QTimer>

#include <cmath>

namespace {

std::optional<CalendarFilterType> &calendarFilterBeforeNext()
{
    static std::optional<CalendarFilterType> filter;
    return filter;
}

} // namespace

CalendarAppBar::CalendarAppBar(PageController *pages, ItemScrollController *strip,
                               DayController *days, QWidget *parent)
    : WatchingWidget(parent), m_pages(pages), m_stripController(strip), m_days(days),
      m_today(DateTimeEx::intDay(ViewClock::now()))
{
    setObjectName(QStringLiteral("CalendarAppBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Provider::provide<DayController>(this, days);
    QPointer<CalendarAppBar> self(this);

    // The date: the month chooser on a click, today on a double click.
    m_dateText = new StyledText(QString(), TextStyle{}.withSize(dateFontSize));
    PillBox::Options dateOptions;
    dateOptions.radius = 40;
    dateOptions.padding = QMargins(12, 6, 12, 6);
    dateOptions.height = titleHeight;
    dateOptions.shrink = true;
    dateOptions.onTap = [self] {
        if (self)
            self->datePillTap();
    };
    dateOptions.onDoubleTap = [self] {
        if (self)
            self->goToTodayOrToggleNext();
    };
    m_datePill = new PillBox(m_dateText, dateOptions, this);
    m_datePill->setObjectName(QStringLiteral("datePill"));
    m_datePill->setAccessibleDescription(
        QStringLiteral("Chooses the month; a double click goes to today"));

    // The calendar type and filter.
    auto *agenda = new SvgPictureView(IconsSmall::calendarAgenda().svg());
    PillBox::Options typeOptions;
    typeOptions.width = typeWidth;
    typeOptions.height = titleHeight;
    typeOptions.onTap = [self] {
        if (!self)
            return;
        if (MMenuController *menu = MMenuController::of(self, false))
            menu->toggle(MenuType::calendarTypeAndFilter);
    };
    typeOptions.onDoubleTap = [self] {
        if (!self)
            return;
        if (Settings *settings = Provider::find<Settings>(self))
            toggleNext(*settings);
    };
    m_typePill = new PillBox(agenda, typeOptions, this);
    m_typePill->setObjectName(QStringLiteral("typePill"));
    m_typePill->setAccessibleName(QStringLiteral("Calendar type and filter"));
    m_nextMark = new NextMark(this);
    m_nextMark->hide();

    // The options drawer, opened again even when it is open.
    auto *dots = new SvgPictureView(IconsWidgets::moreVertical().svg());
    m_more = PillBox::icon(
        dots, moreSize, std::nullopt,
        [self] {
            if (!self)
                return;
            if (MMenuController *menu = MMenuController::of(self, false))
                menu->forceValue(MenuType::calendarSideMenu);
        },
        QMargins());
    m_more->setParent(this);
    m_more->setObjectName(QStringLiteral("calendarOptions"));
    m_more->setAccessibleName(QStringLiteral("Calendar options"));

    m_strip = new ItemListView(
        strip,
        [self](QWidget *, int index, const ItemConstraints &) -> QWidget * {
            return self ? self->buildCell(index) : nullptr;
        },
        this);
    m_strip->setObjectName(QStringLiteral("dayStrip"));
    m_strip->setAccessibleName(QStringLiteral("Days"));
    orderTabChain();

    if (days)
        watcher().watch(days);
    watcher().watch(&CalendarService::instance());
    if (auto *today = Registry::find<Today>())
        watcher().watch(today);
}

CalendarAppBar::~CalendarAppBar() = default;

QSize CalendarAppBar::sizeHint() const
{
    return {DayStripCell::cellWidth * 7, barHeight};
}

QSize CalendarAppBar::minimumSizeHint() const
{
    return {0, barHeight};
}

QWidget *CalendarAppBar::buildCell(int day)
{
    auto *cell = new DayStripCell(day, m_today);
    QPointer<CalendarAppBar> self(this);
    cell->setOnTap([self, day] {
        if (self && self->m_pages)
            self->m_pages->jumpToPage(day);
    });
    cell->setOnDoubleTap([self] {
        if (self)
            self->goToTodayOrToggleNext();
    });
    return cell;
}

QString CalendarAppBar::invitesText(qsizetype count)
{
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

void CalendarAppBar::datePillTap()
{
    MMenuController *menu = MMenuController::of(this, false);
    if (!menu)
        return;
    menu->setValue(menu->value() == MenuType::none ? MenuType::calendarMonth : MenuType::none);
}

void CalendarAppBar::goToTodayOrToggleNext()
{
    const int today = DateTimeEx::intDay(ViewClock::now());
    const std::optional<double> position = m_pages ? m_pages->position() : std::nullopt;
    if (position && *position == today) {
        if (Settings *settings = Provider::find<Settings>(this))
            toggleNext(*settings);
        return;
    }
    if (m_pages)
        PageControllerEx::setPage(*m_pages, today);
    if (m_stripController)
        m_stripController->jumpToCenter(today);
}

void CalendarAppBar::toggleNext(Settings &settings)
{
    std::optional<CalendarFilterType> &before = calendarFilterBeforeNext();
    if (settings.calendarFilterType() == CalendarFilterType::next) {
        settings.setCalendarFilterType(before.value_or(CalendarFilterType::all));
    } else {
        before = settings.calendarFilterType();
        settings.setCalendarFilterType(CalendarFilterType::next);
    }
}

std::optional<CalendarFilterType> CalendarAppBar::filterBeforeNext()
{
    return calendarFilterBeforeNext();
}

void CalendarAppBar::resetProcessState()
{
    calendarFilterBeforeNext().reset();
}

void CalendarAppBar::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    const int today = DateTimeEx::intDay(ViewClock::now());
    if (today != m_today) {
        m_today = today;
        m_strip->rebuild();
    }
    Settings *settings = Provider::of<Settings>(this);
    const int shown = m_days ? m_days->value() : today;

    // The date of the day shown: orange for today, magenta for any other day.
    const QDateTime date = m_days ? m_days->dateTime() : ViewClock::now();
    m_dateText->setText(DateTimeEx::abbrDate(date));
    m_dateText->setTextStyle(m_dateText->textStyle().withColor(theme.color(
        DateTimeEx::intDay(date) == today ? ColorRole::calendarToday : ColorRole::calendarChosen)));

    const bool next = settings && settings->calendarFilterType() == CalendarFilterType::next;
    m_nextMark->setVisible(next && shown == today);
    m_typePill->setAccessibleDescription(next ? QStringLiteral("Next") : QString());

    // The invitations badge, while there are any.
    const qsizetype invites = CalendarService::instance().list(ViewClock::now()).size();
    if (invites > 0 && !m_invites) {
        m_invitesText = new StyledText(QString(), TextStyle{}.withWeight(600));
        m_invitesText->setAlignment(Qt::AlignCenter);
        PillBox::Options options;
        options.radius = 40;
        options.width = badgeSize;
        options.height = badgeSize;
        options.onTap = [] {
            if (const std::shared_ptr<Navigator> navigator = Navigator::instance())
                navigator->push(InvitesRoute());
        };
        m_invites = new PillBox(m_invitesText, options, this);
        m_invites->setObjectName(QStringLiteral("invitesBadge"));
        // Made when the first invitation comes, after the rest of the page: Tab takes it where
        // it stands, right after the type pill.
        orderTabChain();
        m_invites->show();
    } else if (invites == 0 && m_invites) {
        // The last reply may have been given with the pointer over the badge.
        RetiredViews::retire(m_invites);
        m_invites = nullptr;
        m_invitesText = nullptr;
    }
    if (m_invites) {
        m_invites->setBackgroundColor(theme.color(ColorRole::calendarInviteBadge));
        m_invitesText->setTextStyle(
            m_invitesText->textStyle().withColor(theme.color(ColorRole::calendarInviteBadgeText)));
        m_invitesText->setText(invitesText(invites));
        m_invites->setAccessibleName(QStringLiteral("Invitations: ") + invitesText(invites));
    }
    place();
}

void CalendarAppBar::showEvent(QShowEvent *event)
{
    WatchingWidget::showEvent(event);
    // Lent to a page's bars, moved into its window, the bar's parts may have taken the
    // toolkit's order again on the way.
    orderTabChain();
    if (m_centred)
        return;
    // The shown day stands in the middle of the strip the first time it shows (the strip takes
    // its controller once it is on screen, and its width a turn later).
    m_centred = true;
    QPointer<CalendarAppBar> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_stripController && self->m_days)
            self->m_stripController->jumpToCenter(self->m_days->value());
    });
}

bool CalendarAppBar::event(QEvent *event)
{
    // The bar places its parts by hand: a part whose preferred size changed (the date pill's
    // text restyled at another text scale while the page was covered) asks for a new place.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return WatchingWidget::event(event);
}

void CalendarAppBar::orderTabChain()
{
    // Tab goes as the eye reads the row: the type pill at its left (and the invitations badge
    // beside it) before the date pill made first, then the options at its right, then the
    // strip below.
    TabOrder::follow(m_typePill, {m_invites, m_datePill, m_more, m_strip});
}

void CalendarAppBar::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    place();
}

void CalendarAppBar::place()
{
    const int rowTop = padding;
    const QSize date = m_datePill->sizeHint();
    m_datePill->setGeometry((width() - date.width()) / 2, rowTop, date.width(), titleHeight);
    m_typePill->setGeometry(typeLeft, rowTop, typeWidth, titleHeight);
    m_nextMark->move(typeLeft + typeWidth - nextMarkRight - nextMarkSize,
                     rowTop + titleHeight - nextMarkSize);
    m_nextMark->raise();
    if (m_invites)
        m_invites->setGeometry(typeLeft + typeWidth + badgeGap,
                               rowTop + (titleHeight - badgeSize) / 2, badgeSize, badgeSize);
    m_more->setGeometry(width() - moreGap - moreSize, rowTop, moreSize, moreSize);
    m_strip->setGeometry(0, rowTop + titleHeight + stripGap, width(), stripHeight);
}
