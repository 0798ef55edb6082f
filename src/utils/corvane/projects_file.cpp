#include "utils/corvane/projects_file.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "framework/off_thread.h"
#include "framework/owned_sleep.h"
#include "framework/turn_budget.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/project.h"
#include "utils/corvane/user_data.h"
#include "utils/extensions/string_colors.h"
#include "utils/extensions/string_extension.h"
#include "utils/platform/file_path.h"

#include <QCoroFuture>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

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

// The projects file as read on the writer's thread: its lines read into their fields up to
// the first that cannot be read, unless the header names another version or user.
struct ReadProjectsFile
{
    std::optional<QString> otherVersion;
    std::optional<qint64> otherUser;
    std::vector<Project::SavedLine> lines;
    // Why the line after the last one read could not be read.
    std::exception_ptr failure;
};

ReadProjectsFile readProjectsFile(const QString &path, qint64 userId)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ProjectsFileError(
            QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    const QByteArray content = file.readAll();
    ReadProjectsFile read;
    bool headerRead = false;
    for (const QByteArray &raw : content.split('\n')) {
        if (raw.isEmpty())
            continue;
        const QString line = QString::fromUtf8(raw);
        if (headerRead) {
            try {
                read.lines.push_back(Project::readSaveString(line));
            } catch (...) {
                read.failure = std::current_exception();
                break;
            }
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
        if (header[0] != QLatin1String(ProjectsFile::version)) {
            read.otherVersion = header[0];
            return read;
        }
        if (*fileUserId != userId) {
            read.otherUser = *fileUserId;
            return read;
        }
        read.lines.reserve(std::size_t(std::clamp<qint64>(*number, 0, 1000000)));
    }
    if (!headerRead)
        throw ProjectsFileError(QStringLiteral("The projects file is empty"));
    return read;
}

} // namespace

ProjectsFile &ProjectsFile::instance()
{
    static ProjectsFile *file = new ProjectsFile;
    return *file;
}

ProjectsFile::ProjectsFile() : Updater(this) {}

ProjectsFile::Reading::Reading(Reading &&other) noexcept : m_epoch(std::exchange(other.m_epoch, {}))
{}

ProjectsFile::Reading::~Reading()
{
    if (m_epoch)
        ProjectsFile::instance().readEnded(*m_epoch, false);
}

void ProjectsFile::Reading::finish()
{
    if (const auto epoch = std::exchange(m_epoch, {}))
        ProjectsFile::instance().readEnded(*epoch, true);
}

ProjectsFile::Reading ProjectsFile::reading()
{
    ++m_readsUnderWay;
    return Reading(m_epoch);
}

void ProjectsFile::readEnded(quint64 epoch, bool whole)
{
    // A read of an ended session: its registry is gone, and so is what it held back.
    if (epoch != m_epoch)
        return;
    m_readsUnderWay = std::max(0, m_readsUnderWay - 1);
    if (!whole)
        m_cut = true;
    if (registryWhole() && std::exchange(m_heldSave, false)) {
        // The save that waited for the reads writes what they brought.
        m_dirty = true;
        update();
    }
}

bool ProjectsFile::holdSave()
{
    if (registryWhole())
        return false;
    // After a cut read nothing is written in this session: the file stays as it was.
    if (!m_cut)
        m_heldSave = true;
    Log::note(StringColors::deepOrange(
        m_cut ? QStringLiteral("Project: a read of the projects was cut short; the file is kept")
              : QStringLiteral("Project: the projects are being read; saved once they are")));
    return true;
}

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
        if (!owner || holdSave())
            co_return false;
        co_await FilePath::settled();
        if (!owner->stillCurrent())
            co_return false;

        QElapsedTimer clock;
        clock.start();
        // This write carries every change made so far (a change made while it is under way
        // marks the file again).
        const bool wasDirty = std::exchange(m_dirty, false);
        // The lines are made here a slice at a time, sharing the turn with other sliced work
        // (the client database's people), and written by the writer's thread.
        // A line each: one text grown to megabytes would copy itself as it grows.
        std::vector<QByteArray> lines;
        int records = 0;
        int pauses = 0;
        for (const QWeakPointer<Project> &made : Project::madeOrder()) {
            if (const Project::Ptr project = Project::registered(made);
                project && writableProjectId(project->id())) {
                lines.push_back(project->saveString().toUtf8());
                ++records;
            }
            if (TurnBudget::spent(m_slice)) {
                co_await ownedSleep(this, std::chrono::milliseconds(0));
                ++pauses;
                if (!owner->stillCurrent()) {
                    // The changes did not land: the next save (a sign-out's flush) writes them.
                    m_dirty = true;
                    co_return false;
                }
            }
        }
        // A read that started while the lines were made: they are not the whole registry.
        if (holdSave())
            co_return false;
        if (records == 0) {
            m_dirty = m_dirty || wasDirty;
            // The file on disk stays: an empty registry is no reason to lose it.
            Log::note(StringColors::redBold(QStringLiteral(
                "Project, ERROR: no projects to write to file.  Shouldn't have been called")));
            co_return false;
        }
        const QString path = filePath(owner->userId);
        const QByteArray header = QStringLiteral("%1,%2,%3\n")
                                      .arg(QLatin1String(version))
                                      .arg(records)
                                      .arg(owner->userId)
                                      .toUtf8();
        // Written and put in place (which waits for the disk) on the writer's thread, which
        // also frees the lines.
        co_await offThread(&writer(), [path, header, lines = std::move(lines)]() mutable {
            const std::vector<QByteArray> body = std::exchange(lines, {});
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                throw ProjectsFileError(
                    QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
            bool written = file.write(header) == header.size();
            for (const QByteArray &line : body)
                written = written && file.write(line) == line.size();
            if (!written || !file.commit())
                throw ProjectsFileError(
                    QStringLiteral("Cannot replace \"%1\": %2").arg(path, file.errorString()));
            return true;
        });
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

QThreadPool &ProjectsFile::writer()
{
    static QThreadPool *pool = [] {
        // Never deleted: a write may still run as the process ends. One thread: the saves run
        // one at a time anyway, and a disk that is slow to take a file holds none of the
        // global pool's threads.
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(1);
        return threads;
    }();
    return *pool;
}

QCoro::Task<bool> ProjectsFile::load()
{
    QString path;
    // Held until every line is taken in: saves meanwhile would write part of the file.
    std::optional<Reading> taking;
    try {
        auto owner = projectsFileOwner();
        if (!owner)
            co_return false;
        taking.emplace(reading());
        co_await FilePath::settled();
        if (!owner->stillCurrent())
            co_return false;

        QElapsedTimer clock;
        clock.start();
        path = filePath(owner->userId);
        // Read and its lines read into their fields on the writer's thread (after a save under
        // way), then taken in here a slice at a time.
        ReadProjectsFile read = co_await offThread(
            &writer(), [path, userId = owner->userId] { return readProjectsFile(path, userId); });
        if (!owner->stillCurrent())
            co_return false;
        if (read.otherVersion || read.otherUser)
            taking->finish(); // nothing of it is taken in
        if (read.otherVersion) {
            Log::note(
                StringColors::redBold(QStringLiteral("\"%1\" is version %2 and NOT %3!")
                                          .arg(path, *read.otherVersion, QLatin1String(version))));
            co_return false;
        }
        if (read.otherUser) {
            Log::note(StringColors::redBold(QStringLiteral("\"%1\" userId is %2 and NOT %3!")
                                                .arg(path)
                                                .arg(*read.otherUser)
                                                .arg(owner->userId)));
            co_return false;
        }
        int count = 0;
        Project::reserve(qsizetype(read.lines.size()));
        for (const Project::SavedLine &line : read.lines) {
            Project::takeSaved(line);
            ++count;
            if (TurnBudget::spent(m_slice)) {
                co_await ownedSleep(this, std::chrono::milliseconds(0));
                // Another session's projects are not taken in.
                if (!owner->stillCurrent())
                    co_return false;
            }
        }
        const std::exception_ptr failure = read.failure;
        // Thousands of lines: freed off this thread.
        releaseOffThread(std::make_shared<ReadProjectsFile>(std::move(read)));
        // Every line that can be read is in: the registry is whole as far as the file goes.
        taking->finish();
        // The line that could not be read, after those read before it.
        if (failure)
            std::rethrow_exception(failure);
        Log::note(StringColors::deepOrange(QStringLiteral("Project: Read \"%1\", %2s, %3 records")
                                               .arg(path, secondsText(clock.elapsed()))
                                               .arg(count)));
        detached(Project::allowSiteLoading(), QStringLiteral("Project.allowSiteLoading"));
        co_return true;
    } catch (...) {
        // No file, or one that cannot be read (further): nothing more is to be taken in.
        if (taking)
            taking->finish();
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
    ++m_epoch;
    m_readsUnderWay = 0;
    m_cut = false;
    m_heldSave = false;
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
