#pragma once

#include "utils/extensions/json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The application's own files (pictures, data, test texts), compiled into the binary.
//
// Every asset is addressed by its path in the repository, "assets/json/scale.json", and lives at
// ":/" followed by that path. The resource files are part of a static library, so nothing pulls
// them into a program until someone asks for them: every access goes through here, which
// registers them first.
namespace AppAssets {

// Registers the compiled-in resources; cheap after the first call.
void ensureLoaded();

// The resource path of an asset (":/assets/json/scale.json"), with the resources registered.
QString path(const QString &assetPath);

// The bytes of an asset; an empty array (and a console note) when there is no such asset.
QByteArray read(const QString &assetPath);

// The asset manifest, made at build time from the resource files: a JSON object whose keys
// are the assets' keys ("assets/json/scale.json") in the order the resource files list them,
// each with the list of its variants.
inline constexpr const char *manifestPath = "AssetManifest.json";
// The manifest read as ordered JSON; an empty object when it cannot be read.
Json manifest();
// The manifest's keys, in order.
QStringList manifestKeys();

} // namespace AppAssets
