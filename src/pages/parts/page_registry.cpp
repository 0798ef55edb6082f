/*
 * Derives a route from a name, keeping other punctuation: "A-B c" gives "a-b_c".
 */
#include "pages/parts/page_registry.h"

QString PageRegistries::defaultRoute(const QString &name)
{
    return name.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
}
