/*
 * Checks what happens to a calendar event, and what reaches the service, when the event is saved,
 * created, answered or deleted. A typical test puts a JSON object into the fake calendar, loads
 * the same object as an event, calls one method on the event and then compares the arguments sent,
 * the event's state and the days that hold it. A reply queued with answerCommand has to be in
 * place before the call it is meant for; otherwise the fake calendar answers by itself. The rig is
 * shared by the tests through one member and made anew for each run, so counts of sent commands
 * start from nothing.
 */
#include "support/json_print.h"
#include "support/not_taken_spy.h"
#include "utils/corvane/calendar_commands.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/corvane/services/calendar_service.h"

#include "database/database.h"
#include "database/event_data.h"
#include "utils/extensions/json_kept_text.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QSignalSpy>
#include <QTest>

namespace {

// The meeting and the memo share this id, so a save of either goes out under "p-12".
constexpr qint64 editedId = 12;

// Needs three numbers: {10, 10, 30} is 10:30 on the rig's day 10. Table rows use it for the
// expected milliseconds too, so both sides of a comparison come from the same conversion.
qint64 editMs(const Json &dayHourMinute)
{
    return CalendarRig::at(dayHourMinute[0].get<int>(), dayHourMinute[1].get<int>(),
                           dayHourMinute[2].get<int>())
        .toMSecsSinceEpoch();
}

// The named values of a save, written as a map so that a table row can carry them: times as
// [day, hour, minute], actors as [person, state, involvement] triples.
CalendarEventChanges editChanges(const Json &values)
{
    // A field whose key is missing stays unset, which is not the same as an empty value: unset
    // means that the save does not name the field at all.
    CalendarEventChanges changes;
    const auto time = [&](const char *key) -> std::optional<QDateTime> {
        if (!values.contains(key))
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(editMs(values[key]));
    };
    const auto text = [&](const char *key) -> std::optional<QString> {
        if (!values.contains(key))
            return std::nullopt;
        return fromStd(values[key].get<std::string>());
    };
    changes.startTime = time("startTime");
    changes.endTime = time("endTime");
    changes.location = text("location");
    changes.summary = text("summary");
    changes.description = text("description");
    changes.eventType = text("eventType");
    if (values.contains("isPublic"))
        changes.isPublic = values["isPublic"].get<bool>();
    if (values.contains("allDay"))
        changes.allDay = values["allDay"].get<bool>();
    // A project by its identifier (a record with a name, 0 for none); "setProject" as given.
    if (values.contains("project")) {
        // The identifier may be a number or a text such as "p-43", so it is compared as JSON and
        // not read as an integer. For 0 the project stays unset, and together with setProject that
        // means leaving the project.
        const Json &id = values["project"];
        if (id != Json(0))
            changes.project = Project::shared(id, Json{{"pname", "Harbour"}});
    }
    // Kept apart from the project itself, because an unset project alone cannot tell "leave the
    // project" from "say nothing about it".
    if (values.contains("setProject"))
        changes.setProject = values["setProject"].get<bool>();
    if (values.contains("actors")) {
        QList<Actor> actors;
        for (const Json &a : values["actors"])
            actors.append(Actor(fromStd(a[0].get<std::string>()),
                                ActorStates::fromValue(a[1].get<int>()),
                                ActorInvolvements::fromValue(a[2].get<int>())));
        changes.actorList = actors;
    }
    return changes;
}

// The state that the changeMap rows for meetings differ from. The person in FakeCalendar::me is
// "17" in the rows, and the numbers after a person are first the state, then the involvement.
Json editedMeeting()
{
    Json meeting =
        FakeCalendar::meeting(editedId, CalendarRig::at(10, 10), CalendarRig::at(10, 11),
                              {{FakeCalendar::me, 100, 100}, {QStringLiteral("23"), 25, 75}});
    meeting["location"] = "Room";
    meeting["summary"] = "Plan";
    return meeting;
}

// Neither text occurs in the memo rows of changeMap, so a description given there is a real
// change.
Json editedMemo()
{
    return FakeCalendar::memo(editedId, CalendarRig::at(10, 10), QStringLiteral("Old"),
                              QStringLiteral("Text"));
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once for each row, with init()
// before and cleanup() after every run.
class TestCalendarEventEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first init().
    void initTestCase() { SessionFixture::initProcess(); }
    // A failed check in here makes Qt Test skip the test function, so no test goes on with a rig
    // that is not signed in.
    void init()
    {
        rig = std::make_unique<CalendarRig>();
        QVERIFY(rig->signedIn);
    }
    // Drops the old rig before the next init(). Without this, make_unique would build the new rig
    // while the old one still exists, since the assignment destroys the old one last.
    void cleanup() { rig.reset(); }

    // The change map a save sends holds only what differs.
    void changeMap_data()
    {
        // Chooses the starting object: editedMemo() for true, editedMeeting() for false.
        QTest::addColumn<bool>("memo");
        QTest::addColumn<Json>("values");
        QTest::addColumn<Json>("expected"); // null: nothing changed, nothing sent

        // Values are given here, yet they equal what the meeting already has. Naming a field is
        // not enough to get it sent.
        QTest::newRow("nothing differs") << false
                                         << Json{{"location", "Room"},
                                                 {"summary", "Plan"},
                                                 {"startTime", {10, 10, 0}},
                                                 {"isPublic", false},
                                                 {"allDay", false}}
                                         << Json();
        QTest::newRow("location") << false << Json{{"location", "Room 2"}}
                                  << Json{{"location", "Room 2"}};
        QTest::newRow("times") << false
                               << Json{{"startTime", {10, 10, 30}}, {"endTime", {10, 11, 30}}}
                               << Json{{"starttime", editMs({10, 10, 30})},
                                       {"endtime", editMs({10, 11, 30})}};
        QTest::newRow("public") << false << Json{{"isPublic", true}} << Json{{"ispublic", true}};
        QTest::newRow("all-day") << false << Json{{"allDay", true}} << Json{{"allday", true}};
        QTest::newRow("title and description")
            << false << Json{{"summary", "New"}, {"description", "D"}}
            << Json{{"summary", "New"}, {"description", "D"}};
        // The type can change only from one kind of memo to another: a meeting ignores "memodone"
        // here, and further down a memo takes "memodone" but ignores "meeting".
        QTest::newRow("a meeting keeps its type")
            << false << Json{{"eventType", "memodone"}} << Json();
        // Actors are compared by person, not by place in the list, so a reordered list is no
        // change.
        QTest::newRow("the same actors in another order")
            << false << Json{{"actors", {{"23", 25, 75}, {"17", 100, 100}}}} << Json();
        // The new list goes out whole, keyed by person: ["24", 25, 50] becomes p24 with state 25
        // and involvement 50. Person 23 is removed simply by not being in it.
        QTest::newRow("other actors")
            << false << Json{{"actors", {{"17", 100, 100}, {"24", 25, 50}}}}
            << Json{{"actors",
                     {{"p17", {{"involvement", 100}, {"state", 100}}},
                      {"p24", {{"involvement", 50}, {"state", 25}}}}}};
        // A person given twice is sent once, at the first place, with the last entry.
        QTest::newRow("one person given twice")
            << false << Json{{"actors", {{"17", 100, 100}, {"24", 25, 50}, {"17", 0, 75}}}}
            << Json{{"actors",
                     {{"p17", {{"involvement", 75}, {"state", 0}}},
                      {"p24", {{"involvement", 50}, {"state", 25}}}}}};
        // The identifier goes as its text; only leaving the project sends the number 0.
        QTest::newRow("a project") << false << Json{{"project", 42}, {"setProject", true}}
                                   << Json{{"projectid", "42"}, {"projectname", "Harbour"}};
        // The "p-" in front is dropped on the way out: "p-43" is sent as "43".
        QTest::newRow("a project named by text")
            << false << Json{{"project", "p-43"}, {"setProject", true}}
            << Json{{"projectid", "43"}, {"projectname", "Harbour"}};
        // "inProject" is read by changeMap() and not by editChanges(), so it sets the starting
        // state and is no part of the save. The name goes as null beside the number 0, so that no
        // old name is left behind.
        QTest::newRow("leaving the project")
            << false << Json{{"inProject", 41}, {"project", 0}, {"setProject", true}}
            << Json{{"projectid", 0}, {"projectname", nullptr}};
        // The meeting is in no project to begin with, so leaving one changes nothing.
        QTest::newRow("no project stays none")
            << false << Json{{"project", 0}, {"setProject", true}} << Json();
        QTest::newRow("the same project")
            << false << Json{{"inProject", 42}, {"project", 42}, {"setProject", true}} << Json();
        // Without setProject the given project is ignored, even though it differs.
        QTest::newRow("a project without setProject") << false << Json{{"project", 42}} << Json();
        // The first line becomes the summary and the rest, with its own line breaks, the
        // description.
        QTest::newRow("memo of three lines") << true << Json{{"description", "A\nB\nC"}}
                                             << Json{{"summary", "A"}, {"description", "B\nC"}};
        // The description is sent as an empty text and not left out, so the memo's former text is
        // replaced. Joined again, the memo then reads "A" with a line break after it, which is
        // what the last check of changeMap() expects.
        QTest::newRow("memo of one line")
            << true << Json{{"description", "A"}} << Json{{"summary", "A"}, {"description", ""}};
        QTest::newRow("memo done")
            << true << Json{{"eventType", "memodone"}} << Json{{"type", "memodone"}};
        QTest::newRow("memo does not become a meeting")
            << true << Json{{"eventType", "meeting"}} << Json();
    }
    void changeMap()
    {
        QFETCH(bool, memo);
        QFETCH(Json, values);
        QFETCH(Json, expected);
        // Finished before it is used twice below, so that the fake calendar and the loaded event
        // start from the same project.
        Json object = memo ? editedMemo() : editedMeeting();
        // "inProject": the project the event is in before the save.
        if (values.contains("inProject"))
            object["projectid"] = values["inProject"];
        rig->calendar.add(object);
        const auto event = CalendarRig::load(object);

        // The answer is the change map that was sent, or none. None stands for "nothing to send"
        // as well as for a failed save, so the commands sent are checked too.
        const auto answer = await(event->save(editChanges(values)));
        const QList<Json> sent = rig->sentArgs(QStringLiteral("calendar.event.set"));
        if (expected.is_null()) {
            QVERIFY(!answer);
            QVERIFY(sent.isEmpty());
            return;
        }
        // The answer and the "changes" argument are both held against the expected map, so what
        // the caller is told cannot drift from what went out.
        QCOMPARE(answer, std::optional(expected));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first()["id"], Json("p-12"));
        QCOMPARE(sent.first()["changes"], expected);
        QCOMPARE(event->savingCount(), 0);
        // The server's answer holds the memo's title and text apart; loaded, they are one text.
        if (memo && values.contains("description"))
            QCOMPARE(event->description(), fromStd(expected["summary"].get<std::string>() + "\n" +
                                                   expected["description"].get<std::string>()));
    }

    // The event is not put into the fake calendar, since the save ends with an error before it
    // needs any answer.
    void memoTakesNoSummary()
    {
        const auto event = CalendarRig::load(editedMemo());
        const Json before = event->data();
        CalendarEventChanges changes;
        changes.summary = QStringLiteral("Title");
        // A location alone would be no error here. It is given so that the last comparison also
        // shows that nothing is applied before the summary is turned down.
        changes.location = QStringLiteral("Elsewhere");
        auto saving = startTask(event->save(changes));
        // Checked without waiting: the error is raised before the save first suspends, so the task
        // is already over when startTask returns.
        QVERIFY(saving->done);
        QCOMPARE(saving->errorText(), QStringLiteral("For memos cannot pass a summary"));
        QCOMPARE(event->data(), before);
    }

    void failedSaveRestoresTheEvent()
    {
        rig->calendar.add(editedMeeting());
        const auto event = CalendarRig::load(editedMeeting());
        // A copy taken before the save, because the event's own data changes as soon as the save
        // starts.
        const Json before = event->data();
        rig->service().answerCommand(QStringLiteral("calendar.event.set"),
                                     FakeReply::apiFailure("refused"), FakeService::Once);
        // The times move the meeting from the 10th to the 11th, so the undo has to put right the
        // days as well as the fields.
        CalendarEventChanges changes = editChanges(
            Json{{"location", "Hall"}, {"startTime", {11, 10, 0}}, {"endTime", {11, 11, 0}}});
        // Started and not awaited, so that the state during the command can be looked at before
        // the refusal arrives.
        auto saving = startTask(event->save(changes));
        // Shown at once, while the command runs.
        QCOMPARE(event->location(), QStringLiteral("Hall"));
        QVERIFY(CalendarRig::dayHolds(CalendarRig::at(11), event->id()));
        QCOMPARE(event->savingCount(), 1);
        QTRY_VERIFY(saving->done);
        // The outer value is the result of the finished task, the inner one the save's answer. A
        // refusal is a normal end with no answer, not an error thrown at the caller.
        QVERIFY(!saving->value->has_value());
        QCOMPARE(event->data(), before);
        QCOMPARE(event->startTime(), CalendarRig::at(10, 10));
        // Both days are checked, since an undo that only restored the data would leave the event
        // on the 11th.
        QVERIFY(CalendarRig::dayHolds(CalendarRig::at(10), event->id()));
        QVERIFY(!CalendarRig::dayHolds(CalendarRig::at(11), event->id()));
        QCOMPARE(event->savingCount(), 0);
    }

    // Every change that did not stay is told, naming the event and why: refused, deleted
    // elsewhere (the service no longer has it: it is deleted here too, out of its day), or not
    // reaching the service. Afterwards the event shows what the service holds, except a
    // meeting's change that did not reach it, which stays as the person made it.
    void aChangeThatDidNotStayIsTold_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("failure"); // "refused", "gone", "unreachable"
        QTest::addColumn<QString>("told");
        const QString refused = QStringLiteral(": the service refused it");
        const QString gone = QStringLiteral(": it was deleted elsewhere");
        const QString unreachable = QStringLiteral(": the service could not be reached");
        const QString set = QStringLiteral("calendar.event.set");
        const QString created = QStringLiteral("calendar.event.new");
        const QString deleted = QStringLiteral("calendar.event.delete");
        const QString answered = QStringLiteral("calendar.event.state.set");
        // The event is named by its summary at the time of telling. After a refusal the change to
        // "Review" has been taken back, so the message says "Plan".
        const QString change = QStringLiteral("Could not save the change to “Plan”");
        const QString creation = QStringLiteral("Could not save the new meeting “Kick-off”");
        const QString deletion = QStringLiteral("Could not delete “Plan”");
        const QString answer = QStringLiteral("Could not save your answer to “Plan”");
        QTest::newRow("saved, refused") << set << "refused" << change + refused;
        QTest::newRow("saved, deleted elsewhere") << set << "gone" << change + gone;
        // Named as the person left it: the change stays.
        QTest::newRow("saved, unreachable")
            << set << "unreachable"
            << "Could not save the change to “Review”" + unreachable;
        // There is no "gone" row for a creation: the service does not have the event yet, so
        // nobody can have deleted it there.
        QTest::newRow("created, refused") << created << "refused" << creation + refused;
        QTest::newRow("created, unreachable") << created << "unreachable" << creation + unreachable;
        QTest::newRow("deleted, refused") << deleted << "refused" << deletion + refused;
        // This counts as a failure and is told, although the event ends up deleted as the person
        // wanted.
        QTest::newRow("deleted, deleted elsewhere") << deleted << "gone" << deletion + gone;
        QTest::newRow("deleted, unreachable") << deleted << "unreachable" << deletion + unreachable;
        QTest::newRow("answered, refused") << answered << "refused" << answer + refused;
        QTest::newRow("answered, deleted elsewhere") << answered << "gone" << answer + gone;
        QTest::newRow("answered, unreachable") << answered << "unreachable" << answer + unreachable;
    }
    void aChangeThatDidNotStayIsTold()
    {
        QFETCH(QString, command);
        QFETCH(QString, failure);
        QFETCH(QString, told);
        const bool creating = command == QLatin1String("calendar.event.new");
        const bool answering = command == QLatin1String("calendar.event.state.set");
        Json meeting = editedMeeting();
        // The first actor is the user. With the state 100 from editedMeeting(), answering
        // "attending" would be no change and nothing would be sent, so no failure could occur.
        if (answering)
            meeting["actors"][0]["state"] = 25; // an invitation
        rig->calendar.add(meeting);
        CalendarEventCreateOptions options;
        options.duration = std::chrono::hours(1);
        const auto event = creating ? CalendarEvent::create(QStringLiteral("meeting"), false,
                                                            CalendarRig::at(10, 10), options)
                                    : CalendarRig::load(meeting);
        // A new event is saved only locally, so this gives it a name without sending a command. It
        // has to come before the spy and the failure are set up.
        if (creating)
            await(event->save(editChanges(Json{{"summary", "Kick-off"}})));
        // A refusal is queued for one command only, while a cut-off lasts until reach() is called.
        // For "gone" no reply is queued: the fake calendar no longer has the event and answers
        // accordingly.
        if (failure == QLatin1String("refused"))
            rig->service().answerCommand(command, FakeReply::apiFailure("refused"),
                                         FakeService::Once);
        else if (failure == QLatin1String("gone"))
            rig->calendar.remove(editedId);
        else
            rig->cutOff();

        // Made right before the action, so it collects what this action tells and nothing from the
        // preparation.
        NotTakenSpy spy;
        QSharedPointer<CalendarEvent> made;
        // Each method shows failure in its own way: save() answers none, saveNew() a null pointer
        // and delete_() false. setMyState() still answers a value, so there only the message and
        // the restored state give the failure away.
        if (command == QLatin1String("calendar.event.set"))
            QVERIFY(!await(event->save(editChanges(Json{{"summary", "Review"}}))));
        else if (creating)
            made = await(event->saveNew());
        else if (command == QLatin1String("calendar.event.delete"))
            QVERIFY(!await(event->delete_()));
        else
            QVERIFY(await(event->setMyState(ActorState::attending)).has_value());
        // Compares the whole list, so a second message for the same failure would fail as well.
        QCOMPARE(spy.told, QStringList{told});

        const bool gone = failure == QLatin1String("gone");
        QCOMPARE(event->isDeleted(), gone);
        // For a creation this is the local event under its temporary id, which stays in its day
        // after the failure.
        QCOMPARE(CalendarRig::dayHolds(CalendarRig::at(10), event->id()), !gone);
        if (creating) {
            QVERIFY(!made);
            QVERIFY(event->isNew());
        } else if (answering) {
            // An answer is undone after each of the three failures, also when the service was not
            // reached. Only a meeting's changed fields wait for a later save.
            QCOMPARE(event->myState(), std::optional(ActorState::unknown));
        } else if (command == QLatin1String("calendar.event.set")) {
            // A change is kept only where the service gave no verdict. A refusal, or the event
            // being gone, is a verdict and brings back "Plan".
            const bool kept = failure == QLatin1String("unreachable");
            QCOMPARE(event->summary(), kept ? QString("Review") : QString("Plan"));
            QCOMPARE(event->hasUnsentChange(), kept);
        }
    }

    // A change that did not reach the service stays as the person made it, also under what the
    // service sends meanwhile, and goes with the next save, also one that changes nothing more
    // (the page's "Done").
    void aChangeThatDidNotReachTheServiceGoesWithTheNextSave()
    {
        rig->calendar.add(editedMeeting());
        const auto event = CalendarRig::load(editedMeeting());
        rig->cutOff();
        // Answers none, as a refused save does, but the changed location is still there
        // afterwards.
        QVERIFY(!await(event->save(editChanges(Json{{"location", "Hall"}}))));
        QCOMPARE(event->location(), QString("Hall"));

        // Changed elsewhere meanwhile: the update shows the new summary beside the kept place.
        Json elsewhere = editedMeeting();
        elsewhere["summary"] = "Review";
        CalendarEvent::fromSiteList(Json::array({elsewhere}));
        QCOMPARE(event->summary(), QString("Review"));
        QCOMPARE(event->location(), QString("Hall"));

        // The connection has to be back before the next save, or the kept change would fail to go
        // out again.
        rig->reach();
        const auto sent = await(event->save(CalendarEventChanges()));
        // Only the location goes out. The summary came from the service, so it is not a change of
        // this client.
        QCOMPARE(sent, std::optional(Json{{"location", "Hall"}}));
        QCOMPARE(rig->calendar.event(editedId)["location"], Json("Hall"));
        QVERIFY(!event->hasUnsentChange());
        // The successful save used up the kept change, so another empty save has nothing left to
        // send.
        QVERIFY(!await(event->save(CalendarEventChanges())));
    }

    // A member the client does not read goes out with no save (the save sends only what
    // changed), and the event holds it after the save, or after a refused save, as the very
    // text the service sent: numbers and escapes as written, nothing of it parsed.
    void aSaveKeepsTheTextOfAMemberNotRead_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("saved") << false;
        QTest::newRow("refused") << true;
    }
    void aSaveKeepsTheTextOfAMemberNotRead()
    {
        QFETCH(bool, refused);
        // (Written without a raw string: moc misreads one that holds escaped quotes.)
        const QByteArray layout = "{\"v\":[1.50e3,\"\\u00e9\",-0,{\"w\":{\"x\":null}}],"
                                  "\"k\":\"a\\\"b\"}";
        // Builds the reply as text, because a layout passed through Json would not be sure to keep
        // its spelling.
        const auto answerText = [&](const char *summary) {
            Json meeting = editedMeeting();
            meeting["summary"] = summary;
            QByteArray text = QByteArray::fromStdString(meeting.dump());
            // Takes off the meeting's closing brace so that the layout can be added as one more
            // member. The two braces at the end of the next line then close the meeting and the
            // reply around it.
            text.chop(1);
            return "{\"returncode\":\"success\",\"data\":" + text + ",\"layout\":" + layout + "}}";
        };
        rig->service().answerCommand(QStringLiteral("calendar.event.get"),
                                     FakeReply::text(answerText("Plan")), FakeService::Once);
        // Loaded through the command and not with CalendarRig::load, so that the event comes from
        // a reply's text, where the original spelling exists.
        const auto event = CalendarEvent::fromSite(
            await(CalendarCommands::getEvent(QString::number(editedId))).value());
        // The saved row brings the layout again with the new summary. The refused row brings none,
        // so the event must still have the text from its first load.
        rig->service().answerCommand(QStringLiteral("calendar.event.set"),
                                     refused ? FakeReply::apiFailure("refused")
                                             : FakeReply::text(answerText("Review")),
                                     FakeService::Once);

        auto saving = startTask(event->save(editChanges(Json{{"summary", "Review"}})));
        QTRY_VERIFY(saving->done);
        QCOMPARE(saving->value->has_value(), !refused);
        const QList<Json> sent = rig->sentArgs(QStringLiteral("calendar.event.set"));
        QCOMPARE(sent.size(), 1);
        // Compares the complete arguments, which shows that the layout went nowhere near the save.
        QCOMPARE(sent.first(), (Json{{"id", "p-12"}, {"changes", {{"summary", "Review"}}}}));
        QCOMPARE(event->summary(), refused ? QStringLiteral("Plan") : QStringLiteral("Review"));
        const auto kept = JsonKeptText::textOf(event->data().at("layout"));
        QVERIFY(kept);
        QCOMPARE(QByteArray(kept->data(), qsizetype(kept->size())), layout);
    }

    void newLocalEvent()
    {
        // Temporary ids are counted for the whole process, and earlier tests may have used some,
        // so the ids below are expected relative to the last one given out.
        const qint64 last = CalendarEvent::lastTempId();
        QVERIFY(last >= CalendarEvent::tempIdBase);
        CalendarEventCreateOptions options;
        options.duration = std::chrono::hours(1);
        options.description = QStringLiteral("Agenda");
        const auto event =
            CalendarEvent::create(QStringLiteral("meeting"), true, CalendarRig::at(10, 9), options);
        QCOMPARE(event->id(), QString::number(last + 1));
        QCOMPARE(
            CalendarEvent::create(QStringLiteral("memo"), false, CalendarRig::at(10, 9), options)
                ->id(),
            QString::number(last + 2));
        // The exact number, tempIdBase plus one, can be checked only when no local event was made
        // before in this process, as when this test runs alone.
        if (last == CalendarEvent::tempIdBase)
            QCOMPARE(event->id(), QStringLiteral("4503599627370497"));

        QCOMPARE(enumName(event->status()), enumName(ItemStatus::ready));
        QVERIFY(event->isNew());
        QVERIFY(event->isDefault());
        // The end comes from the duration: 9:00 plus one hour.
        QCOMPARE(event->endTime(), CalendarRig::at(10, 10));
        // The creator heads the meeting and attends it from the start, 100 and 100 when sent, so
        // an own event never shows up as an invitation here.
        QCOMPARE(event->me()->involvement(), ActorInvolvement::head);
        QCOMPARE(event->me()->state(), ActorState::attending);
        QVERIFY(!event->isInvite());
        QVERIFY(CalendarRig::dayHolds(CalendarRig::at(10), event->id()));

        // Saved only locally; its spans follow its times.
        CalendarEventChanges changes = editChanges(
            Json{{"startTime", {11, 9, 0}}, {"endTime", {11, 10, 0}}, {"location", "Lab"}});
        // A local save answers its changes like a real one, so the caller need not know the
        // difference. Only the missing command shows that nothing was sent.
        const auto answer = await(event->save(changes));
        QVERIFY(answer.has_value());
        QVERIFY(rig->sentArgs(QStringLiteral("calendar.event.set")).isEmpty());
        QVERIFY(!event->isDefault());
        QVERIFY(!CalendarRig::dayHolds(CalendarRig::at(10), event->id()));
        QVERIFY(CalendarRig::dayHolds(CalendarRig::at(11), event->id()));

        // Created on the server: the server's event takes the local one's place.
        const auto created = await(event->saveNew());
        QVERIFY(created);
        QCOMPARE(created->id(), QStringLiteral("9000"));
        const QList<Json> sent = rig->sentArgs(QStringLiteral("calendar.event.new"));
        QCOMPARE(sent.size(), 1);
        const Json data = sent.first()["data"];
        // Collects the keys as they are iterated, because the order is checked too. It is not
        // alphabetical, so the JSON type has to keep the order in which members were added.
        QStringList keys;
        for (auto it = data.begin(); it != data.end(); ++it)
            keys.append(fromStd(it.key()));
        QCOMPARE(keys,
                 (QStringList{"type", "starttime", "endtime", "allday", "projectid", "projectname",
                              "involvement", "ispublic", "summary", "actors", "location"}));
        // The times and the place are those of the local save above, so saveNew() sends the event
        // as it stands now and not as it was created.
        QCOMPARE(data["starttime"], Json(CalendarRig::at(11, 9).toMSecsSinceEpoch()));
        QCOMPARE(data["projectid"], Json(0));
        QCOMPARE(data["projectname"], Json());
        QCOMPARE(data["location"], Json("Lab"));
        QCOMPARE(data["actors"], (Json{{"p17", {{"involvement", 100}, {"state", 100}}}}));
        QVERIFY(event->isDeleted());
        QVERIFY(!CalendarRig::dayHolds(CalendarRig::at(11), event->id()));
        QVERIFY(CalendarRig::dayHolds(CalendarRig::at(11), created->id()));
        QCOMPARE(event->savingCount(), 0);
    }

    void newMemoOnTheServer()
    {
        CalendarEventCreateOptions options;
        // The end can be given directly, as here, in place of a duration.
        options.endTime = CalendarRig::at(10, 10);
        options.description = QStringLiteral("A\nB\nC");
        const auto memo =
            CalendarEvent::create(QStringLiteral("memo"), false, CalendarRig::at(10, 9), options);
        const auto created = await(memo->saveNew());
        QVERIFY(created);
        const Json data = rig->sentArgs(QStringLiteral("calendar.event.new")).first()["data"];
        // Creating splits the text as saving does: the first line is the summary, the rest the
        // description.
        QCOMPARE(data["summary"], Json("A"));
        QCOMPARE(data["description"], Json("B\nC"));
        QVERIFY(!data.contains("actors"));
        QVERIFY(!data.contains("location"));

        // A failed creation answers none and leaves the local event as it was.
        const auto second =
            CalendarEvent::create(QStringLiteral("memo"), false, CalendarRig::at(10, 9), options);
        rig->service().answerCommand(QStringLiteral("calendar.event.new"), FakeReply::text("", 500),
                                     FakeService::Once);
        // The local event survives with its place in the day, so the creation can be tried again.
        QVERIFY(!await(second->saveNew()));
        QVERIFY(second->isNew());
        QVERIFY(CalendarRig::dayHolds(CalendarRig::at(10), second->id()));
    }

    void startingAndEndingNow_data()
    {
        // True calls startNow(), false calls endNow().
        QTest::addColumn<bool>("startNow");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<Json>("meeting"); // [start, end] as [hour, minute] on the 10th
        QTest::addColumn<Json>("expected");
        const auto ms = [](int h, int m) { return CalendarRig::at(10, h, m).toMSecsSinceEpoch(); };
        // A start goes to the nearest five minutes, and 10:07:30, exactly half way, goes back to
        // 10:05. The old end at 10:00 would then lie before the start, so the end becomes the
        // start plus five minutes, 10:10.
        QTest::newRow("start at 10:07:30, end 10:00")
            << true << CalendarRig::at(10, 10, 7, 30) << Json{{9, 0}, {10, 0}}
            << Json{{"starttime", ms(10, 5)}, {"endtime", ms(10, 10)}};
        // 10:09:10 is nearer to 10:10, so a start may also lie slightly ahead of now. The end
        // follows at 10:15.
        QTest::newRow("start at 10:09:10")
            << true << CalendarRig::at(10, 10, 9, 10) << Json{{9, 0}, {10, 0}}
            << Json{{"starttime", ms(10, 10)}, {"endtime", ms(10, 15)}};
        // The end at 11:00 is still after the new start, so it is not part of the change.
        QTest::newRow("start, the end stays")
            << true << CalendarRig::at(10, 10, 7, 30) << Json{{9, 0}, {11, 0}}
            << Json{{"starttime", ms(10, 5)}};
        // An end goes back, not to the nearest step: 10:03 gives 10:00 and not 10:05. The start at
        // 10:05 would lie after it, so it moves to five minutes before the end, 9:55.
        QTest::newRow("end at 10:03, start 10:05")
            << false << CalendarRig::at(10, 10, 3) << Json{{10, 5}, {11, 0}}
            << Json{{"starttime", ms(9, 55)}, {"endtime", ms(10, 0)}};
        QTest::newRow("end at 10:33, the start stays")
            << false << CalendarRig::at(10, 10, 33) << Json{{10, 0}, {11, 0}}
            << Json{{"endtime", ms(10, 30)}};
    }
    void startingAndEndingNow()
    {
        QFETCH(bool, startNow);
        QFETCH(QDateTime, now);
        QFETCH(Json, meeting);
        QFETCH(Json, expected);
        const Json object = FakeCalendar::meeting(
            editedId, CalendarRig::at(10, meeting[0][0].get<int>(), meeting[0][1].get<int>()),
            CalendarRig::at(10, meeting[1][0].get<int>(), meeting[1][1].get<int>()));
        rig->calendar.add(object);
        const auto event = CalendarRig::load(object);
        if (startNow)
            event->startNow(now);
        else
            event->endNow(now);
        // Neither call gives a task to await here, so the test waits until the command itself has
        // been sent.
        QVERIFY(rig->service().waitFor(
            [&] { return !rig->sentArgs(QStringLiteral("calendar.event.set")).isEmpty(); }));
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.set")).first()["changes"], expected);
        // The reply comes after the command was seen, so the count needs time to fall. Waiting
        // also keeps the rig from being taken down during the save.
        QTRY_COMPARE(event->savingCount(), 0);
    }

    void answeringAnInvitation()
    {
        Json invite = FakeCalendar::meeting(editedId, CalendarRig::at(10, 10),
                                            CalendarRig::at(10, 11), {{FakeCalendar::me, 25, 75}});
        rig->calendar.add(invite);
        const auto event = CalendarRig::load(invite);
        CalendarService &service = CalendarService::instance();
        QCOMPARE(service.redCount(), 1);

        // Taken out of the invitations at once, before the server answers.
        QSignalSpy day(Day::shared(CalendarRig::at(10)).data(), &Item::changed);
        // Started and not awaited: the checks up to the next wait see the state before any reply
        // is handled.
        auto answering = startTask(event->setMyState(ActorState::attending));
        QCOMPARE(service.redCount(), 0);
        QCOMPARE(event->myState(), std::optional(ActorState::attending));
        // One change of the day for one answer, so views of the day are not told more than once at
        // this point.
        QCOMPARE(day.count(), 1);
        QTRY_VERIFY(answering->done);
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.state.set")).first()["state"],
                 Json(100));
        QCOMPARE(event->actorList().first().state(), ActorState::attending);

        // The same answer again sends nothing.
        await(event->setMyState(ActorState::attending));
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.state.set")).size(), 1);

        // A failed answer is undone everywhere it was shown.
        rig->service().answerCommand(QStringLiteral("calendar.event.state.set"),
                                     FakeReply::apiFailure("refused"), FakeService::Once);
        await(event->setMyState(ActorState::declined));
        QCOMPARE(event->myState(), std::optional(ActorState::attending));
        // The second command is the declined answer: it was sent and refused, not held back by the
        // client.
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.state.set")).size(), 2);

        rig->service().answerCommand(QStringLiteral("calendar.event.state.set"),
                                     FakeReply::text("", 500), FakeService::Once);
        // Unanswered again, on the service as well: after a failure the event shows what the
        // service holds.
        invite["actors"][0]["state"] = 25;
        rig->calendar.add(invite);
        // Loading the same id again updates the event already held, so the result can be dropped.
        // It makes the meeting an invitation again and brings the red count back to 1.
        CalendarRig::load(invite);
        QCOMPARE(service.redCount(), 1);
        await(event->setMyState(ActorState::iffy));
        QCOMPARE(event->myState(), std::optional(ActorState::unknown));
        QCOMPARE(service.redCount(), 1);
    }

    // Two answers in quick succession: the earlier one's answer, arriving last, leaves the
    // later choice shown.
    void anEarlierAnswerArrivingLastKeepsTheLaterChoice()
    {
        Json invite = FakeCalendar::meeting(editedId, CalendarRig::at(10, 10),
                                            CalendarRig::at(10, 11), {{FakeCalendar::me, 25, 75}});
        rig->calendar.add(invite);
        const auto event = CalendarRig::load(invite);
        // The late reply carries the whole meeting with the user's state at 100. Taken over as it
        // is, it would overwrite the later choice.
        Json attending = invite;
        attending["actors"][0]["state"] = 100;
        rig->service().answerCommand(QStringLiteral("calendar.event.state.set"),
                                     FakeReply::apiSuccess(attending).held(), FakeService::Once);
        auto first = startTask(event->setMyState(ActorState::attending));
        // The second answer must not start before the first command has taken the held reply. That
        // reply is queued for one command only and could otherwise go to the second.
        QTRY_COMPARE(rig->service().heldCount(), 1);
        auto second = startTask(event->setMyState(ActorState::declined));
        // Finishes while the first is still held, since the fake calendar answers it by itself.
        // This puts the two replies in reverse order.
        QTRY_VERIFY(second->done);
        QCOMPARE(event->myState(), std::optional(ActorState::declined));

        rig->service().releaseHeld();
        QTRY_VERIFY(first->done);
        QCOMPARE(event->myState(), std::optional(ActorState::declined));
        QCOMPARE(event->actorList().first().state(), ActorState::declined);
    }

    void deleting_data()
    {
        QTest::addColumn<int>("involvement");
        QTest::addColumn<FakeReply>("reply"); // an empty 200: the calendar's own answer
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("deleted") << 100 << FakeReply() << true << true;
        // An involvement of 50 is not enough to delete: the call answers false without asking the
        // service.
        QTest::newRow("may not edit") << 50 << FakeReply() << false << false;
        // A reply can succeed as such and still carry false as its data, which counts as not
        // deleted.
        QTest::newRow("refused") << 100 << FakeReply::apiSuccess(false) << true << false;
        QTest::newRow("failed") << 100 << FakeReply::text("", 500) << true << false;
    }
    void deleting()
    {
        QFETCH(int, involvement);
        QFETCH(FakeReply, reply);
        // Reckoned from the real clock, two hours ahead, and not one of the rig's days. The day
        // check below therefore uses the same start value.
        const QDateTime start = QDateTime::currentDateTime().addSecs(7200);
        const Json object = FakeCalendar::meeting(editedId, start, start.addSecs(3600),
                                                  {{FakeCalendar::me, 100, involvement}});
        rig->calendar.add(object);
        const auto event = CalendarRig::load(object);
        Database &db = Database::instance();
        // Counts the notification rows within the minute from the start, which is where this
        // meeting's row is found.
        const auto rowCount = [&] {
            return await(db.getNotifyEvents(start, start.addSecs(60))).size();
        };
        // Waits for the row to be written after the load. Without this, the later check for no
        // rows could pass merely because the row had not arrived yet.
        QTRY_COMPARE(rowCount(), size_t(involvement >= 25 ? 1 : 0));
        // A default reply, status 200 with an empty body, stands for "queue nothing", so the
        // calendar carries out the deletion itself.
        if (reply.status != 200 || !reply.body.isEmpty())
            rig->service().answerCommand(QStringLiteral("calendar.event.delete"), reply,
                                         FakeService::Once);

        const bool deleted = await(event->delete_());
        // QTEST compares with the named column of the current row, so "deleted" and "sent" need no
        // QFETCH.
        QTEST(deleted, "deleted");
        QTEST(!rig->sentArgs(QStringLiteral("calendar.event.delete")).isEmpty(), "sent");
        QCOMPARE(event->savingCount(), 0);
        QCOMPARE(CalendarRig::dayHolds(start, event->id()), !deleted);
        QCOMPARE(event->isDeleted(), deleted);
        if (deleted)
            QTRY_COMPARE(rowCount(), size_t(0));
    }

    // The user has state 25, which makes it an invitation, and involvement 100, which allows
    // deleting. Both are needed for the red count to follow a deletion.
    void deletedInvitationLeavesTheList()
    {
        const Json invite =
            FakeCalendar::meeting(editedId, CalendarRig::at(10, 10), CalendarRig::at(10, 11),
                                  {{FakeCalendar::me, 25, 100}});
        rig->calendar.add(invite);
        const auto event = CalendarRig::load(invite);
        CalendarService &service = CalendarService::instance();
        QCOMPARE(service.redCount(), 1);
        rig->service().answerCommand(QStringLiteral("calendar.event.delete"),
                                     FakeReply::apiSuccess(false), FakeService::Once);
        auto refused = startTask(event->delete_());
        // The invitation leaves the list when the deletion starts, not when it is confirmed, and
        // comes back after the refusal.
        QCOMPARE(service.redCount(), 0);
        QTRY_VERIFY(refused->done);
        QCOMPARE(service.redCount(), 1);
        // The queued refusal is used up, so this time the calendar deletes the event.
        QVERIFY(await(event->delete_()));
        QCOMPARE(service.redCount(), 0);
    }

    void deletingANewEventSendsNothing()
    {
        CalendarEventCreateOptions options;
        options.duration = std::chrono::minutes(30);
        const auto event = CalendarEvent::create(QStringLiteral("meeting"), false,
                                                 CalendarRig::at(10, 9), options);
        QVERIFY(CalendarRig::dayHolds(CalendarRig::at(10), event->id()));
        // Succeeds without a command, since the service never had this event. Afterwards it is
        // deleted and no longer new, so it does not pass for one still to be created.
        QVERIFY(await(event->delete_()));
        QVERIFY(event->isDeleted());
        QVERIFY(!event->isNew());
        QVERIFY(!CalendarRig::dayHolds(CalendarRig::at(10), event->id()));
        QVERIFY(rig->sentArgs(QStringLiteral("calendar.event.delete")).isEmpty());
    }

    // The meeting runs from 22:00 on the 10th to 2:00 on the 11th, so kill() has to take it out of
    // two days.
    void killingLeavesEveryDay()
    {
        const auto event = CalendarRig::load(
            FakeCalendar::meeting(editedId, CalendarRig::at(10, 22), CalendarRig::at(11, 2)));
        event->kill();
        QVERIFY(event->isDeleted());
        QVERIFY(!CalendarRig::dayHolds(CalendarRig::at(10), event->id()));
        QVERIFY(!CalendarRig::dayHolds(CalendarRig::at(11), event->id()));
        // The killed event is still the one found under its id, so holders of the pointer and
        // later lookups agree on one object.
        QCOMPARE(CalendarEvent::shared(Json(editedId)), event);
        QVERIFY(rig->sentArgs(QStringLiteral("calendar.event.delete")).isEmpty());
    }

private:
    std::unique_ptr<CalendarRig> rig;
};

// The include below it is needed because the class with Q_OBJECT is defined in a source file and
// not in a header.
CORVANE_TEST_MAIN(TestCalendarEventEdit)
#include "tst_calendar_event_edit.moc"
