/*
 * Wraps a QSettings INI file so that its failures become exceptions and its loosely typed values
 * become optionals of one definite type. The constructor makes sure of the folder, opens the file
 * and checks the status. Setters then change the in-memory state, and reload and sync exchange it
 * with the file and check the status again. A failed write therefore shows up at one of those two
 * calls, not at the setter.
 */
#include "utils/settings/preference_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

PreferenceStore::PreferenceStore(const QString &filePath)
{
    const QFileInfo info(filePath);
    // A missing file passes this test, since a first start has none; an existing unreadable one is
    // refused before QSettings is created.
    if (info.exists() && !info.isReadable())
        throw PreferenceStoreError(
            QStringLiteral("Preference file %1 cannot be read").arg(filePath).toStdString());
    // The folder has to exist before a new file can be written into it.
    QDir().mkpath(info.absolutePath());
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    // QSettings reports problems through its status rather than by throwing, so it is asked right
    // after opening.
    checkStatus("read");
}

PreferenceStore::~PreferenceStore() = default;

QString PreferenceStore::defaultFilePath()
{
    // The platform folder depends on the application's name, which must be set before this is
    // called.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/preferences.ini");
}

QString PreferenceStore::filePath() const
{
    return m_settings->fileName();
}

bool PreferenceStore::containsKey(const QString &key) const
{
    return m_settings->contains(key);
}

QStringList PreferenceStore::keys() const
{
    return m_settings->allKeys();
}

// The INI file keeps no types: every value comes back as text, so each getter parses it
// strictly and answers none for a value of another type.

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    // A value set during this run may still be a real bool, while one parsed from the file is
    // text; both forms are accepted.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString();
    // The match is exact: "True" and "1" give none.
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid() || value.typeId() == QMetaType::Bool)
        return std::nullopt;
    bool ok = false;
    // Surrounding blanks are ignored, so " 42 " gives 42, while "4.5" and a number too large for
    // 64 bits clear ok and give none.
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<double> PreferenceStore::getDouble(const QString &key) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid() || value.typeId() == QMetaType::Bool)
        return std::nullopt;
    bool ok = false;
    // Whole numbers are accepted too: "3" gives 3.0.
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    // A text that holds commas is read back by QSettings as a list when it was written by
    // hand; join it again so the text is what was stored.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void PreferenceStore::setBool(const QString &key, bool value)
{
    m_settings->setValue(key, value);
}

void PreferenceStore::setInt(const QString &key, qint64 value)
{
    m_settings->setValue(key, value);
}

void PreferenceStore::setDouble(const QString &key, double value)
{
    m_settings->setValue(key, value);
}

void PreferenceStore::setString(const QString &key, const QString &value)
{
    m_settings->setValue(key, value);
}

void PreferenceStore::remove(const QString &key)
{
    // QSettings also removes keys nested below this one: removing "a" takes "a/b" with it.
    m_settings->remove(key);
}

void PreferenceStore::reload()
{
    // QSettings::sync works in both directions, writing pending changes and picking up outside
    // edits, so this differs from sync() only in the word used in the error.
    m_settings->sync();
    checkStatus("reload");
}

void PreferenceStore::sync()
{
    m_settings->sync();
    checkStatus("write");
}

// Turns the QSettings status into an exception; `what` names the failed operation in its message.
void PreferenceStore::checkStatus(const char *what) const
{
    switch (m_settings->status()) {
    case QSettings::NoError:
        return;
    case QSettings::AccessError:
        throw PreferenceStoreError(QStringLiteral("Preference store %1 error: no access to %2")
                                       .arg(QLatin1String(what), m_settings->fileName())
                                       .toStdString());
    case QSettings::FormatError:
        throw PreferenceStoreError(QStringLiteral("Preference store %1 error: %2 is malformed")
                                       .arg(QLatin1String(what), m_settings->fileName())
                                       .toStdString());
    }
}
