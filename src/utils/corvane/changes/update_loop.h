#pragma once

#include "framework/clock.h"
#include "framework/completer.h"
#include "framework/lifeline.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Corvane;

// The client's update loop: while a user is signed in, every 10 seconds a pass asks the server
// for its change values (`getChanges`); a move of the planner value or of the change counter
// reloads the calendar events changed since the last look, a move of the chat value is
// announced through the client's `chatNotifier`. Every pass stores the client's change map
// under "curChanges" and ends with the meeting-notification pass; every tick is recorded as a
// "backgroundLog" row. Ticks never overlap their passes: a tick waits for the pass running, and
// of several that waited only the newest runs one (the others are recorded as skipped).
//
// The client's change map holds "planner", "chat" and "count" as the server sent them,
// "plannerTs", "chatTs" and "countTs" (when each moved), "cts" (the start of the last
// calendar update that succeeded) and "ts" (the end of the last pass); times are milliseconds
// since the epoch.
class UpdateLoop : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultInterval{10000};

    explicit UpdateLoop(Corvane &client);
    ~UpdateLoop() override;

    // The loop of the client (made on first use, ended with the client).
    static UpdateLoop &of(Corvane &client);

    // The loop's period (tests shorten it) and the clock of its times (tests move it past
    // midnight); the application's are 10 seconds and the local time.
    void setInterval(std::chrono::milliseconds interval);
    void setClock(Clock clock);

    // Starts the periodic ticks, replacing a running loop; `stop` ends them.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // Starts one pass on a later turn of the event loop; answers whether the planner or the
    // chat value moved. `stats` collects the pass's figures.
    QFuture<bool> update(std::shared_ptr<Json> stats = {});
    // The pass running, if any.
    std::optional<QFuture<bool>> updating() const { return m_updating; }

    // One change poll: {"id", "planner", "chat", "count"} from the answer; the client's change
    // map itself when the server answered with an error status or an unreadable text; an
    // empty map while nobody is signed in. Fails only when the request fails.
    QCoro::Task<Json> getChanges();
    // Reloads the calendar events changed since `since` ("calendar.events.get").
    QCoro::Task<> calendarUpdate(QDateTime since, std::shared_ptr<Json> stats);
    // Stores the client's change map under "curChanges".
    QCoro::Task<> saveCurChanges();

    int tickCount() const { return m_tickCount; }

    // The first pass of a session and the loop, as the client starts and ends its sessions.
    static QList<struct CorvaneSessionService> sessionServices();

    // The next local midnight a tick watches for (shared by every loop of the process).
    static std::optional<QDateTime> &tomorrow();

    static constexpr const char *curChangesKey = "curChanges";

private:
    QDateTime now() const;
    QCoro::Task<> tick();
    QCoro::Task<> runPass(std::shared_ptr<Json> stats, quint64 serial,
                          std::shared_ptr<Completer<bool>> done);
    QCoro::Task<bool> pass(std::shared_ptr<Json> stats);

    Corvane &m_client;
    QTimer m_timer;
    Clock m_clock;
    int m_tickCount = 1;
    std::optional<QFuture<bool>> m_updating;
    quint64 m_passSerial = 0;
    QString m_lastPollText;
    Json m_lastPollResult = Json::object();
    Lifeline m_lifeline; // last: ends before the other members go
};
