#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

// A folder of the user's that could not be resolved.
class FilePathError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The user's folders, resolved once per process, and paths inside the application-support folder.
//
// `settled()` starts the four folder queries on its first call and answers the shared result:
// the temporary, application-support, documents and cache folders, in that order. Every later
// call answers the same result, failed ones included. The getters answer an empty text until
// their folder has been resolved.
class FilePath
{
public:
    enum class Folder { temp, support, docs, cache };

    // Answers the folder's path, or an empty text when the platform cannot name it.
    using FolderQuery = std::function<QString(Folder)>;

    static QFuture<QStringList> settled();

    static QString tempDirectory();
    static QString supportDirectory();
    static QString docsDirectory();
    static QString cacheDirectory();

    // The application-support folder (only after `settled()`).
    static QString support();
    // `name` inside the application-support folder (only after `settled()`).
    static QString supportFile(const QString &name);

    // Moves what an earlier version kept in `oldFolder` (its support folder, with the database
    // in a "Corvane" folder inside) into `newFolder`: the database and its journal files (unless
    // the new folder has a database) and the projects files (each unless the new folder has
    // it); removes the old folders when they are left empty. Answers how many files moved.
    static int moveOldSupportFiles(const QString &oldFolder, const QString &newFolder);

    // Empties the cache folder (the pictures and pages kept from outside addresses); the
    // folder itself stays. Only after `settled()`; answers whether everything went.
    static bool clearCacheFolder();

    // Replaces the platform queries (tests) and forgets any earlier resolution, so that the
    // next `settled()` resolves again through `query`. An empty query restores the platform's.
    static void setFolderQuery(FolderQuery query);
};
