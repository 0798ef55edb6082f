/*
 * Loads the preference store, answers preferences from it and tells listeners when something
 * changes. Construction fills in missing dependencies and runs init, which opens the store,
 * migrates it and fills the date caches before `settled` completes. A setter hands its new and old
 * values to a shared helper, which keeps default values out of the store and announces the change.
 * Lifecycle changes enter separately: a return from the paused state reloads the file and notifies
 * widely. Theme changes have their own path, which writes the file at once.
 */
#include "utils/settings/settings.h"

#include "database/database.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "utils/extensions/date_format_prefs.h"
#include "utils/platform/palette_brightness.h"
#include "utils/settings/preference_store.h"

#include <QCoroTask>
#include <QGuiApplication>

namespace {

// A diagnostic log row, not waited for; the database reports its own failures.
void writeLogRowToDatabase(const QString &type, const Json &data)
{
    LogEntryOptions options;
    options.data = DataValue(data);
    detached(Database::instance().insertLogEntry(type, std::move(options)),
             QStringLiteral("Writing a log row"));
}

// Replaces just the empty callbacks, so later code can call them without testing. Brightness is
// left alone here because the constructor chooses its fallback.
Settings::Dependencies withDefaults(Settings::Dependencies deps)
{
    if (!deps.openStore)
        deps.openStore = [] {
            return std::make_unique<PreferenceStore>(PreferenceStore::defaultFilePath());
        };
    if (!deps.checkConnection)
        deps.checkConnection = [] {};
    if (!deps.writeLogRow)
        deps.writeLogRow = writeLogRowToDatabase;
    if (!deps.runningVersion)
        deps.runningVersion = [] { return QString(); };
    if (!deps.now)
        deps.now = [] { return QDateTime::currentDateTime(); };
    return deps;
}

} // namespace

Settings::Settings(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(withDefaults(std::move(dependencies)))
{
    // A supplied brightness object is borrowed and must outlive this object; the fallback is owned
    // through m_ownBrightness.
    if (m_deps.brightness) {
        m_brightness = m_deps.brightness;
    } else {
        m_ownBrightness = std::make_unique<PaletteBrightness>();
        m_brightness = m_ownBrightness.get();
    }
    m_silenceTimer.setSingleShot(true);
    connect(&m_silenceTimer, &QTimer::timeout, this, &Settings::checkSilenceAlarmExpired);
    // The future is taken before init runs, and init then completes or fails it. A store that
    // cannot be opened thus shows up in `settled`, not as an exception from the constructor.
    m_settled = m_initDone.future();
    init();
}

// Defined here because the header only forward-declares PreferenceStore, and unique_ptr needs the
// complete type to delete it.
Settings::~Settings() = default;

namespace {

Settings::Dependencies &sharedDependencies()
{
    static Settings::Dependencies dependencies;
    return dependencies;
}

} // namespace

Settings &Settings::instance()
{
    // Allocated and not deleted here, so static destruction at exit does not tear it down while
    // other objects may still use it.
    static Settings *shared = new Settings(sharedDependencies());
    return *shared;
}

void Settings::setSharedDependencies(Dependencies dependencies)
{
    // The shared instance takes a copy when it is created, so a call made after the first
    // instance() does not reach it.
    sharedDependencies() = std::move(dependencies);
}

const QStringList &Settings::removedSettings()
{
    static const QStringList keys{QStringLiteral("cShowDevButtons")};
    return keys;
}

void Settings::init()
{
    // On failure m_prefs stays null: the read helpers then answer as if keys were absent and the
    // write helpers drop their values.
    try {
        m_prefs = m_deps.openStore();
    } catch (...) {
        Log::error(std::current_exception());
        m_initDone.fail(std::current_exception());
        return;
    }
    // An absent mark counts as 0, so a new file is migrated as well; once 1 is stored, later
    // starts skip this.
    if (m_prefs->getInt(QStringLiteral("_V_")).value_or(0) != 1)
        migrate();
    // These getters read the store, so this has to follow opening and migration.
    setDateFormatCaches(showVerboseTime(), h24(), weekStart());
    if (m_deps.followApplicationState) {
        // The cast gives null when there is no GUI application, and lifecycle states are then not
        // followed.
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            connect(app, &QGuiApplication::applicationStateChanged, this,
                    [this](Qt::ApplicationState state) {
                        didChangeAppLifecycleState(appLifecycleStateFrom(state));
                    });
    }
    // Set before completion, so whoever waits for `settled` sees this value and not the member's
    // initial 1.
    m_defaultScale = 0.6;
    m_initDone.complete();
}

void Settings::migrate()
{
    for (const QString &key : removedSettings())
        m_prefs->remove(key);
    m_prefs->setInt(QStringLiteral("_V_"), 1);
}

void Settings::setDateFormatCaches(bool verboseTime, bool h24, int weekStart)
{
    // The date texts read these without a Settings object.
    DateFormatPrefs::setShowVerboseTime(verboseTime);
    DateFormatPrefs::setH24(h24);
    DateFormatPrefs::setWorkWeek(weekStart);
}

void Settings::notifyEveryone()
{
    m_calendarGroup.notifyListeners();
    m_eventCardGroup.notifyListeners();
    m_devButtonsGroup.notifyListeners();
    m_scaleGroup.notifyListeners();
    Q_EMIT changed();
}

// Going from paused to resumed checks the connection, schedules a reload and logs the change.
// Resumed without an earlier pause checks the connection but does not reload.
void Settings::didChangeAppLifecycleState(AppLifecycleState state)
{
    if (state == AppLifecycleState::paused)
        m_paused = true;
    if (state == AppLifecycleState::resumed) {
        m_deps.checkConnection();
        if (m_paused) {
            m_paused = false;
            // The reload waits for a later turn of the event loop. Passing `this` as context
            // cancels it if the object is destroyed first.
            QTimer::singleShot(0, this, [this] {
                if (!m_prefs)
                    return;
                try {
                    // If this throws, the error is logged and listeners are not notified.
                    m_prefs->reload();
                } catch (...) {
                    Log::error(std::current_exception());
                    return;
                }
                notifyEveryone();
            });
        }
    }
    // A repeated state adds no log row, though the connection check above has already run for it.
    if (m_lastState == state)
        return;
    Json data = Json::object();
    // The first state has no predecessor and is logged with the text "null".
    data["last"] = toStd(m_lastState ? enumName(*m_lastState) : QStringLiteral("null"));
    data["state"] = toStd(enumName(state));
    m_deps.writeLogRow(QStringLiteral("state"), data);
    m_lastState = state;
}

QFuture<void> Settings::logEvent(const Json &parameters)
{
    Q_UNUSED(parameters);
    return QtFuture::makeReadyFuture();
}

ThemeMode Settings::themeMode() const
{
    // Only a fixed theme is stored; an absent or unknown text reads as the platform's.
    return enumTable<ThemeMode>()
        .fromName(readString(QStringLiteral("themeMode")).value_or(QString()))
        .value_or(ThemeMode::system);
}

// Unlike the other setters here, this one writes the file immediately. A write failure is not
// thrown to the caller: it is logged and carried by `settled`, while the new mode stays in memory
// and listeners are still told.
void Settings::setThemeMode(ThemeMode mode)
{
    if (!m_prefs || mode == themeMode())
        return;
    const QString key = QStringLiteral("themeMode");
    // Following the platform is expressed by the key's absence, which themeMode() reads back as
    // system.
    if (mode == ThemeMode::system)
        m_prefs->remove(key);
    else
        m_prefs->setString(key, enumName(mode));
    // Whoever waits for the preferences next also waits for this write.
    Completer<void> write;
    try {
        m_prefs->sync();
        write.complete();
    } catch (...) {
        Log::error(std::current_exception());
        write.fail(std::current_exception());
    }
    m_settled = write.future();
    Q_EMIT changed();
    m_themeGroup.notifyListeners();
}

bool Settings::isDarkMode() const
{
    switch (themeMode()) {
    case ThemeMode::light:
        return false;
    case ThemeMode::dark:
        return true;
    case ThemeMode::system:
        break;
    }
    // The platform is asked only when no fixed theme is chosen.
    return m_brightness->isDark();
}

void Settings::themeModeChanged()
{
    // With a fixed light or dark theme, a change of platform brightness alters nothing on screen,
    // so nobody is notified.
    if (themeMode() != ThemeMode::system)
        return;
    Q_EMIT changed();
    m_themeGroup.notifyListeners();
}

// Reading and writing. Until the store is loaded every key reads as absent and writes are
// dropped, so an early caller gets the defaults instead of a crash.

bool Settings::readBool(const QString &key) const
{
    // An absent key, a value that is not a boolean and an unloaded store all read as false.
    return m_prefs ? m_prefs->getBool(key).value_or(false) : false;
}

std::optional<qint64> Settings::readInt(const QString &key) const
{
    return m_prefs ? m_prefs->getInt(key) : std::nullopt;
}

std::optional<QString> Settings::readString(const QString &key) const
{
    return m_prefs ? m_prefs->getString(key) : std::nullopt;
}

void Settings::calendarGroupCheck(Groups groups)
{
    // Calendar-layout changes redraw every loaded day even when the value stays, so a day
    // that was drawn under a stale value catches up.
    for (ChangeNotifier *group : groups) {
        // Groups are recognised by address, and the return keeps the signal to one per call.
        if (group == &m_calendarGroup) {
            Q_EMIT notifyAllDays();
            return;
        }
    }
}

// Only true is stored; false is the absence of the key, matching readBool. The caller supplies
// `old`, so it must be the value currently in effect.
void Settings::boolSet(const QString &key, bool value, bool old, Groups groups)
{
    // Placed before the equality test so that setting an unchanged calendar preference still
    // signals the days.
    calendarGroupCheck(groups);
    if (value == old || !m_prefs)
        return;
    if (value)
        m_prefs->setBool(key, true);
    else
        m_prefs->remove(key);
    Q_EMIT changed();
    notifyLater();
}

// A value equal to the default is removed instead of stored: with a default of 1, setting 1 over a
// stored 3 deletes the key. Callers must pass the same default that their getter falls back to.
void Settings::intSet(const QString &key, qint64 value, qint64 old, qint64 defaultValue,
                      Groups groups)
{
    calendarGroupCheck(groups);
    if (value == old || !m_prefs)
        return;
    if (value == defaultValue)
        m_prefs->remove(key);
    else
        m_prefs->setInt(key, value);
    Q_EMIT changed();
    notifyLater();
}

// Serves the last-service key alone and, unlike the other helpers, emits no `changed`. The name
// "calendar" is represented by the key's absence.
void Settings::stringSet(const QString &value, const QString &old, Groups groups)
{
    calendarGroupCheck(groups);
    if (value == old || !m_prefs)
        return;
    const QString key = QStringLiteral("cLastService");
    if (value == QLatin1String("calendar"))
        m_prefs->remove(key);
    else
        m_prefs->setString(key, value);
}

// Serves the scale key alone. Its groups are notified directly within the call, and no deferred
// notification is scheduled.
void Settings::doubleSet(Groups groups, double value, double old, double defaultValue)
{
    calendarGroupCheck(groups);
    if (value == old || !m_prefs)
        return;
    const QString key = QStringLiteral("cScale");
    if (value != defaultValue)
        m_prefs->setDouble(key, value);
    else
        m_prefs->remove(key);
    Q_EMIT changed();
    for (ChangeNotifier *group : groups)
        group->notifyListeners();
}

// Three successful boolSet calls in one turn emit `changed` three times at once and then once more
// from here, not three times more.
void Settings::notifyLater()
{
    // All changes of one turn of the event loop share one deferred notification.
    if (m_notifyPending)
        return;
    m_notifyPending = true;
    QTimer::singleShot(0, this, &Settings::runDeferredNotification);
}

void Settings::runDeferredNotification()
{
    // Cleared before emitting, so a listener that sets another preference can schedule a new
    // notification instead of having it swallowed.
    m_notifyPending = false;
    Q_EMIT changed();
}
