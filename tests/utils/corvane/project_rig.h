#pragma once

#include "support/client_db_script.h"
#include "support/process_state.h"
#include "support/session_fixture.h"

#include "database/database.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/item.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/corvane/project_filter.h"
#include "utils/corvane/projects_file.h"
#include "utils/corvane/recent_projects.h"
#include "utils/platform/file_path.h"

#include <QFile>
#include <QTest>

#include <chrono>

// What the project tests share: a signed-in session against the service double with a
// client-database script and a project history, quick retries, and a clean slate of the
// process-wide project state (registry, projects file, recent list, filter, kept record)
// before and after each case.
namespace ProjectRig {

inline constexpr const char *clientDbPath = "/clientdb/db-42.js";

inline void fastTiming()
{
    ClientDB::Timing &t = ClientDB::timing();
    t.cardPrefsRetry = std::chrono::milliseconds(20);
    t.downloadRetry = std::chrono::milliseconds(20);
    t.longestRetry = std::chrono::milliseconds(200);
    // The receive time-out stays as it is: a short one would let a busy machine end a download
    // that is merely slow to be read. The test of the time-out shortens it for itself.
}

// The answers of a sign-in, the script at the card preferences' address, the history and the
// project commands.
inline void scriptProjects(SessionFixture &f, const ClientDbScript &script,
                           const Json &history = Json::array())
{
    f.scriptSignIn();
    f.service.answerClientDatabase(QLatin1String(clientDbPath), script);
    f.service.answerGateway(QStringLiteral("vaxel.service.history.get"),
                            GatewayAnswer::success(history));
    f.service.answerGateway(QStringLiteral("project.clientdb.info"),
                            GatewayAnswer::success(Json::array()));
    f.service.answerCommand(QStringLiteral("vaxel.service.history.set-array"),
                            FakeReply::apiSuccess(true));
}

inline QString projectsFileOf(qint64 userId)
{
    await(FilePath::settled());
    return ProjectsFile::filePath(userId);
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void cleanSlate()
{
    ProcessState::reset();
    // A save of the last case (one that waited for a read, say) may still be putting its file
    // in place: it lands before the file is removed, not in the next case.
    QVERIFY(QTest::qWaitFor([] { return !ProjectsFile::instance().isSaving(); }));
    QFile::remove(projectsFileOf(SessionFixture::userId));
    await(Database::instance().setData(QLatin1String(ClientDB::storeKey), DataValue(), true));
    // Each session reads what is stored: a case's people would reach the next case's.
    await(Persona::clearAllSavedPersonas());
    await(Database::instance().clearAllLastOn());
}

// Waits until the session's loader has downloaded and processed the script.
inline bool waitForProcessed(int timeoutMs = 5000)
{
    return QTest::qWaitFor(
        [] {
            ClientDB *loader = ClientDB::held();
            return loader && loader->loadedAddress().has_value();
        },
        timeoutMs);
}

} // namespace ProjectRig
