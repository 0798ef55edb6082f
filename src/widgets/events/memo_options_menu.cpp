/*
 * Builds the memo-only rows of an options drawer through overrides of EventOptionsMenu. Ticking
 * the check box saves a changed event type on the shared event, while the copy command closes the
 * drawer, waits for a date and passes a newly created event to the callback given at construction.
 * Both start detached coroutines, so whatever they use after a wait has to be held or checked by
 * the code itself.
 */
#include "widgets/events/memo_options_menu.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "utils/corvane/calendar_event.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/general/time/date_time_pickers.h"
#include "widgets/view/provider.h"

MemoOptionsMenu::MemoOptionsMenu(OnCopy onCopy, QWidget *parent)
    : EventOptionsMenu(true, parent), m_onCopy(std::move(onCopy))
{
    setObjectName(QStringLiteral("MemoOptionsMenu"));
    setAccessibleName(QStringLiteral("Memo settings"));
}

// Can run repeatedly: the unique connection keeps one preference change from causing several
// rebuilds. That flag needs a member function as the slot and does not work with a lambda.
void MemoOptionsMenu::refresh()
{
    // The drawer also follows the preferences.
    if (Settings *settings = Provider::of<Settings>(this, false))
        connect(settings, &Settings::changed, this, &MemoOptionsMenu::rebuild,
                Qt::UniqueConnection);
    EventOptionsMenu::refresh();
}

QList<QWidget *> MemoOptionsMenu::extraSettings(CalendarEvent &event)
{
    Log::note(QStringLiteral("** MENU RENDER ** ") +
              (event.allDay() ? QStringLiteral("true") : QStringLiteral("false")));
    // Stays empty for an event that may not be edited, so the row is built without a handler.
    std::function<void(bool)> setDone;
    if (event.canEdit()) {
        // The handler keeps the shared pointer, since the `event` reference need not outlive this
        // call.
        const QSharedPointer<CalendarEvent> shared = sharedEvent();
        setDone = [shared](bool done) {
            CalendarEventChanges changes;
            changes.eventType = done ? QStringLiteral("memodone") : QStringLiteral("memo");
            detached(shared->save(std::move(changes)), QStringLiteral("Marking a memo done"));
        };
    }
    QWidget *completed = SettingsMenuRow::checkBox(
        QStringLiteral("Completed"), event.eventType() == QLatin1String("memodone"), setDone);
    completed->setObjectName(QStringLiteral("Completed"));
    completed->setAccessibleName(QStringLiteral("Completed"));
    return {completed};
}

QList<QWidget *> MemoOptionsMenu::extraActions(CalendarEvent &)
{
    QWidget *copy = SettingsMenuRow::entry(QStringLiteral("Copy forward"), [this] {
        detached(copyForward(), QStringLiteral("Copying a memo forward"));
    });
    copy->setObjectName(QStringLiteral("Copy forward"));
    copy->setAccessibleName(QStringLiteral("Copy forward"));
    return {copy};
}

QCoro::Task<> MemoOptionsMenu::copyForward()
{
    const QSharedPointer<CalendarEvent> memo = sharedEvent();
    if (!memo)
        co_return;
    Q_EMIT closeRequested();
    // Taken before the wait, because the drawer may be destroyed while the date is being picked;
    // `alive` must be tested before a member is read again.
    const auto alive = m_lifeline.guard();
    const QDateTime start = memo->startTime();
    const QDateTime end = memo->endTime();
    const auto pickers = DateTimePickers::instance();
    const std::optional<QDate> picked =
        co_await pickers->pickDate(this, start.date(), QDate(1900, 1, 1), QDate(2100, 1, 1));
    if (!alive || !picked)
        co_return;
    // The same time of day on the picked date, and the same length.
    const QDateTime newStart = DateTimeEx::newDay(start, QDateTime(*picked, QTime(0, 0)));
    CalendarEventCreateOptions options;
    // A memo from 09:00 to 10:30 lasts 5,400,000 ms, so a copy starting at 09:00 ends at 10:30.
    options.endTime = newStart.addMSecs(start.msecsTo(end));
    options.description = memo->description();
    const QSharedPointer<CalendarEvent> copy =
        CalendarEvent::create(memo->eventType(), memo->isPublic(), newStart, options);
    // A local copy keeps the callable alive through its own wait, even if the drawer goes
    // meanwhile.
    const OnCopy onCopy = m_onCopy;
    if (onCopy)
        co_await onCopy(copy);
}
