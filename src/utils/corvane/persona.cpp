#include "utils/corvane/persona.h"

#include "database/database.h"
#include "database/json_converter.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "framework/owned_sleep.h"
#include "framework/turn_budget.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/people_commands.h"
#include "utils/corvane/persona_avatar.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/corvane/persona_record.h"
#include "utils/corvane/session_claim.h"
#include "utils/corvane/user_data.h"
#include "utils/extensions/string_colors.h"

#include <QCoroFuture>

#include <stdexcept>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// The member of a record under a key, none when it is missing or null.
const Json *memberOf(const Json &record, std::string_view key)
{
    const Json *member = jsonMember(record, key);
    return member && !member->is_null() ? member : nullptr;
}

bool isAbsent(const Json &record, std::string_view key)
{
    return !memberOf(record, key);
}

template <typename T> bool assign(T &field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

QString unknownName(const QString &id)
{
    return QStringLiteral("Unknown (id: ") + id + ')';
}

std::optional<double> numberOf(const Json &value)
{
    return value.is_number() ? std::optional(value.get<double>()) : std::nullopt;
}

QString orNull(const std::optional<QUrl> &url)
{
    return url ? CorvaneTransport::uriString(*url) : QString();
}

// The type a record's code gives, with the e-mail picture standing for an unknown code. The
// pictures are worked out only then: most people are of a known type, and their pictures wait
// until they are shown.
template <typename Pictures> PersonaType typeOf(qint64 typeCode, Pictures pictures)
{
    PersonaType type = PersonaTypes::fromValue(typeCode);
    if (type != PersonaType::unknown)
        return type;
    const std::optional<QUrl> &large = pictures().large;
    return large && large->toString().contains(QLatin1String("/Avatar-Email")) ? PersonaType::email
                                                                               : type;
}

// The stored form of a person's fields.
Json storedForm(bool cdb, const std::optional<QString> &nickname,
                const std::optional<QString> &fullname, const std::optional<QString> &lastname,
                const PersonaAvatar &pictures, PersonaType type, const Json &w, const Json &h)
{
    const auto text = [](const std::optional<QString> &value) {
        return value ? Json(toStd(*value)) : Json();
    };
    const auto address = [](const std::optional<QUrl> &url) {
        return url ? Json(toStd(orNull(url))) : Json();
    };
    Json data = Json::object();
    data["version"] = 1;
    data["ts"] = QDateTime::currentMSecsSinceEpoch();
    data["cdb"] = cdb;
    data["nickname"] = text(nickname);
    data["fullname"] = text(fullname);
    data["lastname"] = text(lastname);
    data["surl"] = address(pictures.small);
    data["url"] = address(pictures.large);
    data["type"] = PersonaTypes::value(type);
    data["w"] = w;
    data["h"] = h;
    return data;
}

// Reads the stored people for the session, page by page (see Persona::loadAllFromDB).
QCoro::Task<bool> readSavedPersonas(Corvane *client, Corvane::SessionGuard session)
{
    static const QString sql =
        QStringLiteral("SELECT db_items.rowid AS rowid, db_items.id AS id, db_items.data AS data, "
                       "db_items.type AS type, laston.ts AS laston "
                       "FROM db_items LEFT JOIN laston ON laston.id = db_items.id "
                       "WHERE db_items.type = ?1 AND db_items.rowid > ?2 "
                       "ORDER BY db_items.rowid LIMIT ") +
        QString::number(Persona::loadPageSize);
    QStringList tables;
    tables << QStringLiteral("db_items") << QStringLiteral("laston");
    int count = 0;
    int failed = 0;
    int queries = 0;
    qint64 lastRowId = 0;
    const auto ended = [&count] {
        Log::note(StringColors::green(
            QStringLiteral("Stopped loading personas after %1: the session ended").arg(count)));
        return false;
    };
    try {
        for (;;) {
            ++queries;
            SqlParams params;
            params.push_back(SqlValues::text(QLatin1String(Persona::itemType)));
            params.push_back(SqlValues::integer(lastRowId));
            const auto rows =
                co_await Database::instance().customSelect(sql, std::move(params), tables);
            // A sign-out ends the read: nothing more of it is made, and what it made went with
            // the session's registry.
            if (!session)
                co_return ended();
            int taken = 0;
            for (const auto &row : rows) {
                QString id;
                qint64 rowId = 0;
                try {
                    rowId = row.readInt(QStringLiteral("rowid")).value_or(0);
                    id = row.readText(QStringLiteral("id")).value_or(QString());
                    const auto laston = row.readInt(QStringLiteral("laston"));
                    const Json record =
                        JsonConverter::fromSql(row.readText(QStringLiteral("data"))).toJson();
                    auto persona = Persona::shared(Json(toStd(id)), record);
                    // In milliseconds: a local time costs a time-zone lookup per person.
                    if (laston)
                        persona->setLastOnMsecs(*laston * 1000);
                    ++count;
                    ++taken;
                    lastRowId = rowId;
                } catch (const std::exception &error) {
                    Log::note(StringColors::redBold(
                        QStringLiteral("Error in reading from row %1 (%2). %3")
                            .arg(rowId)
                            .arg(id, QString::fromUtf8(error.what()))));
                    ++failed;
                }
                // A page's records are read and made in slices that share the turn with the
                // projects file's lines and the client database's people, so the window paints
                // between them. The pause ends with the client; the read, with the session.
                if (TurnBudget::spent(ClientDB::timing().peopleSlice)) {
                    co_await ownedSleep(client, ClientDB::timing().peoplePause);
                    if (!session)
                        co_return ended();
                }
            }
            if (taken == 0)
                break;
        }
    } catch (const std::exception &error) {
        Log::note(StringColors::redBold(
            QStringLiteral("There was an error while retrieving the personas from the database")));
        Log::note(StringColors::red(QString::fromUtf8(error.what())));
    }
    Log::note(StringColors::greenBold(
        QStringLiteral("Loaded %1 personas with %2 queries").arg(count).arg(queries)));
    if (failed > 0)
        Log::note(StringColors::redBold(
            QStringLiteral("  There were %1 while reading the peronsas").arg(failed)));
    co_return true;
}

} // namespace

Persona::Persona(QString id) : ItemStatusInterface(typeName(), std::move(id)) {}

const QString &Persona::typeName()
{
    // One shared text: converting the type name for every person made or looked up costs an
    // allocation each time.
    static const QString name = QString::fromLatin1(itemType);
    return name;
}

QSharedPointer<Persona> Persona::shared(const Json &id, const std::optional<Json> &data, bool load)
{
    if (data)
        return shared(id, *data);
    const QString key = Item::fixId(id);
    auto persona = ofKey(key);
    // A load in flight is not joined: a month of meetings asks for the same few people
    // thousands of times, and each join would be one more waiter resumed when it ends.
    if (load && !persona->isReady() && !persona->isLoading())
        detached(persona->load(), QStringLiteral("Loading persona ") + key);
    return persona;
}

QSharedPointer<Persona> Persona::ofKey(const QString &key)
{
    if (auto persona = Item::find<Persona>(typeName(), key))
        return persona;
    auto persona = Item::create<Persona>(key);
    joinLastOnOrder(persona);
    return persona;
}

QSharedPointer<Persona> Persona::shared(const Json &id, const Json &data)
{
    auto persona = ofKey(Item::fixId(id));
    persona->loadData(data);
    return persona;
}

QCoro::Task<bool> Persona::load(bool force)
{
    const auto start = [this] { return runLoad(); };
    auto pending = force ? m_load.restart(start) : m_load.join(start);
    co_return co_await pending;
}

QCoro::Task<bool> Persona::runLoad()
{
    const auto alive = m_lifeline.guard();
    bool result = false;
    try {
        setStatus(ItemStatus::loading);
        const QString id = this->id();
        bool done = false;
        // The stored copy is read only once what is kept is this session's user's, and taken
        // only while that session lasts: another user's copy never reaches the registry.
        // Without a claim (nobody signed in or signing in yet) the server answers.
        const Corvane *client = Corvane::existing();
        const auto session = client ? std::optional(client->sessionGuard()) : std::nullopt;
        std::optional<Json> stored;
        if (session) {
            const std::optional<bool> claimed = co_await SessionClaim::ofSession();
            if (claimed && alive && *session)
                stored = co_await loadFromDatabase();
        }
        if (stored && alive && *session) {
            try {
                loadData(*stored);
                // A stored record that is not newer than the data held leaves that data.
                done = ts().has_value();
            } catch (const std::exception &error) {
                Log::note(StringColors::red(QStringLiteral("Stored persona %1 unreadable: %2")
                                                .arg(id, QString::fromUtf8(error.what()))));
            }
        }
        if (alive && !done) {
            auto record = co_await PersonaDetailsBatch::instance().schedule(id);
            if (!alive)
                throw CorvaneException(QStringLiteral("Persona gone"));
            if (!record)
                throw CorvaneException(QStringLiteral("Unable to read Persona ") + id);
            loadData(*record);
            detached(saveToDatabase(), QStringLiteral("Saving persona ") + id);
        }
        if (alive) {
            result = ts().has_value();
            setStatus(result ? ItemStatus::ready : ItemStatus::error);
        }
    } catch (...) {
        result = false;
        if (alive)
            setStatus(ItemStatus::error);
    }
    co_return result;
}

bool Persona::loadData(const Json &record, bool force)
{
    return loadRecord(PersonaRecord::fromJson(record), force);
}

bool Persona::takesRecord(const PersonaRecord &record) const
{
    return record.versionOne && (!tsMsecs() || record.time > *tsMsecs());
}

bool Persona::loadRecord(const PersonaRecord &record, bool force)
{
    if (!force && !takesRecord(record))
        return false;
    setTsMsecs(record.time);

    bool changed = false;
    changed |= assign(m_cdb, record.cdb);
    changed |= assign(m_fullname, record.fullname);
    changed |= assign(m_lastname, record.lastname);
    changed |= assign(m_nickname, record.nickname);
    changed |= assign(m_w, record.w);
    changed |= assign(m_h, record.h);
    if (record.lastOnMsecs)
        changed |= setLastOnMsecs(*record.lastOnMsecs);

    changed |= takeAvatarSource(record.avatar, !changed);

    changed |= assign(m_personaType,
                      std::optional(typeOf(record.typeCode, [this]() -> const PersonaAvatar & {
                          return avatar();
                      })));

    setStatus(ItemStatus::ready);
    if (changed) {
        ++m_changeCount;
        notifyListeners();
    }
    return changed;
}

const PersonaAvatar &Persona::avatar() const
{
    if (!m_avatar)
        m_avatar = m_avatarSource ? PersonaAvatar::fromSource(*m_avatarSource) : PersonaAvatar();
    return *m_avatar;
}

bool Persona::takeAvatarSource(PersonaAvatar::Source source, bool mustCompare)
{
    if (source == m_avatarSource)
        return false;
    if (!mustCompare) {
        // The caller knows of a change already: the pictures wait until they are wanted.
        m_avatarSource = std::move(source);
        m_avatar.reset();
        return true;
    }
    // Another source may still name the same pictures, which is no change.
    PersonaAvatar pictures = PersonaAvatar::fromSource(source);
    const bool moved = pictures != avatar();
    m_avatarSource = std::move(source);
    m_avatar = std::move(pictures);
    return moved;
}

Json Persona::rawData() const
{
    // Worked out for the write and not kept: most people stored are never shown.
    const PersonaAvatar pictures = m_avatar         ? *m_avatar
                                   : m_avatarSource ? PersonaAvatar::fromSource(*m_avatarSource)
                                                    : PersonaAvatar();
    return storedForm(m_cdb, m_nickname, m_fullname, m_lastname, pictures,
                      m_personaType.value_or(PersonaType::unknown), m_w, m_h);
}

Json Persona::rawDataOf(const PersonaRecord &record)
{
    const PersonaAvatar pictures = PersonaAvatar::fromSource(record.avatar);
    const auto given = [&pictures]() -> const PersonaAvatar & { return pictures; };
    return storedForm(record.cdb, record.nickname, record.fullname, record.lastname, pictures,
                      typeOf(record.typeCode, given), record.w, record.h);
}

QHash<QString, QSharedPointer<Persona>> Persona::fromSiteList(const Json &list)
{
    QHash<QString, QSharedPointer<Persona>> result;
    if (!list.is_array())
        return result;
    for (const auto &entry : list) {
        if (entry.is_null())
            continue;
        try {
            if (!entry.is_object() || isAbsent(entry, "personaid"sv))
                throw AnswerError(QStringLiteral("Persona entry without \"personaid\""),
                                  QStringLiteral("personaid"));
            auto persona = shared(entry["personaid"]);
            const int count = persona->changeCount();
            persona->loadData(entry, persona->status() == ItemStatus::pre);
            const auto type = persona->personaType();
            if (persona->changeCount() != count && type && *type != PersonaType::unknown)
                detached(persona->saveToDatabase(),
                         QStringLiteral("Saving persona ") + persona->id());
            persona->setStatus(ItemStatus::ready);
            result.insert(persona->id(), persona);
        } catch (const std::exception &error) {
            // One bad person does not cost the rest of the list.
            Log::error(QStringLiteral("Persona.fromSiteList: ") + QString::fromUtf8(error.what()));
        }
    }
    return result;
}

QCoro::Task<bool> Persona::loadAllFromDB()
{
    // Once per session: every call of the session answers the same result, and the first call
    // of a new session (another user's, or the same user's again) reads anew.
    struct SessionRead
    {
        std::optional<Corvane::SessionGuard> session;
        SharedRun<bool> run{SharedRun<bool>::Keep::result};
    };
    static SessionRead read;
    Corvane *client = Corvane::existing();
    if (!client)
        co_return false;
    const auto start = [client, session = client->sessionGuard()] {
        return readSavedPersonas(client, session);
    };
    QFuture<bool> pending;
    if (read.session && *read.session) {
        pending = read.run.join(start);
    } else {
        read.session = client->sessionGuard();
        pending = read.run.restart(start);
    }
    co_return co_await pending;
}

QCoro::Task<int> Persona::clearAllSavedPersonas()
{
    co_return co_await Database::instance().clearAllPersonas();
}

QCoro::Task<qsizetype> Persona::countSavedPersonas()
{
    try {
        SqlParams params;
        params.push_back(SqlValues::text(QLatin1String(itemType)));
        QStringList tables;
        tables << QStringLiteral("db_items");
        const auto row = co_await Database::instance().customSelectSingleOrNull(
            QStringLiteral("SELECT COUNT(*) AS people FROM db_items WHERE type = ?1"),
            std::move(params), std::move(tables));
        co_return row ? qsizetype(row->readInt(QStringLiteral("people")).value_or(0)) : 0;
    } catch (const std::exception &error) {
        Log::note(StringColors::red(QStringLiteral("Counting the stored people: ") +
                                    QString::fromUtf8(error.what())));
    }
    co_return 0;
}

void Persona::reserve(qsizetype people)
{
    Item::reserve(typeName(), people);
    reserveLastOnOrder(people);
}

QCoro::Task<bool> Persona::lookup()
{
    const auto alive = m_lifeline.guard();
    const QDateTime noted = QDateTime::currentDateTime();
    Json answer = co_await PeopleCommands::lookup(id());
    if (!alive)
        co_return false;
    answer["ts"] = noted.toMSecsSinceEpoch();
    answer["version"] = 1;
    co_return loadData(answer);
}

QString Persona::name() const
{
    if (m_nickname)
        return *m_nickname;
    if (m_fullname)
        return *m_fullname;
    return unknownName(id());
}

QString Persona::nickname() const
{
    return m_nickname.value_or(unknownName(id()));
}

QString Persona::displayName(bool full) const
{
    if (!full)
        return name();
    if (m_nickname && m_lastname)
        return *m_nickname + ' ' + *m_lastname;
    if (m_fullname)
        return *m_fullname;
    return nickname();
}

bool Persona::isMe() const
{
    const Corvane *client = Corvane::existing();
    const auto user = client ? client->user() : nullptr;
    return user && user->persona && user->persona->id() == id();
}

bool Persona::test(const QRegularExpression &pattern) const
{
    return (m_nickname && pattern.match(*m_nickname).hasMatch()) ||
           (m_fullname && pattern.match(*m_fullname).hasMatch());
}

std::optional<double> Persona::w() const
{
    return numberOf(m_w);
}
std::optional<double> Persona::h() const
{
    return numberOf(m_h);
}

QUrl Persona::avatarUri() const
{
    return largeAvatar().value_or(PersonaAvatar::defaultAvatarUri());
}

QUrl Persona::smallAvatarUri() const
{
    return smallAvatar().value_or(PersonaAvatar::defaultSmallAvatarUri());
}

QDateTime Persona::defaultLastOn()
{
    // Worked out once: every person starts with it, and a local time costs a time-zone lookup.
    static const QDateTime never(QDate(2000, 1, 1), QTime(0, 0));
    return never;
}

qint64 Persona::defaultLastOnMsecs()
{
    static const qint64 never = defaultLastOn().toMSecsSinceEpoch();
    return never;
}

QDateTime Persona::lastOn() const
{
    if (m_lastOnMsecs == defaultLastOnMsecs())
        return defaultLastOn();
    return QDateTime::fromMSecsSinceEpoch(m_lastOnMsecs);
}
