/*
 * Serves files built into the program as Qt resources; building a path registers them first, so
 * callers need no set-up. A missing asset or an unusable manifest gives an empty value.
 */
#include "utils/app_assets.h"

#include "framework/log.h"
#include "utils/extensions/json_reader.h"

#include <QFile>

// Q_INIT_RESOURCE must stand outside any namespace.
static void initResources()
{
    Q_INIT_RESOURCE(assets);
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(asset_manifest);
    Q_INIT_RESOURCE(prerendered);
}

namespace AppAssets {

void ensureLoaded()
{
    // The initialiser of a function-local static runs once, even when several threads arrive
    // together.
    static const bool loaded = [] {
        initResources();
        return true;
    }();
    Q_UNUSED(loaded);
}

QString path(const QString &assetPath)
{
    ensureLoaded();
    return QStringLiteral(":/") + assetPath;
}

QByteArray read(const QString &assetPath)
{
    QFile file(path(assetPath));
    if (!file.open(QIODevice::ReadOnly)) {
        Log::note(QStringLiteral("asset missing: ") + assetPath);
        return {};
    }
    return file.readAll();
}

Json manifest()
{
    try {
        Json json = readJson(read(QLatin1String(manifestPath)));
        // Valid JSON of another kind, such as an array, ends as an empty object without a log
        // line.
        if (json.is_object())
            return json;
    } catch (const JsonReadError &error) {
        Log::error(QStringLiteral("The asset manifest is not JSON: ") +
                   QString::fromUtf8(error.what()));
    }
    return Json::object();
}

QStringList manifestKeys()
{
    // Held in a local so that both iterators of the loop belong to the same object.
    const Json json = manifest();
    QStringList keys;
    for (auto entry = json.begin(); entry != json.end(); ++entry)
        keys.append(QString::fromStdString(entry.key()));
    return keys;
}

} // namespace AppAssets
