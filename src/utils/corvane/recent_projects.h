#pragma once

#include "framework/shared_run.h"
#include "utils/corvane/corvane_session_service.h"
#include "utils/corvane/project.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QTimer>

#include <chrono>

// The user's recent projects, most recent first, in step with the server's per-user history of
// used projects ("vaxel.service.history.get" and "vaxel.service.history.set-array"; flat lists
// of project identifier and section word).
//
// The list is loaded once per session, after the client database's update, from the history
// and the user's own projects; a load that failed is tried again at the next request. Moves to
// the head update the list in place once it is loaded (moves made while it loads go first when
// it is built) and reach the server in one "set-array" 400 ms after the last of a burst, each
// project once, at its latest place. Sign-out sends a pending move at once, while the session
// still stands, and forgets the list.
class RecentProjects : public QObject
{
    Q_OBJECT
public:
    static constexpr int limit = 99;
    static constexpr std::chrono::milliseconds historyDelay{400};
    // The section word this client writes with each project.
    static constexpr const char *sectionWord = "calendar";

    static RecentProjects &instance();

    // The recent list: the first request of a session starts the load; later ones join it and,
    // once it is loaded, answer the list as it is then.
    QFuture<Project::List> ownRecent();
    // Moves the project to the head, here and on the server; answers the updated list. Given
    // none, answers `ownRecent()`.
    QCoro::Task<Project::List> setHead(Project::Ptr project);

    // The list as loaded and moved since; empty before the first load.
    const Project::List &list() const { return m_list; }
    bool isLoaded() const { return m_loaded; }
    // A load is on its way.
    bool isLoading() const { return !m_loaded && m_load.hasRun(); }
    // The pairs waiting for the next "set-array".
    const Json &pendingHistory() const { return m_send; }

    // Sends the waiting pairs now instead of when the timer runs out.
    void flush();
    // Forgets the list, the moves and the waiting pairs (a new session starts clean).
    void reset();

    // What the session does with the recent projects: load them at the start without waiting,
    // send pending moves at sign-out, forget them at every change of session.
    static CorvaneSessionService sessionService();

Q_SIGNALS:
    // The list was loaded or moved.
    void changed();

private:
    RecentProjects();
    QCoro::Task<Project::List> load();
    void sendHistory();
    // Takes the moved projects out of the list and puts them in front, most recent first.
    void applyHead();

    SharedRun<Project::List> m_load{SharedRun<Project::List>::Keep::result};
    Project::List m_list;
    bool m_loaded = false;
    // Moved to the head since the list was last built or updated, the most recent last.
    Project::List m_head;
    Json m_send = Json::array();
    QTimer m_historyTimer;
    quint64 m_session = 0;
};
