/*
 * Shows the user's possible replies to a meeting as a wrapping row of pills, the current one
 * filled, and sends the one tapped. Each refresh() builds the row anew from the provided event and
 * the clock. Only the remembered unanswered state lasts from one row to the next, and it decides
 * whether a "Pending" pill is offered.
 */
#include "widgets/calendar/cards/accept_line.h"

#include "framework/detached.h"
#include "utils/corvane/calendar_event.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/control_styles.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/layout/nice_wrap.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"
#include "widgets/view/view_clock.h"

#include <QPointer>
#include <QVBoxLayout>

AcceptLine::AcceptLine(QWidget *parent) : WatchingWidget(parent)
{
    setObjectName(QStringLiteral("acceptLine"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Direct children only, so that a PillBox nested deeper in a pill would not be counted. The list
// is empty while there is no row.
QList<PillBox *> AcceptLine::pills() const
{
    return m_row ? m_row->findChildren<PillBox *>(Qt::FindDirectChildrenOnly) : QList<PillBox *>();
}

void AcceptLine::refresh()
{
    // A reply given here changes the event, which builds this row anew.
    RetiredViews::retire(m_row);
    m_row = nullptr;
    CalendarEvent *event = Provider::of<CalendarEvent>(this);
    // Leaving here keeps m_pendingState, so the remembered state survives a spell without an
    // event.
    if (!event || !event->isInvolved()) {
        updateGeometry();
        return;
    }
    const std::optional<ActorState> mine = event->myState();
    // A user can be involved and yet have no state of their own; that case is handled as
    // `unknown`.
    const ActorState state = mine.value_or(ActorState::unknown);
    // The first state is stored whatever it is; after that only an unanswered one replaces it.
    // Someone who opens the line unanswered and then accepts keeps the old state here, so
    // "Pending" stays as an unfilled pill that can send it again. Someone who had answered before
    // gets no such pill until the state becomes unanswered.
    if (!m_pendingState || ActorStates::awaitsAnswer(state))
        m_pendingState = state;
    const bool after = event->isAfter(ViewClock::now());

    // Made without a parent; adding it to the layout at the end makes it a child of this widget.
    m_row = new QWidget;
    auto *wrap = new NiceWrap(m_row);
    const ThemeData &theme = CorvaneTheme::of(this);
    const ControlStyle &style = ControlStyles::textPill();
    QPointer<CalendarEvent> target = event;
    const auto addPill = [&](const QString &label, bool filled, ActorState answer) {
        auto *text = new StyledText(
            label,
            style.text.withColor(theme.color(filled ? ColorRole::onBrand : ColorRole::brandBlue)));
        PillBox::Options options;
        options.backgroundColor =
            filled ? theme.color(ColorRole::brandBlue) : QColor(Qt::transparent);
        options.padding = style.padding;
        options.radius = style.radius;
        options.shrink = true;
        // The event may be gone by the time of the tap, so the guarded pointer is tested first.
        options.onTap = [target, answer] {
            if (target)
                detached(target->setMyState(answer), QStringLiteral("Answering an invitation"));
        };
        auto *pill = new PillBox(text, options, m_row);
        pill->setObjectName(label);
        pill->setAccessibleName(label);
        wrap->addWidget(pill);
    };
    const bool pending = ActorStates::awaitsAnswer(state);
    // Tests the remembered state, not the current one, whereas `pending` tells whether the pill is
    // filled.
    if (ActorStates::awaitsAnswer(*m_pendingState))
        addPill(tr("Pending"), pending, *m_pendingState);
    addPill(after ? tr("Attended") : tr("Attending"), state == ActorState::attending,
            ActorState::attending);
    addPill(tr("Maybe"), state == ActorState::iffy, ActorState::iffy);
    addPill(after ? tr("Did not attend") : tr("Decline"), state == ActorState::declined,
            ActorState::declined);
    layout()->addWidget(m_row);
    // Made anew after its neighbours: Tab takes the replies where they stand.
    TabOrder::follow(this, {m_row});
    updateGeometry();
}
