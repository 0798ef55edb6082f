/*
 * Keeps the projects of the process as shared items found by identifier, and fills them from
 * server records, site loads or lines of the projects file. The entry points look a project up,
 * make it when missing and hand it data: fromSite() overwrites what a record gives, while
 * takeSaved() fills gaps. A project starts as loading and becomes ready with its first data, or
 * when the site has no record of it. One registry state holds the order of making, the switch for
 * site loading and the cached member lists, which a change of members makes void.
 */
#include "utils/corvane/project.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "framework/owned_sleep.h"
#include "framework/turn_budget.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project_commands.h"
#include "utils/corvane/projects_file.h"
#include "utils/corvane/recent_projects.h"
#include "utils/extensions/html_text.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/string_colors.h"
#include "utils/extensions/string_extension.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QPointer>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace {

struct ProjectRegistryState
{
    // While false, siteLoad() returns at once and new projects stay loading; allowSiteLoading()
    // turns it on and then fetches those that waited.
    bool siteLoadingAllowed = false;
    // The projects in the order they were made; entries that the registry dropped are skipped
    // (and pruned) when read.
    QList<QWeakPointer<Project>> order;
    // The member lists, built on first use and again after a change of any project's members
    // or of the registry.
    bool memberSetValid = false;
    // The size of the registry when `memberSet` was built. A different size now means projects
    // came or went, which no call of membersChanged() reports.
    qsizetype memberSetRegistrySize = 0;
    QSet<QString> memberSet;
    // Kept apart from `memberSetValid`, because the sorted list is built later than the set and
    // only when asked for. A rebuilt set clears this flag too.
    bool memberOrderValid = false;
    QStringList memberOrder;
};

ProjectRegistryState &projectRegistry()
{
    static ProjectRegistryState state;
    return state;
}

const char *const kProjectTextKeys[] = {"pname", "name", "rawKeywords", "icon", "company"};

// The key is a string view: a lookup by C string measures the key and compares it with every
// member.
bool projectHas(const Json &record, std::string_view key)
{
    const auto found = record.find(key);
    return found != record.end() && !found->is_null();
}

// The key must be present and hold a string: looking up a missing key in a const Json is
// undefined, so callers ask projectHas() first and checkRecord() has settled the kind.
QString projectText(const Json &record, const char *key)
{
    return fromStd(record[key].get_ref<const std::string &>());
}

[[noreturn]] void refuseProjectValue(const char *key)
{
    throw AnswerError(QStringLiteral("Project record: unexpected value of \"%1\"").arg(key),
                      QString::fromLatin1(key));
}

// Labels are compared entry by entry, whatever their order.
bool sameLabels(const Json &a, const Json &b)
{
    // With equal sizes, finding each entry of one map in the other is enough; no second pass the
    // other way is needed. An empty map and a null value both have size 0 and count as the same.
    if (a.size() != b.size())
        return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
        const auto other = b.find(it.key());
        if (other == b.end() || *other != it.value())
            return false;
    }
    return true;
}

QString labelText(const Json &value)
{
    // A string is given without its quotes, other values as JSON text: 5 becomes "5" and a list
    // keeps its brackets. Matching and the shown match therefore use the same text.
    return value.is_string() ? fromStd(value.get<std::string>()) : fromStd(value.dump());
}

// A field of the projects file: the bare "null" marks a missing value.
QString optionalField(const std::optional<QString> &value)
{
    return value ? StringColors::starFix(*value) : QStringLiteral("null");
}

std::optional<QString> readOptionalField(const QString &field)
{
    // The marker is looked for in the raw field, before unStarFix() turns it back into text.
    if (field == QLatin1String("null"))
        return std::nullopt;
    return StringColors::unStarFix(field);
}

} // namespace

// The loading status is what makes shared() and allowSiteLoading() ask the site for this project.
Project::Project(QString id) : ItemStatusInterface(typeName(), std::move(id), ItemStatus::loading)
{}

const QString &Project::typeName()
{
    // One shared text, not a conversion per project made or looked up.
    static const QString name = QString::fromLatin1(itemType);
    return name;
}

void Project::reserve(qsizetype projects)
{
    Item::reserve(typeName(), projects);
    auto &order = projectRegistry().order;
    // The argument counts projects still to come, so it is added to those already listed: with 200
    // made and 50 announced, room is kept for 250.
    order.reserve(order.size() + projects);
}

Project::Ptr Project::make(const QString &id)
{
    // Does not look for an existing project, so callers try find() first. The list of made
    // projects takes a weak reference and keeps no project alive.
    auto project = Item::create<Project>(id);
    projectRegistry().order.append(project.toWeakRef());
    return project;
}

Project::Ptr Project::find(const QString &id)
{
    return Item::find<Project>(typeName(), id);
}

Project::Ptr Project::shared(const Json &id, const std::optional<Json> &data)
{
    // With data the project is filled from it and no site load is started.
    if (data)
        return shared(id, *data);
    const QString key = Item::fixId(id);
    Ptr project = find(key);
    if (!project)
        project = make(key);
    // The future is dropped: the caller gets the project right away and hears of the data through
    // its notifications. A project that is already ready is not fetched again.
    if (project->isLoading())
        project->siteLoad();
    return project;
}

Project::Ptr Project::shared(const Json &id, const Json &data)
{
    const QString key = Item::fixId(id);
    Ptr project = find(key);
    if (!project)
        project = make(key);
    // Throws when the record has a value of the wrong kind. A project made just above then stays
    // registered and loading.
    project->fromSite(data);
    return project;
}

void Project::setAll(const Json &records)
{
    if (!records.is_array())
        return;
    for (const Json &record : records)
        setOne(record);
}

void Project::setOne(const Json &record)
{
    // The identifier is required here, although checkRecord() lets a record go without one, since
    // nothing else says which project is meant.
    try {
        if (!record.is_object() || !projectHas(record, "projectid"))
            throw AnswerError(QStringLiteral("Project record without \"projectid\""),
                              QStringLiteral("projectid"));
        shared(record["projectid"], record);
    } catch (const std::exception &error) {
        // One bad record does not cost the others.
        Log::error(QStringLiteral("Project.setAll: ") + QString::fromUtf8(error.what()));
    }
}

Project::List Project::all()
{
    auto &order = projectRegistry().order;
    List projects;
    projects.reserve(order.size());
    QList<QWeakPointer<Project>> kept;
    kept.reserve(order.size());
    for (const auto &weak : order) {
        Ptr project = registered(weak);
        if (!project)
            continue;
        projects.append(project);
        kept.append(weak);
    }
    // The list is replaced only when something was dropped. Since a mere read may rewrite it, code
    // that walks the order across a suspension must hold its own copy.
    if (kept.size() != order.size())
        order = std::move(kept);
    return projects;
}

QList<QWeakPointer<Project>> Project::madeOrder()
{
    // The entries may be stale; registered() turns one into a project or into null.
    return projectRegistry().order;
}

Project::Ptr Project::registered(const QWeakPointer<Project> &made)
{
    Ptr project = made.toStrongRef();
    // A live pointer is not enough: someone may still hold a project that the registry dropped, or
    // another object may now have its identifier. Comparing the pointers rules out both.
    return project && find(project->id()) == project ? project : Ptr();
}

Project::List Project::own()
{
    List projects = all();
    // A role of `unknown` means that no role was given or recognised for this project.
    projects.removeIf([](const Ptr &project) { return project->role() == ProjectRole::unknown; });
    return projects;
}

void Project::checkRecord(const Json &record)
{
    if (!record.is_object())
        throw AnswerError(QStringLiteral("Project record: not a map"));
    // The checks come before fromSite() changes its first field, so a value refused here leaves
    // the project as it was. Null counts as absent throughout.
    for (const char *key : kProjectTextKeys) {
        if (projectHas(record, key) && !record[key].is_string())
            refuseProjectValue(key);
    }
    if (projectHas(record, "projectid") && !record["projectid"].is_string() &&
        !record["projectid"].is_number_integer())
        refuseProjectValue("projectid");
    if (projectHas(record, "roleid") && !record["roleid"].is_number_integer())
        refuseProjectValue("roleid");
    if (projectHas(record, "labels") && !record["labels"].is_object())
        refuseProjectValue("labels");
    // The roles of the member list must read as roles.
    const auto members = record.find("personaArr");
    if (members != record.end() && members->is_array() && members->size() > 1) {
        // The list alternates identifiers and roles, as in [id, role, id, role], so the roles sit
        // at 1, 3 and so on. In a list of three entries, only index 1 is looked at.
        for (size_t i = 1; i < members->size(); i += 2) {
            const Json &role = (*members)[i];
            if (!role.is_null() && !role.is_number_integer())
                refuseProjectValue("personaArr");
        }
    }
}

bool Project::fromSite(const Json &record)
{
    checkRecord(record);

    bool changed = false;
    // Assigns and marks a change only when the value differs, so a repeated record causes neither
    // a save nor a notification. Keys that the record lacks leave their fields alone.
    const auto take = [&changed](auto &field, auto value) {
        if (field == value)
            return;
        field = std::move(value);
        changed = true;
    };

    // "pname" wins and is taken as it stands; "name" is the fallback and holds HTML, which is
    // turned into plain text first.
    if (projectHas(record, "pname"))
        take(m_name, std::optional(projectText(record, "pname")));
    else if (projectHas(record, "name"))
        take(m_name, std::optional(HtmlText::toPlainText(projectText(record, "name"))));
    if (projectHas(record, "roleid"))
        take(m_role, ProjectRoles::fromJson(record["roleid"]));
    if (projectHas(record, "personaArr")) {
        ProjectMembers members = roleMap(record["personaArr"]);
        if (members != m_members) {
            m_members = std::move(members);
            changed = true;
            // The cached lists across projects must be dropped after the new members are in place,
            // or allPersonaIds() would go on answering from the old ones.
            membersChanged();
        }
    }
    if (projectHas(record, "rawKeywords"))
        take(m_rawKeywords, projectText(record, "rawKeywords"));
    if (projectHas(record, "icon"))
        take(m_iconPath, std::optional(projectText(record, "icon")));
    if (projectHas(record, "company"))
        take(m_company, std::optional(projectText(record, "company")));
    if (projectHas(record, "labels") && !sameLabels(record["labels"], m_labels)) {
        m_labels = record["labels"];
        changed = true;
    }

    if (changed)
        setDirty();
    // One notification: becoming ready notifies by itself.
    if (!isReady()) {
        setStatus(ItemStatus::ready);
        // True even when no field differed, because the project went from not ready to ready.
        return true;
    }
    if (changed)
        notifyListeners();
    return changed;
}

ProjectMembers Project::roleMap(const Json &list)
{
    ProjectMembers members = ProjectMembers::fromList(list);
    // The people are asked for and not kept: a project stores identifiers and roles, and
    // personaSet() and personaArr() look the people up anew on each call.
    for (const QString &id : members.ids())
        memberPersona(id);
    return members;
}

QSharedPointer<Persona> Project::memberPersona(const QString &id)
{
    // Member identifiers are normalised already.
    return Persona::ofKey(id);
}

void Project::membersChanged()
{
    // Only marks the lists as stale; the next read rebuilds them. A run of many changed projects
    // thus costs one rebuild instead of one per project.
    auto &state = projectRegistry();
    state.memberSetValid = false;
    state.memberOrderValid = false;
}

void Project::resetMemberLists()
{
    membersChanged();
}

QFuture<void> Project::siteLoad()
{
    // A finished future, not a failed one: the project stays loading and is picked up once loading
    // is allowed.
    if (!siteLoadingAllowed())
        return QtFuture::makeReadyFuture();
    return m_siteLoad.join([this] { return runSiteLoad(); });
}

QCoro::Task<> Project::runSiteLoad()
{
    // The guard and the copy of the identifier are taken before the first suspension. The project
    // may be gone when the answer arrives, and neither the check nor the log line in the catch
    // block may then touch it.
    const auto alive = m_lifeline.guard();
    const QString projectId = id();
    try {
        if (!Corvane::existing())
            co_return;
        const std::optional<QList<Json>> records = co_await ProjectCommands::info(intId());
        // An answer for a session that ended, or for a project the registry dropped, is void.
        if (!alive || !records)
            co_return;
        for (const Json &record : *records) {
            // The answer may hold records of other projects; those are passed over, and the first
            // one with this identifier ends the load.
            if (!projectHas(record, "projectid") || Item::fixId(record["projectid"]) != projectId)
                continue;
            if (fromSite(record))
                Log::note(StringColors::deepOrange(
                    QStringLiteral("Project: Loaded project %1 from site").arg(projectId)));
            co_return;
        }
        // An answer without this project still ends the loading, so that views stop waiting and
        // shared() does not ask again. A project that was ready before keeps its data and status.
        if (!isReady()) {
            Log::note(StringColors::deepOrange(
                QStringLiteral("Project: Tied getting project %1 but it is restricted ")
                    .arg(projectId)));
            setStatus(ItemStatus::ready);
            setDirty();
        }
    } catch (...) {
        // The status is not touched here: a project that was still loading remains so, and a later
        // shared() can try again.
        Log::error(QStringLiteral("Loading project %1: %2")
                       .arg(projectId, Log::describe(std::current_exception())));
    }
}

bool Project::siteLoadingAllowed()
{
    return projectRegistry().siteLoadingAllowed;
}

QCoro::Task<> Project::allowSiteLoading()
{
    auto &state = projectRegistry();
    if (state.siteLoadingAllowed)
        co_return;
    // Set before the projects are looked through, since siteLoad() would otherwise return at once
    // for each of them.
    state.siteLoadingAllowed = true;
    QList<QFuture<void>> loads;
    // Tens of thousands of projects after a large projects file: looked through in slices
    // that share the turn with the other sliced reads, so the window paints between them. The
    // pause belongs to the application: the look ends only with the process.
    const QPointer<QCoreApplication> application = QCoreApplication::instance();
    // A copy, because the loop suspends: meanwhile make() may append to the shared list and all()
    // may replace it. Projects made later load through shared(), as the switch is already on.
    const QList<QWeakPointer<Project>> made = state.order;
    for (const QWeakPointer<Project> &weak : made) {
        const Ptr project = registered(weak);
        if (project && project->isLoading())
            loads.append(project->siteLoad());
        if (TurnBudget::spent(TurnBudget::slice)) {
            co_await ownedSleep(application, std::chrono::milliseconds(0));
            if (!application)
                co_return;
        }
    }
    // The loads were started above and run side by side; this waits until the last one has ended.
    for (QFuture<void> &load : loads) {
        try {
            co_await load;
        } catch (...) {
            // Each load logs its own failure.
        }
    }
}

QString Project::icon() const
{
    return m_iconPath.value_or(QLatin1String(defaultIconPath));
}

Json Project::rolesList() const
{
    return m_members.rolesList();
}

QSet<QSharedPointer<Persona>> Project::personaSet() const
{
    QSet<QSharedPointer<Persona>> people;
    for (const QString &id : m_members.ids())
        people.insert(memberPersona(id));
    return people;
}

QList<QSharedPointer<Persona>> Project::personaArr() const
{
    QList<QSharedPointer<Persona>> people;
    for (const QString &id : m_members.ids())
        people.append(memberPersona(id));
    return people;
}

QSet<QString> Project::allPersonaIdsSet()
{
    auto &state = projectRegistry();
    // Compared with the size noted at the last build, so a project added without members also
    // causes a rebuild.
    const qsizetype registrySize = Item::group(QLatin1String(itemType)).size();
    if (!state.memberSetValid || state.memberSetRegistrySize != registrySize) {
        state.memberSet.clear();
        for (const Ptr &project : all()) {
            for (const QString &id : project->memberRoles().ids())
                state.memberSet.insert(id);
        }
        state.memberSetValid = true;
        state.memberSetRegistrySize = registrySize;
        state.memberOrderValid = false;
    }
    return state.memberSet;
}

QStringList Project::allPersonaIds()
{
    // Asked first because it may rebuild the set and clear `memberOrderValid`, which is tested
    // next.
    const QSet<QString> ids = allPersonaIdsSet();
    auto &state = projectRegistry();
    if (!state.memberOrderValid) {
        QList<std::pair<QString, QString>> named;
        named.reserve(ids.size());
        for (const QString &id : ids)
            named.append({memberPersona(id)->name(), id});
        // Pairs sort by name and then by identifier, so people of the same name keep a fixed
        // order. Both compare as plain text by code unit: "Zoe" comes before "anna", and
        // identifier "12" before "7".
        std::sort(named.begin(), named.end());
        state.memberOrder.clear();
        for (const auto &[name, id] : named)
            state.memberOrder.append(id);
        state.memberOrderValid = true;
    }
    return state.memberOrder;
}

QList<QSharedPointer<Persona>> Project::allPersonas()
{
    QList<QSharedPointer<Persona>> people;
    for (const QString &id : allPersonaIds()) {
        auto persona = memberPersona(id);
        // People whose data has not arrived are left out, so this list can be shorter than
        // allPersonaIds().
        if (persona->isReady())
            people.append(persona);
    }
    return people;
}

QString Project::saveString() const
{
    // The positions are the file format: readSaveString() reads the fields by index, from the name
    // at 0 to the labels at 6. A new field belongs at the end, where the reader ignores what it
    // does not know.
    const QStringList fields{
        optionalField(m_name),
        ProjectRoles::value(m_role) ? QString::number(*ProjectRoles::value(m_role))
                                    : QStringLiteral("null"),
        optionalField(m_iconPath),
        m_members.toFileField(),
        StringColors::starFix(m_rawKeywords),
        optionalField(m_company),
        StringColors::starFix(fromStd(m_labels.dump())),
    };
    return id() + QLatin1Char(':') + fields.join(u'*') + QLatin1Char('\n');
}

Project::Ptr Project::fromSaveString(const QString &line)
{
    return takeSaved(readSaveString(line));
}

Project::SavedLine Project::readSaveString(const QString &line)
{
    // The line is cut at the first colon only, so later ones, as in labels like {"a":"b"}, stay
    // within their field.
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        throw AnswerError(QStringLiteral("Projects file line without \":\""));
    const QStringList fields = line.mid(colon + 1).split(u'*');
    if (fields.size() < 7)
        throw AnswerError(QStringLiteral("Projects file line with fewer than seven fields"));

    // Everything is read before anything is taken, so a bad line changes nothing.
    SavedLine saved;
    saved.name = readOptionalField(fields[0]);
    if (fields[1] != QLatin1String("null")) {
        const auto number = StringExtension::asInt(fields[1]);
        if (!number)
            throw AnswerError(QStringLiteral("Projects file line with an unreadable role"),
                              QStringLiteral("role"));
        // A bare "null" skips this and leaves the role that a fresh SavedLine has.
        saved.role = ProjectRoles::fromNumber(*number);
    }
    saved.iconPath = readOptionalField(fields[2]);
    saved.members = ProjectMembers::fromFileField(fields[3]);
    saved.keywords = StringColors::unStarFix(fields[4]);
    saved.company = readOptionalField(fields[5]);
    try {
        saved.labels = readJson(StringColors::unStarFix(fields[6]).toUtf8());
    } catch (const JsonReadError &error) {
        throw AnswerError(QStringLiteral("Projects file line with unreadable labels: ") +
                              QString::fromUtf8(error.what()),
                          QStringLiteral("labels"));
    }
    if (!saved.labels.is_object())
        throw AnswerError(QStringLiteral("Projects file line whose labels are not a map"),
                          QStringLiteral("labels"));
    saved.id = Item::fixId(line.left(colon));
    return saved;
}

Project::Ptr Project::takeSaved(const SavedLine &saved)
{
    // Made without a site load: the line is the project's data.
    Ptr project = find(saved.id);
    if (!project)
        project = make(saved.id);

    // Only gaps are filled, as the file may be older than what the site gave: a project already
    // named "New" keeps that name against "Old" in the line, yet still takes a missing company
    // from it. The projects file is not marked dirty for values that come from a saved line.
    bool changed = false;
    if (!project->m_name && saved.name) {
        project->m_name = saved.name;
        changed = true;
    }
    if (project->m_role == ProjectRole::unknown && saved.role != ProjectRole::unknown) {
        project->m_role = saved.role;
        changed = true;
    }
    if (!project->m_iconPath && saved.iconPath) {
        project->m_iconPath = saved.iconPath;
        changed = true;
    }
    if (project->m_members.isEmpty() && !saved.members.isEmpty()) {
        for (const QString &id : saved.members.ids())
            memberPersona(id);
        project->m_members = saved.members;
        changed = true;
        membersChanged();
    }
    if (project->m_rawKeywords.isEmpty() && !saved.keywords.isEmpty()) {
        project->m_rawKeywords = saved.keywords;
        changed = true;
    }
    if (!project->m_company && saved.company) {
        project->m_company = saved.company;
        changed = true;
    }
    if (project->m_labels.empty() && !saved.labels.empty()) {
        project->m_labels = saved.labels;
        changed = true;
    }

    // Becoming ready notifies by itself, hence the else: listeners are told once.
    if (!project->isReady())
        project->setStatus(ItemStatus::ready);
    else if (changed)
        project->notifyListeners();
    return project;
}

void Project::setDirty()
{
    // The projects share one file, so a change in one of them marks the whole file for saving.
    ProjectsFile::instance().setDirty();
}

QCoro::Task<bool> Project::saveAllProjects()
{
    co_return co_await ProjectsFile::instance().save();
}

QCoro::Task<bool> Project::loadAllProjects()
{
    co_return co_await ProjectsFile::instance().load();
}

QCoro::Task<> Project::clearAllSavedProjects()
{
    co_await ProjectsFile::instance().clear();
}

QString Project::projectsFilePath()
{
    return ProjectsFile::filePath();
}

QFuture<Project::List> Project::ownRecent()
{
    return RecentProjects::instance().ownRecent();
}

QCoro::Task<Project::List> Project::setHead(Ptr project)
{
    co_return co_await RecentProjects::instance().setHead(std::move(project));
}

bool Project::matches(const QRegularExpression &pattern) const
{
    const auto found = [&pattern](const QString &text) { return pattern.match(text).hasMatch(); };
    // A project without a name is searched as "unknown", so a pattern such as "unk" finds it.
    if (found(m_name.value_or(QStringLiteral("unknown"))) || found(m_rawKeywords))
        return true;
    if (m_company && found(*m_company))
        return true;
    for (auto it = m_labels.begin(); it != m_labels.end(); ++it) {
        if (found(fromStd(it.key())) || found(labelText(it.value())))
            return true;
    }
    return false;
}

QList<ProjectMatchInfo> Project::matchedFields(const QRegularExpression &pattern) const
{
    const auto found = [&pattern](const QString &text) { return pattern.match(text).hasMatch(); };
    QList<ProjectMatchInfo> fields;
    // The name is not reported, so a project that matches() accepts by its name alone gives an
    // empty list here.
    if (found(m_rawKeywords))
        fields.append({ProjectMatchKind::tags, m_rawKeywords});
    if (m_company && found(*m_company))
        fields.append({ProjectMatchKind::company, *m_company});
    for (auto it = m_labels.begin(); it != m_labels.end(); ++it) {
        const QString key = fromStd(it.key());
        const QString value = labelText(it.value());
        // A hit in either the key or the value reports the whole label, for example "Color: red"
        // for the pattern "red".
        if (found(key) || found(value))
            fields.append({ProjectMatchKind::label, key + QStringLiteral(": ") + value});
    }
    return fields;
}

Project::List Project::findMatches(const QRegularExpression &pattern,
                                   const std::optional<List> &first)
{
    List matching;
    QSet<QString> seen;
    if (first) {
        for (const Ptr &project : *first) {
            if (!project || seen.contains(project->id()))
                continue;
            // Marked before the match is tried, so a project from `first` that does not match is
            // not tried again below. Null entries and repeats are skipped.
            seen.insert(project->id());
            if (project->matches(pattern))
                matching.append(project);
        }
    }
    // The rest follow in the order they were made, after the matches from `first`, which keep the
    // order given by the caller.
    for (const Ptr &project : all()) {
        if (!seen.contains(project->id()) && project->matches(pattern))
            matching.append(project);
    }
    return matching;
}
