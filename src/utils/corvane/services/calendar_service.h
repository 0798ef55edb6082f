#pragma once

#include "utils/corvane/services/service_base.h"
#include "utils/mixins/updater.h"

#include <QList>
#include <QSharedPointer>

#include <optional>

class CalendarEvent;

// The service of the calendar section. It keeps the open invitations: the meetings that wait
// for the signed-in user's answer. Events register themselves whenever they load or are
// answered, so the list follows the events without a request of its own. Its red count is the
// number of invitations (not part of the sum of the sections' badges). It holds the calendar
// section's page and loads today's day when the services start.
class CalendarService : public ServiceBase, public Updater
{
    Q_OBJECT
public:
    // The kind of page the screens register a factory for.
    static constexpr const char *calendarPageKind = "CalendarPage";

    static CalendarService &instance();

    ServiceType id() const override { return ServiceType::calendar; }
    int redCount() const override;
    int orangeCount() const override { return 0; }

    // Puts the event into the invitations or takes it out, as its `isInvite` says; notifies
    // and fires the counts notifier only when that changed.
    void register_(const QSharedPointer<CalendarEvent> &event);
    // The invitations: those not over first, then by start.
    const QList<QSharedPointer<CalendarEvent>> &
    list(const QDateTime &now = QDateTime::currentDateTime());
    // Drops every invitation (the events were forgotten at sign-in or sign-out).
    void clearInvites();

    // The calendar section's page is made by the screens' factory of this kind.
    QString pageKind() const override { return QLatin1String(calendarPageKind); }

    QCoro::Task<> init() override;
    QCoro::Task<> close() override;

protected:
    QCoro::Task<void> updater() override;

private:
    CalendarService();

    QList<QSharedPointer<CalendarEvent>> m_invites;
    std::optional<QList<QSharedPointer<CalendarEvent>>> m_listCache;
};
