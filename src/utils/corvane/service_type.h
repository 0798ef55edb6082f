#pragma once

#include "framework/icon_ref.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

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

namespace ServiceTypes {

// Every member in the fixed order.
const QList<ServiceType> &values();

// The member's name: "calendar" for calendar, "private" for private_.
QString string(ServiceType type);

// The text under the section's icon and on its placeholder page ("Forum" for chat).
QString label(ServiceType type);

// The short code under which per-section choices are stored; files and forms share "F".
QString stringId(ServiceType type);

// The section's icon in the set of section pictures.
IconRef icon(ServiceType type);

// Opened on the service's web site rather than inside the application.
bool webOnly(ServiceType type);

// The section's service keeps counts that add up to the total red count.
bool hasTicklers(ServiceType type);

// Each member under its name.
const QHash<QString, ServiceType> &stringMap();

// The member of that name; none for any other text.
std::optional<ServiceType> fromString(const QString &name);

// Each member under its code, filled in the fixed order, so "F" gives forms.
const QHash<QString, ServiceType> &stringIdMap();

// The members with counters, in the fixed order: chat, tasks, dashboard.
const QList<ServiceType> &hasTicklersList();

} // namespace ServiceTypes
