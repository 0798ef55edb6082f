#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

// Raised when the preference file cannot be opened or read.
class PreferenceStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The key-value preference store: booleans, integers, doubles and texts under the
// application's keys, kept in an INI file.
//
// Reads and writes work on the in-memory copy, so a value written is answered at once; the
// file is written on a later turn of the event loop (or by `sync`). A typed getter answers
// none for an absent key and for a value that does not read as that type.
class PreferenceStore
{
public:
    // Opens (or creates) the INI file at `filePath`. Throws PreferenceStoreError when an
    // existing file cannot be read.
    explicit PreferenceStore(const QString &filePath);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore &) = delete;
    PreferenceStore &operator=(const PreferenceStore &) = delete;

    // The file the application keeps its preferences in ("preferences.ini" in the
    // application's configuration folder).
    static QString defaultFilePath();

    QString filePath() const;

    bool containsKey(const QString &key) const;
    QStringList keys() const;

    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;

    void setBool(const QString &key, bool value);
    void setInt(const QString &key, qint64 value);
    void setDouble(const QString &key, double value);
    void setString(const QString &key, const QString &value);
    void remove(const QString &key);

    // Writes pending changes and reads what the file holds now (another process, or an
    // edit while the application was away). Throws PreferenceStoreError when the file
    // cannot be read or written.
    void reload();

    // Writes pending changes now. Throws PreferenceStoreError when the file cannot be written.
    void sync();

private:
    void checkStatus(const char *what) const;

    std::unique_ptr<QSettings> m_settings;
};
