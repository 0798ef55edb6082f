/*
 * Resolves the user's four folders once and keeps the paths in process-wide state that the getters
 * read. `settled` has to run first: it asks the query in force for each folder and stores the
 * outcome in one shared future. Resolving the support folder through the platform's query also
 * creates it and brings over files from the older location. Replacing the query drops all of this,
 * so the next `settled` starts afresh.
 */
#include "utils/platform/file_path.h"

#include "framework/completer.h"
#include "framework/enum_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>
#include <stdexcept>

namespace {

// `settled` is null until the first resolution starts; the paths are filled one by one during it.
struct State
{
    FilePath::FolderQuery query;
    std::unique_ptr<Completer<QStringList>> settled;
    QString temp;
    QString support;
    QString docs;
    QString cache;
};

State &state()
{
    static State s;
    return s;
}

struct FolderInfo
{
    QStandardPaths::StandardLocation location;
    // How failures name the folder.
    const char *label;
};

const EnumTable<FilePath::Folder, FolderInfo> &folderTable()
{
    using F = FilePath::Folder;
    static const EnumTable<F, FolderInfo> table(
        "Folder",
        {
            {F::temp, "temp", {QStandardPaths::TempLocation, "temporary"}},
            {F::support, "support", {QStandardPaths::GenericDataLocation, "application-support"}},
            {F::docs, "docs", {QStandardPaths::DocumentsLocation, "documents"}},
            {F::cache, "cache", {QStandardPaths::CacheLocation, "cache"}},
        });
    return table;
}

// Gives an empty text when the folder cannot be named or, for the support folder, created;
// `settled` turns that into a failure.
QString platformFolder(FilePath::Folder folder)
{
    QString path = QStandardPaths::writableLocation(folderTable().info(folder).location);
    if (folder != FilePath::Folder::support || path.isEmpty())
        return path;
    // The support folder is one level named after the application in the user's data folder
    // ("~/.local/share/Corvane"), not the platform's organisation and application levels, which
    // both carry the client's name. It holds the files the client writes (projects files, the
    // database); the platform names it but does not create it.
    const QString old = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    path = QDir(path).filePath(QCoreApplication::applicationName());
    if (!QDir().mkpath(path))
        return {};
    // The two paths are equal when no organisation name is set. Moving a folder onto itself would
    // move nothing, and its last step would remove the new folder while it is still empty.
    if (old != path)
        FilePath::moveOldSupportFiles(old, path);
    return path;
}

} // namespace

QFuture<QStringList> FilePath::settled()
{
    State &s = state();
    // Success and failure are both kept, so a failed resolution is not tried again until
    // `setFolderQuery` resets it.
    if (s.settled)
        return s.settled->future();
    s.settled = std::make_unique<Completer<QStringList>>();
    const FolderQuery query = s.query ? s.query : FolderQuery(platformFolder);

    const Folder order[] = {Folder::temp, Folder::support, Folder::docs, Folder::cache};
    // Runs parallel to `order`: entry i receives the path of folder i, so both lists must change
    // together.
    QString *fields[] = {&s.temp, &s.support, &s.docs, &s.cache};
    QStringList folders;
    for (int i = 0; i < 4; ++i) {
        QString path;
        try {
            path = query(order[i]);
        } catch (...) {
            // Stops at the first failure but keeps the paths already stored: if docs fails, temp
            // and support are set while docs and cache stay empty.
            s.settled->fail(std::current_exception());
            return s.settled->future();
        }
        if (path.isEmpty()) {
            s.settled->fail(std::make_exception_ptr(
                FilePathError(std::string("The ") + folderTable().info(order[i]).label +
                              " folder could not be resolved")));
            return s.settled->future();
        }
        *fields[i] = path;
        folders.append(path);
    }
    s.settled->complete(folders);
    return s.settled->future();
}

QString FilePath::tempDirectory()
{
    return state().temp;
}
QString FilePath::supportDirectory()
{
    return state().support;
}
QString FilePath::docsDirectory()
{
    return state().docs;
}
QString FilePath::cacheDirectory()
{
    return state().cache;
}

QString FilePath::support()
{
    return state().support;
}

QString FilePath::supportFile(const QString &name)
{
    return QDir(state().support).filePath(name);
}

bool FilePath::clearCacheFolder()
{
    const QString folder = state().cache;
    // An empty path would make QDir stand for the working directory, whose contents would then be
    // deleted.
    if (folder.isEmpty())
        return false;
    QDir dir(folder);
    bool cleared = true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // `isDir` follows links, so a link to a folder is removed as a file and the folder it
        // points to keeps its contents.
        const bool removed = entry.isDir() && !entry.isSymLink()
                                 ? QDir(entry.filePath()).removeRecursively()
                                 : QFile::remove(entry.filePath());
        // One failed entry makes the answer false, but the remaining entries are still removed.
        cleared = cleared && removed;
    }
    return cleared;
}

int FilePath::moveOldSupportFiles(const QString &oldFolder, const QString &newFolder)
{
    const QDir from(oldFolder);
    const QDir to(newFolder);
    if (oldFolder.isEmpty() || !from.exists())
        return 0;
    int moved = 0;
    const auto move = [&moved](const QString &source, const QString &target) {
        // What the new folder holds already is newer than a leftover of the old one.
        if (QFile::exists(source) && !QFile::exists(target) && QFile::rename(source, target))
            ++moved;
    };
    // The database with its journal files, from the old "Corvane" folder inside.
    const QString database = QStringLiteral("db.sqlite");
    // Checked once, before the loop: the first pass moves `db.sqlite` itself, and a check on each
    // pass would then leave its journal files behind.
    if (!QFile::exists(to.filePath(database))) {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")}) {
            move(from.filePath(QStringLiteral("Corvane/") + database + suffix),
                 to.filePath(database + suffix));
        }
    }
    const QStringList projects =
        from.entryList({QStringLiteral("projects_*.txt")}, QDir::Files | QDir::Hidden);
    for (const QString &name : projects)
        move(from.filePath(name), to.filePath(name));
    // The old folders go when nothing else is left in them.
    QDir().rmdir(from.filePath(QStringLiteral("Corvane")));
    // Comes after the inner folder, because `rmdir` removes only empty folders; either call simply
    // fails when files remain.
    QDir().rmdir(oldFolder);
    return moved;
}

void FilePath::setFolderQuery(FolderQuery query)
{
    State &s = state();
    s.query = std::move(query);
    s.settled.reset();
    s.temp.clear();
    s.support.clear();
    s.docs.clear();
    s.cache.clear();
}
