// The getters and setters of the individual preference keys.

#include "utils/settings/event_settings_data.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"

#include <stdexcept>

namespace {

// These texts are the names the values are stored under, so changing one makes the getter miss
// what was saved earlier. A constant's name need not match its text, as with "cRONs" below; the
// text is what counts.
const QString kVersion = QStringLiteral("version");
const QString kH24 = QStringLiteral("h24");
const QString kWorkWeek = QStringLiteral("workWeek");
const QString kShowVerboseTime = QStringLiteral("cShowVerboseTime");
const QString kScale = QStringLiteral("cScale");
const QString kFullScreen = QStringLiteral("cFullScreen");
const QString kEnableAllServices = QStringLiteral("cEnableAllServices");
const QString kLogSiteCalls = QStringLiteral("cLogSiteCalls");
const QString kLogSiteResults = QStringLiteral("cLogSiteResults");
const QString kRemoveOldNotifications = QStringLiteral("cRONs");
const QString kSilenceAlarm = QStringLiteral("cSilenceAlarm");
const QString kSilenceAlarmUntil = QStringLiteral("cSilenceAlarmUntil");
const QString kClearCacheOnStart = QStringLiteral("clearCacheOnStart");
const QString kCurrentService = QStringLiteral("cCurrentService");
const QString kLastService = QStringLiteral("cLastService");
const QString kSiteWebViewType = QStringLiteral("cSiteWebViewType");
// Holds one comma-separated text of service ids and choice letters in turn, read by
// serviceWebViewMap() and rewritten by setUseServiceMobileUrl().
const QString kUseServiceMobile = QStringLiteral("cUseServiceMobile");
const QString kCalType = QStringLiteral("cCalType");
const QString kCalendarFilterType = QStringLiteral("cCalendarFilterType");
const QString kShowPassedToday = QStringLiteral("cShowPassedToday");
const QString kShowMemos = QStringLiteral("cShowMemos");
const QString kShowAllDayEvents = QStringLiteral("cShowAllDayEvents");
const QString kShowProject = QStringLiteral("cShowProject");
const QString kShowAttendees = QStringLiteral("cShowAttendees");
const QString kShowAttendeePictures = QStringLiteral("cShowAttendeePictures");
const QString kShowDuration = QStringLiteral("cShowDuration");
const QString kShowEntireAgenda = QStringLiteral("cShowEntireAgenda");
const QString kShowEntireMemo = QStringLiteral("cShowEntireMemo");
const QString kShowLocation = QStringLiteral("cShowLocation");
const QString kShowIconBar = QStringLiteral("cShowIconBar");
const QString kHideOthers = QStringLiteral("cHideOthers");
const QString kHideDeclined = QStringLiteral("cHideDeclined");
const QString kShowToolbox = QStringLiteral("cShowToolbox");
const QString kShowDevFloatingTop = QStringLiteral("cShowDevFloatingTop");
const QString kShowDevFloatingTextButton = QStringLiteral("cShowDevFloatingTextButton");
const QString kShowDevFloatingThemeButton = QStringLiteral("cShowDevFloatingThemeButton");
const QString kTextScaleFactor = QStringLiteral("cTextScaleFactor");
const QString kNoThrumlad = QStringLiteral("cNoThrumlad");

const QString kDefaultLastService = QStringLiteral("calender");

// A stored index that names no member reads as the default member.
template <typename Enum> Enum enumAt(std::optional<qint64> index, Enum defaultValue)
{
    // An absent index gives the default too, so the getters built on this return a valid member
    // whatever the store holds.
    return index ? enumTable<Enum>().fromIndex(*index).value_or(defaultValue) : defaultValue;
}

} // namespace

// General preferences.

QString Settings::version() const
{
    return readString(kVersion).value_or(QString());
}

void Settings::setVersion(const QString &version)
{
    // An absent version differs from every text, even the empty one, so the first call writes the
    // key. Without a store the call does nothing.
    if (m_prefs && readString(kVersion) != version)
        m_prefs->setString(kVersion, version);
}

bool Settings::h24() const
{
    return readBool(kH24);
}

void Settings::setH24(bool value)
{
    // The new value is passed in directly because it is not stored yet: h24() would still return
    // the old one here. The caches are therefore up to date before boolSet is given the calendar
    // group.
    setDateFormatCaches(showVerboseTime(), value, weekStart());
    boolSet(kH24, value, h24(), {&m_calendarGroup});
}

int Settings::weekStart() const
{
    // The fallback 1 is the same default that setWeekStart() hands to intSet and that
    // forgetCalendarPrefs() goes back to; keep the three equal.
    return static_cast<int>(readInt(kWorkWeek).value_or(1));
}

void Settings::setWeekStart(int value)
{
    intSet(kWorkWeek, value, weekStart(), 1, {&m_calendarGroup});
    // Runs after the write and reads all three settings back, so the caches follow what the
    // getters now report and not the raw argument.
    setDateFormatCaches(showVerboseTime(), h24(), weekStart());
}

bool Settings::showVerboseTime() const
{
    return readBool(kShowVerboseTime);
}

void Settings::setShowVerboseTime(bool value)
{
    boolSet(kShowVerboseTime, value, showVerboseTime(), {&m_eventCardGroup});
    setDateFormatCaches(showVerboseTime(), h24(), weekStart());
}

double Settings::scale() const
{
    // A missing store and a missing value both give m_defaultScale, so callers get a usable number
    // before preferences exist.
    return m_prefs ? m_prefs->getDouble(kScale).value_or(m_defaultScale) : m_defaultScale;
}

void Settings::setScale(double value)
{
    doubleSet({&m_scaleGroup}, value, scale(), m_defaultScale);
}

bool Settings::fullScreen() const
{
    return readBool(kFullScreen);
}

void Settings::setFullScreen(bool value)
{
    boolSet(kFullScreen, value, fullScreen(),
            {&m_eventCardGroup, &m_calendarGroup, &m_devButtonsGroup});
}

bool Settings::enableAllServices() const
{
    return readBool(kEnableAllServices);
}

void Settings::setEnableAllServices(bool value)
{
    boolSet(kEnableAllServices, value, enableAllServices(), {});
}

bool Settings::logSiteCalls() const
{
    return readBool(kLogSiteCalls);
}

void Settings::setLogSiteCalls(bool value)
{
    boolSet(kLogSiteCalls, value, logSiteCalls(), {});
}

bool Settings::logSiteResults() const
{
    return readBool(kLogSiteResults);
}

void Settings::setLogSiteResults(bool value)
{
    boolSet(kLogSiteResults, value, logSiteResults(), {});
}

bool Settings::removeOldNotifications() const
{
    return readBool(kRemoveOldNotifications);
}

void Settings::setRemoveOldNotifications(bool value)
{
    boolSet(kRemoveOldNotifications, value, removeOldNotifications(), {&m_eventCardGroup});
}

bool Settings::clearCacheOnStart() const
{
    return readBool(kClearCacheOnStart);
}

void Settings::setClearCacheOnStart(bool value)
{
    boolSet(kClearCacheOnStart, value, readBool(kClearCacheOnStart), {});
}

// Alarm silence.

bool Settings::silenceAlarm()
{
    // The end time is checked before the flag is read, so a silence that has run out reads as
    // false even if the timer has not fired yet. This getter can therefore remove keys and send a
    // notification, which is why it is not const.
    checkSilenceAlarmExpired();
    return readBool(kSilenceAlarm);
}

std::optional<QDateTime> Settings::silenceAlarmUntil() const
{
    // The end is kept as milliseconds since the epoch. An absent key and a stored 0 both mean that
    // there is no end time.
    const qint64 until = readInt(kSilenceAlarmUntil).value_or(0);
    if (until == 0)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(until);
}

// Stores the flag and its end time together, then lets checkSilenceAlarmExpired() set the timer to
// match. Passing on without a time gives a silence that lasts until it is switched off.
void Settings::setSilenceAlarm(bool on, std::optional<QDateTime> until)
{
    // The old state must be read before anything is written, as it decides below whether to
    // notify. silenceAlarm() also clears a silence that has already expired, so the comparison
    // starts from the state that really holds.
    const bool old = silenceAlarm();
    const std::optional<QDateTime> oldUntil = silenceAlarmUntil();
    qint64 untilMs = until ? until->toMSecsSinceEpoch() : 0;
    // An end already in the past turns the request into "off": at 10:00, a call with on = true and
    // an end of 09:59 leaves on false and untilMs 0, so both keys are removed below.
    if (until && *until < m_deps.now()) {
        untilMs = 0;
        on = false;
    }
    if (m_prefs) {
        // Off is stored as an absent key, never as a stored false.
        if (on)
            m_prefs->setBool(kSilenceAlarm, true);
        else
            m_prefs->remove(kSilenceAlarm);
        // Zero and negative times are removed, in step with the check below, which treats any end
        // under 1 as no end.
        if (untilMs < 1)
            m_prefs->remove(kSilenceAlarmUntil);
        else
            m_prefs->setInt(kSilenceAlarmUntil, untilMs);
    }
    if (old != on || !oldUntil || oldUntil->toMSecsSinceEpoch() != untilMs)
        notifyLater();
    // Starts the timer for a new end time, or stops one left over from an earlier silence. An end
    // equal to the current moment passes the test above and is cleared here at once.
    checkSilenceAlarmExpired();
}

// Brings the timer and the stored keys in line with the clock. It leaves the timer stopped when
// the alarm is not silenced, when the silence has no end, or when the end has been reached;
// otherwise it arms the timer. It can be called at any time and as often as needed.
void Settings::checkSilenceAlarmExpired()
{
    if (!readBool(kSilenceAlarm)) {
        m_silenceTimer.stop();
        return;
    }
    const qint64 until = readInt(kSilenceAlarmUntil).value_or(0);
    // A silence without an end has nothing to wait for, so the flag stays set and no timer runs.
    if (until < 1) {
        m_silenceTimer.stop();
        return;
    }
    // The span stays in 64 bits until it has been capped: 30 days are 2,592,000,000 ms, more than
    // the 2,147,483,647 an int can hold, so casting to int before qMin would give a wrong wait.
    const qint64 remaining = until - m_deps.now().toMSecsSinceEpoch();
    if (remaining <= 0) {
        m_silenceTimer.stop();
        // Both keys go together; an end time left behind would be reported by silenceAlarmUntil()
        // although the silence is over.
        m_prefs->remove(kSilenceAlarm);
        m_prefs->remove(kSilenceAlarmUntil);
        notifyLater();
        return;
    }
    // A timer cannot wait longer than about 24 days; a farther end is reached in steps of
    // at most a day, each run of this check arming the next.
    m_silenceTimer.start(static_cast<int>(qMin(remaining, maxSilenceTimerWaitMs)));
}

std::optional<qint64> Settings::silenceTimerWaitMs() const
{
    // Gives the length of the current timer step, not the time left in it and not the whole
    // remaining silence. An idle timer gives no value.
    if (!m_silenceTimer.isActive())
        return std::nullopt;
    return m_silenceTimer.interval();
}

void Settings::setCalendarPrefs(const Json &prefs)
{
    const auto weekStart = prefs.find("weekStart");
    // A missing entry and a wrong type are refused alike. A number written as 1.0 is a
    // floating-point value in the JSON library and also throws.
    if (weekStart == prefs.end() || !weekStart->is_number_integer())
        throw std::invalid_argument("calendar preference weekStart is not an integer");
    setWeekStart(weekStart->get<int>());
    const auto h24 = prefs.find("h24");
    if (h24 == prefs.end() || !h24->is_boolean())
        throw std::invalid_argument("calendar preference h24 is not a boolean");
    setH24(h24->get<bool>());
}

void Settings::forgetCalendarPrefs()
{
    // Goes through the ordinary setters, so the date format caches are refreshed along with the
    // stored values.
    setWeekStart(1);
    setH24(false);
}

// Sections and web pages.

ServiceType Settings::currentService() const
{
    // The section is stored by name; an absent or unknown name reads as calendar.
    return enumTable<ServiceType>()
        .fromName(readString(kCurrentService).value_or(QString()))
        .value_or(ServiceType::calendar);
}

void Settings::setCurrentService(ServiceType service)
{
    if (!m_prefs || service == currentService())
        return;
    // The default is stored as an absent key, which currentService() reads back as calendar. The
    // two must name the same member, or choosing the default would read back as something else.
    if (service == ServiceType::calendar)
        m_prefs->remove(kCurrentService);
    else
        m_prefs->setString(kCurrentService, enumName(service));
}

QString Settings::lastService() const
{
    return readString(kLastService).value_or(kDefaultLastService);
}

void Settings::setLastService(const QString &name)
{
    stringSet(name, lastService(), {});
}

CorvaneWebViewType Settings::corvaneWebViewType() const
{
    return enumAt(readInt(kSiteWebViewType), CorvaneWebViewType::ask);
}

void Settings::setCorvaneWebViewType(CorvaneWebViewType type)
{
    // The member's numeric value is what gets stored, so renumbering the members would change the
    // meaning of settings already saved.
    intSet(kSiteWebViewType, static_cast<int>(type), static_cast<int>(corvaneWebViewType()), 0, {});
}

// Parses the stored text on the first call and keeps the result. The reference returned is to the
// cached list itself, which setUseServiceMobileUrl() edits in place before writing it back.
QList<QPair<ServiceType, CorvaneWebViewType>> &Settings::serviceWebViewMap()
{
    if (!m_serviceWebViewMap) {
        QList<QPair<ServiceType, CorvaneWebViewType>> map;
        // Ids and letters are told apart by position alone, so empty parts must be kept:
        // "id1,,id2,x" has to give four items, or id2 would be taken for the letter of id1. An
        // absent or empty text gives one empty item, and the loop does not run.
        const QStringList items = readString(kUseServiceMobile)
                                      .value_or(QString())
                                      .split(QLatin1Char(','), Qt::KeepEmptyParts);
        // Whole pairs only: a last code without its letter is dropped.
        for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
            // An id that is not known is skipped together with its letter, and the pairs after it
            // still line up.
            const auto it = ServiceTypes::stringIdMap().constFind(items[i]);
            if (it == ServiceTypes::stringIdMap().constEnd())
                continue;
            const QString letter = items[i + 1];
            // An unknown letter becomes ask, so the list can hold ask entries even though the
            // setter never adds one.
            const CorvaneWebViewType choice =
                enumTable<CorvaneWebViewType>()
                    .find([&letter](const auto &row) {
                        return letter == QLatin1String(row.info.letter);
                    })
                    .value_or(CorvaneWebViewType::ask);
            // A repeated id keeps its first place in the list but takes the last choice, so the
            // list has at most one entry per service.
            bool replaced = false;
            for (auto &entry : map) {
                if (entry.first == *it) {
                    entry.second = choice;
                    replaced = true;
                }
            }
            if (!replaced)
                map.append({*it, choice});
        }
        m_serviceWebViewMap = map;
    }
    return *m_serviceWebViewMap;
}

CorvaneWebViewType Settings::useServiceMobileUrl(ServiceType service)
{
    // A service without an entry reads as ask, which is why the setter can drop entries instead of
    // storing that choice.
    for (const auto &entry : serviceWebViewMap())
        if (entry.first == service)
            return entry.second;
    return CorvaneWebViewType::ask;
}

void Settings::setUseServiceMobileUrl(ServiceType service, CorvaneWebViewType choice)
{
    // This comparison also loads the list on first use, so the edit below starts from the saved
    // pairs and does not lose them.
    if (!m_prefs || choice == useServiceMobileUrl(service))
        return;
    auto &map = serviceWebViewMap();
    if (choice == CorvaneWebViewType::ask) {
        map.removeIf([service](const auto &entry) { return entry.first == service; });
    } else {
        bool replaced = false;
        for (auto &entry : map) {
            if (entry.first == service) {
                entry.second = choice;
                replaced = true;
            }
        }
        if (!replaced)
            map.append({service, choice});
    }
    // The whole text is rebuilt from the list on each change, so pairs that the parser skipped
    // disappear from the store at the first write.
    QStringList items;
    for (const auto &entry : map) {
        // Leaves out entries that the parser turned into ask because of an unknown letter; they
        // read as ask without being stored.
        if (entry.second == CorvaneWebViewType::ask)
            continue;
        items << ServiceTypes::stringId(entry.first)
              << QLatin1String(enumTable<CorvaneWebViewType>().info(entry.second).letter);
    }
    // With no entries left this stores an empty text, which parses back to an empty list.
    m_prefs->setString(kUseServiceMobile, items.join(QLatin1Char(',')));
    Q_EMIT changed();
}

// Calendar view and display flags.

CalendarType Settings::calendarType() const
{
    // An absent or unknown name reads as agenda, the member that setCalendarType() stores by
    // removing the key.
    return enumTable<CalendarType>()
        .fromName(readString(kCalType).value_or(QString()))
        .value_or(CalendarType::agenda);
}

void Settings::setCalendarType(CalendarType type)
{
    if (!m_prefs || type == calendarType())
        return;
    if (type == CalendarType::agenda)
        m_prefs->remove(kCalType);
    else
        m_prefs->setString(kCalType, enumName(type));
    notifyLater();
}

CalendarFilterType Settings::calendarFilterType() const
{
    return enumAt(readInt(kCalendarFilterType), CalendarFilterType::all);
}

void Settings::setCalendarFilterType(CalendarFilterType type)
{
    const CalendarFilterType old = calendarFilterType();
    if (type == old)
        return;
    intSet(kCalendarFilterType, static_cast<int>(type), static_cast<int>(old), 0,
           {&m_calendarGroup});
}

// Defines a getter and setter pair for one yes/no key. The setter passes the getter's result to
// boolSet as the old value, and whatever follows the key becomes the list of groups. The macro is
// undefined after its last use.
#define CORVANE_FLAG(getter, setter, key, ...)                                                     \
    bool Settings::getter() const                                                                  \
    {                                                                                              \
        return readBool(key);                                                                      \
    }                                                                                              \
    void Settings::setter(bool value)                                                              \
    {                                                                                              \
        boolSet(key, value, getter(), {__VA_ARGS__});                                              \
    }

// A new flag needs a key constant above, both declarations in the class and a line here. If it
// should also follow calendarSet(), it must be added there by hand.
CORVANE_FLAG(showPassedToday, setShowPassedToday, kShowPassedToday, &m_calendarGroup)
CORVANE_FLAG(showMemos, setShowMemos, kShowMemos, &m_calendarGroup)
CORVANE_FLAG(showAllDayEvents, setShowAllDayEvents, kShowAllDayEvents, &m_calendarGroup)
CORVANE_FLAG(showProject, setShowProject, kShowProject, &m_eventCardGroup)
CORVANE_FLAG(showAttendees, setShowAttendees, kShowAttendees, &m_eventCardGroup)
CORVANE_FLAG(showAttendeePictures, setShowAttendeePictures, kShowAttendeePictures,
             &m_eventCardGroup)
CORVANE_FLAG(showDuration, setShowDuration, kShowDuration, &m_eventCardGroup)
CORVANE_FLAG(showEntireAgenda, setShowEntireAgenda, kShowEntireAgenda, &m_eventCardGroup)
CORVANE_FLAG(showEntireMemo, setShowEntireMemo, kShowEntireMemo, &m_eventCardGroup)
CORVANE_FLAG(showLocation, setShowLocation, kShowLocation, &m_eventCardGroup)
CORVANE_FLAG(showIconBar, setShowIconBar, kShowIconBar, &m_eventCardGroup)
CORVANE_FLAG(hideOthers, setHideOthers, kHideOthers, &m_calendarGroup)
CORVANE_FLAG(hideDeclined, setHideDeclined, kHideDeclined, &m_calendarGroup)
CORVANE_FLAG(showToolbox, setShowToolbox, kShowToolbox, &m_calendarGroup)

#undef CORVANE_FLAG

void Settings::calendarSet(bool on)
{
    // Each flag goes through its own setter, so it is compared and stored separately. showToolbox
    // is left out on purpose of scope: calling this does not change it.
    setShowPassedToday(on);
    setShowMemos(on);
    setShowAllDayEvents(on);
    setShowProject(on);
    setShowAttendees(on);
    setShowAttendeePictures(on);
    setShowDuration(on);
    setShowEntireAgenda(on);
    setShowEntireMemo(on);
    setShowLocation(on);
    setShowIconBar(on);
    setHideOthers(on);
    setHideDeclined(on);
}

void Settings::calendarReset()
{
    // The argument is worked out completely before the first setter runs, so the flags changed
    // along the way cannot influence the value given to the rest.
    calendarSet(EventSettingsData::copyWith(*this).isCalendarAll());
}

// Developer preferences.

bool Settings::showDevFloatingTop()
{
    // Read from the store once and then served from memory, so a change made to the key by another
    // route is not seen here.
    if (!m_showDevFloatingTop)
        m_showDevFloatingTop = readBool(kShowDevFloatingTop);
    return *m_showDevFloatingTop;
}

void Settings::setShowDevFloatingTop(bool value)
{
    boolSet(kShowDevFloatingTop, value, showDevFloatingTop(),
            {&m_calendarGroup, &m_devButtonsGroup});
    // Must follow boolSet, whose third argument is the old value taken from this cache. Updated
    // earlier, the cache would make old and new look equal.
    m_showDevFloatingTop = value;
}

bool Settings::showDevFloatingTextButton() const
{
    return readBool(kShowDevFloatingTextButton);
}

void Settings::setShowDevFloatingTextButton(bool value)
{
    boolSet(kShowDevFloatingTextButton, value, showDevFloatingTextButton(),
            {&m_calendarGroup, &m_devButtonsGroup});
    // The combined answer of anyFloatingDevButtons() depends on this flag, so it is dropped and
    // worked out again on the next call.
    m_anyFloatingDevButtons.reset();
}

bool Settings::showDevFloatingThemeButton() const
{
    return readBool(kShowDevFloatingThemeButton);
}

void Settings::setShowDevFloatingThemeButton(bool value)
{
    boolSet(kShowDevFloatingThemeButton, value, showDevFloatingThemeButton(),
            {&m_calendarGroup, &m_devButtonsGroup});
    m_anyFloatingDevButtons.reset();
}

bool Settings::anyFloatingDevButtons()
{
    // True if the theme or the text button is on; showDevFloatingTop plays no part. Any further
    // flag added here must also reset the cached answer in its setter.
    if (!m_anyFloatingDevButtons)
        m_anyFloatingDevButtons = showDevFloatingThemeButton() || showDevFloatingTextButton();
    return *m_anyFloatingDevButtons;
}

std::optional<double> Settings::devTextScaleFactor() const
{
    // A stored factor counts only while the text button is switched on. Switching the button off
    // hides the factor without removing it, so it applies again when the button returns.
    if (!m_prefs || !showDevFloatingTextButton())
        return std::nullopt;
    return m_prefs->getDouble(kTextScaleFactor);
}

void Settings::setDevTextScaleFactor(std::optional<double> value)
{
    if (!m_prefs || value == devTextScaleFactor())
        return;
    // No value means no factor, stored as an absent key.
    if (value)
        m_prefs->setDouble(kTextScaleFactor, *value);
    else
        m_prefs->remove(kTextScaleFactor);
    notifyLater();
}

bool Settings::noThrumlet()
{
    if (!m_noThrumlet) {
        const std::optional<QString> stored = readString(kNoThrumlad);
        const QString running = m_deps.runningVersion();
        // True only if the stored text equals the running version, so the setting ends by itself
        // with the next version: "1.4.2" in the store gives false once 1.4.3 runs. An unknown,
        // empty running version never matches. The answer is kept after the first call.
        m_noThrumlet = stored && !running.isEmpty() && *stored == running;
    }
    return *m_noThrumlet;
}

void Settings::setShowDebugStuff(bool value)
{
    if (value == m_showDebugStuff)
        return;
    // Held in memory only; this setter writes nothing to the store.
    m_showDebugStuff = value;
    Q_EMIT changed();
}
