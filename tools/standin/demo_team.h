#pragma once

#include "utils/extensions/json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// The demo team the stand-in service serves: who signs in, the people, the projects, a week of
// calendar events around today, a few chat channels with their messages, and the counts of the
// sections. Records are kept in the service's own shapes, so a script answers with them as
// they are.
//
// To give a new command demo data: add the records here (in `make`), then script the command in
// demo_service.cpp.
struct DemoTeam
{
    // The one account of the stand-in.
    QString loginName = QStringLiteral("ann@demo.corvane.test");
    QString password = QStringLiteral("corvane-demo");
    QString token = QStringLiteral("demo-token-7f3a");
    qint64 userId = 42;
    qint64 personaId = 17;
    qint64 defaultProject = 1;

    // People as "persona.details" answers them ("personaid", "nickname", "fullname",
    // "lastname", "type", "laston" in ms); the first one is the signed-in user.
    QList<Json> people;
    // Projects as the client database writes them ("projectid", "pname", "roleid",
    // "personaArr" of person and role pairs, "rawKeywords", "company", "labels").
    QList<Json> projects;
    // The user's recent projects, as the history lists them: project id, section word, ...
    Json history = Json::array();
    // Calendar events of the week around today ("id" "p-<n>", "type" "meeting" or "memo",
    // "starttime"/"endtime" in ms, "summary", "meid", "actors" with "actorid", "state",
    // "involvement").
    QList<Json> events;
    // A memo of another member of the team (the user reads it), which the stand-in rewrites now
    // and then so that an open page of it is seen to follow.
    qint64 othersMemoId = 0;
    // Chat channels as "chat.getChannel" describes them ("channelType" the link type,
    // "linkId", "personaId" for direct channels, "uid", "projectId", "channelName") with their
    // "messages" oldest first ("msgId", "poster", "uid", "postDate" in ms, "text", "read",
    // "hold", "system_tags", "people_tags", "private_tags", "public_tags"): three project
    // channels, two direct channels, the discussion of today's design review and the shorter
    // ones of five other meetings (link type 9, the event's number). "{service}" in a
    // message's text stands for the stand-in's own address (a picture it serves), which is
    // known only once it listens: `DemoChat` puts it in.
    QList<Json> channels;
    // Section counts: pending project invitations and new tasks.
    int inviteCount = 2;
    int newTaskCount = 5;

    Json personById(qint64 id) const;
    // Each event of the week by a name that stays with it from one run to the next, whatever
    // today is: its summary as made, numbered from the second event of that summary on
    // ("Daily stand-up", "Daily stand-up #2"). The identifiers follow the order of the week's
    // list and would shift under an event added before them; the names do not.
    QHash<QString, qint64> eventKeys() const;
    // The user whose address is `address`: each user of the team (type 1) has the address of
    // its lower-case nickname at "demo.corvane.test" ("bo@demo.corvane.test"); null for any
    // other.
    Json personByAddress(const QString &address) const;

    // More of everything, to measure the client with a large team: generated people (users
    // named "User <n>", seen over the last weeks), projects (each with some of the people and the
    // signed-in user), project channels (of the first projects) and messages per channel.
    struct Crowd
    {
        int people = 0;
        int projects = 0;
        int channels = 0;
        int messages = 0;
    };

    // The last day the stand-in makes its week around (it does not start later): what is
    // kept of a run must be taken by every later start, and a move of a demo event is kept
    // as its shift from the event's place in the week, so the week of this day bounds how far
    // ahead a move may go (DemoKeptCalendar). The week ends at most a week after its day.
    static QDate lastDay() { return QDate(8999, 12, 31); }
    static constexpr int weekDaysAhead = 7;

    // The team as of `now` (the events fall on the days around it), with `crowd` added.
    static DemoTeam make(const QDateTime &now = QDateTime::currentDateTime());
    static DemoTeam make(const QDateTime &now, const Crowd &crowd);

private:
    // The generated people, projects and channels (demo_team_crowd.cpp), after the chat.
    void addCrowd(const Crowd &crowd, qint64 nowMs);
    // The chat channels and their conversations (demo_team_chat.cpp), after the events.
    void makeChat(qint64 nowMs);
};
