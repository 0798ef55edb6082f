#pragma once

#include "utils/corvane/actor_state.h"
#include "widgets/view/watching_widget.h"

#include <optional>

class PillBox;

// The reply line of a meeting's page, for the event provided above it: "Pending" (while the
// line remembers an unanswered state), "Attending", "Maybe" and "Decline" ("Attended" and
// "Did not attend" once the meeting is over). The pill of the current answer is filled; every
// pill, the filled one too, sends its answer when tapped. The line remembers the unanswered
// state it first showed, so a user who has just answered can go back to it. Nothing for an
// event the user takes no part in.
class AcceptLine : public WatchingWidget
{
    Q_OBJECT
public:
    explicit AcceptLine(QWidget *parent = nullptr);

    const std::optional<ActorState> &pendingState() const { return m_pendingState; }
    // The pills as last built, by their labels.
    QList<PillBox *> pills() const;

protected:
    void refresh() override;

private:
    std::optional<ActorState> m_pendingState;
    QWidget *m_row = nullptr;
};
