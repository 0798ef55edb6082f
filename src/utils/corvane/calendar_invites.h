#pragma once

#include "utils/corvane/actor_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSharedPointer>

#include <optional>

class CalendarEvent;

// The open invitations: the meetings that wait for the signed-in user's answer. Events put
// themselves in or take themselves out whenever they load or are answered, so the list follows
// the events without a request of its own; the calendar section's service shows its size.
class CalendarInvites : public QObject
{
    Q_OBJECT
public:
    static CalendarInvites &instance();

    // Puts the event into the invitations or takes it out, as its `isInvite` says; signals
    // `changed` only when that changed.
    void register_(const QSharedPointer<CalendarEvent> &event);
    // The invitations: those not over first, then by start.
    const QList<QSharedPointer<CalendarEvent>> &
    list(const QDateTime &now = QDateTime::currentDateTime());
    qsizetype size() const { return m_invites.size(); }
    // Drops every invitation (the events were forgotten at sign-in or sign-out).
    void clear();

    // Answers every one of `invites` ("Accept all"): all shown at once, each sent on its own.
    // The answers that did not stay are told together, one notice per reason: one answer by its
    // meeting ("Could not save your answer to “Planning”"), several by their number ("Could not
    // save your answers to 3 invitations"), so a refused "Accept all" does not queue a notice
    // per meeting.
    static QCoro::Task<> answerAll(QList<QSharedPointer<CalendarEvent>> invites, ActorState state);

Q_SIGNALS:
    void changed();

private:
    CalendarInvites() = default;

    QList<QSharedPointer<CalendarEvent>> m_invites;
    std::optional<QList<QSharedPointer<CalendarEvent>>> m_listCache;
};
