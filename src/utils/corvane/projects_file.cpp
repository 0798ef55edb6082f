#include "utils/corvane/projects_file.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/project.h"
#include "utils/corvane/user_data.h"
#include "utils/extensions/string_colors.h"
#include "utils/extensions/string_extension.h"
#include "utils/platform/file_path.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace {

// The user whose file is read or written, and the session that asked.
struct ProjectsFileOwner
{
    Corvane::SessionGuard session;
    const Corvane *client;
    qint64 userId;

    bool stillCurrent() const
    {
        if (!session)
            return false;
        const auto user = client->user();
        return user && user->userId == userId;
    }
};

std::optional<ProjectsFileOwner> projectsFileOwner()
{
    const Corvane *client = Corvane::existing();
    const auto user = client ? client->user() : nullptr;
    if (!user || !user->userId)
        return std::nullopt;
    return ProjectsFileOwner{client->sessionGuard(), client, *user->userId};
}

// A project line starts with the identifier up to the first ":"; an identifier holding one, or
// a line break, cannot be read back.
bool writableProjectId(const QString &id)
{
    return !id.contains(u':') && !id.contains(u'\n') && !id.contains(u'\r');
}

QString secondsText(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 3);
}

} // namespace

ProjectsFile &ProjectsFile::instance()
{
    static ProjectsFile *file = new ProjectsFile;
    return *file;
}

ProjectsFile::ProjectsFile() : Updater(this) {}

QString ProjectsFile::filePath(qint64 userId)
{
    return FilePath::supportFile(QStringLiteral("projects_%1.txt").arg(userId));
}

QString ProjectsFile::filePath()
{
    const auto owner = projectsFileOwner();
    if (!owner)
        throw CorvaneException(
            QStringLiteral("projectsFilePath must have a valid userId to be called"));
    return filePath(owner->userId);
}

void ProjectsFile::setDirty()
{
    if (m_dirty)
        return;
    m_dirty = true;
    update(m_dirtyDelay);
}

QCoro::Task<> ProjectsFile::updater()
{
    while (m_dirty) {
        m_dirty = false;
        if (!projectsFileOwner())
            continue;
        Log::note(StringColors::deepOrange(QStringLiteral("Project: SaveDirty project list")));
        co_await save();
    }
}

QCoro::Task<bool> ProjectsFile::save()
{
    if (m_saving) {
        // Once more after the write in progress, with the projects of that moment.
        if (!m_nextSave)
            m_nextSave = std::make_shared<Completer<bool>>();
        const auto next = m_nextSave;
        co_return co_await next->future();
    }
    const auto first = std::make_shared<Completer<bool>>();
    detached(runSaves(first), QStringLiteral("Project: saving the project list"));
    co_return co_await first->future();
}

QCoro::Task<> ProjectsFile::runSaves(std::shared_ptr<Completer<bool>> first)
{
    m_saving = true;
    first->complete(co_await writeOnce());
    while (m_nextSave) {
        const auto next = std::exchange(m_nextSave, nullptr);
        next->complete(co_await writeOnce());
    }
    m_saving = false;
}

QCoro::Task<bool> ProjectsFile::writeOnce()
{
    try {
        auto owner = projectsFileOwner();
        if (!owner)
            co_return false;
        co_await FilePath::settled();
        if (!owner->stillCurrent())
            co_return false;

        QElapsedTimer clock;
        clock.start();
        Project::List projects = Project::all();
        projects.removeIf([](const Project::Ptr &p) { return !writableProjectId(p->id()); });
        if (projects.isEmpty()) {
            // The file on disk stays: an empty registry is no reason to lose it.
            Log::note(StringColors::redBold(QStringLiteral(
                "Project, ERROR: no projects to write to file.  Shouldn't have been called")));
            co_return false;
        }
        // This write carries every change made so far.
        m_dirty = false;

        const QString path = filePath(owner->userId);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw ProjectsFileError(
                QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
        file.write(QStringLiteral("%1,%2,%3\n")
                       .arg(QLatin1String(version))
                       .arg(projects.size())
                       .arg(owner->userId)
                       .toUtf8());
        int records = 0;
        int pauses = 0;
        qint64 nextPause = writeSlice.count();
        for (const Project::Ptr &project : projects) {
            file.write(project->saveString().toUtf8());
            ++records;
            if (clock.elapsed() > nextPause) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                ++pauses;
                nextPause = clock.elapsed() + writeSlice.count();
                if (!owner->stillCurrent()) {
                    // The changes did not land: the next save (a sign-out's flush) writes them.
                    file.cancelWriting();
                    m_dirty = true;
                    co_return false;
                }
            }
        }
        if (!file.commit())
            throw ProjectsFileError(
                QStringLiteral("Cannot replace \"%1\": %2").arg(path, file.errorString()));
        m_lastWritePauses = pauses;
        Log::note(StringColors::deepOrange(
            QStringLiteral("Project: Wrote \"%1\", %2s, %3 records with %4 delays")
                .arg(path, secondsText(clock.elapsed()))
                .arg(records)
                .arg(pauses)));
        Q_EMIT saved(path, records);
        co_return true;
    } catch (...) {
        Log::error(QStringLiteral("Saving the projects file: ") +
                   Log::describe(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<bool> ProjectsFile::load()
{
    QString path;
    try {
        auto owner = projectsFileOwner();
        if (!owner)
            co_return false;
        co_await FilePath::settled();
        if (!owner->stillCurrent())
            co_return false;

        QElapsedTimer clock;
        clock.start();
        path = filePath(owner->userId);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw ProjectsFileError(
                QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
        bool headerRead = false;
        int count = 0;
        while (!file.atEnd()) {
            QByteArray raw = file.readLine();
            if (raw.endsWith('\n'))
                raw.chop(1);
            if (raw.isEmpty())
                continue;
            const QString line = QString::fromUtf8(raw);
            if (headerRead) {
                Project::fromSaveString(line);
                ++count;
                continue;
            }
            headerRead = true;
            const QStringList header = line.split(u',');
            if (header.size() < 3)
                throw ProjectsFileError(
                    QStringLiteral("The projects file's header has fewer than three fields"));
            const auto number = StringExtension::asInt(header[1]);
            const auto fileUserId = StringExtension::asInt(header[2]);
            if (!number || !fileUserId)
                throw ProjectsFileError(
                    QStringLiteral("The projects file's header does not read as numbers"));
            if (header[0] != QLatin1String(version)) {
                Log::note(StringColors::redBold(QStringLiteral("\"%1\" is version %2 and NOT %3!")
                                                    .arg(path, header[0], QLatin1String(version))));
                co_return false;
            }
            if (*fileUserId != owner->userId) {
                Log::note(StringColors::redBold(QStringLiteral("\"%1\" userId is %2 and NOT %3!")
                                                    .arg(path)
                                                    .arg(*fileUserId)
                                                    .arg(owner->userId)));
                co_return false;
            }
        }
        if (!headerRead)
            throw ProjectsFileError(QStringLiteral("The projects file is empty"));
        Log::note(StringColors::deepOrange(QStringLiteral("Project: Read \"%1\", %2s, %3 records")
                                               .arg(path, secondsText(clock.elapsed()))
                                               .arg(count)));
        detached(Project::allowSiteLoading(), QStringLiteral("Project.allowSiteLoading"));
        co_return true;
    } catch (...) {
        Log::error(QStringLiteral("Reading the projects file %1: %2")
                       .arg(path, Log::describe(std::current_exception())));
    }
    co_return false;
}

QCoro::Task<> ProjectsFile::clear()
{
    try {
        const auto owner = projectsFileOwner();
        if (!owner)
            co_return;
        co_await FilePath::settled();
        if (owner->stillCurrent())
            QFile::remove(filePath(owner->userId));
    } catch (...) {
        // Nothing to delete, or nothing that can be: the next save replaces the file anyway.
    }
}

QCoro::Task<> ProjectsFile::flush()
{
    // A write in progress may be given up when the session moves on; one more follows it.
    if (m_dirty || m_saving)
        co_await save();
}

void ProjectsFile::reset()
{
    m_dirty = false;
}

CorvaneSessionService ProjectsFile::sessionService()
{
    CorvaneSessionService service;
    service.name = QStringLiteral("projectsFile");
    // Closed with the loader, before the user is gone.
    service.order = CorvaneSessionService::clientDB;
    service.close = [](Corvane &) -> QCoro::Task<> { co_await ProjectsFile::instance().flush(); };
    service.reset = [](Corvane &) {
        ProjectsFile::instance().reset();
        Project::resetMemberLists();
    };
    return service;
}
