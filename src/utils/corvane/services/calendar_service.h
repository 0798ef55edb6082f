#pragma once

#include "utils/corvane/services/service_base.h"
#include "utils/mixins/updater.h"

#include <QList>
#include <QSharedPointer>

#include <optional>

class CalendarEvent;

// The service of the calendar section. It shows the open invitations (`CalendarInvites`, the
// meetings that wait for the signed-in user's answer): its red count is their number (not part
// of the sum of the sections' badges), and it notifies whenever they change. It holds the
// calendar section's page and loads today's day when the services start.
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

    // The invitations (`CalendarInvites`): putting an event in or taking it out, the list, and
    // dropping them all. The service and its counts notifier fire when they change.
    void register_(const QSharedPointer<CalendarEvent> &event);
    const QList<QSharedPointer<CalendarEvent>> &
    list(const QDateTime &now = QDateTime::currentDateTime());
    void clearInvites();

    // The calendar section's page is made by the screens' factory of this kind.
    QString pageKind() const override { return QLatin1String(calendarPageKind); }

    QCoro::Task<> init() override;
    QCoro::Task<> close() override;

protected:
    QCoro::Task<void> updater() override;

private:
    CalendarService();
};
