#include "demo_service.h"

#include "block_reader.h"
#include "client_db_script.h"
#include "demo_chat.h"
#include "demo_kept_calendar.h"
#include "demo_kept_chat.h"
#include "demo_kept_file.h"
#include "demo_kept_record.h"
#include "fake_calendar.h"
#include "fake_service.h"
#include "utils/versions_data.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>

namespace {

// The arguments of a single command as a map (none: an empty map).
Json demoArgsOf(const HttpRequest &request)
{
    try {
        return BlockReader::readArgsObject(request.queryValue(QStringLiteral("args")));
    } catch (const std::exception &) {
        return Json::object();
    }
}

// A picture as PNG bytes, as the service hands pictures out.
QByteArray demoPng(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// A plain face (a head and shoulders on a coloured ground, the colour chosen by the address)
// as PNG: the demo people's pictures, drawn without text so the stand-in needs no fonts.
QByteArray demoFace(const QString &path)
{
    static const QRgb grounds[] = {0xFFE57373, 0xFF4DB6AC, 0xFF7986CB, 0xFFFFB74D,
                                   0xFF81C784, 0xFF9575CD, 0xFF4FC3F7, 0xFFA1887F};
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(grounds[qHash(path) % std::size(grounds)]));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xE6FFFFFF));
    painter.drawEllipse(QRectF(30, 16, 36, 36));
    painter.drawEllipse(QRectF(14, 58, 68, 60));
    painter.end();
    return demoPng(image);
}

qint64 demoIdOf(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_string()) {
        QString text = fromStd(value.get<std::string>());
        text.remove(QStringLiteral("p-"));
        return text.toLongLong();
    }
    return 0;
}

// A photo-like picture for the demo chat (a pier over water under the sky), as a PNG of 360 by
// 220 pixels, drawn without text.
QByteArray demoPierPhoto()
{
    QImage image(360, 220, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 140);
    sky.setColorAt(0, QColor(0x6F, 0xA8, 0xDC));
    sky.setColorAt(1, QColor(0xDD, 0xEB, 0xF7));
    painter.fillRect(QRectF(0, 0, 360, 140), sky);
    QLinearGradient water(0, 140, 0, 220);
    water.setColorAt(0, QColor(0x3C, 0x6E, 0x8F));
    water.setColorAt(1, QColor(0x1F, 0x3F, 0x57));
    painter.fillRect(QRectF(0, 140, 360, 80), water);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xE0, 0x8A));
    painter.drawEllipse(QRectF(280, 22, 38, 38));
    // The deck and its piers.
    painter.setBrush(QColor(0x5D, 0x4A, 0x3C));
    painter.drawRect(QRectF(0, 104, 360, 14));
    painter.setBrush(QColor(0x7A, 0x6A, 0x5E));
    for (int x = 30; x < 360; x += 80)
        painter.drawRect(QRectF(x, 118, 16, 62));
    painter.end();
    return demoPng(image);
}

// A person as "persona.details" describes one: the nickname, the last-online time and the
// picture in the service's parts (the small picture's address; the large one's folder, name and
// extension), which name the same pictures as the person's record.
Json demoDetailsOf(const Json &person)
{
    const std::string id = std::to_string(person.value("personaid", qint64(0)));
    return Json{{"personaid", person["personaid"]},
                {"nickname", person.value("nickname", std::string())},
                {"imageurl", "/images/people/" + id + "-18x18.png"},
                {"image-httppath", "/images/people/"},
                {"image-checksum", id + "-80x80"},
                {"image-ext", ".png"},
                {"image-width", 80},
                {"image-height", 80},
                {"laston", person.value("laston", qint64(0))}};
}

// The service's default avatar: a grey head and shoulders on a light ground, as a PNG.
QByteArray demoDefaultAvatar(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x9E, 0x9E, 0x9E));
        const double s = side;
        painter.drawEllipse(QRectF(s * 0.32, s * 0.16, s * 0.36, s * 0.36));
        painter.drawEllipse(QRectF(s * 0.14, s * 0.58, s * 0.72, s * 0.7));
    }
    return demoPng(image);
}

} // namespace

DemoService::DemoService(FakeService &service, DemoTeam team)
    : m_service(service), m_team(std::move(team))
{}

DemoService::~DemoService() = default;

void DemoService::scriptAll()
{
    scriptSignIn();
    scriptPeople();
    scriptProjects();
    scriptCalendar();
    scriptChat();
    scriptCounts();
    scriptUploads();
    scriptVersion();
    scriptWebPages();
    scriptPictures();
}

void DemoService::scriptSignIn()
{
    // Only the demo account signs in; anything else is refused as the service refuses it.
    m_service.answerCommand(QStringLiteral("login.normal"), [this](const HttpRequest &request) {
        const Json args = demoArgsOf(request);
        const bool known = args.value("loginname", std::string()) == toStd(m_team.loginName) &&
                           args.value("password", std::string()) == toStd(m_team.password);
        if (!known)
            return FakeReply::apiFailure("E-mail or password is incorrect");
        // The demo account always gets the same token: signing in again revives it.
        m_service.reviveToken(m_team.token);
        return FakeReply::apiSuccess(Json{{"token", toStd(m_team.token)}});
    });
    // Ends the session of the token the command carries; its next command meets
    // "Requires-login" (the toolbox's session tool tries the client's handling of that).
    m_service.answerCommand(QStringLiteral("login.logout"), [this](const HttpRequest &request) {
        const QString token = request.queryValue(QStringLiteral("token"));
        if (token.isEmpty())
            return FakeReply::apiFailure(Json{{"errobj", {{"errorid", "Requires-login"}}}});
        m_service.endToken(token);
        return FakeReply::apiSuccess(true);
    });
    m_service.answerGateway(
        QStringLiteral("session.self"),
        GatewayAnswer::json(Json{{"personaid", "p-" + std::to_string(m_team.personaId)},
                                 {"userid", m_team.userId}}));
    const Json cardPrefs = Json::array(
        {Json{{"name", "chat.all"},
              {"globalchatoptions", {{"defaultProject", std::to_string(m_team.defaultProject)}}}},
         Json{{"name", "global"}, {"url-clientdb", clientDatabasePath}}});
    m_service.answerGateway(QStringLiteral("vaxel.get-card-prefs"),
                            GatewayAnswer::success(cardPrefs));
    m_service.answerCommand(QStringLiteral("calendar.prefs.get"),
                            FakeReply::apiSuccess(Json{{"weekStart", 1}, {"h24", true}}));
}

void DemoService::scriptPeople()
{
    m_service.answerCommand(QStringLiteral("persona.lookup"), [this](const HttpRequest &request) {
        const Json args = demoArgsOf(request);
        // The sign-in looks its user up by login name; others by person id, and the invitation
        // by e-mail address (an address nobody has fails, as the service's does).
        if (!args.contains("personaid"))
            return FakeReply::apiSuccess(m_team.people.value(0));
        const Json &key = args["personaid"];
        if (key.is_string() && fromStd(key.get<std::string>()).contains(QLatin1Char('@'))) {
            const Json person = m_team.personByAddress(fromStd(key.get<std::string>()));
            return person.is_null() ? FakeReply::apiFailure("Unknown person")
                                    : FakeReply::apiSuccess(person);
        }
        return FakeReply::apiSuccess(m_team.personById(demoIdOf(key)));
    });
    m_service.answerCommand(QStringLiteral("persona.details"), [this](const HttpRequest &request) {
        const Json args = demoArgsOf(request);
        Json found = Json::array();
        const Json ids = args.value("personaid", Json::array());
        for (const Json &id : ids.is_array() ? ids : Json::array({ids})) {
            const Json person = m_team.personById(demoIdOf(id));
            if (!person.is_null())
                found.push_back(demoDetailsOf(person));
        }
        return FakeReply::apiSuccess(found);
    });
    m_service.answerGateway(QStringLiteral("clientdb.online.get"), [this](const GatewayCommand &) {
        Json online = Json::array();
        for (const Json &person : m_team.people) {
            online.push_back(person["personaid"]);
            online.push_back(person["laston"]);
        }
        return GatewayAnswer::json(
            Json{{"timestamp", QDateTime::currentMSecsSinceEpoch()}, {"online", online}});
    });
}

void DemoService::scriptProjects()
{
    ClientDbScript script;
    script.noise("// client database of the demo team").noise("var w = {}, r = [];");
    for (const Json &project : m_team.projects)
        script.project("p-" + QString::number(project["projectid"].get<qint64>()), project);
    for (const Json &person : m_team.people)
        script.person("u-" + QString::number(person["personaid"].get<qint64>()), person);
    m_service.answerClientDatabase(QLatin1String(clientDatabasePath), script);

    m_service.answerGateway(QStringLiteral("vaxel.service.history.get"),
                            GatewayAnswer::success(m_team.history));
    m_service.answerCommand(QStringLiteral("vaxel.service.history.set-array"),
                            FakeReply::apiSuccess(true));
    m_service.answerGateway(QStringLiteral("project.clientdb.info"),
                            [this](const GatewayCommand &command) {
                                const Json args = command.argsObject();
                                const qint64 id = demoIdOf(args.value("id", Json()));
                                for (const Json &project : m_team.projects) {
                                    if (project["projectid"].get<qint64>() == id)
                                        return GatewayAnswer::success(Json::array({project}));
                                }
                                return GatewayAnswer::success(Json::array());
                            });
}

void DemoService::scriptCalendar()
{
    // The calendar of the double keeps the week's events and answers the calendar commands
    // over them (reads by date range, edits, new events, replies).
    m_calendar = std::make_unique<FakeCalendar>(m_service);
    m_calendar->setRefuseNonEditors(true);
    // A made event kept under the largest id a record may have leaves room for more.
    m_calendar->setLargestId(DemoKeptRecord::largestId);
    for (const Json &event : m_team.events)
        m_calendar->add(event);
    // A command leaves an event only as a calendar file keeps one that the next run takes,
    // whether this run keeps one or not: what the client sends otherwise is refused as the
    // service refuses it, and nothing of it stays.
    m_calendar->setCheck([this](qint64 id, const Json &event) {
        Json made;
        for (const Json &demo : m_team.events) {
            if (FakeCalendar::idOf(jsonMemberOrNull(demo, "id")) == id)
                made = demo;
        }
        try {
            DemoKeptCalendar::checkTaken(made, m_calendar->event(id), event,
                                         QStringLiteral("event p-%1").arg(id));
        } catch (const DemoKeptDamage &refused) {
            return QString::fromUtf8(refused.what());
        }
        return QString();
    });
    // The update loop's calendar update: the events changed since the time it names; on the
    // stand-in, the week as it stands.
    m_service.answerCommand(QStringLiteral("calendar.events.get"), [this](const HttpRequest &) {
        Json events = Json::array();
        for (const Json &event : m_team.events) {
            const qint64 id =
                QString::fromStdString(event["id"].get<std::string>()).remove("p-").toLongLong();
            if (m_calendar->contains(id))
                events.push_back(m_calendar->event(id));
        }
        return FakeReply::apiSuccess(Json{{"events", events}});
    });
    // The same through the gateway (the toolbox's gateway test sends it): the events of the
    // week whose start falls in the asked range.
    m_service.answerGateway(QStringLiteral("calendar.events.get"), [this](const GatewayCommand &c) {
        const Json args = c.argsObject();
        const Json dates = args.value("dates", Json::array());
        const bool ranged =
            dates.is_array() && dates.size() == 2 && dates[0].is_number() && dates[1].is_number();
        Json events = Json::array();
        for (const Json &event : m_team.events) {
            const qint64 id =
                QString::fromStdString(event["id"].get<std::string>()).remove("p-").toLongLong();
            if (!m_calendar->contains(id))
                continue;
            const Json stored = m_calendar->event(id);
            const Json start = stored.value("starttime", Json());
            if (ranged && start.is_number() &&
                (start.get<double>() < dates[0].get<double>() ||
                 start.get<double>() > dates[1].get<double>()))
                continue;
            events.push_back(stored);
        }
        return GatewayAnswer::json(Json{{"events", events}});
    });
    m_service.answerGateway(
        QStringLiteral("unknown.get"),
        GatewayAnswer::error(QStringLiteral("Unknown-command"), Json{{"command", "unknown.get"}}));
}

QString DemoService::keepCalendar(const QString &path)
{
    auto kept = std::make_unique<DemoKeptCalendar>(*m_calendar, m_team, path);
    try {
        kept->load();
    } catch (const std::exception &damage) {
        return DemoKeptFile::refusal(path, damage);
    }
    m_kept = std::move(kept);
    m_calendar->setOnChanged([this](qint64 id) { m_kept->changed(id); });
    return QString();
}

QString DemoService::keepChat(const QString &path)
{
    auto kept = std::make_unique<DemoKeptChat>(*m_chat, m_team, path);
    try {
        kept->load();
    } catch (const std::exception &damage) {
        return DemoKeptFile::refusal(path, damage);
    }
    m_keptChat = std::move(kept);
    m_chat->setOnChanged([this](qint64 uid) { m_keptChat->changed(uid); });
    return QString();
}

qint64 DemoService::plannerChange()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (m_startSecs == 0)
        m_startSecs = now;
    const qint64 tick = 1 + (now - m_startSecs) / plannerTickSeconds;
    if (tick != m_plannerTick && m_calendar && m_calendar->contains(m_team.othersMemoId)) {
        m_plannerTick = tick;
        Json memo = m_calendar->event(m_team.othersMemoId);
        const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"));
        memo["description"] = toStd(QStringLiteral("Checked at ") + time +
                                    QStringLiteral(": ties, boards, guard rails"));
        memo["lastmodified"] = QDateTime::currentMSecsSinceEpoch();
        m_calendar->add(memo);
    }
    return m_plannerTick;
}

void DemoService::scriptUploads()
{
    // Uploads are taken and answered with a new stored file; nothing is kept.
    m_service.answerPathPrefix(QStringLiteral("/uploader.cgi"), [this](const HttpRequest &r) {
        Json value = Json{{"fileviewid", m_nextFileViewId}, {"fileid", m_nextFileViewId + 1000}};
        ++m_nextFileViewId;
        for (const MultipartPart &part : r.multipartParts()) {
            if (part.name == QLatin1String("projectid"))
                value["projectid"] = part.data.toLongLong();
            else if (part.name == QLatin1String("thefile") && part.fileName)
                value["filename"] = part.fileName->toStdString();
        }
        return FakeReply::json(Json{{"result", "success"}, {"value", value}});
    });
    // The diagnostics upload of the local database: taken when it carries the file, not kept.
    m_service.answerPath(QStringLiteral("/app/api/upload-debug-file"), [](const HttpRequest &r) {
        for (const MultipartPart &part : r.multipartParts()) {
            if (part.name == QLatin1String("file") && !part.data.isEmpty())
                return FakeReply::json(Json{{"result", "success"}, {"size", part.data.size()}});
        }
        return FakeReply::text("no file", 400);
    });
}

void DemoService::scriptChat()
{
    // The chat keeps the team's channels as living state: what the user posts, reads, holds or
    // tags stays, and the chat change value of the poll moves with it.
    m_chat = std::make_unique<DemoChat>(m_service, m_team);
    // A meeting's discussion is there for every meeting of the calendar, those the client made
    // included.
    if (m_calendar)
        m_chat->setEventLookup([this](qint64 id) {
            return m_calendar->contains(id) ? m_calendar->event(id) : Json();
        });
}

void DemoService::setChatOverviewDelay(int ms)
{
    if (m_chat)
        m_chat->setOverviewDelay(ms);
}

void DemoService::scriptCounts()
{
    m_service.answerGateway(QStringLiteral("project.invite.count"),
                            GatewayAnswer::success(m_team.inviteCount));
    // Task types followed by the ids of their new tasks.
    Json tasks = Json::array({1, Json::array()});
    for (int i = 0; i < m_team.newTaskCount; ++i)
        tasks[1].push_back(800 + i);
    m_service.answerGateway(QStringLiteral("tasks.getNewTasksCount"),
                            GatewayAnswer::success(tasks));
    // The change poll: the chat value moves with every change of the chat (and the general
    // value with it); the calendar's and the counts' values stay.
    m_service.answerPathPrefix(QStringLiteral("/changes/"), [this](const HttpRequest &) {
        const qint64 chat = m_chat ? m_chat->changeValue() : 1;
        const qint64 planner = plannerChange();
        return FakeReply::json(Json{{"changeid", chat + planner},
                                    {"plannerchangeid", planner},
                                    {"chatchangeid", chat},
                                    {"changecount", 0}});
    });
}

void DemoService::scriptVersion()
{
    // The client's own versions file: the running version is the newest one.
    m_service.answerPath(QStringLiteral("/app/files/versions.json"),
                         FakeReply::json(versionsData()));
}

void DemoService::scriptPictures()
{
    // The people's pictures (any size the client asks for).
    m_service.answerPathPrefix(QStringLiteral("/images/people/"), [](const HttpRequest &request) {
        return FakeReply::text(demoFace(request.path), 200, "image/png");
    });
    // The photo of the demo chat.
    m_service.answerPath(QStringLiteral("/images/chat/east-pier.png"),
                         FakeReply::text(demoPierPhoto(), 200, "image/png"));
}

void DemoService::scriptWebPages()
{
    // The large default picture goes by two names: a person without any picture has the
    // ".gif" one.
    for (const char *path : {"/images/Avatar_Default.png", "/images/Avatar_Default.gif"})
        m_service.answerPath(QLatin1String(path),
                             FakeReply::text(demoDefaultAvatar(80), 200, "image/png"));
    m_service.answerPath(QStringLiteral("/images/Avatar_Default-18x18.gif"),
                         FakeReply::text(demoDefaultAvatar(18), 200, "image/png"));
    // A browser sent to the service lands on a plain page of the stand-in's.
    const QByteArray page = "<!doctype html><html><head><title>Corvane stand-in</title></head>"
                            "<body><h1>Corvane stand-in</h1><p>This local stand-in has no web "
                            "pages; the real service shows the page asked for here.</p>"
                            "</body></html>";
    for (const char *path : {"/app/api/from-app", "/vwiki.cgi", "/vaxel.fcgi"})
        m_service.answerPathPrefix(QLatin1String(path),
                                   FakeReply::text(page, 200, "text/html; charset=utf-8"));
}
