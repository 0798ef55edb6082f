#pragma once

#include "framework/icon_ref.h"
#include "utils/settings/service_type.h"

#include <QString>

#include <optional>

class ServiceBase;

// What a section has beyond its fixed values: its service object and its addresses on the
// service's web site. The addresses are built when asked, so their project argument follows
// the project filter of that moment.
namespace ServiceExtras {

// The section's service, never null: the calendar's, the chat's, the dashboard's and the
// tasks' own, a plain counting service for the others. The objects live for the process.
ServiceBase *service(ServiceType type);

// The section's web page: the base address, "/vaxel.fcgi#" and the section's fragment, with
// "?project=<id>" while a project is picked (never for scratchpad and reports).
QString url(ServiceType type);
// The mobile page of the five sections that have one ("/m/planner.cgi?rnd=<id>" for the
// calendar), none for the others.
std::optional<QString> mobileUrl(ServiceType type);

} // namespace ServiceExtras
