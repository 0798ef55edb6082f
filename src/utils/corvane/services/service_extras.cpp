/*
 * Maps a section to its service object and to its web and mobile addresses. Both address functions
 * read one row of the table in `sectionAddress` and append the project filter's arguments where
 * the row asks for them. Services are made on first request and not destroyed, so a returned
 * pointer stays good.
 */
#include "utils/corvane/services/service_extras.h"

#include "utils/corvane/project_filter.h"
#include "utils/corvane/services/basic_service.h"
#include "utils/corvane/services/calendar_service.h"
#include "utils/corvane/services/chat_service.h"
#include "utils/corvane/services/dashboard_service.h"
#include "utils/corvane/services/task_service.h"
#include "utils/service_config.h"

#include <QHash>

namespace {

struct SectionAddress
{
    const char *fragment;
    // Whether `url` appends the project filter's arguments; the mobile page goes by `mobileArg`
    // instead.
    bool projectArgs;
    const char *mobilePath; // null: no mobile page
    const char *mobileArg;  // the project argument of the mobile page, null: none
};

SectionAddress sectionAddress(ServiceType type)
{
    using S = ServiceType;
    switch (type) {
    case S::dashboard:
        return {"dashboard", true, "/m/home.cgi", nullptr};
    case S::files:
        return {"files", true, "/m/files.cgi", nullptr};
    case S::scratchpad:
        return {"scratchpad", false, "/m/scratchpad.cgi", nullptr};
    case S::search:
        return {"search", true, "/m/search.cgi", nullptr};
    case S::calendar:
        return {"calendar", true, "/m/planner.cgi", "rnd"};
    case S::compliance:
        return {"compliance", true, nullptr, nullptr};
    case S::share:
        return {"syndicated", true, nullptr, nullptr};
    case S::contacts:
        return {"contacts", true, nullptr, nullptr};
    case S::tasks:
        return {"task-index", true, nullptr, nullptr};
    case S::private_:
        return {"privatechat", true, nullptr, nullptr};
    case S::reports:
        return {"reports", false, nullptr, nullptr};
    case S::chat:
        return {"chat", true, nullptr, nullptr};
    case S::wikis:
        return {"vwiki", true, nullptr, nullptr};
    case S::forms:
        return {"forms", true, nullptr, nullptr};
    }
    // Reached only by a value not named above; the switch has no default, so compilers can warn
    // when a new section lacks a row.
    return {"", false, nullptr, nullptr};
}

QString sectionBase()
{
    // A base path such as "/app/" comes out as "/app", since the paths joined to it bring their
    // own slash.
    return ServiceConfig::baseUrl().toString(QUrl::StripTrailingSlash);
}

} // namespace

ServiceBase *ServiceExtras::service(ServiceType type)
{
    switch (type) {
    case ServiceType::calendar:
        return &CalendarService::instance();
    case ServiceType::chat:
        return &ChatService::instance();
    case ServiceType::dashboard:
        return &DashboardService::instance();
    case ServiceType::tasks:
        return &TaskService::instance();
    default:
        break;
    }
    // Made once per section and kept for the life of the process, as the singletons above are;
    // held through a pointer that is never destroyed, so they stay reachable to the end.
    static auto *plain = new QHash<ServiceType, BasicService *>;
    // `operator[]` inserts a null pointer for a section asked for the first time, and the
    // reference lets the new service be stored in that same slot.
    BasicService *&service = (*plain)[type];
    if (!service)
        service = new BasicService(type);
    return service;
}

QString ServiceExtras::url(ServiceType type)
{
    const SectionAddress address = sectionAddress(type);
    // For tasks this gives the base, "/vaxel.fcgi#task-index" and then the filter's arguments,
    // which stand after the "#".
    QString url = sectionBase() + QStringLiteral("/vaxel.fcgi#") + QLatin1String(address.fragment);
    if (address.projectArgs)
        url += ProjectFilter::instance().projectArgs();
    return url;
}

std::optional<QString> ServiceExtras::mobileUrl(ServiceType type)
{
    const SectionAddress address = sectionAddress(type);
    if (!address.mobilePath)
        return std::nullopt;
    QString url = sectionBase() + QLatin1String(address.mobilePath);
    // Only the calendar's row names an argument; the other four mobile pages get the bare path.
    if (address.mobileArg)
        url += ProjectFilter::instance().projectArgs(QLatin1String(address.mobileArg));
    return url;
}
