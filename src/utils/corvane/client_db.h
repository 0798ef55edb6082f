#pragma once

#include "framework/completer.h"
#include "framework/lifeline.h"
#include "framework/shared_run.h"
#include "framework/turn_budget.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_session_service.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// The loader of the service's client database: a script, published per user, with one line per
// project and per person the user may meet. The client holds one loader per signed-in session
// (`held()`); the session starts it and disposes of it at sign-out.
//
// At creation it fills the shared projects and people from what was kept locally (the projects
// file and the people of the local database), then asks the card preferences where the
// current client database lies and downloads it only when that address differs from the one
// of the last download (or when `force`, at a fresh sign-in). The script is never run: two
// patterns pick the project and person lines out of it, and each line's JSON object is read.
// Processing creates or updates the projects, writes the projects file, and stores every
// person with the last-online time the script gives.
//
// The address must be a path on the service's base host (one leading "/"); the session cookie
// goes nowhere else. The kept record "clientDB" ({"url", "version": 28, "userId"}) is written
// only after a download has been processed completely, so an interrupted load is repeated.
// Fetching the card preferences and the download are retried with a growing delay until they
// succeed or the loader is disposed; the download has a receive time-out.
class ClientDB : public QObject
{
    Q_OBJECT
public:
    // The data version of what the loader keeps; kept data of an older version is dropped.
    static constexpr int version = 28;
    static constexpr const char *storeKey = "clientDB";

    struct Timing
    {
        std::chrono::milliseconds cardPrefsRetry{2000};
        std::chrono::milliseconds downloadRetry{1000};
        // Retries wait twice as long each time, up to this.
        std::chrono::milliseconds longestRetry{60000};
        // No data moving for this long ends a download (and it is tried again).
        std::chrono::milliseconds receiveTimeout{60000};
        // Processing (the projects, then the people) hands the event loop back for
        // `peoplePause` after every `peopleSlice` of work on the user-interface thread: a slice
        // well inside one frame, so the window paints and takes input throughout.
        std::chrono::milliseconds peopleSlice{TurnBudget::slice};
        std::chrono::milliseconds peoplePause{0};
    };
    // The timing of every loader (tests and benchmarks shorten it).
    static Timing &timing();

    // Starts the local loads and the first update. `force`: download even when the address is
    // unchanged (a fresh sign-in).
    explicit ClientDB(bool force = false, QObject *parent = nullptr);
    ~ClientDB() override;

    // True when a download is expected (forced, or no usable kept address); false also when
    // the start failed (no signed-in user). Completes once the local loads are started.
    QFuture<bool> settled() const { return m_settled->future(); }
    // Complete (without value) when `settled` has: what the sign-in screen waits on.
    QFuture<void> finished() const { return m_finished->future(); }
    QFuture<void> finishedLoading() const { return finished(); }

    // The running update pass, or a new one. Never fails.
    QFuture<void> update();
    // Stops asking and downloading: a pass in progress ends at its next step and writes nothing.
    QCoro::Task<> dispose();
    bool isDisposed() const { return m_disposed; }

    bool force() const { return m_force; }
    // The kept address when it belongs to this user and version (and no reload is forced).
    const std::optional<QString> &storedAddress() const { return m_storedAddress; }
    // The address this loader downloaded and processed completely, if any.
    const std::optional<QString> &loadedAddress() const { return m_loadedAddress; }

    // Reads the projects and people of a downloaded script into the shared objects and answers
    // `info` with "projectCount", "projects", "personaCount" and, when lines failed, "errors".
    // The lines are read (and the people's stored form made) on a pool thread; the shared
    // objects are filled here in slices, and the people written by the database's thread in
    // batches. Throws when the loader is disposed or gone while it waits.
    QCoro::Task<Json> process(QString text, Json info);
    // Whether processing stores each person in the local database (benchmarks measure without).
    void setStorePeople(bool store) { m_storePeople = store; }

    // Whether a client database address may be fetched with the session cookie: a path with one
    // leading "/" that stays on the base host.
    static bool isServicePath(const QString &address);

    // The project and person lines: group 1 the key, group 2 the JSON object.
    static const QRegularExpression &projectPattern();
    static const QRegularExpression &personPattern();

    // The loader of the present session, or null.
    static ClientDB *held();
    // What the session does with the loader: make one at the start (forced right after a
    // sign-in), dispose of it at sign-out.
    static CorvaneSessionService sessionService();

Q_SIGNALS:
    // A download was processed and its record written.
    void processed(const Json &info);

private:
    QCoro::Task<> runInit(bool force, std::shared_ptr<Completer<bool>> settled,
                          std::shared_ptr<Completer<void>> finished);
    QCoro::Task<> runUpdate();
    QCoro::Task<std::optional<QString>> fetchAddress();
    QCoro::Task<> download(QString address);
    // Disposed, or its session has ended: nothing more is asked or applied.
    bool stopped() const;
    static void replaceHeld(ClientDB *loader);

    bool m_force = false;
    bool m_disposed = false;
    bool m_started = false;
    bool m_storePeople = true;
    qint64 m_userId = 0;
    std::optional<QString> m_storedAddress;
    // The address downloaded and processed by this loader.
    std::optional<QString> m_loadedAddress;
    std::shared_ptr<Completer<bool>> m_settled = std::make_shared<Completer<bool>>();
    std::shared_ptr<Completer<void>> m_finished = std::make_shared<Completer<void>>();
    SharedRun<bool> m_loadProjects{SharedRun<bool>::Keep::result};
    SharedRun<bool> m_loadPersonas{SharedRun<bool>::Keep::result};
    SharedRun<void> m_update;
    // The session the loader belongs to (none when it could not start).
    std::optional<Corvane::SessionGuard> m_session;
    Lifeline m_lifeline; // last: ends before the other members go
};
