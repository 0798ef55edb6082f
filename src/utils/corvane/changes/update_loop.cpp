/*
 * Polls the server for change values and brings the client's data up to date with them. The timer
 * runs `tick`, which waits for a running pass, starts its own through `update` and writes a log
 * row. A pass compares the poll with the client's change map, and a moved planner or count value
 * fetches the calendar events since the earliest relevant time. The map is both the memory of what
 * was seen and the start of the next window, so a failed calendar update puts the old values back.
 * After each wait the code checks that the loop, and where needed the session, still exists.
 */
#include "utils/corvane/changes/update_loop.h"

#include "database/database.h"
#include "database/error_report.h"
#include "database/log_entry_options.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "utils/corvane/background/background_log_entry.h"
#include "utils/corvane/calendar_commands.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/changes/corvane_changes.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/corvane_session_service.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/day.h"
#include "utils/corvane/notifications.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/user_data.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/string_colors.h"
#include "utils/service_config.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <exception>

namespace {

// A time of the change map (milliseconds since the epoch), or `fallback` when it has none.
QDateTime changeTime(const Json &changes, const char *key, const QDateTime &fallback)
{
    const auto found = changes.find(key);
    if (found == changes.end() || !found->is_number())
        return fallback;
    return QDateTime::fromMSecsSinceEpoch(found->get<qint64>());
}

} // namespace

QList<CorvaneSessionService> UpdateLoop::sessionServices()
{
    CorvaneSessionService first;
    first.name = QStringLiteral("updatePass");
    first.order = CorvaneSessionService::updatePass;
    // Runs one pass at once, because the timer of the loop service first fires only after a full
    // interval.
    first.start = [](Corvane &client, bool) {
        const QFuture<bool> pass = UpdateLoop::of(client).update();
        detached(QCoro::Task<bool>([](QFuture<bool> f) -> QCoro::Task<bool> {
                     // A pass cut short by the end of the client finishes without a result.
                     co_await QFuture<void>(f);
                     co_return f.resultCount() > 0 && f.result();
                 }(pass)),
                 QStringLiteral("First update pass"));
    };
    CorvaneSessionService loop;
    loop.name = QStringLiteral("updateLoop");
    loop.order = CorvaneSessionService::updateLoop;
    loop.start = [](Corvane &client, bool) { UpdateLoop::of(client).start(); };
    loop.close = [](Corvane &client) -> QCoro::Task<> {
        UpdateLoop::of(client).stop();
        co_return;
    };
    loop.reset = [](Corvane &client) {
        UpdateLoop::of(client).stop();
        // The change values seen are one user's.
        if (CorvaneChanges *changes = CorvaneChanges::existing())
            changes->forget();
    };
    loop.keptKeys = {QLatin1String(curChangesKey), QLatin1String(CorvaneChanges::storeKey)};
    return {first, loop};
}

UpdateLoop::UpdateLoop(Corvane &client) : m_client(client)
{
    m_timer.setInterval(defaultInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { detached(tick(), QStringLiteral("Tick")); });
}

UpdateLoop::~UpdateLoop()
{
    m_lifeline.end();
}

UpdateLoop &UpdateLoop::of(Corvane &client)
{
    return client.part<UpdateLoop>();
}

void UpdateLoop::setInterval(std::chrono::milliseconds interval)
{
    m_timer.setInterval(interval);
}

void UpdateLoop::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

QDateTime UpdateLoop::now() const
{
    return m_clock.now();
}

void UpdateLoop::start()
{
    // Starting again restarts the countdown, so the next tick comes a full interval from now.
    m_timer.stop();
    m_timer.start();
}

void UpdateLoop::stop()
{
    m_timer.stop();
}

std::optional<QDateTime> &UpdateLoop::tomorrow()
{
    // One boundary for the whole process, so it outlives a single loop and its client.
    static std::optional<QDateTime> midnight;
    return midnight;
}

QFuture<bool> UpdateLoop::update(std::shared_ptr<Json> stats)
{
    if (!stats)
        stats = std::make_shared<Json>(Json::object());
    auto done = std::make_shared<Completer<bool>>();
    const QFuture<bool> future = done->future();
    // Marks this pass as the newest, so that `runPass` can tell whether `m_updating` still refers
    // to it.
    const quint64 serial = ++m_passSerial;
    m_updating = future;
    // The pass starts from the event loop, after the caller has its future. `m_updating` is
    // already set by then, so a tick in between waits for this pass too.
    QTimer::singleShot(0, this, [this, stats, serial, done] {
        detached(runPass(stats, serial, done), QStringLiteral("Update pass"));
    });
    return future;
}

QCoro::Task<> UpdateLoop::runPass(std::shared_ptr<Json> stats, quint64 serial,
                                  std::shared_ptr<Completer<bool>> done)
{
    const auto alive = m_lifeline.guard();
    try {
        const bool moved = co_await pass(stats);
        done->complete(moved);
    } catch (...) {
        // The failure travels through the future to whoever waits for the pass; this coroutine
        // itself ends normally.
        done->fail(std::current_exception());
    }
    // If pass 5 was asked for while pass 4 ran, the end of pass 4 must not clear the future of
    // pass 5. The guard comes first because the members are gone once the loop is.
    if (alive && m_passSerial == serial)
        m_updating.reset();
}

QCoro::Task<bool> UpdateLoop::pass(std::shared_ptr<Json> stats)
{
    const auto alive = m_lifeline.guard();
    const auto session = m_client.sessionGuard();
    // Taken before the request: whatever changes on the server while the pass runs falls after
    // this time and so into the next window.
    const QDateTime start = now();
    const qint64 startMs = start.toMSecsSinceEpoch();

    const Json result = co_await getChanges();
    if (!alive || !session)
        co_return false; // an answer of an ended session moves nothing
    (*stats)["changes"] = result;
    Json &changes = m_client.changes();
    bool moved = false;

    // The old time and values are read before they are overwritten: the time bounds the calendar
    // window, and the values are needed to undo the move.
    const QDateTime plannerBefore = changeTime(changes, "plannerTs", start);
    const Json plannerWas = jsonMemberOrNull(changes, "planner");
    const Json plannerTsWas = jsonMemberOrNull(changes, "plannerTs");
    const Json planner = jsonMemberOrNull(result, "planner");
    // A member missing on both sides is null on both and counts as no move.
    const bool plannerMoved = planner != plannerWas;
    if (plannerMoved) {
        changes["planner"] = planner;
        changes["plannerTs"] = startMs;
        moved = true;
    }

    const Json chat = jsonMemberOrNull(result, "chat");
    if (chat != jsonMemberOrNull(changes, "chat")) {
        changes["chat"] = chat;
        changes["chatTs"] = startMs;
        moved = true;
        m_client.chatNotifier().notifyListeners();
    }

    const QDateTime countBefore = changeTime(changes, "countTs", start);
    const Json countWas = jsonMemberOrNull(changes, "count");
    const Json countTsWas = jsonMemberOrNull(changes, "countTs");
    const Json count = jsonMemberOrNull(result, "count");
    // A moved count triggers the calendar update and its listeners but does not set `moved`, so
    // the pass can still return false.
    const bool countMoved = count != countWas;
    if (countMoved) {
        changes["count"] = count;
        changes["countTs"] = startMs;
        m_client.countNotifier().notifyListeners();
    }

    std::optional<QCoro::Task<>> calendar;
    if (plannerMoved || countMoved) {
        // The earliest time wins so that no change is missed: with "cts" 10:00, the planner at
        // 09:50 and the count at 10:05, events since 09:50 are fetched. A missing time counts as
        // the start of this pass and so never widens the window.
        const QDateTime since =
            std::min({changeTime(changes, "cts", start), plannerBefore, countBefore});
        // A QCoro task runs as soon as it is called, so this request is already under way while
        // the change map is being saved.
        calendar.emplace(calendarUpdate(since, stats));
    }
    changes["ts"] = now().toMSecsSinceEpoch();
    auto save = saveCurChanges();

    std::exception_ptr failure;
    if (calendar) {
        try {
            co_await std::move(*calendar);
            // Moves to the start of the pass rather than its end, so the next window also covers
            // the time this update took. The map is fetched anew because the wait may have
            // outlasted the session.
            if (alive && session)
                m_client.changes()["cts"] = startMs;
        } catch (...) {
            failure = std::current_exception();
            // The moves that asked for this update stay unseen, so the next pass asks for the
            // same window again.
            if (alive && session) {
                Json &current = m_client.changes();
                if (plannerMoved) {
                    // With 41 held and 42 polled, 41 returns, so the next poll of 42 counts as a
                    // move again. A time that was missing returns as null, which `changeTime`
                    // treats as missing.
                    current["planner"] = plannerWas;
                    current["plannerTs"] = plannerTsWas;
                }
                if (countMoved) {
                    current["count"] = countWas;
                    current["countTs"] = countTsWas;
                }
            }
        }
    }
    // The save is awaited even after a failed calendar update, so that it has finished before the
    // pass ends. If both fail, the calendar's failure is the one reported.
    try {
        co_await std::move(save);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    if (!alive)
        co_return moved;

    // Reached also when nothing moved, but not after a failed calendar update or save.
    co_await Notifications::instance()->update(stats);
    co_return moved;
}

QCoro::Task<Json> UpdateLoop::getChanges()
{
    const auto alive = m_lifeline.guard();
    const std::shared_ptr<UserData> user = m_client.user();
    if (!user || !user->userId)
        co_return Json::object();

    const QString address = ServiceConfig::baseUrl().toString(QUrl::StripTrailingSlash) +
                            QStringLiteral("/changes/") + QString::number(*user->userId) +
                            QStringLiteral("?v=") + m_client.transport().takeCallStamp();
    // The time of asking, not of the answer, is recorded with the values, so a slow reply does not
    // make them look newer than they are.
    const QDateTime requestTime = now();
    // A network failure throws CorvaneNetworkException; any HTTP status is an answer.
    const HttpAnswer reply = co_await m_client.transport().httpGet(QNetworkRequest(QUrl(address)));
    if (!alive)
        throw CorvaneException(QStringLiteral("The update loop has ended"));
    // Answering with the held map makes `pass` find no difference, so an error status moves
    // nothing.
    if (reply.status != 200)
        co_return Json(m_client.changes()); // a copy: co_return moves from an lvalue

    const QString body = QString::fromUtf8(reply.body);
    try {
        // An unchanged body is not parsed again and does not reach `CorvaneChanges` a second time.
        // The earlier result is still compared with the map, so a move that was undone is noticed.
        if (body == m_lastPollText)
            co_return Json(m_lastPollResult);
        m_lastPollText = body;
        const Json answer = CorvaneTransport::toMap(body);
        CorvaneChanges::instance().fromSite(answer, requestTime);
        // Renames the server's members to the keys of the change map, so that `pass` can compare
        // the two under the same names.
        Json result = Json::object();
        result["id"] = jsonMemberOrNull(answer, "changeid");
        result["planner"] = jsonMemberOrNull(answer, "plannerchangeid");
        result["chat"] = jsonMemberOrNull(answer, "chatchangeid");
        result["count"] = jsonMemberOrNull(answer, "changecount");
        m_lastPollResult = result;
        co_return result;
    } catch (const std::exception &error) {
        // An answer that cannot be processed is logged and then treated like an error status: the
        // held map goes back and nothing moves.
        CorvaneTransport::writeLogRow(QStringLiteral("getChanges"), Json(),
                                      Json(toStd(QString::fromUtf8(error.what()))));
    }
    co_return Json(m_client.changes()); // a copy: co_return moves from an lvalue
}

QCoro::Task<> UpdateLoop::calendarUpdate(QDateTime since, std::shared_ptr<Json> stats)
{
    const auto alive = m_lifeline.guard();
    // An event changed here while the update runs keeps its change.
    const CalendarEvent::Stamp asked = CalendarEvent::nextStamp();
    const std::optional<CalendarCommands::Changes> changes =
        co_await CalendarCommands::changedSince(since);
    if (!alive || !changes)
        co_return; // the events of an ended session reach nobody
    if (changes->personas)
        Persona::fromSiteList(*changes->personas);
    if (const std::optional<Json> &events = changes->events) {
        CalendarEvent::fromSiteList(*events, std::nullopt, asked);
        // The number of events ends up as the value of the tick's log row; an answer that is not a
        // list counts as 0.
        if (stats)
            (*stats)["events"] = events->is_array() ? events->size() : 0;
    }
}

QCoro::Task<> UpdateLoop::saveCurChanges()
{
    co_await Database::instance().setData(QString::fromLatin1(curChangesKey),
                                          DataValue(m_client.changes()), true);
}

QCoro::Task<> UpdateLoop::tick()
{
    // Without a signed-in user the tick neither polls nor writes a log row.
    if (!m_client.isSignedIn())
        co_return;
    const auto alive = m_lifeline.guard();
    // Numbers the ticks so that one that had to wait can see whether a later one has come.
    const int mine = ++m_tickCount;
    BackgroundLogEntry entry(std::nullopt, std::nullopt, now());
    entry.from = BackgroundLogFrom::foreground;
    entry.checkForChanges = true;
    auto stats = std::make_shared<Json>(Json::object());
    Database &db = Database::instance();
    std::exception_ptr failure;
    try {
        if (m_updating) {
            const QFuture<bool> running = *m_updating;
            try {
                // Waited as a plain future: a pass cut short by the end of the client finishes
                // without a result, and only its end matters here.
                co_await QFuture<void>(running);
            } catch (...) {
                // That pass's own tick (or caller) reports its failure.
            }
            if (!alive)
                co_return;
            entry.overrun = true;
        }
        // Only the newest tick runs a pass. If ticks 5, 6 and 7 all wait for one slow pass, 5 and
        // 6 are logged as skipped and 7 polls, so no backlog of passes builds up.
        if (m_tickCount == mine) {
            co_await QFuture<void>(update(stats));
            if (!alive)
                co_return;
        } else {
            (*stats)["skipped"] = true;
            Log::note(StringColors::redBold(QStringLiteral("SKIPPED UPDATE")));
        }
        std::optional<QDateTime> &midnight = tomorrow();
        // The first tick only sets the boundary. `startOfDay` gives the first valid moment of the
        // date, even where a clock change skips midnight.
        if (!midnight)
            midnight = entry.startTime.date().addDays(1).startOfDay();
        // With the boundary at 3 May 00:00, a tick started at 23:59 does nothing, while one
        // started at 00:01 moves it to 4 May and refreshes the days. Moving it first keeps the
        // refresh to once a day.
        if (entry.startTime >= *midnight) {
            midnight = entry.startTime.date().addDays(1).startOfDay();
            Day::updateAll();
        }
        entry.endTime = now();
        entry.data = *stats;
        LogEntryOptions options;
        options.data = DataValue(entry.toJson());
        options.pure = true;
        // The row has no value when the pass fetched no events, which differs from a fetch that
        // brought 0.
        options.value = stats->contains("events") ? std::optional((*stats)["events"].get<qint64>())
                                                  : std::nullopt;
        const auto rowId = co_await db.insertLogEntry(QStringLiteral("backgroundLog"), options);
        Log::note(StringColors::lightBlue(
            QStringLiteral("forground update (log_id: %1)")
                .arg(rowId ? QString::number(*rowId) : QStringLiteral("null"))));
        co_return;
    } catch (...) {
        // Kept for use after the handler, because the error row is written with co_await, which a
        // handler does not allow.
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    entry.endTime = now();
    // Holds what the pass had gathered before it failed, such as the polled changes, so the error
    // row shows how far it came.
    entry.data = *stats;
    LogEntryOptions options;
    options.data = DataValue(entry.toJson());
    options.pure = true;
    options.error = DataValue(Log::describe(failure));
    options.stack = QStringLiteral("update loop tick");
    if (stats->contains("events") && (*stats)["events"].is_number_integer())
        options.value = (*stats)["events"].get<qint64>();
    const auto rowId = co_await db.insertLogEntry(QStringLiteral("backgroundLog"), options);
    ErrorReport::print(QStringLiteral("Error while in forground update (log_id: %1)")
                           .arg(rowId ? QString::number(*rowId) : QStringLiteral("null")),
                       failure);
}
