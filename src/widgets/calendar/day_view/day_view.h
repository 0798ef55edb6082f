#pragma once

#include "utils/corvane/day_event.h"
#include "widgets/general/dev/debug_refresh_info.h"
#include "widgets/view/watching_widget.h"

#include <QHash>
#include <QPointer>
#include <QSharedPointer>

class DayEventCard;
class Day;
class DragAxisLock;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class RollupController;
class StyledText;

// One date of the calendar: the scrolling list of the cards of the day's spans that the
// calendar filter lets through, in the day's order. On today's page the next meeting the user
// takes part in (not all-day, not started, not declined) is marked by naming who invited the
// user, and the list is drawn again when it starts so the following one takes the mark. A
// loading day reads "Loading data..." (or, with cards already, a busy row above them), a loaded
// day without cards "No Events"; the message lets the pointer through to the list, which can be
// dragged even when short, so the bars above roll with it.
//
// Cards are kept by event: a build makes a card only for an event that has none or whose span
// or mark changed. The list's offset is kept per date (`DayViewSave`).
//
// Sideways drags go to `dragLock()`'s `Sideways` (the calendar's pager).
class DayView : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int topPad = 6;
    static constexpr int cardPadding = 12;
    static constexpr int spinnerPad = 10;
    static constexpr double spinnerSize = 30;

    DayView(QSharedPointer<Day> day, bool onlyFromNow, RollupController *rollupController,
            QWidget *parent = nullptr);
    ~DayView() override;

    const QSharedPointer<Day> &day() const { return m_day; }
    bool onlyFromNow() const { return m_onlyFromNow; }
    // Today's page under the Next filter: spans that have ended are left out.
    void setOnlyFromNow(bool onlyFromNow);

    QScrollArea *list() const { return m_area; }
    DragAxisLock *dragLock() const { return m_lock; }
    // The cards in list order.
    QList<DayEventCard *> cards() const;
    // The card marked as the next meeting, or null.
    DayEventCard *nextCard() const;
    // The busy row above the cards while the day loads, or null.
    QWidget *spinnerRow() const { return m_spinner; }
    // The centred message over an empty list ("Loading data...", "No Events"), or null.
    QWidget *message() const { return m_message; }
    QString messageText() const;
    QWidget *bottom() const { return m_bottom; }
    DebugRefreshInfo *debugInfo() const { return m_debug; }
    // The builds made while the debugging badge is shown.
    int debugBuilds() const { return m_debugBuilds; }

    // Which of `spans` is the next meeting on the page of `date` at `now`: on today's page the
    // first timed span that has not started, with the user involved and not declined; none on
    // any other page.
    static std::optional<qsizetype> nextIndex(const QList<DayEvent> &spans, const QDateTime &date,
                                              const QDateTime &now);

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void placeOverlays();
    void updateBottom();
    void restoreOffset();

    QSharedPointer<Day> m_day;
    bool m_onlyFromNow;
    QPointer<RollupController> m_rollup;
    QString m_dayId;
    QScrollArea *m_area;
    QWidget *m_column;
    QVBoxLayout *m_rows;
    DragAxisLock *m_lock;
    QWidget *m_bottom;
    QPointer<QWidget> m_spinner;
    QPointer<QWidget> m_message;
    QPointer<DebugRefreshInfo> m_debug;
    QHash<QString, DayEventCard *> m_cards;
    QList<DayEventCard *> m_order;
    QString m_nextId;
    int m_debugBuilds = 0;
    // The offset to put back once the list is long enough; none after the user moved it.
    std::optional<int> m_restore;
    bool m_restoring = false;
};
