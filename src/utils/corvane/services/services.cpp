/*
 * Holds what the user sees of the sections as a whole (order, current section, picker, sum of red
 * counts) and runs their services with the session. A change in a section's count comes through
 * the connection made in `open` to `countTouch`, which drops the cached sum and emits `changed`;
 * the next `redCount` adds it up again. At session start the services are initialised and their
 * counts followed; at its end the services are closed, while the count connections stay.
 */
#include "utils/corvane/services/services.h"

#include "framework/change_notifier.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "framework/text_style.h"
#include "utils/corvane/corvane_session_service.h"
#include "utils/corvane/services/service_base.h"
#include "utils/corvane/services/service_extras.h"
#include "utils/extensions/string_colors.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"

#include <QFontMetricsF>
#include <QHash>
#include <QSize>

#include <memory>

#include <vector>

namespace {

// Held through a pointer so that `resetInstance` can destroy the object and the next `instance`
// call builds one from the settings. References obtained earlier dangle after a reset.
std::unique_ptr<Services> &sharedServices()
{
    static std::unique_ptr<Services> services;
    return services;
}

} // namespace

Services &Services::instance()
{
    auto &services = sharedServices();
    if (!services)
        services = std::make_unique<Services>(Settings::instance());
    return *services;
}

void Services::resetInstance()
{
    sharedServices().reset();
}

Services::Services(Settings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    const PreferenceStore *prefs = m_settings.prefs();
    // With no preferences or no entry the text is empty; splitting it gives one empty part, which
    // is not "2", so the fixed order results.
    loadOrder(prefs ? prefs->getString(QStringLiteral("cServiceOrder")).value_or(QString())
                    : QString());
}

void Services::loadOrder(const QString &text)
{
    m_order.clear();
    QStringList parts = text.split(QLatin1Char(','));
    if (parts.value(0) == QLatin1String("2")) {
        parts.removeFirst();
    } else {
        Log::note(StringColors::yellowBold(
            QStringLiteral("Reseting Services order string, new version")));
        parts.clear();
    }
    // `left` holds the sections not placed yet. `removeOne` fails for a repeated name, so with A
    // and B as section names "2,B,A,B" gives B, A and then the rest in fixed order.
    QList<ServiceType> left = enumTable<ServiceType>().all();
    for (const QString &part : std::as_const(parts)) {
        const auto section = enumTable<ServiceType>().fromName(part);
        if (section && left.removeOne(*section))
            m_order.append(*section);
    }
    m_order += left;
}

ServiceType Services::current()
{
    // The first call goes through `setCurrent`, so reading the section also writes it back to the
    // settings and emits `changed`.
    if (!m_current)
        setCurrent(m_settings.currentService());
    return *m_current;
}

void Services::setCurrent(ServiceType section)
{
    if (m_current == section)
        return;
    m_settings.setCurrentService(section);
    // Set before the signal, so a listener that calls `current` gets the new section.
    m_current = section;
    m_showServices = false;
    Q_EMIT changed();
}

void Services::setShowServices(bool show)
{
    if (m_showServices == show)
        return;
    m_showServices = show;
    Q_EMIT changed();
}

void Services::open()
{
    for (ServiceType section : ServiceTypes::hasTicklersList()) {
        ServiceBase *service = ServiceExtras::service(section);
        if (!service || m_listened.contains(service))
            continue; // listened once for the process
        m_listened.append(service);
        connect(&service->countsNotifier(), &ChangeNotifier::changed, this,
                [this] { countTouch(); });
    }
}

void Services::countTouch()
{
    // Dropped before the signal, so that listeners asking for `redCount` get a fresh sum.
    m_redCount.reset();
    Q_EMIT changed();
}

int Services::redCount()
{
    if (!m_redCount) {
        int sum = 0;
        for (ServiceType section : ServiceTypes::hasTicklersList())
            if (ServiceBase *service = ServiceExtras::service(section))
                sum += service->redCount();
        m_redCount = sum;
    }
    return *m_redCount;
}

QSize Services::maxTextSize(const TextStyle &style, double textScale)
{
    static QHash<QString, QSize> sizes;
    const QString key = QStringLiteral("%1,%2,%3")
                            .arg(style.fontSize.value_or(0))
                            .arg(style.fontWeight.value_or(0))
                            .arg(qHash(textScale));
    if (const auto found = sizes.constFind(key); found != sizes.cend())
        return *found;
    const QFontMetricsF metrics(style.font(textScale));
    qreal width = 0;
    qreal height = 0;
    for (ServiceType section : enumTable<ServiceType>().all()) {
        const QRectF box = metrics.boundingRect(ServiceTypes::label(section));
        width = std::max(width, metrics.horizontalAdvance(ServiceTypes::label(section)));
        height = std::max(height, std::max(box.height(), metrics.height()));
    }
    // Rounded up, so a width of 41.2 becomes 42 and the widest label still fits.
    const QSize size(int(std::ceil(width)), int(std::ceil(height)));
    sizes.insert(key, size);
    return size;
}

namespace {

QCoro::Task<> initSectionServices()
{
    // QCoro tasks run at once up to their first suspension, so this loop starts every service
    // before one is awaited; awaiting inside it would make each wait for the one before.
    std::vector<std::pair<ServiceType, QCoro::Task<>>> started;
    for (ServiceType section : enumTable<ServiceType>().all())
        started.emplace_back(section, ServiceExtras::service(section)->init());
    for (auto &[section, task] : started) {
        try {
            co_await std::move(task);
        } catch (const std::exception &error) {
            Log::error(QStringLiteral("Starting the %1 service: %2")
                           .arg(enumName(section), QString::fromUtf8(error.what())));
        }
    }
}

QCoro::Task<> closeSectionServices()
{
    std::vector<QCoro::Task<>> closing;
    for (ServiceType section : enumTable<ServiceType>().all())
        closing.push_back(ServiceExtras::service(section)->close());
    std::exception_ptr failure;
    // Each task is awaited even after a failure, so no section is left closing when this ends; the
    // first exception is kept and rethrown afterwards, later ones are dropped.
    for (auto &task : closing) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

QList<CorvaneSessionService> Services::sessionServices()
{
    CorvaneSessionService sections;
    sections.name = QStringLiteral("sectionServices");
    sections.order = CorvaneSessionService::sectionServices;
    sections.start = [](Corvane &, bool) {
        // Detached, so the start callback does not wait for the sections; `close` below hands its
        // task back to the caller instead.
        detached(initSectionServices(), QStringLiteral("Starting the section services"));
    };
    sections.close = [](Corvane &) { return closeSectionServices(); };
    // A section's page belongs to one session. The sections close one by one, and a count that
    // drops on the way makes a services page still standing (under other pages, as when the
    // service ends the session) ask for its section's page, closed by then: made anew, it would
    // belong to no session, and greet the next one with what it loaded without one (days of no
    // events). Every session starts without one.
    sections.reset = [](Corvane &) {
        for (ServiceType section : enumTable<ServiceType>().all())
            ServiceExtras::service(section)->page().close();
    };
    CorvaneSessionService counts;
    counts.name = QStringLiteral("serviceCounts");
    counts.order = CorvaneSessionService::serviceCounts;
    counts.start = [](Corvane &, bool) { Services::instance().open(); };
    return {sections, counts};
}
