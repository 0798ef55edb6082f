/*
 * Keeps the events that wait for an answer and sends one answer to many of them. Events pass
 * through register_, and only a real change of membership edits m_invites, drops the sorted copy
 * in m_listCache and signals. list() builds that copy when it is next asked for. answerAll works
 * on the list it is given and passes answers that were not kept to NotTakenChanges, worded by
 * CalendarNotice.
 */
#include "utils/corvane/calendar_invites.h"

#include "utils/corvane/calendar_event.h"
#include "utils/corvane/calendar_notice.h"
#include "utils/corvane/not_taken_changes.h"

#include <QMap>

#include <algorithm>
#include <vector>

CalendarInvites &CalendarInvites::instance()
{
    // Created on first use and never deleted, so no destructor runs for it at program exit.
    static CalendarInvites *invites = new CalendarInvites;
    return *invites;
}

void CalendarInvites::register_(const QSharedPointer<CalendarEvent> &event)
{
    if (!event)
        return;
    const bool invite = event->isInvite();
    // The search compares pointers, not event ids: a second object for the same event would count
    // as another invitation.
    const qsizetype at = m_invites.indexOf(event);
    if (invite == (at >= 0))
        return;
    if (at >= 0)
        m_invites.removeAt(at);
    else
        m_invites.append(event);
    // Dropped before the signal, so a listener that calls list() at once gets the new content.
    m_listCache.reset();
    Q_EMIT changed();
}

const QList<QSharedPointer<CalendarEvent>> &CalendarInvites::list(const QDateTime &now)
{
    if (!m_listCache) {
        QList<QSharedPointer<CalendarEvent>> sorted = m_invites;
        std::stable_sort(sorted.begin(), sorted.end(), [&now](const auto &a, const auto &b) {
            const bool overA = a->isAfter(now);
            const bool overB = b->isAfter(now);
            if (overA != overB)
                return overB;
            return a->startTime() < b->startTime();
        });
        m_listCache = std::move(sorted);
    }
    return *m_listCache;
}

void CalendarInvites::clear()
{
    m_listCache.reset();
    if (m_invites.isEmpty())
        return;
    m_invites.clear();
    Q_EMIT changed();
}

QCoro::Task<> CalendarInvites::answerAll(QList<QSharedPointer<CalendarEvent>> invites,
                                         ActorState state)
{
    // Started together, so every invitation leaves the list at once.
    std::vector<QCoro::Task<std::optional<NotTakenReason>>> answers;
    answers.reserve(size_t(invites.size()));
    for (const QSharedPointer<CalendarEvent> &invite : std::as_const(invites))
        answers.push_back(invite->setMyState(state, CalendarEvent::Telling::byCaller));
    QMap<NotTakenReason, QList<QSharedPointer<CalendarEvent>>> notTaken;
    for (size_t i = 0; i < answers.size(); ++i) {
        // Awaited in the order they were started, so answers[i] belongs to invites[i].
        if (const std::optional<NotTakenReason> reason = co_await std::move(answers[i]))
            notTaken[*reason].append(invites[qsizetype(i)]);
    }
    for (const NotTakenReason reason : enumTable<NotTakenReason>().all()) {
        // A reason that nobody met gives an empty list and no notice. With three answers lost to
        // one reason and one to another, the user gets two notices: one with the number 3, one
        // with the meeting's title.
        const QList<QSharedPointer<CalendarEvent>> events = notTaken.value(reason);
        if (events.size() == 1)
            NotTakenChanges::shared().tell(
                {CalendarNotice::what(*events.first(), CalendarChange::answered), reason});
        else if (events.size() > 1)
            NotTakenChanges::shared().tell({CalendarNotice::answers(events.size()), reason, true});
    }
}
