/*
 * Builds the JSON table of the client's releases, one entry per platform, with icon, name,
 * download buttons, version and release time. The entries are made one by one, then stamped
 * together with the same version and time, and last moved into the result under their platform
 * keys. Installer addresses are put together from the configured web host at each call, so a table
 * holds the host that was current when it was built.
 */
#include "utils/versions_data.h"

#include "utils/service_config.h"

namespace {

// Three dotted parts and a build after the plus sign: Version::toNumberList reads this as 0, 0, 32
// and 32. The installer names below spell the same numbers by hand and have to change with it.
const char *const kDefaultVersionText = "0.0.32+32";
const char *const kTimestamp = "2024-06-13T23:25:03.960Z";

std::string onWebHost(const char *path)
{
    // A copy of the host's address whose whole path is replaced, so a path already in the
    // configured address does not survive.
    QUrl url = ServiceConfig::webUrl();
    url.setPath(QString::fromLatin1(path));
    return url.toString(QUrl::FullyEncoded).toStdString();
}

Json entry(const char *icon, const char *name, Json buttons)
{
    Json e = Json::object();
    e["icon"] = icon;
    e["name"] = name;
    e["buttons"] = std::move(buttons);
    return e;
}

} // namespace

Json versionsData()
{
    Json data = Json::object();
    // The names repeat the keys set at the end of this function; an entry added there needs its
    // name here to have a place in the order.
    data["order"] =
        Json::array({"web", "android_release", "android_beta", "ios", "windows", "mac", "linux"});

    Json windows = entry("desktop_windows", "Corvane Windows Desktop",
                         Json::array({{{"type", "file"}, {"file", "exe"}, {"name", "Download"}}}));
    windows["notBuilt"] = false;
    // The nested braces become objects: files, then exe, then url. The key "exe" is the one the
    // button above names in its "file" value.
    windows["files"] = {
        {"exe", {{"url", onWebHost("/app/files/corvane_windows_installer_v0.0.32_32.exe")}}}};

    Json web = entry("public", "Corvane Web App",
                     Json::array({{{"type", "url"}, {"url", "/web/"}, {"name", "Enter Site"}}}));

    // The beta invitation's code is issued by the store; this is the public join page.
    const Json testFlight = Json::array({{{"type", "url-svg"},
                                          {"url", "https://testflight.apple.com/join/"},
                                          {"svg", "/images/TestFlight Badge.svg"}}});
    Json ios = entry("phone_iphone", "Corvane iOS App", testFlight);
    ios["notBuilt"] = false;
    Json mac = entry("desktop_mac", "Corvane Mac Desktop", testFlight);
    mac["notBuilt"] = false;

    Json linuxDesktop = entry("desktop_linux", "Corvane Linux Desktop", Json::array());
    linuxDesktop["notBuilt"] = true;

    Json androidBeta =
        entry("android", "Corvane Android (apk)",
              Json::array({{{"type", "file"}, {"file", "apk"}, {"name", "Download"}}}));
    androidBeta["files"] = {
        {"apk", {{"url", onWebHost("/app/files/corvane_android_v0.0.32_32.apk")}}}};

    Json androidRelease = entry(
        "android_store", "Corvane Android Store",
        Json::array({{{"type", "url-svg"},
                      {"url", "https://play.google.com/store/apps/details?id=com.corvane.app"},
                      {"svg", "/images/Google Play Badge.svg"}}}));
    androidRelease["notBuilt"] = false;

    // Has to run before the moves below, which leave the local entries emptied. Pointers are used
    // so that the entries themselves are stamped and not copies.
    for (Json *e : {&windows, &web, &ios, &mac, &linuxDesktop, &androidBeta, &androidRelease}) {
        (*e)["version"] = kDefaultVersionText;
        (*e)["timestamp"] = kTimestamp;
    }
    data["windows"] = std::move(windows);
    data["web"] = std::move(web);
    data["ios"] = std::move(ios);
    data["mac"] = std::move(mac);
    data["linux"] = std::move(linuxDesktop);
    data["android_beta"] = std::move(androidBeta);
    data["android_release"] = std::move(androidRelease);
    return data;
}
