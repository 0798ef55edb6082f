/*
 * Presents the shared invitations as a section service: the list and the red count are read from
 * CalendarInvites on demand, with no copy kept here, and its change signal is passed on to this
 * service's listeners and counts notifier.
 */
#include "utils/corvane/services/calendar_service.h"

#include "utils/corvane/calendar_invites.h"
#include "utils/corvane/day.h"

CalendarService &CalendarService::instance()
{
    // Allocated once and never deleted, so no destructor runs at exit.
    static CalendarService *service = new CalendarService;
    return *service;
}

CalendarService::CalendarService() : Updater(this)
{
    connect(&CalendarInvites::instance(), &CalendarInvites::changed, this, [this] {
        notifyListeners();
        countsNotifier().notifyListeners();
    });
}

int CalendarService::redCount() const
{
    return int(CalendarInvites::instance().size());
}

void CalendarService::register_(const QSharedPointer<CalendarEvent> &event)
{
    CalendarInvites::instance().register_(event);
}

const QList<QSharedPointer<CalendarEvent>> &CalendarService::list(const QDateTime &now)
{
    return CalendarInvites::instance().list(now);
}

void CalendarService::clearInvites()
{
    CalendarInvites::instance().clear();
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
    // Nothing to fetch: changes arrive through the signal connected in the constructor.
    co_return;
}
