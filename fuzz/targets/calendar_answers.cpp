// The calendar's server answers as the client reads them: the text is read as JSON, then taken
// as
// - a day load's answer ("calendar.events.get2"): every element of its "events" normalised and
//   loaded into its event, whose spans enter the days;
// - one event object ("calendar.event.get"): normalised, checked, loaded, then read back
//   through the getters the screens use;
// - a change poll's answer: the change values moved.
// A bad event is refused with AnswerError; nothing else may escape. A loaded event
// keeps its spans inside its times, one per date, and makes no more than a year's worth of
// days, however long it is.
//
// The transport's lenient reading (AnswerReader) is left to a target of its own: what its
// repairs make of a text is JSON, which reaches the calendar here as well, and tried here it
// would read most mutated texts three times over, failing each time, for nothing new.

#include "../support/fuzz_target.h"

#include "utils/corvane/answer_error.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/changes/corvane_changes.h"
#include "utils/corvane/day.h"
#include "utils/corvane/item.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/extensions/json_reader.h"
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
    Json answer;
    try {
        answer = readJson(std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const JsonReadError &) {
        return 0;
    }
    if (!answer.is_object())
        return 0;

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

    // Each input starts from empty registries; the saves it started end here, and so do the
    // loads of the people it named: once they have read the local database they wait for the
    // people's batch, which is answered now (with nothing: there is no session). What the input
    // dropped is deleted here too, which a bare turn of the event loop leaves waiting. Nothing of
    // an input is left over for the next: the fuzzer finds no growth to look for leaks in.
    Item::clear();
    // A load goes a step further each turn: the read, the wait, its end, the event's notice.
    for (int turn = 0; turn < 6; ++turn) {
        QCoreApplication::processEvents();
        PersonaDetailsBatch::instance().reset();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
