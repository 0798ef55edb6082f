// The calendar's server answers as the client reads them: the text is read as the transport
// reads every answer (AnswerReader), then taken as
// - a day load's answer ("calendar.events.get2"): every element of its "events" normalised and
//   loaded into its event, whose spans enter the days;
// - one event object ("calendar.event.get"): normalised, checked, loaded, then read back
//   through the getters the screens use;
// - a change poll's answer: the change values moved.
// A bad event is refused with AnswerError; nothing else may escape. A loaded event
// keeps its spans inside its times, one per date, and makes no more than a year's worth of
// days, however long it is.

#include "../support/fuzz_target.h"

#include "utils/corvane/answer_error.h"
#include "utils/corvane/answer_reader.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/changes/corvane_changes.h"
#include "utils/corvane/day.h"
#include "utils/corvane/item.h"
#include "utils/platform/file_path.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// Saving events and change values opens the local database: in a folder of the run's own.
bool fuzzCalendarFolder()
{
    static QTemporaryDir folder;
    FilePath::setFolderQuery([](FilePath::Folder) { return folder.path(); });
    return folder.isValid();
}

void fuzzReadCalendarEvent(const CalendarEvent &event)
{
    event.summary();
    event.description();
    event.location();
    event.eventType();
    event.duration();
    event.projectId();
    event.isPublic();
    event.myState();
    event.isInvolved();
    event.isInvite();
    event.canEdit();
    event.shouldNotify();
    event.headActor();
    event.lastMovedBy();
    event.priorityActorList();
    event.sortedAttendees();
    event.themeName();
    event.cardType();
    event.cardState();
    event.actorsString();
    event.record();
    const DayEvent first = event.firstDay();
    FUZZ_CHECK(first.eventId == event.id());
    if (const auto &spans = event.dayEvents()) {
        FUZZ_CHECK(spans->size() <= Day::eagerSpanDates);
        QDate previous;
        for (const DayEvent &span : *spans) {
            FUZZ_CHECK(span.startTime < span.endTime);
            FUZZ_CHECK(span.startTime >= event.startTime() && span.endTime <= event.endTime());
            FUZZ_CHECK(!previous.isValid() || span.startTime.date() > previous);
            previous = span.startTime.date();
        }
    }
}

} // namespace

CORVANE_FUZZ_TARGET(calendar_answers)
{
    static const bool folderReady = fuzzCalendarFolder();
    FUZZ_CHECK(folderReady);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Json answer = AnswerReader::read(text).answer;
    FUZZ_CHECK(answer.is_object());

    const Json events = answer.value("events", Json());
    if (events.is_array()) {
        for (const auto &event :
             CalendarEvent::loadList(events, QStringLiteral("Fuzzing a day load")))
            fuzzReadCalendarEvent(*event);
    }

    // However long the event, it makes at most a year's worth of days.
    const qsizetype daysBefore = Day::allDays().size();
    try {
        fuzzReadCalendarEvent(*CalendarEvent::fromSite(answer));
    } catch (const AnswerError &) {
    }
    FUZZ_CHECK(Day::allDays().size() - daysBefore <= Day::eagerSpanDates);

    CorvaneChanges::instance().fromSite(answer, QDateTime::currentDateTime());

    // Each input starts from empty registries; the saves it started end here.
    Item::clear();
    QCoreApplication::processEvents();
    return 0;
}
