#pragma once

#include "fake_service.h"
#include "utils/extensions/json.h"

#include <QList>
#include <QString>

// What the service double answers to the work of a signed-in session besides the calendar:
//
//   FakeUpdates updates(service);       // scripts every endpoint below
//   updates.changes = {{"changeid", 4}, {"plannerchangeid", 9}, ...};
//
//   GET "/changes/<user id>?v=..."       `changes` as JSON (`changesStatus`, 200 by default)
//   "calendar.events.get"                {"events": `updatedEvents`, "personas": `personas`}
//   "clientdb.online.get" (gateway)      `online` ({"timestamp": ..., "online": [id, ms ...]})
//   "project.invite.count" (gateway)     {"success": the count of "project-id" in
//                                        `inviteCounts` (key "" without a project)}
//   "tasks.getNewTasksCount" (gateway)   {"success": `newTasks`}
//   POST "/uploader.cgi"                 {"result": "success", "value": {"fileviewid": next,
//                                        "fileid": next + 1000, "projectid", "filename"}}
//                                        read from the form; `uploadResult` other than
//                                        "success" refuses with that "result"
//
// The members are read at each request, so a test changes them between polls. A test that
// needs another delivery (held, delayed) scripts the path or command again, Once.
class FakeUpdates
{
public:
    explicit FakeUpdates(FakeService &service);

    Json changes =
        Json{{"changeid", 1}, {"plannerchangeid", 1}, {"chatchangeid", 1}, {"changecount", 1}};
    int changesStatus = 200;
    Json updatedEvents = Json::array();
    Json personas = Json::array();
    Json online = Json{{"timestamp", 0}, {"online", Json::array()}};
    Json inviteCounts = Json::object();
    Json newTasks = Json::array();
    QString uploadResult = QStringLiteral("success");
    qint64 nextFileViewId = 500;

    // The change polls and the form fields of the uploads received so far.
    static QList<HttpRequest> polls(const FakeService &service);
};
