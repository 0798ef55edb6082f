#include "demo_team.h"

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
    for (qint64 id : people)
        actors.push_back(Json{{"actorid", "p-" + std::to_string(id)},
                              {"state", id == 17 ? 100 : 50},
                              {"involvement", 100}});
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

    // A week of events: yesterday to five days ahead, working hours.
    const QDate today = now.date();
    struct DemoEvent
    {
        int day;
        int hour;
        int minutes;
        const char *summary;
        QList<qint64> people;
        bool memo;
    };
    const QList<DemoEvent> week = {
        {-1, 9, 30, "Site survey debrief", {17, 21, 22}, false},
        {0, 9, 0, "Daily stand-up", {17, 21, 22, 23}, false},
        {0, 11, 0, "Steel supplier call", {17, 23}, false},
        {0, 14, 30, "Bring the signed permits", {17}, true},
        {0, 16, 0, "Design review", {17, 21, 22, 24}, false},
        {1, 9, 0, "Daily stand-up", {17, 21, 22, 23}, false},
        {1, 13, 0, "Website copy workshop", {17, 22, 24}, false},
        {2, 10, 0, "Quarterly planning kick-off", {17, 21, 23, 24}, false},
        {3, 9, 0, "Daily stand-up", {17, 21, 22, 23}, false},
        {3, 15, 0, "Budget figures due", {17}, true},
        {4, 11, 30, "Launch rehearsal", {17, 22, 24}, false},
        {5, 10, 0, "Harbour walk with the council", {17, 21}, false},
        {1, 8, 0, "Scaffolding checklist", {23}, true},
    };
    qint64 id = 5001;
    for (const DemoEvent &entry : week) {
        const QDateTime start(today.addDays(entry.day), QTime(entry.hour, entry.minutes));
        const QDateTime end =
            entry.memo ? start : start.addSecs(entry.summary[0] == 'D' ? 900 : 3600);
        if (entry.memo && !entry.people.contains(17))
            team.othersMemoId = id;
        team.events.append(Json{{"id", "p-" + std::to_string(id++)},
                                {"type", entry.memo ? "memo" : "meeting"},
                                {"starttime", start.toMSecsSinceEpoch()},
                                {"endtime", end.toMSecsSinceEpoch()},
                                {"summary", entry.summary},
                                {"meid", "p-17"},
                                {"actors", demoActors(entry.people)}});
    }

    team.makeChat(nowMs);
    team.addCrowd(crowd, nowMs);
    return team;
}
