#include "widgets/calendar/day_view/day_view.h"

#include "framework/registry.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/day.h"
#include "utils/corvane/project_filter.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/today.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/cards/day_event_card.h"
#include "widgets/calendar/day_view/day_view_build_queue.h"
#include "widgets/calendar/day_view/day_view_save.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/loading_page_spinner.h"
#include "widgets/general/dev/debug_refresh_info.h"
#include "widgets/general/scroll/column_fit.h"
#include "widgets/general/scroll/drag_axis_lock.h"
#include "widgets/general/scroll/in_view_column.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/arrow_group.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"
#include "widgets/view/view_clock.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

QWidget *dayViewSpinner(QWidget *parent)
{
    auto *spinner = new LoadingPageSpinner(CorvaneColors::fixed(ColorRole::calendarBusy),
                                           DayView::spinnerSize, parent);
    return spinner;
}

} // namespace

DayView::DayView(QSharedPointer<Day> day, bool onlyFromNow, RollupController *rollupController,
                 QWidget *parent)
    : WatchingWidget(parent), m_day(std::move(day)), m_onlyFromNow(onlyFromNow),
      m_rollup(rollupController), m_dayId(m_day ? DateTimeEx::dayId(m_day->date()) : QString()),
      m_area(new QScrollArea(this)), m_column(new InViewColumn), m_rows(new QVBoxLayout(m_column)),
      m_lock(nullptr), m_bottom(new QWidget)
{
    setObjectName(m_dayId);
    setAutoFillBackground(true);
    // Making the page is this turn's work: its cards come from a later one.
    DayViewBuildQueue::instance().holdTurn();
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_top = new QWidget;
    m_top->setObjectName(QStringLiteral("top-pad"));
    m_top->setFixedHeight(topPad);
    m_rows->addWidget(m_top);
    m_bottom->setObjectName(QStringLiteral("bottom"));
    m_rows->addWidget(m_bottom);

    m_area->setObjectName(QStringLiteral("listview"));
    ColumnFit::fillWithList(this, m_area, m_column);
    // Up and Down go from card to card, Page Up and Page Down a screen's worth.
    ArrowGroup::markRows(m_column);

    // Every drag of the list, however short the list, reaches the bars above it.
    m_lock = new DragAxisLock(m_area);
    QPointer<DayView> self(this);
    m_lock->setOnScroll([self](const ScrollNotification &notification) {
        if (self && self->m_rollup)
            self->m_rollup->onNotification(notification);
    });

    // The offset of the date, kept as the list moves and put back as it fills.
    if (!m_dayId.isEmpty()) {
        const double saved = DayViewSave::of(m_dayId).offset;
        if (saved > 0)
            m_restore = int(std::lround(saved));
    }
    QScrollBar *bar = m_area->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        // A list that stands short for a moment (cards still coming, a day being read again)
        // pulls the offset back; that is no move of the user's, and the offset returns once
        // the list is long enough again.
        m_clamping = bar->value() > maximum;
        if (m_clamping && !m_restore)
            m_restore = bar->value();
        restoreOffset();
    });
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (hasCardsToMake(isInSight()))
            DayViewBuildQueue::instance().enqueue(this);
        if (m_restoring || m_dayId.isEmpty())
            return;
        if (m_clamping) {
            m_clamping = false;
            return;
        }
        m_restore.reset();
        DayViewSave::of(m_dayId).offset = value;
    });

    if (m_day)
        watcher().watch(m_day.data());
    watcher().watch(&ProjectFilter::instance());
    if (auto *today = Registry::find<Today>())
        watcher().watch(today);
    if (m_rollup)
        connect(m_rollup, &RollupController::changed, this, &DayView::updateBottom);
}

DayView::~DayView() = default;

void DayView::setOnlyFromNow(bool onlyFromNow)
{
    if (onlyFromNow == m_onlyFromNow)
        return;
    m_onlyFromNow = onlyFromNow;
    watcher().markDirty();
}

void DayView::restoreOffset()
{
    if (!m_restore)
        return;
    QScrollBar *bar = m_area->verticalScrollBar();
    m_restoring = true;
    bar->setValue(*m_restore);
    m_restoring = false;
    // The value stands within the range now: no clamp follows.
    m_clamping = false;
    if (bar->value() == *m_restore)
        m_restore.reset();
}

QList<DayEventCard *> DayView::cards() const
{
    return m_order;
}

bool DayView::isComplete() const
{
    return m_order.size() == m_entries.size();
}

bool DayView::isInSight() const
{
    return isVisible() && !visibleRegion().isEmpty();
}

bool DayView::hasCardsToMake(bool inSight) const
{
    if (isComplete())
        return false;
    // The cards made so far must reach the bottom of the screen at the list's offset (the one
    // still to be put back, out of sight) and, in sight, a screen further, so a scroll finds
    // them ready.
    const int offset = inSight || !m_restore ? m_area->verticalScrollBar()->value() : *m_restore;
    const int wanted = offset + (inSight ? 2 : 1) * height();
    // Walked in the list's order: a card not made yet above that point is wanted, also when
    // the cards below it (made before its event joined the day) reach past it.
    int reach = topPad;
    for (const Entry &entry : m_entries) {
        if (!entry.card)
            return true;
        reach += entry.card->sizeHint().height();
        if (reach >= wanted)
            return false;
    }
    return false;
}

bool DayView::makeCards(const std::function<bool()> &spent)
{
    const bool inSight = isInSight();
    bool made = false;
    for (Entry &entry : m_entries) {
        if (entry.card)
            continue;
        if ((made && spent()) || !hasCardsToMake(inSight))
            break;
        entry.card = makeCard(entry);
        m_cards.insert(entry.span.eventId, entry.card);
        placeCards();
        made = true;
    }
    return made;
}

DayEventCard *DayView::makeCard(const Entry &entry)
{
    DayEventCard::Options options;
    options.padding = QMargins(cardPadding, 0, cardPadding, 0);
    options.showAccept = false;
    options.showNow = true;
    options.showTime = true;
    options.showInviter = entry.isNext;
    if (entry.isNext) {
        QPointer<DayView> self(this);
        options.onStart = [self] {
            if (self)
                self->watcher().markDirty();
        };
    }
    auto *card = new DayEventCard(entry.span, options, m_column);
    card->setObjectName(entry.span.eventId);
    return card;
}

void DayView::placeCards()
{
    QList<DayEventCard *> order;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.card)
            order << entry.card;
    }
    if (order == m_order && !m_rowsStale)
        return;
    // Rows between the top pad and the bottom space: the busy row, then the cards. A card that
    // joins the list is inserted where it belongs; the others stay in their rows, so the list
    // never stands short in between (showing a card lays out the column at once, and a shorter
    // column would pull the list's offset back).
    const int firstCard = m_spinner ? 2 : 1;
    qsizetype kept = 0;
    for (DayEventCard *card : std::as_const(order)) {
        if (kept < m_order.size() && m_order[kept] == card)
            ++kept;
    }
    QList<DayEventCard *> joined;
    if (!m_rowsStale && kept == m_order.size()) {
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (!m_order.contains(order[i])) {
                m_rows->insertWidget(firstCard + int(i), order[i]);
                joined << order[i];
            }
        }
    } else {
        while (m_rows->count() > 2)
            delete m_rows->takeAt(1);
        int at = 1;
        if (m_spinner)
            m_rows->insertWidget(at++, m_spinner);
        for (DayEventCard *card : std::as_const(order))
            m_rows->insertWidget(at++, card);
        joined = order;
    }
    m_rowsStale = false;
    m_order = order;
    // A card made after its neighbours (a day's later cards, a memo just made) would come last
    // by the keyboard: Tab goes through the cards as they stand in the list.
    for (DayEventCard *card : std::as_const(joined)) {
        const qsizetype at = order.indexOf(card);
        TabOrder::follow(at > 0 ? TabOrder::lastOf(order[at - 1]) : m_top, {card});
    }
    for (DayEventCard *card : std::as_const(joined))
        card->show();
}

void DayView::askForCards()
{
    // From the next turn on, also for a day in sight: the frame that shows a new day (a jump
    // to today makes three) has no room for a card as well.
    if (hasCardsToMake(isInSight()))
        DayViewBuildQueue::instance().enqueue(this);
}

DayEventCard *DayView::nextCard() const
{
    return m_nextId.isEmpty() ? nullptr : m_cards.value(m_nextId);
}

QString DayView::messageText() const
{
    if (!m_message)
        return {};
    QString text;
    for (StyledText *label : m_message->findChildren<StyledText *>())
        text += label->text();
    return text;
}

std::optional<qsizetype> DayView::nextIndex(const QList<DayEvent> &spans, const QDateTime &date,
                                            const QDateTime &now)
{
    // Today is the date of the view's clock, not the day the model started on: after midnight
    // the mark moves on with the date.
    if (DateTimeEx::intDay(date) != DateTimeEx::intDay(now))
        return std::nullopt;
    const qint64 nowMs = now.toMSecsSinceEpoch();
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const DayEvent &span = spans[i];
        if (span.allday || span.startTime.toMSecsSinceEpoch() <= nowMs)
            continue;
        const QSharedPointer<CalendarEvent> event = span.event();
        if (!event || !event->isInvolved())
            continue;
        const std::optional<ActorState> state = event->myState();
        if (state && *state == ActorState::declined)
            continue;
        return i;
    }
    return std::nullopt;
}

void DayView::refresh()
{
    build();
}

void DayView::build()
{
    if (!m_day)
        return;
    Settings *settings = Provider::of<Settings>(this);
    const QDateTime now = ViewClock::now();
    const CalendarFilterType filter =
        settings ? settings->calendarFilterType() : CalendarFilterType::all;
    const bool loading = m_day->isLoading();
    const QList<DayEvent> spans = m_day->showList(filter, m_onlyFromNow, now);
    const std::optional<qsizetype> next = nextIndex(spans, m_day->date(), now);

    QPalette ground = palette();
    ground.setColor(QPalette::Window,
                    CorvaneTheme::of(this).color(ColorRole::calendarDayBackground));
    setPalette(ground);

    // Cards by event: one whose span and mark are unchanged stays as it is; the others are made
    // by the build queue.
    QHash<QString, DayEventCard *> kept;
    QList<Entry> entries;
    QString nextId;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        Entry entry{spans[i], next && *next == i, nullptr};
        if (entry.isNext)
            nextId = entry.span.eventId;
        DayEventCard *card = m_cards.take(entry.span.eventId);
        const bool wasNext = card && card->options().showInviter;
        if (card && (card->dayEvent() != entry.span || wasNext != entry.isNext)) {
            // A reply given on the card itself changes its event.
            RetiredViews::retire(card);
            card = nullptr;
        }
        if (card)
            kept.insert(entry.span.eventId, card);
        entry.card = card;
        entries << entry;
    }
    for (DayEventCard *gone : std::as_const(m_cards))
        RetiredViews::retire(gone);
    m_cards = kept;
    m_entries = entries;
    m_nextId = nextId;

    const bool showSpinnerRow = loading && !spans.isEmpty();
    if (showSpinnerRow && !m_spinner) {
        auto *row = new QWidget(m_column);
        row->setObjectName(QStringLiteral("spinner"));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, spinnerPad, 0, spinnerPad);
        rowLayout->addWidget(dayViewSpinner(row), 0, Qt::AlignCenter);
        m_spinner = row;
        m_rowsStale = true;
    } else if (!showSpinnerRow && m_spinner) {
        RetiredViews::retire(m_spinner.data());
        m_spinner = nullptr;
        m_rowsStale = true;
    }
    placeCards();
    askForCards();
    updateBottom();

    // The message over an empty list lets the pointer through to it.
    const QString wanted = spans.isEmpty() ? (loading ? QStringLiteral("Loading data...")
                                                      : QStringLiteral("No Events"))
                                           : QString();
    if (wanted != messageText() || (wanted.isEmpty() && m_message)) {
        RetiredViews::retire(m_message.data());
        m_message = nullptr;
        if (!wanted.isEmpty()) {
            auto *message = new QWidget(this);
            message->setObjectName(QStringLiteral("message"));
            message->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto *column = new QVBoxLayout(message);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            if (loading)
                column->addWidget(dayViewSpinner(message), 0, Qt::AlignHCenter);
            auto *text = new StyledText(wanted);
            text->setRole(TextRole::titleMedium);
            text->setAlignment(Qt::AlignCenter);
            column->addWidget(text, 0, Qt::AlignHCenter);
            for (QWidget *inner : message->findChildren<QWidget *>())
                inner->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_message = message;
            message->show();
        }
    }

    // The debugging badge counts the builds made while it is shown.
    if (settings && settings->showDebugStuff()) {
        ++m_debugBuilds;
        if (!m_debug) {
            m_debug = new DebugRefreshInfo(
                m_debugBuilds, CorvaneColors::fixed(ColorRole::devButtonForeground), this);
            m_debug->setObjectName(QStringLiteral("debug"));
            m_debug->show();
        } else {
            m_debug->build(m_debugBuilds);
        }
    } else if (m_debug) {
        RetiredViews::retire(m_debug.data());
        m_debug = nullptr;
    }
    placeOverlays();
}

void DayView::updateBottom()
{
    // Room under the last card for the bars above the list, so it can scroll clear of them.
    const int height = m_rollup ? int(std::ceil(m_rollup->height())) : 0;
    if (m_bottom->height() != height || m_bottom->minimumHeight() != height)
        m_bottom->setFixedHeight(height);
}

void DayView::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    placeOverlays();
    if (hasCardsToMake(isInSight()))
        DayViewBuildQueue::instance().enqueue(this);
}

void DayView::moveEvent(QMoveEvent *event)
{
    WatchingWidget::moveEvent(event);
    // The pager slides the day into sight: the rest of its cards follow.
    if (hasCardsToMake(isInSight()))
        DayViewBuildQueue::instance().enqueue(this);
}

void DayView::showEvent(QShowEvent *event)
{
    WatchingWidget::showEvent(event);
    if (hasCardsToMake(isInSight()))
        DayViewBuildQueue::instance().enqueue(this);
}

void DayView::placeOverlays()
{
    if (m_message) {
        const QSize hint = m_message->sizeHint();
        m_message->setGeometry((width() - hint.width()) / 2, (height() - hint.height()) / 2,
                               hint.width(), hint.height());
        m_message->raise();
    }
    if (m_debug) {
        const QSize hint = m_debug->sizeHint();
        m_debug->setGeometry(width() - hint.width(), height() - hint.height(), hint.width(),
                             hint.height());
        m_debug->raise();
    }
}
