#include "utils/app_assets.h"

#include "framework/log.h"

#include <QFile>

// Q_INIT_RESOURCE must stand outside any namespace.
static void initResources()
{
    Q_INIT_RESOURCE(assets);
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(prerendered);
}

namespace AppAssets {

void ensureLoaded()
{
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

} // namespace AppAssets
