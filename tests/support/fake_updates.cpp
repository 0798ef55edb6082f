/*
 * Scripts a handful of polling, counting and upload endpoints on a FakeService. The handlers read
 * this object's members when a request arrives, so a test changes the next answer by assigning a
 * member, without scripting again. They capture `this`, so the object must stay alive and in place
 * while the service can still call them.
 */
#include "fake_updates.h"

#include "block_reader.h"

FakeUpdates::FakeUpdates(FakeService &service)
{
    service.answerPathPrefix(QStringLiteral("/changes/"), [this](const HttpRequest &) {
        return FakeReply::json(changes, changesStatus);
    });
    service.answerCommand(QStringLiteral("calendar.events.get"), [this](const HttpRequest &) {
        return FakeReply::apiSuccess(Json{{"events", updatedEvents}, {"personas", personas}});
    });
    service.answerGateway(QStringLiteral("clientdb.online.get"),
                          [this](const GatewayCommand &) { return GatewayAnswer::json(online); });
    service.answerGateway(QStringLiteral("project.invite.count"), [this](const GatewayCommand &c) {
        const Json args = c.argsObject();
        std::string key;
        // The key is the id's JSON text: the number 42 looks up 42, while the string "42" looks up
        // the same with its quotes. A project without an entry counts 0.
        if (args.is_object() && args.contains("project-id"))
            key = args["project-id"].dump();
        return GatewayAnswer::json(Json{{"success", inviteCounts.value(key, Json(0))}});
    });
    service.answerGateway(QStringLiteral("tasks.getNewTasksCount"), [this](const GatewayCommand &) {
        return GatewayAnswer::json(Json{{"success", newTasks}});
    });
    service.answerPathPrefix(QStringLiteral("/uploader.cgi"), [this](const HttpRequest &request) {
        // A failed upload uses up no id.
        if (uploadResult != QLatin1String("success"))
            return FakeReply::json(Json{{"result", toStd(uploadResult)}});
        Json value = Json::object();
        const qint64 id = nextFileViewId++;
        value["fileviewid"] = id;
        // The two ids differ: 5 gives fileviewid 5 and fileid 1005.
        value["fileid"] = id + 1000;
        for (const MultipartPart &part : request.multipartParts()) {
            // Text that is not a number becomes 0.
            if (part.name == QLatin1String("projectid"))
                value["projectid"] = part.data.toLongLong();
            else if (part.name == QLatin1String("thefile") && part.fileName)
                value["filename"] = toStd(*part.fileName);
        }
        return FakeReply::json(Json{{"result", "success"}, {"value", value}});
    });
}

QList<HttpRequest> FakeUpdates::polls(const FakeService &service)
{
    QList<HttpRequest> found;
    for (const HttpRequest &request : service.requests())
        if (request.path.startsWith(QLatin1String("/changes/")))
            found.append(request);
    return found;
}
