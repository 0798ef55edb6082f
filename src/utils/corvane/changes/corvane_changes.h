#pragma once

#include "framework/completer.h"
#include "framework/lifeline.h"
#include "utils/corvane/changes/corvane_change_notifier.h"
#include "utils/mixins/updater.h"

#include <QFuture>
#include <QObject>

#include <memory>
#include <vector>

// The server's change values as this process has seen them, one notifier per kind, with the
// latest time of any accepted value. The values of the saved kinds are kept in the key-value
// store ("changes") and restored when the store is made. It lives for the whole process; the
// values are one user's, so a sign-in and a sign-out forget them (`forget`), and another user's
// session deletes the kept record (`UpdateLoop::sessionServices`).
class CorvaneChanges : public QObject, public Updater
{
    Q_OBJECT
public:
    static constexpr const char *storeKey = "changes";

    static CorvaneChanges &instance();
    // The store when it was made, without making it.
    static CorvaneChanges *existing();

    CorvaneChangeNotifier &notifier(CorvaneChangeType type);
    const QDateTime &latest() const { return m_latest; }
    // Completes once the stored record has been restored (or could not be read).
    QFuture<void> settled() const { return m_settled.future(); }

    // Takes a poll answer in: every member that is a number and names a kind moves that kind's
    // value (cut to a whole number toward zero), seen at `time`.
    void fromSite(const Json &answer, const QDateTime &time);

    // {"ts": latest, store name -> value} for all kinds, or for the saved ones.
    Json toJson() const;
    Json toSaveJson() const;

    // Every kind back to the zero value, the latest time to the zero time; a restore still
    // reading the kept record takes nothing of it.
    void forget();

Q_SIGNALS:
    void changed();

protected:
    QCoro::Task<void> updater() override;

private:
    friend class CorvaneChangeNotifier;
    CorvaneChanges();

    Json record(bool savedOnly) const;
    void valueMoved(const QDateTime &time);
    QCoro::Task<> restore();

    std::vector<std::unique_ptr<CorvaneChangeNotifier>> m_notifiers;
    QDateTime m_latest;
    bool m_saveDue = false;
    // Counts `forget` calls: a restore that began before one drops what it read.
    quint64 m_forgotten = 0;
    Completer<void> m_settled;
    Lifeline m_lifeline;
};
