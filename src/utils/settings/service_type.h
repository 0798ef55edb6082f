#pragma once

#include "framework/enum_table.h"
#include "framework/icon_ref.h"

#include <QHash>
#include <QList>
#include <QString>

// The fourteen sections of the service, in their fixed order (the index is the position).
// A member's name is its word in routes and in the stored section order.
enum class ServiceType {
    chat,
    files,
    calendar,
    tasks,
    wikis,
    dashboard,
    compliance,
    contacts,
    forms,
    private_, // "private" is a C++ keyword; the member's name is still "private"
    reports,
    scratchpad,
    search,
    share,
};

struct ServiceTypeInfo
{
    // The text under the section's icon and on its placeholder page ("Forum" for chat).
    const char *label;
    // The short code under which per-section choices are stored; files and forms share "F".
    const char *stringId;
    // Opened on the service's web site rather than inside the application.
    bool webOnly;
    // The section's service keeps counts that add up to the total red count.
    bool hasTicklers;
};

const EnumTable<ServiceType, ServiceTypeInfo> &enumTableOf(ServiceType);

namespace ServiceTypes {

QString label(ServiceType type);
QString stringId(ServiceType type);
// The section's icon in the set of section pictures.
IconRef icon(ServiceType type);
bool webOnly(ServiceType type);
bool hasTicklers(ServiceType type);

// Each member under its code, filled in the fixed order, so "F" gives forms.
const QHash<QString, ServiceType> &stringIdMap();

// The members with counters, in the fixed order: chat, tasks, dashboard.
const QList<ServiceType> &hasTicklersList();

} // namespace ServiceTypes
