#pragma once

#include "framework/completer.h"
#include "framework/turn_budget.h"
#include "utils/corvane/corvane_session_service.h"
#include "utils/mixins/updater.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

// The projects file could not be read, written or put in place.
class ProjectsFileError : public std::runtime_error
{
public:
    explicit ProjectsFileError(const QString &message) : std::runtime_error(message.toStdString())
    {}
};

// The projects file that the client keeps per user between runs: "projects_<user id>.txt" in
// the application-support folder. UTF-8 lines ended by a line feed: the header
// "1.7,<number of projects>,<user id>", then one line per project (`Project::saveString`).
//
// The file is replaced atomically: a save writes a complete new file beside it and then puts it
// in place, so a reader never finds half a file and a failed save leaves the old one. With no
// project to write, the file is left alone. Saves run one at a time; a save asked for while one
// runs writes once more afterwards, with the projects of that moment. The file is written and
// put in place, and read and its lines read into their fields, on a thread of its own; the
// lines are made from the projects, and taken into them, in slices of the event loop's turns
// (`TurnBudget`, `slice`), so a long list does not freeze the screens.
//
// Changes to projects mark the file dirty; a dirty mark leads to a save 2 seconds later (the
// changes of those 2 seconds travel in one write).
//
// The file is written only from a whole registry: while projects are being read into it (the
// file's own lines, the client database's projects; each read holds a `Reading`), a save
// writes nothing and waits for the reads to end; a read cut short (its session ended first)
// leaves the file as it was, for good in that session. A registry with part of a read in it
// would otherwise be written under a header that counts only that part, and look whole.
class ProjectsFile : public QObject, public Updater
{
    Q_OBJECT
public:
    // A read of projects into the registry, under way while this is held. Dropped without
    // `finish` (its session ended, its loader went), the read counts as cut short.
    class Reading
    {
    public:
        Reading(Reading &&other) noexcept;
        Reading(const Reading &) = delete;
        Reading &operator=(const Reading &) = delete;
        Reading &operator=(Reading &&) = delete;
        ~Reading();
        // The read took in everything it was to take (or found nothing to take).
        void finish();

    private:
        friend class ProjectsFile;
        explicit Reading(quint64 epoch) : m_epoch(epoch) {}
        // None once finished or moved.
        std::optional<quint64> m_epoch;
    };

    static constexpr const char *version = "1.7";
    static constexpr std::chrono::milliseconds defaultDirtyDelay{2000};

    static ProjectsFile &instance();

    // The file of the signed-in user; throws CorvaneException without one. Only after the
    // user's folders are resolved (FilePath::settled).
    static QString filePath();
    static QString filePath(qint64 userId);

    // Tests shorten the delay; `reset` does not restore it.
    std::chrono::milliseconds dirtyDelay() const { return m_dirtyDelay; }
    void setDirtyDelay(std::chrono::milliseconds delay) { m_dirtyDelay = delay; }
    // The share of a turn of the event loop the lines are made or taken in before the loop
    // runs again (tests shorten it to act between two slices); `reset` does not restore it.
    static constexpr std::chrono::milliseconds defaultSlice = TurnBudget::slice;
    std::chrono::milliseconds slice() const { return m_slice; }
    void setSlice(std::chrono::milliseconds slice) { m_slice = slice; }

    // Marks the projects changed; a save follows `dirtyDelay()` later unless one is on its way.
    void setDirty();
    bool isDirty() const { return m_dirty; }

    // Writes the projects of the registry; false without a signed-in user, with no project to
    // write, or when the file cannot be written (logged). Never fails.
    QCoro::Task<bool> save();
    // Reads the file of the signed-in user into the registry (only into empty fields); false
    // without a user, for a file of another version or user, or at the first line that cannot
    // be read (logged; the projects read before it stay). Then allows site loading. Never fails.
    QCoro::Task<bool> load();
    // Deletes the file of the signed-in user; failures are ignored.
    QCoro::Task<> clear();

    // A pending save of the ending session is written now (while its user is still signed in).
    QCoro::Task<> flush();
    // Drops the dirty mark, and the reads of the last session with what they held back
    // (after sign-out nothing of the last user is written).
    void reset();

    // A read of projects into the registry starts; saves wait until it ends.
    Reading reading();
    // No read is under way and none was cut short: a save would write the registry.
    bool registryWhole() const { return m_readsUnderWay == 0 && !m_cut; }

    // The number of pauses the last write made (diagnostics and tests).
    int lastWritePauses() const { return m_lastWritePauses; }
    // A save is under way (its file may still be put in place).
    bool isSaving() const { return m_saving; }

    // What the session does with the file: at sign-out a pending save is written for the user
    // who is leaving; at every change of session the dirty mark and the registry's member
    // lists are dropped.
    static CorvaneSessionService sessionService();

Q_SIGNALS:
    // A save replaced the file.
    void saved(const QString &path, int records);

protected:
    QCoro::Task<> updater() override;

private:
    ProjectsFile();
    QCoro::Task<> runSaves(std::shared_ptr<Completer<bool>> first);
    QCoro::Task<bool> writeOnce();
    // The thread that writes and reads the file.
    static QThreadPool &writer();
    // A save found the registry not whole: none is written now.
    bool holdSave();
    void readEnded(quint64 epoch, bool whole);

    std::chrono::milliseconds m_dirtyDelay = defaultDirtyDelay;
    std::chrono::milliseconds m_slice = defaultSlice;
    bool m_dirty = false;
    bool m_saving = false;
    std::shared_ptr<Completer<bool>> m_nextSave;
    int m_lastWritePauses = 0;
    // The reads of this session (`reset` starts another): how many are under way, whether one
    // was cut short, and whether a save waits for them.
    quint64 m_epoch = 0;
    int m_readsUnderWay = 0;
    bool m_cut = false;
    bool m_heldSave = false;
};
