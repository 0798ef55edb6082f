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
    DemoTeam team;
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 minute = 60 * 1000;

    // Ann signs in; type 1 marks the users, 2 an agent.
    team.people = {
        demoPerson(17, "Ann", "Ann Smith", "Smith", 1, nowMs + 10 * minute),
        demoPerson(21, "Bo", "Bo Lindqvist", "Lindqvist", 1, nowMs + 10 * minute),
        demoPerson(22, "Carla", "Carla Diaz", "Diaz", 1, nowMs - 25 * minute),
        demoPerson(23, "Dev", "Dev Patel", "Patel", 1, nowMs - 3 * 60 * minute),
        demoPerson(24, "Erin", "Erin Okafor", "Okafor", 1, nowMs - 4 * 24 * 60 * minute),
        demoPerson(30, "Build bot", "Build bot", "", 2, 0),
    };

    // Role 50 is a member's, 75 a lead's.
    team.projects = {
        Json{{"projectid", 1},
             {"pname", "Harbour Bridge Renovation"},
             {"roleid", 75},
             {"personaArr", Json::array({17, 75, 21, 50, 22, 50, 23, 25})},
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
             {"personaArr", Json::array({17, 50, 21, 75, 23, 50, 24, 50})},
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
    };
    qint64 id = 5001;
    for (const DemoEvent &entry : week) {
        const QDateTime start(today.addDays(entry.day), QTime(entry.hour, entry.minutes));
        const QDateTime end =
            entry.memo ? start : start.addSecs(entry.summary[0] == 'D' ? 900 : 3600);
        team.events.append(Json{{"id", "p-" + std::to_string(id++)},
                                {"type", entry.memo ? "memo" : "meeting"},
                                {"starttime", start.toMSecsSinceEpoch()},
                                {"endtime", end.toMSecsSinceEpoch()},
                                {"summary", entry.summary},
                                {"meid", "p-17"},
                                {"actors", demoActors(entry.people)}});
    }

    // Channels in the service's shape: link type 2 is a project's channel, 3 a person's.
    const auto message = [&](qint64 messageId, qint64 uid, qint64 poster, const char *text,
                             int minutesAgo, bool read) {
        return Json{{"msgId", messageId}, {"poster", poster},
                    {"uid", uid},         {"postDate", nowMs - minutesAgo * minute},
                    {"text", text},       {"read", read},
                    {"hold", 0}};
    };
    const auto channel = [](qint64 uid, int linkType, qint64 linkId, Json projectId,
                            const char *name, Json messages) {
        return Json{{"channelType", linkType},        {"linkId", linkId},    {"uid", uid},
                    {"projectId", projectId},         {"channelName", name}, {"showMore", false},
                    {"messages", std::move(messages)}};
    };
    team.channels = {
        channel(
            9101, 2, 1, 1, "Harbour Bridge Renovation",
            Json::array({
                message(70001, 9101, 21, "Survey photos are on the share.", 300, true),
                message(70002, 9101, 22, "Thanks Bo, the east pier looks worse than we thought.",
                        240, true),
                message(70003, 9101, 23, "Supplier can deliver the beams on Thursday.", 45, false),
                message(70004, 9101, 21, "Ann, can you confirm the crane slot?", 12, false),
            })),
        channel(
            9102, 2, 2, 2, "Website Relaunch",
            Json::array({
                message(70011, 9102, 24, "New home page draft is up.", 600, true),
                message(70012, 9102, 22, "Looks great, two small copy edits inline.", 90, false),
            })),
        channel(9103, 3, 22, nullptr, "Carla Diaz",
                Json::array({
                    message(70021, 9103, 22, "Lunch after the design review?", 30, false),
                })),
    };
    return team;
}
