#pragma once

#include "database/event_record.h"
#include "framework/lifeline.h"
#include "framework/shared_run.h"
#include "utils/corvane/actor.h"
#include "utils/corvane/calendar_event_changes.h"
#include "utils/corvane/day_event.h"
#include "utils/corvane/event_card_state.h"
#include "utils/corvane/event_card_type.h"
#include "utils/corvane/item_status.h"
#include "utils/corvane/link_id.h"
#include "utils/corvane/not_taken_reason.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QString>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class Persona;
class Project;

// The client's copy of one event of the service's calendar: a meeting ("meeting"), a memo
// ("memo", "memodone" once done) or another type the server sends. Each event exists once,
// shared per identifier through the `Item` group "calendar" (p-1234 and 1234 name the same
// event), so every screen, day and notification observes the same object.
//
// The event holds the server's event object, normalised once on arrival (`fixSiteData`), and
// what derives from it: the local start and end, the all-day flag, its spans per date (which it
// moves between the `Day`s when its times change) and its people (`Actor`). Loading new data
// registers the event with the calendar service (open invitations) and hands it to the local
// `events` table, which the meeting notifications work on.
//
// An object from the server is checked whole before it replaces an event's data: a bad one
// (no numeric start, an answer or a role that is not an integer) changes nothing and fails
// the load with AnswerError.
//
// The edit operations (calendar_event_edit.cpp) change the local data at once, send one
// command and load the server's answer. A change the service refused is undone, and the event
// shows what the service holds; one that did not reach the service stays as the person made it
// and goes along with the next save. Either is told (`NotTakenChanges`).
//
// No answer undoes a newer change: every change made here and every load takes a `Stamp` in
// one order, and an answer is loaded into an event only when nothing changed it after the load
// was asked (see `fromSite`).
class CalendarEvent : public ItemStatusInterface
{
    Q_OBJECT
public:
    static constexpr const char *itemType = "calendar";

    // The order of the changes made here and of the loads asked: a later one has a larger stamp.
    using Stamp = quint64;
    // The next stamp: a load takes one as it is asked.
    static Stamp nextStamp();
    // Who tells the person when an answer to an invitation did not stay.
    enum class Telling { itself, byCaller };
    // New local events count their temporary identifiers up from here (2^52): server
    // identifiers stay below.
    static constexpr qint64 tempIdBase = 4503599627370496;
    // Local rows are dropped this many whole days after an event ended.
    static constexpr int keepDays = 3;

    // The event types that may be kept in the local `events` table.
    static const QSet<QString> &databaseSaveEventTypes();
    // The members of a server event object that the client reads (the event, its views, what
    // it sends and keeps). Any other member that holds an array or an object is kept as its
    // text (`JsonKeptText`): the client only shows it, and a value hundreds of levels deep
    // then costs its text, not a tree of it.
    static const std::vector<std::string> &readMembers();

    // --- Construction and loading ---

    // The shared event of the identifier (text or number, prefix removed), made when new.
    static QSharedPointer<CalendarEvent> shared(const Json &id);
    // Normalises a server event object, loads it into the shared event of its "id" and
    // answers that event. Throws AnswerError for an object that cannot be loaded. With `asked`,
    // the stamp taken when the load (a day load, the change poll, a fetch) was asked, the object
    // is loaded only when the event took no change since (`takesLoad`): an older answer never
    // puts back what a save, a deletion, an answer to the invitation or a newer load changed.
    static QSharedPointer<CalendarEvent> fromSite(Json map,
                                                  std::optional<Stamp> asked = std::nullopt);
    // Loads the event objects of an update answer, each stamped with the time of arrival
    // (`arrivalMs`, now when not given); removals from the `events` table are collected into
    // one statement. A bad element is reported and skipped; the rest are loaded. `asked` is the
    // stamp taken when the update was asked (now when not given).
    static QHash<QString, QSharedPointer<CalendarEvent>>
    fromSiteList(const Json &list, std::optional<qint64> arrivalMs = std::nullopt,
                 std::optional<Stamp> asked = std::nullopt);
    // Loads the event objects of a server list (null elements skipped), optionally stamping
    // each with "ts"; a bad element is reported under `summary` and skipped. Each object is
    // moved into its event, never copied: an event's values may be large.
    static QHash<QString, QSharedPointer<CalendarEvent>>
    loadList(Json list, const QString &summary, std::optional<qint64> ts = std::nullopt,
             std::optional<Stamp> asked = std::nullopt);
    // One element of such a list; null for a null element or one that failed (reported).
    static QSharedPointer<CalendarEvent> loadElement(Json element, const QString &summary,
                                                     std::optional<qint64> ts = std::nullopt,
                                                     std::optional<Stamp> asked = std::nullopt);
    // Whether the answer of a load asked at `asked` may replace the event's data: nothing was
    // changed here since, no change of the event waits for its answer (its answer brings the
    // service's state), and no load asked later was taken before.
    bool takesLoad(Stamp asked) const;
    // Normalises a server event object in place; false when it was normalised before (it is
    // then left untouched).
    static bool fixSiteData(Json &map);
    // Makes a normalised object the event's data; throws AnswerError, before
    // changing anything, for an object that cannot be loaded.
    void loadData(Json map);
    // Fetches the event ("calendar.event.get"); concurrent callers share one fetch. Answers
    // whether the server sent the event; never fails (the event then stays as it was). An
    // answer without an event (the service has no such event) marks it deleted.
    QCoro::Task<bool> getFromSite();
    // Empties the registry of events (sign-in and sign-out).
    static void clearAllEvents();

    // --- Fields ---

    const Json &data() const { return m_data; }
    const std::optional<Json> &initialData() const { return m_initialData; }
    // The times, `DateTimeEx::invalidDate()` before the first load.
    QDateTime startTime() const;
    QDateTime endTime() const;
    bool allDay() const { return m_allDay; }
    // The spans, one per date; none for an event over more than Day::eagerSpanDates dates,
    // whose spans the days place themselves.
    const std::optional<QList<DayEvent>> &dayEvents() const { return m_dayEvents; }
    bool fetching() const { return m_fetching; }
    int savingCount() const { return m_savingCount; }
    const QHash<QString, Actor> &actorMap() const { return m_actorMap; }
    const QList<Actor> &actorList() const { return m_actorList; }

    // --- Getters ---

    QString summary() const;
    QString description() const;
    QString location() const;
    // "unknown" when the data has none.
    QString eventType() const;
    std::chrono::milliseconds duration() const;
    // None for an event without project.
    std::optional<QString> projectId() const;
    // The shared project of `projectId`, seeded with the event's "projectname" (so an event
    // of a project the client has not loaded still shows its name); null without a project.
    QSharedPointer<Project> project() const;
    // Only an event of a project can be public.
    bool isPublic() const;
    // The signed-in user's person among the actors.
    std::optional<QString> meid() const;
    std::optional<Actor> me() const;
    // The user's answer; none when the user is not among the actors.
    std::optional<ActorState> myState() const;
    // The user takes part (coordinator, optional, required, head).
    bool isInvolved() const;
    bool isActiveInMeeting() const;
    // A meeting, not deleted, whose invitation the user has not answered.
    bool isInvite() const;
    bool canEdit() const;
    bool isDeleted() const;
    bool isNew() const;
    bool isMemo() const;
    bool isEvent() const;
    bool showCardBar() const;
    bool mightBeInTable() const;
    // A kept type, not deleted, ended less than `keepDays` whole days before `now`.
    bool shouldSaveToDatabase(const QDateTime &now = QDateTime::currentDateTime()) const;
    // A meeting the user is active in, not all-day.
    bool shouldNotify() const;
    bool isAfter(const QDateTime &now = QDateTime::currentDateTime()) const;
    // A timed meeting that starts later on the date of its start.
    bool isLaterToday(const QDateTime &time) const;
    bool isOngoing(const QDateTime &time) const;
    // The first span, or a span of the whole event when it has none.
    DayEvent firstDay() const;
    std::optional<Actor> headActor() const;
    std::optional<Actor> lastMovedBy() const;
    // Someone was invited by e-mail.
    bool isShared() const;
    QList<QSharedPointer<Persona>> personaList() const;
    // The actors in the order of stacked avatars (the last on top); kept until the actors
    // change.
    const QList<Actor> &priorityActorList() const;
    // The actors for the attendee list: higher roles first, then by nickname.
    QList<Actor> sortedAttendees() const;
    // The key of the card's colour theme.
    QString themeName() const;
    EventCardType cardType() const;
    EventCardState cardState() const;
    // The key of the event's chat channel.
    LinkId linkId() const;
    // The actors as one text, the "actors" column of the `events` table.
    std::optional<QString> actorsString() const;
    // A new local event still as it was made.
    bool isDefault() const;
    // What the `events` table takes of the event.
    EventRecord record(const QDateTime &now = QDateTime::currentDateTime()) const;

    // --- Editing ---

    // Changes the given fields that differ and sends them ("calendar.event.set"), together with
    // a change that did not reach the service before (`hasUnsentChange`); answers the change
    // map sent, or none when nothing was to be sent or the command failed. A refused change is
    // undone and the event then shows what the service holds (marked deleted when it no longer
    // has the event); a change that did not reach the service stays, so the next save (the
    // page's "Done") sends it again. Either is told through `NotTakenChanges`. A new local
    // event only changes locally. A memo takes no summary: that fails at once with "For memos
    // cannot pass a summary".
    QCoro::Task<std::optional<Json>> save(CalendarEventChanges changes);
    // A change of the person's that did not reach the service is kept, shown, and sent with
    // the next save.
    bool hasUnsentChange() const { return m_unsent.has_value(); }
    // A new local event, not yet on the server, with the signed-in user as its head. Throws
    // std::logic_error when nobody is signed in.
    static QSharedPointer<CalendarEvent> create(const QString &eventType, bool isPublic,
                                                const QDateTime &start,
                                                const CalendarEventCreateOptions &options);
    // Creates a new local event on the server ("calendar.event.new"); answers the server's
    // event (the local one is killed), or none when the command failed (told through
    // `NotTakenChanges`; the local event stays as it is) or the session ended.
    QCoro::Task<QSharedPointer<CalendarEvent>> saveNew();
    // Deletes the event on the server ("calendar.event.delete"); answers whether it was
    // deleted. Not for events the user may not edit; a refused or failed deletion puts the
    // event back into its days and is told. A new local event is only killed: nothing is sent.
    QCoro::Task<bool> delete_();
    // Answers the invitation ("calendar.event.state.set"); shown at once, undone when it did
    // not stay. Answers why it did not stay (told through `NotTakenChanges` unless the caller
    // tells it, as "Accept all" does for all its answers together), none when it stayed, nothing
    // was sent or the session ended.
    QCoro::Task<std::optional<NotTakenReason>> setMyState(ActorState state,
                                                          Telling telling = Telling::itself);
    // Starts or ends the meeting at the five-minute mark of `now`; saves without waiting.
    void startNow(const QDateTime &now = QDateTime::currentDateTime());
    void endNow(const QDateTime &now = QDateTime::currentDateTime());
    // Marks the event deleted locally: it leaves every day. Nothing is sent.
    void kill();
    // Replaces the actors; answers the "actors" change map ("p<id>" → involvement and state).
    Json setActorList(const QList<Actor> &actors);
    void setEventType(const QString &type);

    // The next temporary identifier's predecessor (tests start from a known value).
    static qint64 lastTempId();

private:
    friend class Item;
    explicit CalendarEvent(QString id);

    // A change of the person's that did not reach the service: the change map to send again,
    // the data members as the person made them and as the service holds them.
    struct Unsent
    {
        Json change = Json::object();
        Json mine = Json::object();
        Json base = Json::object();
    };

    // Checks a normalised object as `loadData` reads it; throws AnswerError.
    static void checkData(const Json &map);
    // Recomputes the times from the data and moves the spans between the days.
    void redoTimes();
    void readActors();
    // Hands the event to the local `events` table without waiting.
    void saveToDatabase();
    void registerWithService();
    // Tells the person that a change of this event did not stay; `what` leads the notice.
    // Nothing for a copy left over from an ended session.
    void tellNotTaken(const QString &what, NotTakenReason reason) const;
    // After the service refused a change: asks it for the event, loads what it holds (marked
    // deleted when it no longer has it) and answers the reason to tell.
    QCoro::Task<NotTakenReason> afterRefusal(NotTakenReason reason);
    // Whether this is the registered object of its identifier (not one of an ended session).
    bool isRegistered() const;
    // The service has no such event: it is deleted here too (nothing is sent).
    void markGone();
    // A change made here: later answers of loads asked before it are not taken.
    void changedHere();
    // A command of the event sent or answered (or failed).
    void commandSent();
    void commandEnded();
    // Loads the answer of the change made at `madeAt` unless a newer change was made since.
    void loadOwnAnswer(const Json &answer, Stamp madeAt);
    // Keeps a change sent at `madeAt` that did not reach the service, under any kept since; a
    // member the person changed again since keeps the newer value.
    void keepUnsent(Unsent sending, Stamp madeAt);
    // The members of the change map that carry a member of the data.
    std::vector<std::string> changeKeysOf(const std::string &member) const;
    // The event's data as the person has it: the unsent change laid over `map`, whose values
    // of the changed fields become what the service holds.
    void layUnsentOver(Json &map);
    void notifySpanDays();
    void addSaving();
    void removeSaving();
    // Loads a server answer (an event object) of a load asked at `asked`; false when it cannot
    // be loaded.
    bool loadAnswer(const Json &answer, const QString &summary, Stamp asked);
    QCoro::Task<bool> runGetFromSite();
    QCoro::Task<> confirmDeleted();

    Json m_data = Json::object();
    std::optional<Json> m_initialData;
    std::optional<QDateTime> m_startTime;
    std::optional<QDateTime> m_endTime;
    bool m_allDay = false;
    std::optional<QList<DayEvent>> m_dayEvents;
    bool m_fetching = false;
    int m_savingCount = 0;
    // The change commands (saves, the deletion, answers to the invitation) waiting for their
    // answer: while any does, no load replaces the data.
    int m_commandsInFlight = 0;
    // The stamp of the last change made here: a command's answer is loaded only when it
    // answers the latest change.
    Stamp m_changedHereAt = 0;
    // Answers of loads asked at or before this stamp are not taken: a change made here, a
    // command that ended (its effect on the service unknown to loads asked while it ran) or a
    // load asked later that was taken.
    Stamp m_settledAt = 0;
    std::optional<Unsent> m_unsent;
    SharedRun<bool> m_pendingGet;
    QHash<QString, Actor> m_actorMap;
    QList<Actor> m_actorList;
    mutable std::optional<QList<Actor>> m_priorityActorCache;
    // The project last handed out and the name it was seeded with: it is seeded again only
    // when the event's project or name changes, or the registry holds a newer object.
    mutable QSharedPointer<Project> m_project;
    mutable std::optional<QString> m_projectSeed;
    // Last: ends first, before anything a continuation might still touch.
    Lifeline m_lifeline;
};
