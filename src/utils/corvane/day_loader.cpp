#include "utils/corvane/day_loader.h"

#include "database/error_report.h"
#include "framework/completer.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "framework/owned_sleep.h"
#include "framework/turn_budget.h"
#include "utils/corvane/calendar_commands.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/day.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/sorted_date_range.h"
#include "utils/extensions/string_colors.h"
#include "utils/rebol_tools.h"

#include <QStringList>

DayLoader &DayLoader::instance()
{
    static DayLoader *loader = new DayLoader;
    return *loader;
}

DayLoader::DayLoader()
{
    m_loadTimer.setSingleShot(true);
    m_loadTimer.setInterval(defaultBatchDelay);
    connect(&m_loadTimer, &QTimer::timeout, this, &DayLoader::doLoad);
}

std::chrono::milliseconds DayLoader::batchDelay() const
{
    return m_loadTimer.intervalAsDuration();
}

void DayLoader::setBatchDelay(std::chrono::milliseconds delay)
{
    m_loadTimer.setInterval(delay);
}

void DayLoader::enqueue(Day *day)
{
    if (!m_loadDays.contains(day))
        m_loadDays.append(day);
    m_loadTimer.start();
}

void DayLoader::reset()
{
    m_loadTimer.stop();
    m_loadDays.clear();
    m_inFlight.reset();
    ++m_serial;
}

void DayLoader::doLoad()
{
    m_loadTimer.stop();
    if (m_inFlight)
        return;
    QList<FLoadSave> batch;
    SortedDateRange range;
    QStringList ids;
    for (const QPointer<Day> &day : std::as_const(m_loadDays)) {
        if (!day)
            continue;
        batch.append(FLoadSave{day, day->m_pendingLoad});
        range.add({day->date(), DateTimeEx::nextDay(day->date())});
        ids.append(day->id());
    }
    m_loadDays.clear();
    if (batch.isEmpty())
        return;
    Log::note(StringColors::cyan(QStringLiteral("Loading days ") + ids.join(QLatin1Char(','))));

    Json dates = Json::array();
    for (const QDateTime &time : range.dateTimeList())
        dates.push_back(time.toMSecsSinceEpoch());
    Json arguments = Json::object();
    arguments["type"] = "home";
    arguments["dates"] = std::move(dates);
    QString args = RebolTools::toArgs(arguments);
    if (!m_rsvpSent) {
        // Only the first batch of the process asks for the events awaiting the user's answer.
        m_rsvpSent = true;
        args += QStringLiteral(" \"rsvp\" #[true]");
    }
    m_inFlight = ++m_serial;
    // The batch catches its own failures; its days always finish.
    detached(runBatch(std::move(batch), std::move(args), m_serial, CalendarEvent::nextStamp()),
             QStringLiteral("Loading days"));
}

QCoro::Task<> DayLoader::runBatch(QList<FLoadSave> batch, QString args, quint64 serial,
                                  quint64 asked)
{
    const auto alive = m_lifeline.guard();
    std::optional<Json> events;
    bool failed = false;
    try {
        events = co_await CalendarCommands::eventsOfDays(std::move(args));
    } catch (const std::exception &error) {
        failed = true;
        Log::note(StringColors::red(QStringLiteral("Loading days failed: ") +
                                    QString::fromUtf8(error.what())));
    }
    if (!alive)
        co_return;
    const bool current = m_inFlight == serial;
    if (!current || (!failed && !events) || !Corvane::existing()) {
        // A batch of an ended session: its answer reaches no event, its days just finish.
        if (current)
            m_inFlight.reset();
        finish(batch, ItemStatus::error);
        co_return;
    }
    if (events && events->is_array()) {
        // Thousands of events, each read and placed in its days, in slices of the turn's
        // budget: the window paints and takes input between them. The batch stays in flight
        // meanwhile, so no other starts, and a reset (the session ended) ends the read. An
        // event changed since the batch was asked (saved, deleted, brought by the change poll)
        // keeps its change.
        const QString summary = QStringLiteral("Loading days, an event cannot be loaded");
        for (Json &element : *events) {
            CalendarEvent::loadElement(std::move(element), summary, std::nullopt, asked);
            if (TurnBudget::spent(TurnBudget::slice)) {
                co_await ownedSleep(this, std::chrono::milliseconds(0));
                if (!alive)
                    co_return;
                if (m_inFlight != serial) {
                    finish(batch, ItemStatus::error);
                    co_return;
                }
            }
        }
    }
    m_inFlight.reset();
    finish(batch, events ? ItemStatus::ready : ItemStatus::error);
    m_loadTimer.start();
}

void DayLoader::finish(const QList<FLoadSave> &batch, ItemStatus status)
{
    for (const FLoadSave &entry : batch) {
        if (entry.day && entry.day->status() != ItemStatus::ready)
            entry.day->setStatus(status);
        if (entry.pendingLoad)
            entry.pendingLoad->complete();
        if (entry.day)
            entry.day->notifyListeners();
    }
}
