#pragma once

#include "framework/enum_table.h"

// The kinds of web sites a link can point to; the word of each is what a link to such a site
// shows in place of its address.
enum class SiteType { unknown, general, map, conference, corvane };

struct SiteTypeInfo
{
    // `siteTypeText`: "link", "map", "conference", and the service's own name.
    const char *text;
};

const EnumTable<SiteType, SiteTypeInfo> &enumTableOf(SiteType);

// The word shown for a site of the type.
QString siteTypeText(SiteType type);
