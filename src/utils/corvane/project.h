#pragma once

#include "framework/lifeline.h"
#include "framework/shared_run.h"
#include "utils/corvane/item_status.h"
#include "utils/corvane/project_match_info.h"
#include "utils/corvane/project_members.h"
#include "utils/corvane/project_role.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <optional>

class Persona;

// A project of the service as the signed-in user sees it: its name, the user's role in it, its
// keywords, company, labels, picture and members with their roles. There is one shared object
// per identifier (`Project::shared`). Projects arrive from the client database, from the
// projects file kept per user between runs (`ProjectsFile`), and one at a time from the
// server ("project.clientdb.info") for projects neither source knew.
//
// A project is `loading` until a record or a file line is taken in, or until the server
// answered that the user may not read it; then it is `ready` for good. Nothing is asked of the
// server before `allowSiteLoading` (the first read of the projects file or the end of the first
// client-database update); from then on every project made without data loads itself, once.
//
// A record is checked as a whole before any of it is applied, so a bad record changes nothing.
// The picture is kept as its path on the service; the views draw it.
class Project : public ItemStatusInterface
{
    Q_OBJECT
public:
    using Ptr = QSharedPointer<Project>;
    using List = QList<Ptr>;

    static constexpr const char *itemType = "project";
    // `itemType` as text.
    static const QString &typeName();
    // The picture of a project that names none.
    static constexpr const char *defaultIconPath = "/images/vaxel/svg/icon_project.svg";

    // --- The registry ---

    // The shared project of an identifier (normalised with Item::fixId), made when new. With
    // `data` the record is taken in (`fromSite`; a bad record throws after the project is
    // made); without it a project that is still loading starts its site load once site loading
    // is allowed.
    static Ptr shared(const Json &id, const std::optional<Json> &data = {});
    // The same with a record, which is read where it lies (no copy into an optional).
    static Ptr shared(const Json &id, const Json &data);
    // The registered project of an identifier, or null; makes none.
    static Ptr find(const QString &id);
    // Makes room in the registry for this many more projects, made once before a read makes
    // them one by one: grown step by step, each doubling rehashes the whole registry in one go
    // (milliseconds at thousands of projects).
    static void reserve(qsizetype projects);
    // Takes in a list of project records, each into the project of its "projectid". A record
    // that cannot be read is logged and skipped; the others are still taken in.
    static void setAll(const Json &records);
    // One record of `setAll` (the client database takes its projects in slices).
    static void setOne(const Json &record);
    // Every registered project, in the order they were made.
    static List all();
    // The same as references a walk in slices can hold across its pauses (a copy that costs
    // nothing until the order changes): `registered` answers the project of one while the
    // registry still holds it, else null.
    static QList<QWeakPointer<Project>> madeOrder();
    static Ptr registered(const QWeakPointer<Project> &made);
    // The projects in which the user has a role.
    static List own();

    // --- Records from the server ---

    // Takes a project record in ("pname" or an HTML "name", "roleid", "personaArr",
    // "rawKeywords", "icon", "company", "labels"); answers whether anything changed. A change
    // marks the projects file for saving. Throws AnswerError for a record with a
    // value of the wrong kind, before changing anything.
    bool fromSite(const Json &record);
    // Throws AnswerError when `fromSite` would refuse the record.
    static void checkRecord(const Json &record);

    // The project's one request to the server ("project.clientdb.info" through the gateway),
    // started once and kept; an already finished result before site loading is allowed. A
    // failure is logged, never passed on.
    QFuture<void> siteLoad();
    // Allows site loading (once for the run) and loads every project that is still loading;
    // completes when those loads have finished.
    static QCoro::Task<> allowSiteLoading();
    static bool siteLoadingAllowed();

    // --- The projects file (see ProjectsFile) ---

    // The project's line: "<id>:" and seven fields separated by "*", then a line feed.
    QString saveString() const;
    // Takes a line of the projects file in, into the fields that are still empty; answers the
    // project. Throws AnswerError for a line that cannot be read.
    static Ptr fromSaveString(const QString &line);
    // The same in two steps: a line read into its fields, touching no shared object (so a file
    // of thousands of lines is read on a worker thread), and taken in here.
    struct SavedLine
    {
        QString id;
        std::optional<QString> name;
        ProjectRole role = ProjectRole::unknown;
        std::optional<QString> iconPath;
        ProjectMembers members;
        QString keywords;
        std::optional<QString> company;
        Json labels;
    };
    static SavedLine readSaveString(const QString &line);
    static Ptr takeSaved(const SavedLine &saved);

    static void setDirty();
    static QCoro::Task<bool> saveAllProjects();
    static QCoro::Task<bool> loadAllProjects();
    static QCoro::Task<> clearAllSavedProjects();
    // "projects_<user id>.txt" in the application-support folder; throws without a signed-in
    // user ("projectsFilePath must have a valid userId to be called").
    static QString projectsFilePath();

    // --- Fields ---

    const std::optional<QString> &name() const { return m_name; }
    ProjectRole role() const { return m_role; }
    const QString &rawKeywords() const { return m_rawKeywords; }
    const std::optional<QString> &company() const { return m_company; }
    // Label name to value, in the order received.
    const Json &labels() const { return m_labels; }
    const ProjectMembers &memberRoles() const { return m_members; }
    // The picture's path on the service, none when the project names none.
    const std::optional<QString> &iconPath() const { return m_iconPath; }
    // The picture's path, or the default picture's.
    QString icon() const;

    // Person identifier and role number, alternating, in the members' order.
    Json rolesList() const;
    // The members (made when new, not loaded).
    QSet<QSharedPointer<Persona>> personaSet() const;
    QList<QSharedPointer<Persona>> personaArr() const;

    // The member identifiers of all registered projects; follows every change of the members.
    static QSet<QString> allPersonaIdsSet();
    // Those identifiers sorted by the members' names.
    static QStringList allPersonaIds();
    // The people of `allPersonaIds` whose data has arrived, in that order.
    static QList<QSharedPointer<Persona>> allPersonas();

    // --- Recent projects and search (see RecentProjects) ---

    // The user's recent projects, most recent first; loaded once per session.
    static QFuture<List> ownRecent();
    // Makes the project the most recent one, here and on the server; answers the updated list.
    static QCoro::Task<List> setHead(Ptr project);

    // Whether the pattern matches the name ("unknown" when none), the keywords, the company or
    // a label's key or value.
    bool matches(const QRegularExpression &pattern) const;
    // The keywords, company and labels that match, for display under the name.
    QList<ProjectMatchInfo> matchedFields(const QRegularExpression &pattern) const;
    // The matching projects: those of `first` in their order, then the other registered ones.
    static List findMatches(const QRegularExpression &pattern, const std::optional<List> &first);

    // Forgets what the registry's member lists were built from (sign-in and sign-out).
    static void resetMemberLists();

private:
    friend class Item;
    explicit Project(QString id);

    static Ptr make(const QString &id);
    QCoro::Task<> runSiteLoad();
    // Takes the member list in, making each member's person.
    static ProjectMembers roleMap(const Json &list);
    // The shared person of a member (made when new, not loaded).
    static QSharedPointer<Persona> memberPersona(const QString &id);
    static void membersChanged();

    std::optional<QString> m_name;
    ProjectRole m_role = ProjectRole::unknown;
    QString m_rawKeywords;
    std::optional<QString> m_company;
    Json m_labels = Json::object();
    ProjectMembers m_members;
    std::optional<QString> m_iconPath;
    SharedRun<void> m_siteLoad{SharedRun<void>::Keep::result};
    Lifeline m_lifeline; // last: ends before the other members go
};
