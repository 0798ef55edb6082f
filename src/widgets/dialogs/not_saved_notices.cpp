#include "widgets/dialogs/not_saved_notices.h"

#include "utils/corvane/calendar_event.h"
#include "utils/corvane/calendar_save_signals.h"
#include "utils/corvane/not_taken_changes.h"
#include "widgets/dialogs/message_bar.h"

#include <QPointer>
#include <QWidget>

namespace {

// The event's title as the person knows it: a memo's first line of text, a meeting's summary.
QString titleOf(const CalendarEvent &event)
{
    QString title;
    if (event.isMemo()) {
        const QStringList lines = event.description().split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (!line.trimmed().isEmpty()) {
                title = line.trimmed();
                break;
            }
        }
    } else {
        title = event.summary().simplified();
    }
    if (title.size() > NotSavedNotices::titleChars)
        title = title.left(NotSavedNotices::titleChars).trimmed() + QChar(0x2026);
    return title;
}

} // namespace

void NotSavedNotices::install(QWidget *window)
{
    const QPointer<QWidget> shown(window);
    QObject::connect(&CalendarEvent::saveSignals(), &CalendarSaveSignals::notSaved, window,
                     [shown](const QSharedPointer<CalendarEvent> &event, bool creation) {
                         if (shown && event)
                             MessageBar::show(shown, text(*event, creation), shownFor);
                     });
    QObject::connect(&NotTakenChanges::shared(), &NotTakenChanges::notTaken, window,
                     [shown](const NotTakenChange &change) {
                         if (shown)
                             MessageBar::show(shown, NotTakenChanges::text(change), shownFor);
                     });
}

QString NotSavedNotices::text(const CalendarEvent &event, bool creation)
{
    const QString kind = event.isMemo()                                  ? QStringLiteral("memo")
                         : event.eventType() == QLatin1String("meeting") ? QStringLiteral("meeting")
                                                                         : QStringLiteral("event");
    const QString title = titleOf(event);
    const QString named = QStringLiteral("\u201c%1\u201d").arg(title);
    if (creation)
        return title.isEmpty() ? QStringLiteral("Could not save the new %1").arg(kind)
                               : QStringLiteral("Could not save the new %1 %2").arg(kind, named);
    return title.isEmpty() ? QStringLiteral("Could not save the change to the %1").arg(kind)
                           : QStringLiteral("Could not save the change to %1").arg(named);
}
