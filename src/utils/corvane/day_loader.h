#pragma once

#include "framework/lifeline.h"
#include "utils/corvane/item_status.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class Day;
template <typename T> class Completer;

// The batched loading of days. Every `Day::load` queues its day and restarts a short timer, so
// a burst of loads (a page showing several days and their neighbours) becomes one
// "calendar.events.get2" naming the asked dates as merged ranges. One batch runs at a time;
// days asked for meanwhile go out in the next batch, shortly after the running one has been
// answered. Only the first batch of the process asks for the events awaiting the user's answer
// ("rsvp").
class DayLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultBatchDelay{100};

    static DayLoader &instance();

    // How long the loader waits for further loads before it sends a batch, and after an answer
    // before the next; tests change it, `reset` does not restore it.
    std::chrono::milliseconds batchDelay() const;
    void setBatchDelay(std::chrono::milliseconds delay);

    // Queues the day for the next batch and restarts the timer.
    void enqueue(Day *day);
    // Forgets the queue, the timer and the running batch (its answer will be dropped).
    void reset();

    bool rsvpSent() const { return m_rsvpSent; }
    bool isWaiting() const { return m_loadTimer.isActive(); }
    bool isLoading() const { return m_inFlight.has_value(); }
    qsizetype queued() const { return m_loadDays.size(); }

private:
    // One day of a running batch and its load.
    struct FLoadSave
    {
        QPointer<Day> day;
        std::shared_ptr<Completer<void>> pendingLoad;
    };

    DayLoader();
    void doLoad();
    // `asked`: the stamp of the batch's request (`CalendarEvent::Stamp`); an event changed
    // since does not take the answer.
    QCoro::Task<> runBatch(QList<FLoadSave> batch, QString args, quint64 serial, quint64 asked);
    static void finish(const QList<FLoadSave> &batch, ItemStatus status);

    QList<QPointer<Day>> m_loadDays;
    QTimer m_loadTimer;
    // The serial of the running batch; a reset moves `m_serial` on, so the answer of a batch
    // from before it is recognised and dropped.
    std::optional<quint64> m_inFlight;
    quint64 m_serial = 0;
    bool m_rsvpSent = false;
    Lifeline m_lifeline;
};
