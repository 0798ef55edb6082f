/*
 * Builds an icon's asset path from set and member and decodes its bytes as UTF-8.
 */
#include "widgets/svg/builtin_icons.h"

#include "utils/app_assets.h"

namespace BuiltinIcons {

QString text(const QString &set, const QString &member)
{
    return QString::fromUtf8(
        AppAssets::read(QStringLiteral("assets/svg/icons/%1/%2.svg").arg(set, member)));
}

} // namespace BuiltinIcons
