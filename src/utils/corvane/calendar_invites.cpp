#include "utils/corvane/calendar_invites.h"

#include "utils/corvane/calendar_event.h"

#include <algorithm>

CalendarInvites &CalendarInvites::instance()
{
    static CalendarInvites *invites = new CalendarInvites;
    return *invites;
}

void CalendarInvites::register_(const QSharedPointer<CalendarEvent> &event)
{
    if (!event)
        return;
    const bool invite = event->isInvite();
    const qsizetype at = m_invites.indexOf(event);
    if (invite == (at >= 0))
        return;
    if (at >= 0)
        m_invites.removeAt(at);
    else
        m_invites.append(event);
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
