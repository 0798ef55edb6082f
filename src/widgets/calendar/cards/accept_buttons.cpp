/*
 * Shows the user's possible replies to an invitation as a wrapping row of buttons and sends the
 * one tapped. refresh() drops the old row and builds another from the provided event, the user's
 * state in it and the clock, so the buttons hold no state of their own. A tap only asks the event
 * to change.
 */
#include "widgets/calendar/cards/accept_buttons.h"

#include "framework/detached.h"
#include "utils/corvane/calendar_event.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/layout/nice_wrap.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QPointer>
#include <QVBoxLayout>

AcceptButtons::AcceptButtons(QWidget *parent) : WatchingWidget(parent)
{
    setObjectName(QStringLiteral("acceptButtons"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QList<PillBoxButton *> AcceptButtons::buttons() const
{
    return m_row ? m_row->findChildren<PillBoxButton *>(Qt::FindDirectChildrenOnly)
                 : QList<PillBoxButton *>();
}

// The layout's answer includes its margins, so topGap is counted while a row is shown.
int AcceptButtons::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void AcceptButtons::refresh()
{
    // A reply given here changes the event, which builds this row anew.
    RetiredViews::retire(m_row);
    // The early return below leaves no new row, and buttons() must then give an empty list instead
    // of looking into the retired one.
    m_row = nullptr;
    CalendarEvent *event = Provider::of<CalendarEvent>(this);
    const std::optional<ActorState> mine = event ? event->myState() : std::nullopt;
    if (!mine) {
        // Takes back the gap an earlier row needed, so that an empty widget claims no room for it.
        layout()->setContentsMargins(0, 0, 0, 0);
        updateGeometry();
        return;
    }
    // From here on the event is not null, as a state can only have come from an event.
    const ActorState state = *mine;
    const bool after = event->isAfter(ViewClock::now());
    const bool pending = ActorStates::awaitsAnswer(state);

    m_row = new QWidget;
    auto *wrap = new NiceWrap(m_row);
    // The row can outlive the event; the guarded pointer turns null then and a late tap does
    // nothing.
    QPointer<CalendarEvent> target = event;
    const auto addButton = [&](const QString &label, bool on, std::optional<ActorState> answer) {
        PillBox::Action tap;
        if (!on && answer) {
            tap = [target, answer = *answer] {
                if (target)
                    detached(target->setMyState(answer), QStringLiteral("Answering an invitation"));
            };
        }
        auto *button =
            new PillBoxButton(label, on ? PillBoxState::on : PillBoxState::off, tap, true, m_row);
        button->setObjectName(label);
        button->setAccessibleName(label);
        wrap->addWidget(button);
    };
    if (pending)
        addButton(after ? tr("Undetermined") : tr("Undecided"), true, std::nullopt);
    addButton(after ? tr("Attended") : tr("Attending"), state == ActorState::attending,
              ActorState::attending);
    // Left out when the event is over and the answer still pending, because "Undetermined" already
    // stands first as the button that is on. The row is then "Undetermined", "Attended", "Did not
    // attend".
    if (!after || !pending)
        addButton(after ? tr("Undetermined") : tr("Maybe"), state == ActorState::iffy,
                  ActorState::iffy);
    addButton(after ? tr("Did not attend") : tr("Decline"), state == ActorState::declined,
              ActorState::declined);
    layout()->setContentsMargins(0, topGap, 0, 0);
    layout()->addWidget(m_row);
    updateGeometry();
}
