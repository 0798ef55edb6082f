/*
 * Words the notices that tell the user a calendar change was not saved. what() settles the kind of
 * event, looks up the pair of sentences for the change and fills in the title, or only the kind
 * when title() comes back empty. answers() covers several answers at once and needs no event.
 */
#include "utils/corvane/calendar_notice.h"

#include "utils/corvane/calendar_event.h"

const EnumTable<CalendarChange, CalendarChangeInfo> &enumTableOf(CalendarChange)
{
    // Each entry holds the sentence with a title, then the one without. Mind that %1 is the quoted
    // title in the first but the kind in the second.
    static const EnumTable<CalendarChange, CalendarChangeInfo> table(
        "CalendarChange",
        {
            {CalendarChange::saved,
             "saved",
             {QStringLiteral("Could not save the change to %1"),
              QStringLiteral("Could not save the change to the %1")}},
            {CalendarChange::created,
             "created",
             {QStringLiteral("Could not save the new %2 %1"),
              QStringLiteral("Could not save the new %1")}},
            {CalendarChange::deleted,
             "deleted",
             {QStringLiteral("Could not delete %1"), QStringLiteral("Could not delete the %1")}},
            {CalendarChange::answered,
             "answered",
             {QStringLiteral("Could not save your answer to %1"),
              QStringLiteral("Could not save your answer to the %1")}},
        });
    return table;
}

namespace CalendarNotice {

QString what(const CalendarEvent &event, CalendarChange change)
{
    const QString kind = event.isMemo()                                  ? QStringLiteral("memo")
                         : event.eventType() == QLatin1String("meeting") ? QStringLiteral("meeting")
                                                                         : QStringLiteral("event");
    const CalendarChangeInfo &info = enumTable<CalendarChange>().info(change);
    const QString named = title(event);
    if (named.isEmpty())
        return info.unnamed.arg(kind);
    const QString quoted = QStringLiteral("\u201c%1\u201d").arg(named);
    // Only a creation names the kind beside the title.
    return info.named.contains(QLatin1String("%2")) ? info.named.arg(quoted, kind)
                                                    : info.named.arg(quoted);
}

// The wording is plural only, so answerAll calls this just for two or more.
QString answers(qsizetype count)
{
    return QStringLiteral("Could not save your answers to %1 invitations").arg(count);
}

QString title(const CalendarEvent &event)
{
    QString title;
    if (event.isMemo()) {
        // A memo is named by its first line that is not blank: "  \nBuy milk\nEggs" gives "Buy
        // milk".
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
    // The ellipsis comes on top of the limit, so the result can be titleChars + 1 long. Trimming
    // after the cut keeps a space from standing before it.
    if (title.size() > titleChars)
        title = title.left(titleChars).trimmed() + QChar(0x2026);
    return title;
}

} // namespace CalendarNotice
