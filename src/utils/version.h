#pragma once

#include "framework/completer.h"
#include "framework/lifeline.h"
#include "framework/shared_run.h"
#include "utils/extensions/json.h"
#include "utils/platform/device_info.h"
#include "utils/version_check_status.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QSet>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// The options of `Version::check`.
struct VersionCheckOptions
{
    int delay = 0;      // milliseconds to wait before downloading
    bool force = false; // start a new check even when one exists
    // Start a new check when the last one began longer ago than this.
    std::optional<std::chrono::milliseconds> onlyAfter;
    bool show = false; // the next update found is offered even if offered before
};

// Which version of the client runs, the device it runs on, and whether the web host
// publishes a newer one. The check downloads "/app/files/versions.json" from the web host
// and compares this platform's entry with the running version.
class Version : public QObject
{
    Q_OBJECT
public:
    struct Dependencies
    {
        // The current time.
        std::function<QDateTime()> now;
        // Remembers the version text after a check that found this version current.
        std::function<void(const QString &version)> storeVersion;
        // Reads the device information.
        std::function<DeviceInfo()> readDevice;
        // A versions file that has not arrived by then counts as unreachable.
        int downloadTimeoutMs = 30000;
    };

    using CheckOptions = VersionCheckOptions;

    // Reads the device and starts the first check (with `show`).
    explicit Version(Dependencies dependencies, QObject *parent = nullptr);
    ~Version() override;

    // The shared instance; created on first use.
    static Version &instance();

    // Platform values of this build.
    static constexpr bool isDesktop = true;
    static constexpr bool isWindows = true;
    static constexpr bool isMobile = false;
    static constexpr bool isLinux = false;
    static constexpr bool isMacOS = false;
    static constexpr bool isAndroid = false;
    static constexpr bool isIOS = false;
    static QString platform() { return QStringLiteral("windows"); }
    static QString versionKey() { return QStringLiteral("windows"); }
    static QString model() { return QStringLiteral("Windows"); }
    static constexpr Flavor flavor = Flavor::production;

    // Completes once the device information has been read.
    QFuture<void> deviceReady() const { return m_deviceReady.future(); }
    QString deviceId() const { return m_device.deviceId; }
    const DeviceInfo &loadedPlugin() const { return m_device; }

    // The current check, or a new one (see CheckOptions). The result completes when the check
    // is over; `status` then tells how it ended.
    QFuture<void> check(const CheckOptions &options);
    QFuture<void> check() { return check(CheckOptions()); }

    VersionCheckStatus status() const { return m_status; }
    // The running version's text; "Unknown" until the first check has read the built-in table.
    QString version() const { return m_version; }
    std::optional<QString> onlineVersion() const { return m_onlineVersion; }
    // Release time of the running version.
    std::optional<QDateTime> timestamp() const { return m_timestamp; }
    // When the last check began, or ended once it is over.
    std::optional<QDateTime> lastCheck() const { return m_lastCheck; }
    // The next update found is to be offered even if offered before.
    bool dialogWanted() const { return m_dialogWanted; }
    void setDialogWanted(bool wanted) { m_dialogWanted = wanted; }
    // A version dialog is being opened or is open; at most one is.
    bool isDialogOpen() const { return m_dialogOpen; }
    void setDialogOpen(bool open) { m_dialogOpen = open; }
    // The dialog of an online version was shown in this process (each is offered once).
    bool wasShown(const QString &onlineVersion) const { return m_shown.contains(onlineVersion); }
    void markShown(const QString &onlineVersion) { m_shown.insert(onlineVersion); }

    // The version text followed by the flavour's suffix (none for production).
    QString displayVersion();
    QString releaseDateString() const;

    // "MMM d, h:mm" followed by "am" or "pm", in the time's own zone ("Jun 13, 11:25pm").
    static QString formatTimestamp(const QDateTime &time);

    // This platform's entry of the built-in table and of the downloaded file. Throw
    // std::runtime_error when the table or the entry is missing.
    Json versionInfo() const;
    Json onlineVersionInfo() const;

    // Major, minor, patch and build of "1.2.3+4"; a build of 1 counts as 0. Throws
    // std::invalid_argument for fewer than three parts or parts that are not integers.
    static std::array<int, 4> toNumberList(const QString &version);

    // The status that comparing the running version with the online one gives: force for a
    // newer major version, update for a newer minor, patch or build, found otherwise.
    static VersionCheckStatus compare(const QString &running, const QString &online);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> init();
    QCoro::Task<> runCheck(int delay);
    void loadBuiltInVersions();
    // Downloads the versions file; none when it could not be read as a JSON object.
    QCoro::Task<std::optional<Json>> download();

    Dependencies m_deps;
    QNetworkAccessManager *m_network;
    Completer<void> m_deviceReady;
    DeviceInfo m_device;

    std::optional<Json> m_versions;
    std::optional<QDateTime> m_timestamp;
    QString m_version = QStringLiteral("Unknown");
    std::optional<Json> m_onlineVersions;
    std::optional<QString> m_onlineVersion;
    VersionCheckStatus m_status = VersionCheckStatus::unknown;
    std::optional<QString> m_displayVersion;
    std::optional<QDateTime> m_lastCheck;
    // The last check's run and its end, kept until a forced check starts anew.
    SharedRun<void> m_check{SharedRun<void>::Keep::result};
    bool m_dialogWanted = false;
    bool m_dialogOpen = false;
    QSet<QString> m_shown;
    Lifeline m_lifeline; // last: ends before the other members go
};
