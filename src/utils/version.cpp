/*
 * Compares the running version with the one published online and keeps the outcome as a status for
 * the rest of the program. Construction starts init(), which reads the device data and then asks
 * for a first check; later checks come in through check(), which either joins or restarts
 * runCheck(). A run loads the built-in version table once, downloads the online file, compares the
 * two version texts and announces the result through changed(). Failures end up in the status and
 * the log, and a file that proves unusable does not replace the last good one.
 */
#include "utils/version.h"

#include "framework/detached.h"
#include "framework/http_call.h"
#include "framework/log.h"
#include "utils/extensions/json_reader.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"
#include "utils/versions_data.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <stdexcept>

namespace {

Version::Dependencies withDefaults(Version::Dependencies deps)
{
    // Only dependencies left empty are filled in, so a caller can replace one and keep the real
    // clock, settings or device reader for the others.
    if (!deps.now)
        deps.now = [] { return QDateTime::currentDateTime(); };
    if (!deps.storeVersion)
        deps.storeVersion = [](const QString &version) {
            Settings::instance().setVersion(version);
        };
    if (!deps.readDevice)
        deps.readDevice = [] { return DeviceInfo::read(); };
    return deps;
}

int parseVersionPart(const QString &part, const QString &version)
{
    bool ok = false;
    // Spaces around a number are accepted, but an empty or non-numeric part throws. The message
    // quotes the whole version text, not just the part.
    const int number = part.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("Invalid version text \"%1\"").arg(version).toStdString());
    return number;
}

} // namespace

Version::Version(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(withDefaults(std::move(dependencies))),
      m_network(new QNetworkAccessManager(this))
{
    // Starts last, once m_deps and m_network are initialised, because init() uses the dependencies
    // straight away.
    detached(init(), QStringLiteral("Version check"));
}

Version::~Version() = default;

Version &Version::instance()
{
    // Created on first use and never deleted, so its destructor does not run at program exit.
    static Version *shared = new Version(Dependencies{});
    return *shared;
}

QCoro::Task<> Version::init()
{
    try {
        // A failure to read the device is logged and goes no further; the version check runs
        // without that data.
        m_device = m_deps.readDevice();
    } catch (...) {
        Log::error(std::current_exception());
    }
    // Must come before the check below and also after a failed read: runCheck() waits for this
    // signal, and init() in turn waits for the check, so neither would ever finish without it.
    m_deviceReady.complete();
    CheckOptions options;
    options.show = true;
    co_await check(options);
}

QFuture<void> Version::check(const CheckOptions &options)
{
    bool force = options.force;
    // A last check older than onlyAfter forces a new run. With a limit of one hour and a last
    // check at 10:00, a call at 11:00 still joins and one just after it restarts. Without an
    // earlier check nothing is forced.
    if (options.onlyAfter && m_lastCheck &&
        m_deps.now() > m_lastCheck->addMSecs(options.onlyAfter->count()))
        force = true;
    if (options.show)
        m_dialogWanted = true;
    // Copied out so that the lambda holds no reference to the caller's options.
    const int delay = options.delay;
    const auto start = [this, delay] { return runCheck(delay); };
    return force ? m_check.restart(start) : m_check.join(start);
}

QCoro::Task<> Version::runCheck(int delay)
{
    // The object may be destroyed while the coroutine is suspended, so the guard is tested after
    // each wait before any member is touched.
    const auto alive = m_lifeline.guard();
    Log::note(QStringLiteral("Version check"));
    co_await m_deviceReady.future();
    if (!alive)
        co_return;
    // Set at the start and again at the end, so the age that check() measures counts from the end
    // of a finished run.
    m_lastCheck = m_deps.now();
    m_status = VersionCheckStatus::checking;
    Q_EMIT changed();
    if (delay > 0) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
        if (!alive)
            co_return;
    }

    try {
        if (!m_versions)
            loadBuiltInVersions();

        // No file means that none could be read, which is a status of its own and not an error;
        // exceptions go to the outer catch and give failed.
        std::optional<Json> file = co_await download();
        if (!alive)
            co_return;
        if (file) {
            // A file is adopted only when its entry for this platform is usable, so one bad
            // file neither hides the last good one nor counts as "up to date".
            const Json previous = m_onlineVersions.value_or(Json());
            const bool hadPrevious = m_onlineVersions.has_value();
            m_onlineVersions = std::move(*file);
            try {
                const Json info = onlineVersionInfo();
                const auto version = info.find("version");
                if (version == info.end() || !version->is_string())
                    throw VersionCheckError("No version text in the versions file");
                const QString online = fromStd(version->get<std::string>());
                // compare() throws on a malformed version text, and m_onlineVersion is assigned
                // only afterwards, so it keeps its old value in that case.
                m_status = compare(m_version, online);
                m_onlineVersion = online;
            } catch (...) {
                if (hadPrevious)
                    m_onlineVersions = previous;
                else
                    m_onlineVersions.reset();
                // Passed on after the old file is back in place, so the outer catch still logs the
                // cause and sets the failed status.
                throw;
            }
        } else {
            m_status = VersionCheckStatus::noNetwork;
            // The file from an earlier run still supplies the online version, while the status
            // says that it could not be refreshed.
            if (m_onlineVersions) {
                const Json info = onlineVersionInfo();
                m_onlineVersion = fromStd(info.value("version", std::string()));
            }
        }
    } catch (...) {
        Log::error(QStringLiteral("Version check failed: ") +
                   Log::describe(std::current_exception()));
        m_status = VersionCheckStatus::failed;
    }

    // The running version is saved only when no newer one is online; update, force and the failure
    // states leave the stored version alone.
    if (m_status == VersionCheckStatus::found)
        m_deps.storeVersion(m_version);
    Q_EMIT changed();
    m_lastCheck = m_deps.now();
}

QCoro::Task<std::optional<Json>> Version::download()
{
    QUrl url = ServiceConfig::webUrl();
    url.setPath(QStringLiteral("/app/files/versions.json"));
    QUrlQuery query;
    // The current time in the query makes the address differ from one request to the next, so a
    // cached copy of an older answer does not match it.
    query.addQueryItem(QStringLiteral("date"), QString::number(m_deps.now().toMSecsSinceEpoch()));
    url.setQuery(query);

    HttpCallOptions options;
    options.transferTimeout = std::chrono::milliseconds(m_deps.downloadTimeoutMs);
    // The request carries nothing secret: a move to a mirror of the file is followed.
    options.redirects = HttpRedirects::noLessSafe;
    options.owner = m_lifeline.guard();
    HttpAnswer answer;
    try {
        // A lost owner, a missing answer, any status but 200 and an unreadable body all return no
        // value, which runCheck() reports as noNetwork.
        answer = co_await HttpCall::get(*m_network, QNetworkRequest(url), options);
    } catch (const HttpAbandonedError &) {
        co_return std::nullopt;
    } catch (const HttpNoAnswerError &error) {
        Log::note(QStringLiteral("Version check: cannot read the versions file (%1)")
                      .arg(error.message()));
        co_return std::nullopt;
    }
    if (answer.status != 200) {
        Log::note(
            QStringLiteral("Version check: cannot read the versions file (%1)").arg(answer.status));
        co_return std::nullopt;
    }
    auto file = readVersionsFile(answer.body);
    if (!file)
        Log::note(QStringLiteral("Version check: the versions file is not a JSON object"));
    co_return file;
}

std::optional<Json> Version::readVersionsFile(const QByteArray &bytes)
{
    try {
        Json file = readJson(bytes);
        // Valid JSON that is not an object, such as a list, is refused as well, because the
        // platform entries are looked up by key.
        if (file.is_object())
            return file;
    } catch (const JsonReadError &) {
    }
    return std::nullopt;
}

void Version::loadBuiltInVersions()
{
    // Has to be set first, since versionInfo() reads from it and throws while it is empty.
    m_versions = versionsData();
    const Json info = versionInfo();
    const QString timestamp = fromStd(info.at("timestamp").get<std::string>());
    const QDateTime time = QDateTime::fromString(timestamp, Qt::ISODateWithMs);
    if (!time.isValid())
        throw VersionCheckError("Invalid timestamp in the built-in versions");
    m_timestamp = time;
    m_version = fromStd(info.at("version").get<std::string>());
}

QString Version::displayVersion()
{
    // Kept once the built-in table has given the version; before that it is "Unknown".
    if (m_displayVersion)
        return *m_displayVersion;
    const QString text = m_version; // production adds no suffix
    // Caching earlier would fix the placeholder text for good.
    if (m_versions)
        m_displayVersion = text;
    return text;
}

QString Version::releaseDateString() const
{
    return m_timestamp ? formatTimestamp(*m_timestamp) : QString();
}

QString Version::formatTimestamp(const QDateTime &time)
{
    // Qt's "h" counts to 23 unless the pattern shows an AM/PM marker, and the marker must be
    // lower case and unspaced, so the 12-hour clock is written out here.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // Hours 0 and 12 both show as 12: 00:05 gives "12:05am", 12:05 gives "12:05pm" and 13:07 gives
    // "1:07pm".
    const int hour = time.time().hour();
    return locale.toString(time, QStringLiteral("MMM d, ")) +
           QString::number(hour % 12 == 0 ? 12 : hour % 12) +
           locale.toString(time, QStringLiteral(":mm")) +
           (hour < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

Json Version::versionInfo() const
{
    if (!m_versions)
        throw VersionCheckError("tried to get versionInfo before _versions is set");
    const auto it = m_versions->find("windows");
    if (it == m_versions->end())
        throw VersionCheckError("Cannot find windows in _versions");
    return *it;
}

Json Version::onlineVersionInfo() const
{
    if (!m_onlineVersions)
        throw VersionCheckError("tried to get onlineVersionInfo before _onlineVersions is set");
    const std::string key = toStd(versionKey());
    const auto it = m_onlineVersions->find(key);
    // The entry comes from a downloaded file, so its type is checked too; the callers look up
    // fields in it.
    if (it == m_onlineVersions->end() || !it->is_object())
        throw VersionCheckError("Cannot find " + key + " in _onlineVersions");
    return *it;
}

std::array<int, 4> Version::toNumberList(const QString &version)
{
    // "1.2.3+4" splits into "1", "2" and "3+4", and the last part then into patch 3 and build 4.
    // Fewer than three parts throw; parts after the third are ignored.
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    if (parts.size() < 3)
        throw std::invalid_argument(
            QStringLiteral("Invalid version text \"%1\"").arg(version).toStdString());
    const QStringList patchBuild = parts[2].split(QLatin1Char('+'));
    std::array<int, 4> numbers{
        parseVersionPart(parts[0], version), parseVersionPart(parts[1], version),
        parseVersionPart(patchBuild[0], version),
        patchBuild.size() > 1 ? parseVersionPart(patchBuild[1], version) : 0};
    // Build 1 counts the same as no build number, so "1.2.3+1" and "1.2.3" compare as equal.
    if (numbers[3] == 1)
        numbers[3] = 0;
    return numbers;
}

VersionCheckStatus Version::compare(const QString &running, const QString &online)
{
    const auto r = toNumberList(running);
    const auto o = toNumberList(online);
    // A lower first number gives force, whatever follows: 1.9.9 against 2.0.0. With equal first
    // numbers the next lower part gives update: 2.3.4 against 2.4.0. Equal or newer running
    // versions give found.
    if (r[0] < o[0])
        return VersionCheckStatus::force;
    if (r[0] == o[0] && (r[1] < o[1] || (r[1] == o[1] && r[2] < o[2]) ||
                         (r[1] == o[1] && r[2] == o[2] && r[3] < o[3])))
        return VersionCheckStatus::update;
    return VersionCheckStatus::found;
}
