#include "pages/calendar_event/invites_page.h"

#include "framework/detached.h"
#include "framework/frame_callbacks.h"
#include "framework/navigator.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "utils/corvane/calendar_event.h"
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
    // A copy: each answer changes the service's list while the loop walks it.
    const QList<QSharedPointer<CalendarEvent>> invites =
        CalendarService::instance().list(ViewClock::now());
    for (const QSharedPointer<CalendarEvent> &invite : invites)
        detached(invite->setMyState(ActorState::attending), QStringLiteral("Accepting all"));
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
    // The card the keyboard is on: a reply given from it leaves the focus on the card that
    // takes its place, never on the same button of the next invitation, which one more Return
    // would answer too.
    qsizetype focusedCard = -1;
    if (QWidget *focus = QApplication::focusWidget(); focus && m_column->isAncestorOf(focus)) {
        const QList<QWidget *> shown = RetiredViews::liveChildren(m_column);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i] == focus || shown[i]->isAncestorOf(focus))
                focusedCard = i;
        }
    }
    // A reply given on a card changes the list: that card may still be handling its tap.
    RetiredViews::retireChildren(m_column);
    delete m_column->layout();
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(12, cardGap, 12, cardGap);
    column->setSpacing(2 * cardGap);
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
    DayEventCard::Options options;
    options.settings = EventSettingsData::allOn();
    options.showInviter = true;
    options.showAccept = true;
    QList<DayEventCard *> made;
    for (const QSharedPointer<CalendarEvent> &invite : invites) {
        made << new DayEventCard(invite->firstDay(), options);
        column->addWidget(made.last());
    }
    column->addStretch(1);
    if (focusedCard >= 0)
        FocusTrap::focus(made.value(std::min(focusedCard, made.size() - 1)), Qt::TabFocusReason);
}
