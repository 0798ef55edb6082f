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
// store ("changes") and restored when the store is made. It lives for the whole process and is
// not cleared at sign-out.
class CorvaneChanges : public QObject, public Updater
{
    Q_OBJECT
public:
    static constexpr const char *storeKey = "changes";

    static CorvaneChanges &instance();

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
    Completer<void> m_settled;
    Lifeline m_lifeline;
};
