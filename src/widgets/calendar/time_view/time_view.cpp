#include "widgets/calendar/time_view/time_view.h"

#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/time_view/time_day_tile.h"
#include "widgets/calendar/time_view/time_view_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

TimeView::TimeView(QWidget *parent)
    : WatchingWidget(parent), m_area(new QScrollArea(this)), m_content(new QWidget),
      m_ok(new QPushButton(QStringLiteral("ok"), m_content))
{
    setObjectName(QStringLiteral("TimeView"));
    Settings *settings = Provider::find<Settings>(this);
    m_controller = new TimeViewController(
        settings ? settings->calendarFilterType() : CalendarFilterType::all, this);
    watcher().watch(m_controller);

    m_area->setFrameShape(QFrame::NoFrame);
    // No stop of Tab itself: the keyboard goes to what it holds, which scrolls into view.
    m_area->setFocusPolicy(Qt::NoFocus);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setWidget(m_content);
    m_area->setWidgetResizable(false);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setAccessibleName(QStringLiteral("ok"));
    m_ok->setAccessibleDescription(QStringLiteral("Shows 7, 5 or 3 days to a screen"));
    m_ok->setFlat(true);
    m_ok->setAutoFillBackground(true);
    connect(m_ok, &QPushButton::clicked, this, &TimeView::cycle);
    // The labels stand in the middle of what shows of the column, so they follow the scroll.
    connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        place();
        m_content->update();
    });
    // The column is as wide as the area's viewport, which gets its width only once the area is
    // laid out in its window (after a view that was resized while hidden is shown, say).
    m_area->viewport()->installEventFilter(this);
    makePager();
}

TimeView::~TimeView() = default;

bool TimeView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Resize &&
        m_content->width() != m_area->viewport()->width())
        place();
    return WatchingWidget::eventFilter(watched, event);
}

int TimeView::nextDaysPerScreen(int days)
{
    if (days == 7)
        return 5;
    if (days == 5)
        return 3;
    return 7;
}

void TimeView::cycle()
{
    m_daysPerScreen = nextDaysPerScreen(m_daysPerScreen);
    makePager();
}

void TimeView::makePager()
{
    // The pager that is replaced goes, and with it its tiles and their registrations, once the
    // tap that changed the days per screen is done.
    RetiredViews::retire(m_pager.data());
    QPointer<TimeViewController> controller = m_controller;
    m_pager = new ChooserPager(
        DateTimeEx::intDay(ViewClock::now()), 1.0 / m_daysPerScreen,
        [controller](QWidget *, int page) -> QWidget * {
            return new TimeDayTile(page, controller);
        },
        m_content);
    m_pager->setObjectName(QStringLiteral("timePager"));
    m_pager->show();
    place();
}

void TimeView::refresh()
{
    Settings *settings = Provider::of<Settings>(this);
    m_controller->layout(settings ? settings->calendarFilterType() : CalendarFilterType::all);
    const ThemeData &theme = CorvaneTheme::of(this);
    // The button's label and the days' numbers (which take the font from here) at the text
    // scale in force.
    const QFont text = theme.textTheme.bodyMedium().font(MediaQuery::of(this).textScaleFactor());
    if (font() != text) {
        setFont(text);
        place();
    }
    QPalette button = m_ok->palette();
    button.setColor(QPalette::Button, theme.color(ColorRole::timeGridButton));
    button.setColor(QPalette::Window, theme.color(ColorRole::timeGridButton));
    button.setColor(QPalette::ButtonText, theme.color(ColorRole::timeGridButtonText));
    m_ok->setPalette(button);
}

void TimeView::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    place();
}

void TimeView::place()
{
    // A column twice the height of the view, scrolled vertically: the button, then the pages.
    m_area->setGeometry(rect());
    const int width = m_area->viewport()->width();
    const int height = 2 * std::max(0, this->height());
    m_content->resize(width, height);
    const int buttonWidth = m_ok->sizeHint().width();
    // The button is the part of the blue column in view, its label in the middle of it: the
    // column's middle is the screen's lower edge, where the label would be cut in half.
    const int shown = std::min(height, std::max(0, this->height()));
    const int top = std::clamp(m_area->verticalScrollBar()->value(), 0, height - shown);
    m_ok->setGeometry(0, top, buttonWidth, shown);
    if (m_pager)
        m_pager->setGeometry(buttonWidth, 0, std::max(0, width - buttonWidth), height);
}
