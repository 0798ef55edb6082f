/*
 * Ties each kind of site to its name and link word in one table built at the first call, from
 * which `siteTypeText` reads.
 */
#include "widgets/general/links/site_type.h"

// The parameter's value is not read; its type alone picks this overload.
const EnumTable<SiteType, SiteTypeInfo> &enumTableOf(SiteType)
{
    static const EnumTable<SiteType, SiteTypeInfo> table(
        "SiteType", {
                        {SiteType::unknown, "unknown", {"link"}},
                        {SiteType::general, "general", {"link"}},
                        {SiteType::map, "map", {"map"}},
                        {SiteType::conference, "conference", {"conference"}},
                        {SiteType::corvane, "corvane", {"Marrowby"}},
                    });
    return table;
}

QString siteTypeText(SiteType type)
{
    return QString::fromUtf8(enumTable<SiteType>().info(type).text);
}
