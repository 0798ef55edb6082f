#include "demo_team.h"

#include "fake_calendar.h"

#include <algorithm>

namespace {

Json demoPerson(qint64 id, const char *nickname, const char *fullName, const char *lastName,
                int type, qint64 lastOnline)
{
    // Each person's picture: a face the stand-in draws (see DemoService::scriptPictures).
    return Json{{"personaid", id},
                {"nickname", nickname},
                {"fullname", fullName},
                {"lastname", lastName},
                {"type", type},
                {"laston", lastOnline},
                {"avatar", "/images/people/" + std::to_string(id) + ".png"}};
}

Json demoActors(const QList<qint64> &people)
{
    Json actors = Json::array();
    // The others attend as required; the guest invited by e-mail has the e-mail state.
    for (qint64 id : people)
        actors.push_back(Json{{"actorid", "p-" + std::to_string(id)},
                              {"state", id == 40 ? 20 : 100},
                              {"involvement", id == 17 ? 100 : 75}});
    return actors;
}

} // namespace

Json DemoTeam::personById(qint64 id) const
{
    for (const Json &person : people) {
        if (person.value("personaid", qint64(0)) == id)
            return person;
    }
    return Json();
}

QHash<QString, qint64> DemoTeam::eventKeys() const
{
    QHash<QString, qint64> keys;
    QHash<QString, int> seen;
    for (const Json &event : events) {
        const QString summary = fromStd(event.value("summary", std::string()));
        const int place = ++seen[summary];
        const QString key =
            place == 1 ? summary : summary + QStringLiteral(" #") + QString::number(place);
        keys.insert(key, FakeCalendar::idOf(event["id"]));
    }
    return keys;
}

Json DemoTeam::personByAddress(const QString &address) const
{
    for (const Json &person : people) {
        if (person.value("type", 0) != 1)
            continue;
        const QString nickname = fromStd(person.value("nickname", std::string()));
        if (address == nickname.toLower() + QStringLiteral("@demo.corvane.test"))
            return person;
    }
    return Json();
}

DemoTeam DemoTeam::make(const QDateTime &now)
{
    return make(now, Crowd());
}

DemoTeam DemoTeam::make(const QDateTime &now, const Crowd &crowd)
{
    DemoTeam team;
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 minute = 60 * 1000;

    // Ann signs in; type 1 marks the users. Every author of the demo chat is one of them.
    team.people = {
        demoPerson(17, "Ann", "Ann Smith", "Smith", 1, nowMs + 10 * minute),
        demoPerson(21, "Bo", "Bo Lindqvist", "Lindqvist", 1, nowMs + 10 * minute),
        demoPerson(22, "Carla", "Carla Diaz", "Diaz", 1, nowMs - 25 * minute),
        demoPerson(23, "Dev", "Dev Patel", "Patel", 1, nowMs - 3 * 60 * minute),
        demoPerson(24, "Erin", "Erin Okafor", "Okafor", 1, nowMs - 4 * 24 * 60 * minute),
        // Enough people for two columns in the person picker; the two Sams share a nickname.
        demoPerson(25, "Sam", "Sam Berg", "Berg", 1, nowMs - 50 * minute),
        demoPerson(26, "Sam", "Sam Cole", "Cole", 1, nowMs - 2 * 24 * 60 * minute),
        demoPerson(27, "Mia", "Mia Novak", "Novak", 1, nowMs + 10 * minute),
        demoPerson(28, "Jonas", "Jonas Weber", "Weber", 1, nowMs - 6 * 60 * minute),
        demoPerson(29, "Priya", "Priya Rao", "Rao", 1, nowMs - 90 * minute),
        demoPerson(31, "Tom", "Tom Hale", "Hale", 1, nowMs - 9 * 24 * 60 * minute),
        // A guest invited by e-mail (type 8): the meetings shared with her show it. She was
        // last on when she answered the invitation.
        demoPerson(40, "pat@harbour-partners.example", "pat@harbour-partners.example", "", 8,
                   nowMs - 2 * 24 * 60 * minute),
    };

    // Role 50 is a member's, 75 a lead's.
    team.projects = {
        Json{{"projectid", 1},
             {"pname", "Harbour Bridge Renovation"},
             {"roleid", 75},
             {"personaArr",
              Json::array({17, 75, 21, 50, 22, 50, 23, 25, 25, 50, 26, 50, 27, 50, 28, 50})},
             {"rawKeywords", "bridge steel survey"},
             {"company", "Northgate Works"},
             {"labels", {{"region", "Harbour"}, {"phase", "Design"}}}},
        Json{{"projectid", 2},
             {"pname", "Website Relaunch"},
             {"roleid", 50},
             {"personaArr", Json::array({17, 50, 22, 75, 24, 50})},
             {"rawKeywords", "web content"},
             {"company", "Corvane Demo"}},
        Json{{"projectid", 3},
             {"pname", "Quarterly Planning"},
             {"roleid", 50},
             {"personaArr", Json::array({17, 50, 21, 75, 23, 50, 24, 50, 29, 50, 31, 50})},
             {"company", "Corvane Demo"}},
    };
    team.history = Json::array({1, "calendar", 2, "chat", 3, "calendar"});

    // A week of events, yesterday to five days ahead, with every kind of card: invitations
    // (one moved by its organiser), a meeting running now and one later today, an all-day
    // and a two-day event, memos done and not, a meeting the user only watches and one the
    // user declined, a place, public, private and e-mail-shared events, six attendees, and a
    // meeting in which the user is optional and so may not change it (the service refuses).
    const QDate today = now.date();
    struct DemoEvent
    {
        QDateTime start;
        int minutes;
        const char *summary;
        QList<qint64> people;
        const char *type = "meeting";
        // Ann's answer and part: 100 attending, 25 unknown, 15 moved, 0 declined; 100 head,
        // 75 required, 50 optional, 10 watching.
        int state = 100;
        int involvement = 100;
        qint64 project = 0;
        bool isPublic = false;
        bool allDay = false;
        const char *location = nullptr;
        const char *movedBy = nullptr;
    };
    const auto at = [&today](int day, int hour, int minute = 0) {
        return QDateTime(today.addDays(day), QTime(hour, minute));
    };
    // The running meeting began on the last five-minute mark before half an hour ago, and
    // today: just after midnight it began at midnight. The design review follows it two hours
    // later, but still today, so late in the evening both are on today's page (the review ends
    // before midnight and may be running or over then).
    const QDateTime dayStart(today, QTime(0, 0));
    const QDateTime runningStart = std::max(
        QDateTime::fromMSecsSinceEpoch((nowMs - 30 * minute) / (5 * minute) * (5 * minute)),
        dayStart);
    const QDateTime reviewStart =
        std::min(runningStart.addSecs(2 * 60 * 60), QDateTime(today, QTime(22, 55)));
    const QList<DemoEvent> week = {
        {at(-1, 9, 30), 60, "Site survey debrief", {17, 21, 22}, "meeting", 100, 100, 1, true},
        {at(-1, 16), 15, "Order the survey drones", {17}, "memodone"},
        {at(0, 0), 24 * 60, "Harbour open day", {17, 21, 22}, "meeting", 100, 75, 1, true, true},
        {at(0, 9), 15, "Daily stand-up", {17, 21, 22, 23}},
        {runningStart,
         60,
         "Steel supplier call",
         {17, 23},
         "meeting",
         100,
         100,
         1,
         false,
         false,
         "Call +44 20 7946 0018"},
        {reviewStart,
         60,
         "Design review",
         {17, 21, 22, 23, 24, 25},
         "meeting",
         100,
         100,
         1,
         true,
         false,
         "Pier 4, Harbour Road"},
        {at(0, 13), 45, "Lunch and learn: welding", {17, 23, 24}, "meeting", 0, 75},
        {at(0, 14, 30), 15, "Bring the signed permits", {17}, "memo"},
        {at(0, 15), 60, "Council budget hearing", {17, 21}, "meeting", 100, 10, 3, true},
        {at(0, 17),
         30,
         "Website copy workshop",
         {17, 22, 24},
         "meeting",
         15,
         75,
         2,
         true,
         false,
         nullptr,
         "p-22"},
        {at(1, 9), 15, "Daily stand-up", {17, 21, 22, 23}},
        {at(1, 13), 60, "Quarterly planning kick-off", {21, 17, 23, 24}, "meeting", 25, 75, 3},
        {at(1, 14), 21 * 60, "Bridge load test", {17, 21, 23}, "meeting", 100, 100, 1, true},
        {at(1, 16), 45, "Walk-through with Harbour Partners", {17, 21, 40}},
        {at(2, 10), 60, "Launch rehearsal", {22, 17, 24}, "meeting", 100, 50},
        {at(3, 9), 15, "Daily stand-up", {17, 21, 22, 23}},
        {at(3, 11), 60, "Supplier tender review", {23, 17}, "meeting", 25, 75, 1},
        {at(3, 15), 15, "Budget figures due", {17}, "memo"},
        {at(5, 10), 90, "Harbour walk with the council", {17, 21}},
        // Another member's memo, which the stand-in rewrites now and then.
        {at(1, 8), 15, "Scaffolding checklist", {23}, "memo"},
    };
    qint64 id = 5001;
    for (const DemoEvent &entry : week) {
        Json actors = demoActors(entry.people);
        for (Json &actor : actors) {
            if (actor["actorid"] == "p-17") {
                actor["state"] = entry.state;
                actor["involvement"] = entry.involvement;
            } else if (actor["actorid"] == "p-" + std::to_string(entry.people.value(0))) {
                // The first one named leads the meetings the user does not.
                actor["involvement"] = 100;
            }
        }
        if (QLatin1String(entry.type) == QLatin1String("memo") && !entry.people.contains(17))
            team.othersMemoId = id;
        Json event{{"id", "p-" + std::to_string(id++)},
                   {"type", entry.type},
                   {"starttime", entry.start.toMSecsSinceEpoch()},
                   {"endtime", entry.start.addSecs(entry.minutes * 60).toMSecsSinceEpoch()},
                   {"summary", entry.summary},
                   {"meid", "p-17"},
                   {"actors", actors}};
        if (entry.project) {
            event["projectid"] = entry.project;
            event["projectname"] = team.projects[entry.project - 1]["pname"];
            event["ispublic"] = entry.isPublic;
        }
        if (entry.allDay)
            event["allday"] = true;
        if (entry.location)
            event["location"] = entry.location;
        if (entry.movedBy)
            event["lastmoved"] = entry.movedBy;
        team.events.append(event);
    }

    team.makeChat(nowMs);
    team.addCrowd(crowd, nowMs);
    return team;
}
