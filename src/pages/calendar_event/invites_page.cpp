#include "pages/calendar_event/invites_page.h"

#include "framework/detached.h"
#include "framework/frame_callbacks.h"
#include "framework/navigator.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/calendar_invites.h"
#include "utils/corvane/services/calendar_service.h"
#include "utils/settings/event_settings_data.h"
#include "widgets/calendar/cards/day_event_card.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

InvitesPage::InvitesPage(QWidget *parent)
    : WatchingWidget(parent),
      m_acceptAll(PillBox::text(QStringLiteral("Accept all"), pillHeight, [this] { acceptAll(); })),
      m_column(new QWidget)
{
    setObjectName(QStringLiteral("InvitesPage"));
    m_acceptAll->setAccessibleName(QStringLiteral("Accept all"));
    auto *pill = new QWidget;
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(pillGap, 0, pillGap, 0);
    pillRow->addWidget(m_acceptAll);
    m_frame = new SettingsPageFrame(QStringLiteral("Invites"),
                                    SettingsPageFrame::scrolling(m_column), this);
    m_frame->topBar()->addAction(pill);
    m_frame->topBar()->setOnBack([this] { leave(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    watcher().watch(&CalendarService::instance());
}

QList<DayEventCard *> InvitesPage::cards() const
{
    return m_column->findChildren<DayEventCard *>();
}

void InvitesPage::acceptAll()
{
    // A copy: each answer changes the service's list while they go out. The answers outlive
    // the page, which leaves once the list is empty: what did not stay is told after it.
    detached(CalendarInvites::answerAll(CalendarService::instance().list(ViewClock::now()),
                                        ActorState::attending),
             QStringLiteral("Accepting all"));
}

void InvitesPage::leave()
{
    if (const auto navigator = Navigator::instance()) {
        if (navigator->canPop())
            navigator->pop();
    }
}

void InvitesPage::refresh()
{
    const QList<QSharedPointer<CalendarEvent>> invites =
        CalendarService::instance().list(ViewClock::now());
    // The card the keyboard is on.
    QWidget *focus = QApplication::focusWidget();
    const QList<QWidget *> shown = RetiredViews::liveChildren(m_column);
    qsizetype focusedCard = -1;
    for (qsizetype i = 0; focus && i < shown.size(); ++i) {
        if (shown[i] == focus || shown[i]->isAncestorOf(focus))
            focusedCard = i;
    }
    // Built in place: the card of an invitation still waiting, at the same time, stays as it is,
    // so a poll that changes nothing of it leaves the keyboard on the reply a person rests on.
    // A card whose invitation was answered goes (it may still be handling its tap).
    QList<DayEventCard *> kept;
    for (QWidget *view : shown) {
        if (auto *card = qobject_cast<DayEventCard *>(view))
            kept << card;
    }
    QList<DayEventCard *> cards;
    DayEventCard::Options options;
    options.settings = EventSettingsData::allOn();
    options.showInviter = true;
    options.showAccept = true;
    for (const QSharedPointer<CalendarEvent> &invite : invites) {
        const DayEvent span = invite->firstDay();
        DayEventCard *card = nullptr;
        for (qsizetype i = 0; i < kept.size() && !card; ++i) {
            if (kept[i]->dayEvent() == span)
                card = kept.takeAt(i);
        }
        cards << (card ? card : new DayEventCard(span, options));
    }
    const bool focusStays = focusedCard >= 0 && cards.contains(shown[focusedCard]);
    for (QWidget *view : shown) {
        if (!cards.contains(view))
            RetiredViews::retire(view);
    }
    m_empty = nullptr;
    auto *column = static_cast<QVBoxLayout *>(m_column->layout());
    if (!column) {
        column = new QVBoxLayout(m_column);
        column->setContentsMargins(12, cardGap, 12, cardGap);
        column->setSpacing(2 * cardGap);
    }
    while (QLayoutItem *item = column->takeAt(0))
        delete item;
    if (invites.isEmpty()) {
        m_empty = new StyledText(QStringLiteral("No pending invites"));
        m_empty->setObjectName(QStringLiteral("noInvites"));
        m_empty->setRole(TextRole::displaySmall);
        m_empty->setAlignment(Qt::AlignCenter);
        column->addWidget(m_empty, 1);
        if (!m_leaving) {
            m_leaving = true;
            FrameCallbacks::instance().addPostFrameCallback(this, [this] {
                m_leaving = false;
                leave();
            });
        }
        return;
    }
    for (DayEventCard *card : std::as_const(cards))
        column->addWidget(card);
    column->addStretch(1);
    // The answered card's place: the keyboard goes to the card that takes it, never to the same
    // button of the next invitation, which one more Return would answer too.
    if (focusedCard >= 0 && !focusStays)
        FocusTrap::focus(cards.value(std::min(focusedCard, cards.size() - 1)), Qt::TabFocusReason);
}
