#include "utils/corvane/client_db.h"

#include "database/database.h"
#include "database/last_on_queue.h"
#include "framework/detached.h"
#include "framework/heap.h"
#include "framework/log.h"
#include "framework/off_thread.h"
#include "framework/owned_sleep.h"
#include "framework/turn_budget.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/card_prefs.h"
#include "utils/corvane/client_db_person_reader.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_record.h"
#include "utils/corvane/project.h"
#include "utils/corvane/projects_file.h"
#include "utils/corvane/session_claim.h"
#include "utils/corvane/user_data.h"
#include "utils/extensions/html_text.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/string_colors.h"
#include "utils/service_config.h"

#include <QCoroFuture>
#include <QDateTime>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace std::chrono;

namespace {

QPointer<ClientDB> &heldLoader()
{
    static QPointer<ClientDB> loader;
    return loader;
}

void clientDbNote(const QString &text)
{
    Log::note(StringColors::green(text));
}

// The people stored with one job of the database's thread.
constexpr std::size_t storeBatch = 500;

milliseconds longerRetry(milliseconds delay)
{
    return std::min(delay * 2, ClientDB::timing().longestRetry);
}

// Where a script line's parts lie in the text: the whole match, its key and its JSON object.
struct LineSpan
{
    qsizetype start = 0;
    qsizetype keyStart = 0;
    qsizetype keyLength = 0;
    qsizetype objectStart = 0;
    qsizetype objectLength = 0;

    static LineSpan of(const QRegularExpressionMatch &m)
    {
        return {m.capturedStart(0), m.capturedStart(1), m.capturedLength(1), m.capturedStart(2),
                m.capturedLength(2)};
    }
    QStringView object(const QString &text) const
    {
        return QStringView(text).mid(objectStart, objectLength);
    }
};

// The error entry of a script line that could not be read.
Json lineError(const std::string &error, const char *keyName, const QString &text,
               const LineSpan &span)
{
    Json entry = Json::object();
    entry["error"] = error;
    entry[keyName] = toStd(text.mid(span.keyStart, span.keyLength));
    entry["start"] = span.start;
    entry["json"] = toStd(span.object(text).toString());
    return entry;
}

// Whether the text is sound UTF-16, so that PCRE may skip its own check: it makes that check at
// the first match of each pattern, at several steps per character of a script of megabytes. A
// text without surrogates cannot be broken, which one pass that compiles to vector code shows.
bool isSoundUtf16(QStringView text)
{
    bool surrogates = false;
    for (const QChar c : text)
        surrogates |= c.isSurrogate(); // no early exit: it would stop the vector code
    return !surrogates || text.isValidUtf16();
}

Json parseLineObject(QStringView object)
{
    Json record = readJson(object.toUtf8());
    if (!record.is_object())
        throw AnswerError(QStringLiteral("The line's value is not a map"));
    return record;
}

} // namespace

ClientDB::Timing &ClientDB::timing()
{
    static Timing t;
    return t;
}

ClientDB::ClientDB(bool force, QObject *parent) : QObject(parent), m_force(force)
{
    clientDbNote(QStringLiteral("ClientDB: Created"));
    detached(runInit(force, m_settled, m_finished), QStringLiteral("ClientDB init"));
}

ClientDB::~ClientDB() = default;

const QRegularExpression &ClientDB::projectPattern()
{
    static const QRegularExpression rx(
        QString::fromUtf8(
            R"rx(^\s*try {r.push\(\(w\["([^"]*)"\]=({"projectid".*})\)\);} catch \(e\) {}\s*$)rx"),
        QRegularExpression::MultilineOption);
    return rx;
}

const QRegularExpression &ClientDB::personPattern()
{
    static const QRegularExpression rx(
        QString::fromUtf8(
            R"rx(^\s*try {r.push\(\(w\["([^"]*)"\]=({"personaid".*"type"\:1,.*})\)\);} catch \(e\) {}\s*$)rx"),
        QRegularExpression::MultilineOption);
    return rx;
}

bool ClientDB::isServicePath(const QString &address)
{
    if (!address.startsWith(u'/') || address.startsWith(QLatin1String("//")) ||
        address.contains(u'\\'))
        return false;
    for (const QChar c : address) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    const QUrl base = ServiceConfig::baseUrl();
    const QUrl url(base.toString(QUrl::StripTrailingSlash) + address);
    return url.isValid() && url.scheme() == base.scheme() && url.host() == base.host() &&
           url.port() == base.port() && url.userInfo().isEmpty();
}

QCoro::Task<> ClientDB::runInit(bool force, std::shared_ptr<Completer<bool>> settled,
                                std::shared_ptr<Completer<void>> finished)
{
    // The completers are held here: they answer their waiters even when the loader is gone.
    const auto alive = m_lifeline.guard();
    bool result = false;
    try {
        Corvane *client = Corvane::existing();
        const auto user = client ? client->user() : nullptr;
        if (!user || !user->userId)
            throw CorvaneException(QStringLiteral("Must have a userId"));
        m_session.emplace(client->sessionGuard());
        m_userId = *user->userId;
        // The projects are read from the file below: a save before then would write what the
        // registry holds without them.
        ProjectsFile::Reading projectsAhead = ProjectsFile::instance().reading();
        // Before anything kept is read (the session's start made the claim already): what
        // another user kept is gone, and this user's team comes with a download.
        const std::optional<bool> claimed = co_await SessionClaim::ofSession();
        if (!alive || stopped()) {
            settled->complete(false);
            finished->complete();
            co_return;
        }
        CorvaneTransport::writeLogRow(QLatin1String(storeKey), Json("Get DBInfo"));

        const auto stored = co_await Database::instance().getData<Json>(QLatin1String(storeKey));
        if (!alive || stopped()) {
            // Closed while starting (a sign-out): nothing to report.
            settled->complete(false);
            finished->complete();
            co_return;
        }
        const Json record = stored && stored->is_object() ? *stored : Json::object();
        const Json url = record.value("url", Json());
        const Json storedVersion = record.value("version", Json());
        const qint64 keptVersion =
            storedVersion.is_number_integer() ? storedVersion.get<qint64>() : 0;
        if (url.is_string())
            m_storedAddress = fromStd(url.get<std::string>());
        if (record.value("userId", Json()) != Json(m_userId) || keptVersion != version || force ||
            !claimed.value_or(false)) {
            clientDbNote(QStringLiteral("ClientDB: UserId or version does not match"));
            m_storedAddress.reset();
        }
        if (keptVersion > 0 && keptVersion < 24) {
            clientDbNote(QStringLiteral("ClientDB: Personas also must be cleared"));
            co_await Persona::clearAllSavedPersonas();
        }
        if (keptVersion > 0 && keptVersion < version)
            co_await Project::clearAllSavedProjects();
        if (!alive || stopped()) {
            // Closed while starting (a sign-out): nothing to report.
            settled->complete(false);
            finished->complete();
            co_return;
        }

        // Room for the stored people, made before the local loads make them one by one (the
        // projects' members among them).
        const qsizetype storedPeople = co_await Persona::countSavedPersonas();
        if (!alive || stopped()) {
            settled->complete(false);
            finished->complete();
            co_return;
        }
        Persona::reserve(storedPeople);
        m_loadProjects.join([] { return Project::loadAllProjects(); });
        // The file's read holds the saves from here on.
        projectsAhead.finish();
        m_loadPersonas.join([] { return Persona::loadAllFromDB(); });
        m_started = true;
        update();
        result = force || !m_storedAddress;
    } catch (...) {
        Log::note(StringColors::redBold(QStringLiteral("ClientDB: init error")));
        Log::error(QStringLiteral("ClientDB init: ") + Log::describe(std::current_exception()));
        result = false;
    }
    settled->complete(result);
    finished->complete();
}

bool ClientDB::stopped() const
{
    return m_disposed || !m_session || !*m_session;
}

QFuture<void> ClientDB::update()
{
    return m_update.join([this] { return runUpdate(); });
}

QCoro::Task<> ClientDB::dispose()
{
    m_disposed = true;
    co_return;
}

QCoro::Task<std::optional<QString>> ClientDB::fetchAddress()
{
    const auto alive = m_lifeline.guard();
    milliseconds delay = timing().cardPrefsRetry;
    for (;;) {
        if (!alive || stopped())
            co_return std::nullopt;
        // Kept for the session once read; otherwise read through the gateway without delay.
        const auto prefs = co_await CardPrefs::getFromSite();
        if (!alive || stopped())
            co_return std::nullopt;
        if (prefs && !prefs->urlClientDB.isEmpty())
            co_return prefs->urlClientDB;
        Log::error(QStringLiteral("ClientDB: Failed to get the URL"));
        co_await ownedSleep(this, delay);
        delay = longerRetry(delay);
    }
}

QCoro::Task<> ClientDB::runUpdate()
{
    const auto alive = m_lifeline.guard();
    const QFuture<bool> settling = settled();
    co_await settling;
    // A loader that could not start (nobody signed in) has nothing to load for.
    if (!alive || !m_started || stopped())
        co_return;

    const std::optional<QString> address = co_await fetchAddress();
    if (!address || !alive || stopped())
        co_return;

    if (!isServicePath(*address)) {
        Log::error(QStringLiteral("ClientDB: refusing to load the client database from \"%1\"")
                       .arg(CorvaneTransport::stripQueries(*address)));
    } else {
        bool needed = true;
        if (!m_force && address == m_loadedAddress) {
            needed = false;
        } else if (!m_force && address == m_storedAddress) {
            try {
                const QFuture<bool> projects =
                    m_loadProjects.join([] { return Project::loadAllProjects(); });
                const QFuture<bool> people =
                    m_loadPersonas.join([] { return Persona::loadAllFromDB(); });
                const bool projectsLoaded = co_await projects;
                const bool peopleLoaded = co_await people;
                if (!alive)
                    co_return;
                if (projectsLoaded && peopleLoaded) {
                    clientDbNote(
                        QStringLiteral("ClientDB: ClientDB is the same, everything loaded fine"));
                    needed = false;
                }
            } catch (...) {
                Log::error(QStringLiteral("ClientDB: reading the kept data: ") +
                           Log::describe(std::current_exception()));
            }
        }
        if (needed)
            co_await download(*address);
    }
    if (alive && !stopped())
        detached(Project::allowSiteLoading(), QStringLiteral("Project.allowSiteLoading"));
}

QCoro::Task<> ClientDB::download(QString address)
{
    const auto alive = m_lifeline.guard();
    m_force = false;
    clientDbNote(QStringLiteral("ClientDB: Loading from server"));
    milliseconds delay = timing().downloadRetry;
    QString text;
    for (;;) {
        if (!alive || stopped())
            co_return;
        try {
            text =
                co_await Corvane::require().transport().getString(address, timing().receiveTimeout);
            break;
        } catch (...) {
            if (!alive || stopped())
                co_return;
            const QString failure =
                QStringLiteral("ClientDB: ERROR, Failed while loading \"%1\", trying again")
                    .arg(CorvaneTransport::stripQueries(address));
            Log::note(StringColors::red(failure));
            Log::error(failure + QStringLiteral(": ") + Log::describe(std::current_exception()));
        }
        co_await ownedSleep(this, delay);
        delay = longerRetry(delay);
    }
    if (!alive || stopped())
        co_return;
    clientDbNote(QStringLiteral("ClientDB: Got the clientDB"));

    try {
        Json info = Json::object();
        info["sub"] = "downloaded";
        info["url"] = toStd(address);
        info["length"] = text.size();
        // Shared with the log row's job, which makes its text on the database's thread.
        auto processedInfo =
            std::make_shared<const Json>(co_await process(std::move(text), std::move(info)));
        if (!alive || stopped())
            co_return;
        CorvaneTransport::writeLogRow(QLatin1String(storeKey), processedInfo);

        Json record = Json::object();
        record["url"] = toStd(address);
        record["version"] = version;
        record["userId"] = m_userId;
        // Never fails; a record equal to the kept one is not written again.
        co_await Database::instance().setData(QLatin1String(storeKey), DataValue(record));
        if (!alive)
            co_return;
        // The worker runs statements in arrival order, so every person is written by now: the
        // script, its lines and the writes are freed, and their pages (megabytes for a large
        // team) go back to the system rather than staying resident for the whole session.
        Heap::returnFreePages();
        m_loadedAddress = address;
        Q_EMIT processed(*processedInfo);
        // Every project's record: freed off this thread.
        releaseOffThread(std::move(processedInfo));
    } catch (...) {
        Log::error(QStringLiteral("ClientDB: processing \"%1\": %2")
                       .arg(CorvaneTransport::stripQueries(address),
                            Log::describe(std::current_exception())));
    }
}

namespace {

// A person line as read: straight into its record when the line is plain, else its parsed
// object, or why it could not be read. Made from its place in the text by a constructor of its
// own: value-initialising each line zeroed megabytes of fresh memory first.
struct ClientDbPersonLine
{
    struct Fallback
    {
        Json record;
        std::string failure;
    };

    explicit ClientDbPersonLine(const LineSpan &where) : span(where) {}

    LineSpan span;
    std::optional<ClientDbPersonReader::Person> person;
    std::unique_ptr<Fallback> fallback; // a line that is not plain
    // The stored form of a plain line's person (JSON text), made on the reading thread; what
    // the person stores once it has taken the record.
    std::string stored;
};

// What the script's lines hold, read without touching any shared object.
struct ClientDbLines
{
    Json projects = Json::array();
    Json projectErrors = Json::array();
    std::vector<ClientDbPersonLine> people;
};

// Reads the project and person lines of a script: pure work, so a script of megabytes is read
// on a worker thread. With `storePeople` it also makes the stored form of each plain person.
ClientDbLines readClientDbLines(const QString &text, qint64 batchTime, bool storePeople)
{
    ClientDbLines lines;
    const QRegularExpression::MatchOptions matchOptions =
        isSoundUtf16(text) ? QRegularExpression::DontCheckSubjectStringMatchOption
                           : QRegularExpression::NoMatchOption;
    auto projectLines = ClientDB::projectPattern().globalMatch(
        text, 0, QRegularExpression::NormalMatch, matchOptions);
    while (projectLines.hasNext()) {
        const QRegularExpressionMatch m = projectLines.next();
        try {
            Json record = parseLineObject(m.capturedView(2));
            Project::checkRecord(record);
            if (!record.contains("projectid") || record["projectid"].is_null())
                throw AnswerError(QStringLiteral("The project has no \"projectid\""),
                                  QStringLiteral("projectid"));
            lines.projects.push_back(std::move(record));
        } catch (const std::exception &error) {
            lines.projectErrors.push_back(
                lineError(error.what(), "projectid", text, LineSpan::of(m)));
        }
    }
    // Room for a person on every line, made once rather than grown step by step.
    lines.people.reserve(std::size_t(text.count(u'\n') + 1));
    QByteArray object;
    auto personLines = ClientDB::personPattern().globalMatch(
        text, 0, QRegularExpression::NormalMatch, matchOptions);
    while (personLines.hasNext()) {
        ClientDbPersonLine &line = lines.people.emplace_back(LineSpan::of(personLines.next()));
        object = line.span.object(text).toUtf8();
        line.person = ClientDbPersonReader::read(
            std::string_view(object.constData(), std::size_t(object.size())), batchTime);
        if (line.person) {
            if (storePeople)
                line.stored = Persona::rawDataOf(line.person->withTexts()).dump();
            continue;
        }
        // The full reading, for a line that is not plain: the same record or error.
        line.fallback = std::make_unique<ClientDbPersonLine::Fallback>();
        try {
            Json &record = line.fallback->record;
            record = parseLineObject(line.span.object(text));
            if (!record.contains("personaid") || record["personaid"].is_null())
                throw AnswerError(QStringLiteral("The person has no \"personaid\""),
                                  QStringLiteral("personaid"));
        } catch (const std::exception &error) {
            line.fallback->failure = error.what();
        }
    }
    return lines;
}

} // namespace

QCoro::Task<Json> ClientDB::process(QString text, Json info)
{
    const auto alive = m_lifeline.guard();
    // Until every project is taken in, the registry is not the team's: the projects file waits.
    ProjectsFile::Reading projectsRead = ProjectsFile::instance().reading();
    const qint64 batchTime = QDateTime::currentMSecsSinceEpoch();
    const bool storePeople = m_storePeople;
    ClientDbLines lines = co_await offThread(
        [text, batchTime, storePeople] { return readClientDbLines(text, batchTime, storePeople); });
    if (!alive || m_disposed)
        throw CorvaneException(QStringLiteral("The client database loader was disposed"));

    // The shared objects are made and filled on this thread, a slice at a time: between
    // slices the window paints and takes input. The slice is the turn's, shared with the
    // projects file's writing that runs beside it.
    const auto sliceSpent = [] { return TurnBudget::spent(timing().peopleSlice); };
    const auto pause = [&]() -> QCoro::Task<> {
        co_await ownedSleep(this, timing().peoplePause);
        if (!alive || m_disposed)
            throw CorvaneException(QStringLiteral("The client database loader was disposed"));
    };
    // The turn's count starts here: making room for the people below is part of the slice.
    TurnBudget::used();

    Json errors = std::move(lines.projectErrors);
    Json projects = std::move(lines.projects);
    // Room for the members still to come: a map that grows copies its members (a pair with a
    // constant key cannot move), and one of them holds every project's record.
    if (!info.is_object())
        info = Json::object();
    info.get_ref<Json::object_t &>().reserve(info.size() + 4);
    info["projectCount"] = projects.size();
    // Room for every project and person up front, made once rather than grown step by step: the
    // projects' members are the first people to be made.
    Project::reserve(qsizetype(projects.size()));
    Persona::reserve(qsizetype(lines.people.size()));
    if (m_storePeople)
        LastOnQueue::shared().reserve(qsizetype(lines.people.size()));
    for (Json &record : projects) {
        Project::setOne(record);
        // The project reads the HTML name itself; read twice, a name that means "&lt;" would
        // become "<".
        const auto name = record.find("name");
        if (name != record.end() && name->is_string())
            *name = toStd(HtmlText::toPlainText(fromStd(name->get<std::string>())));
        if (sliceSpent())
            co_await pause();
    }
    info["projects"] = std::move(projects);
    projectsRead.finish();
    detached(Project::saveAllProjects(), QStringLiteral("Project.saveAllProjects"));
    clientDbNote(
        QStringLiteral("  ClientDB: Found %1 projects").arg(info["projectCount"].get<qint64>()));

    // The people go to the database's thread in batches, each written while the next is made.
    std::vector<Database::ItemData> toStore;
    const auto store = [&toStore] {
        if (toStore.empty())
            return;
        detached(Database::instance().saveItems(Persona::typeName(), std::exchange(toStore, {})),
                 QStringLiteral("Saving personas"));
    };
    int count = 0;
    for (ClientDbPersonLine &line : lines.people) {
        try {
            QSharedPointer<Persona> persona;
            bool lastOnGiven = false;
            bool storedFormReady = false;
            if (line.person) {
                persona = Persona::ofKey(Item::fixId(line.person->id));
                const PersonaRecord &record = line.person->takeTexts();
                // Taken, the person holds what the record says: its stored form is made.
                storedFormReady = !line.stored.empty() && persona->takesRecord(record);
                persona->loadRecord(record);
                lastOnGiven = record.lastOnMsecs.has_value();
            } else {
                if (!line.fallback->failure.empty())
                    throw AnswerError(QString::fromStdString(line.fallback->failure));
                Json &record = line.fallback->record;
                record["ts"] = batchTime;
                record["version"] = 1;
                record["cdb"] = true;
                persona = Persona::shared(record["personaid"], record);
                const auto laston = record.find("laston");
                lastOnGiven = laston != record.end() && laston->is_number();
            }
            if (m_storePeople) {
                toStore.push_back({persona->id(), storedFormReady ? std::move(line.stored)
                                                                  : persona->rawData().dump()});
                if (toStore.size() >= storeBatch)
                    store();
                // The person's last-online time is kept with the person. Only the instant is
                // stored: a time in UTC spares the time-zone lookup of a local one.
                if (lastOnGiven)
                    LastOnQueue::shared().add(persona->id(), QDateTime::fromMSecsSinceEpoch(
                                                                 persona->lastOnMsecs(), Qt::UTC));
            }
            ++count;
        } catch (const std::exception &error) {
            errors.push_back(lineError(error.what(), "personaid", text, line.span));
        }
        // Freed here, a slice at a time: freeing tens of thousands of lines at the end would
        // hold the loop for a long stretch.
        line.person.reset();
        line.fallback.reset();
        if (sliceSpent()) {
            store();
            co_await pause();
        }
    }
    store();
    // The script and the room of its lines (megabytes each) are freed off this thread.
    releaseOffThread(std::make_shared<ClientDbLines>(std::move(lines)));
    releaseOffThread(std::make_shared<QString>(std::exchange(text, QString())));
    // Awaited (it never fails): the loader gives the heap back once everything is written.
    if (m_storePeople)
        co_await Database::instance().saveLastOn();
    info["personaCount"] = count;
    if (!errors.empty())
        info["errors"] = std::move(errors);
    clientDbNote(QStringLiteral("  ClientDB: Found %1 personas").arg(count));
    // Moved: the map holds every project's record.
    co_return std::move(info);
}

ClientDB *ClientDB::held()
{
    return heldLoader();
}

void ClientDB::replaceHeld(ClientDB *loader)
{
    QPointer<ClientDB> &slot = heldLoader();
    if (ClientDB *old = slot.data()) {
        old->m_disposed = true;
        old->deleteLater();
    }
    slot = loader;
}

CorvaneSessionService ClientDB::sessionService()
{
    CorvaneSessionService service;
    service.name = QStringLiteral("clientDB");
    service.order = CorvaneSessionService::clientDB;
    // The client's child: it goes with the client, and its pauses end with it.
    service.start = [](Corvane &client, bool login) { replaceHeld(new ClientDB(login, &client)); };
    service.close = [](Corvane &) -> QCoro::Task<> {
        if (QPointer<ClientDB> loader = heldLoader())
            co_await loader->dispose();
        replaceHeld(nullptr);
    };
    service.reset = [](Corvane &) { replaceHeld(nullptr); };
    service.keptKeys = {QLatin1String(storeKey)};
    return service;
}
