#include "utils/corvane/services/calendar_service.h"

#include "utils/corvane/calendar_event.h"
#include "utils/corvane/day.h"

#include <algorithm>

CalendarService &CalendarService::instance()
{
    static CalendarService *service = new CalendarService;
    return *service;
}

CalendarService::CalendarService() : Updater(this) {}

int CalendarService::redCount() const
{
    return int(m_invites.size());
}

void CalendarService::register_(const QSharedPointer<CalendarEvent> &event)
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
    notifyListeners();
    countsNotifier().notifyListeners();
}

const QList<QSharedPointer<CalendarEvent>> &CalendarService::list(const QDateTime &now)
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

void CalendarService::clearInvites()
{
    m_listCache.reset();
    if (m_invites.isEmpty())
        return;
    m_invites.clear();
    notifyListeners();
    countsNotifier().notifyListeners();
}

QCoro::Task<> CalendarService::init()
{
    co_await ServiceBase::init();
    Day::shared(QDateTime::currentDateTime(), true);
}

QCoro::Task<> CalendarService::close()
{
    clearInvites();
    co_await ServiceBase::close();
}

QCoro::Task<void> CalendarService::updater()
{
    co_return;
}
