/*
 * Keeps the user's own projects in order of recent use and sends moves to the head to the server
 * in batches. The first request builds the list from the server's history and the registry; later
 * ones get the kept list. setHead records a move twice: in m_head, which load or applyHead merges
 * into the list, and in m_send, which goes out when the timer fires or the session closes. reset
 * raises m_session, by which a suspended load or move learns that its session is over.
 */
#include "utils/corvane/recent_projects.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/project_commands.h"

#include <QCoroFuture>

namespace {

void removeFirstWithId(Project::List &list, const QString &id)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&id](const Project::Ptr &p) { return p && p->id() == id; });
    if (found != list.end())
        list.erase(found);
}

} // namespace

RecentProjects &RecentProjects::instance()
{
    static RecentProjects *recent = new RecentProjects;
    return *recent;
}

RecentProjects::RecentProjects()
{
    m_historyTimer.setSingleShot(true);
    m_historyTimer.setInterval(historyDelay);
    connect(&m_historyTimer, &QTimer::timeout, this, &RecentProjects::sendHistory);
}

QFuture<Project::List> RecentProjects::ownRecent()
{
    if (m_loaded)
        return QtFuture::makeReadyFuture(m_list);
    return m_load.join([this] { return load(); });
}

QCoro::Task<Project::List> RecentProjects::load()
{
    const quint64 session = m_session;
    try {
        const auto clientSession = Corvane::require().sessionGuard();
        // The history is read while the client database brings the user's projects in.
        std::optional<QFuture<void>> projectsArriving;
        if (ClientDB *loader = ClientDB::held())
            projectsArriving = loader->update();

        const std::optional<Json> read = co_await ProjectCommands::history(limit);
        if (!read)
            throw CorvaneException(QStringLiteral("The session ended"));
        const Json &history = *read;
        if (projectsArriving) {
            try {
                co_await *projectsArriving;
            } catch (...) {
                // The loader reports its own failures; the projects known so far serve.
            }
        }
        // Checked before m_head is touched: after a reset it may already hold moves of the next
        // session.
        if (session != m_session || !clientSession)
            throw CorvaneException(QStringLiteral("The session ended"));

        QSet<QString> own;
        for (const Project::Ptr &project : Project::own())
            own.insert(project->id());
        Project::List list;
        // setHead appends, so the newest move is last and the walk runs backwards: A moved, then
        // B, lists B, A.
        for (auto it = m_head.crbegin(); it != m_head.crend(); ++it) {
            // A moved project is listed once, at the head, even when the history names it too.
            own.remove((*it)->id());
            list.append(*it);
        }
        m_head.clear();
        for (size_t i = 0; i < history.size(); i += 2) {
            const QString id = Item::fixId(history[i]);
            Project::Ptr project = Project::find(id);
            // The removal succeeds once per identifier, so a project named twice keeps its first,
            // most recent place, and one that is not the user's own is skipped.
            if (project && own.remove(id))
                list.append(project);
        }
        m_list = std::move(list);
        m_loaded = true;
        Q_EMIT changed();
        // A copy: QCoro moves from a named value handed to co_return.
        co_return Project::List(m_list);
    } catch (...) {
        Log::error(QStringLiteral("Loading the recent projects: ") +
                   Log::describe(std::current_exception()));
        // The next request tries again.
        if (session == m_session)
            m_load.forget();
        throw;
    }
}

QCoro::Task<Project::List> RecentProjects::setHead(Project::Ptr project)
{
    if (!project)
        co_return co_await ownRecent();

    removeFirstWithId(m_head, project->id());
    m_head.append(project);

    const Json id = project->intId();
    // Entries come in pairs, identifier then section word. With A, B waiting, moving A again drops
    // its old pair and appends a new one, giving B, A.
    for (size_t i = 0; i + 1 < m_send.size(); i += 2) {
        if (m_send[i] == id) {
            m_send.erase(m_send.begin() + qsizetype(i), m_send.begin() + qsizetype(i) + 2);
            break;
        }
    }
    m_send.push_back(id);
    m_send.push_back(sectionWord);
    // Each move restarts the wait, so moves in quick succession leave in one request.
    m_historyTimer.start();

    const quint64 session = m_session;
    // A load that finishes here has already merged m_head, and applyHead then finds it empty. If
    // the load throws, the move stays in m_head for the next one.
    QFuture<Project::List> loading = ownRecent();
    co_await loading;
    if (session == m_session)
        applyHead();
    co_return Project::List(m_list);
}

void RecentProjects::applyHead()
{
    if (m_head.isEmpty())
        return;
    // All moved projects are taken out, then prepended oldest first. For the list A, B, C with C
    // and then B moved: A, then C, A, then B, C, A.
    for (const Project::Ptr &project : std::as_const(m_head))
        removeFirstWithId(m_list, project->id());
    for (const Project::Ptr &project : std::as_const(m_head))
        m_list.prepend(project);
    m_head.clear();
    Q_EMIT changed();
}

void RecentProjects::sendHistory()
{
    m_historyTimer.stop();
    if (m_send.empty())
        return;
    Json moves = std::exchange(m_send, Json::array());
    if (!Corvane::existing())
        return;
    // Not tried again: a move lost here is repaired by the next one.
    detached(ProjectCommands::setHistory(std::move(moves)),
             QStringLiteral("Sending the project history"));
}

void RecentProjects::flush()
{
    // setHead starts the timer with each move and sendHistory stops it, so an active timer means
    // moves are still unsent.
    if (m_historyTimer.isActive())
        sendHistory();
}

void RecentProjects::reset()
{
    ++m_session;
    m_historyTimer.stop();
    m_load.forget();
    m_list.clear();
    m_loaded = false;
    m_head.clear();
    // Moves not sent by now are dropped, so flush has to run before reset.
    m_send = Json::array();
    Q_EMIT changed();
}

CorvaneSessionService RecentProjects::sessionService()
{
    CorvaneSessionService service;
    service.name = QStringLiteral("recentProjects");
    service.order = CorvaneSessionService::recentProjects;
    service.start = [](Corvane &, bool) {
        // Loaded without waiting; a failure is logged and the next request tries again.
        RecentProjects::instance().ownRecent();
    };
    service.close = [](Corvane &) -> QCoro::Task<> {
        // The session still stands: the last moves go out under its own token.
        RecentProjects::instance().flush();
        co_return;
    };
    service.reset = [](Corvane &) { RecentProjects::instance().reset(); };
    return service;
}
