#pragma once

#include "utils/corvane/day_event.h"
#include "widgets/general/dev/debug_refresh_info.h"
#include "widgets/view/watching_widget.h"

#include <QHash>
#include <QPointer>
#include <QSharedPointer>

#include <functional>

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
// or mark changed. New cards are made a few at a time by the `DayViewBuildQueue`, top first, as
// far as they are needed: a day in sight down to a screen below the one in view (more as the
// list scrolls), a day beside it (the pager's neighbour) its screen at the kept offset. The list's
// offset is kept per date (`DayViewSave`).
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
    // The cards made so far, in list order.
    QList<DayEventCard *> cards() const;
    // Whether spans of the list still wait for their cards.
    bool isComplete() const;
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

    // Whether any of the view shows in its window now.
    bool isInSight() const;
    // Whether cards wait to be made: those down to a screen below the one in view when
    // `inSight`, else those of the screen at the list's offset.
    bool hasCardsToMake(bool inSight) const;
    // Makes the missing cards top first, at least one, until `spent` answers true or none
    // waits (`hasCardsToMake`); answers whether it made any.
    bool makeCards(const std::function<bool()> &spent);

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Entry
    {
        DayEvent span;
        bool isNext = false;
        // Null until made.
        DayEventCard *card = nullptr;
    };

    void build();
    DayEventCard *makeCard(const Entry &entry);
    void placeCards();
    void askForCards();
    void placeOverlays();
    void updateBottom();
    void restoreOffset();

    QSharedPointer<Day> m_day;
    bool m_onlyFromNow;
    QPointer<RollupController> m_rollup;
    QString m_dayId;
    QScrollArea *m_area;
    // Tells a screen reader of the cards in view only.
    QWidget *m_column;
    QVBoxLayout *m_rows;
    // The room above the cards: where the keyboard enters the list.
    QWidget *m_top = nullptr;
    DragAxisLock *m_lock;
    QWidget *m_bottom;
    QPointer<QWidget> m_spinner;
    QPointer<QWidget> m_message;
    QPointer<DebugRefreshInfo> m_debug;
    QHash<QString, DayEventCard *> m_cards;
    // The list as it should be, made cards and waiting spans in order.
    QList<Entry> m_entries;
    QList<DayEventCard *> m_order;
    // The busy row came or went: the rows are placed anew.
    bool m_rowsStale = false;
    QString m_nextId;
    int m_debugBuilds = 0;
    // The offset to put back once the list is long enough; none after the user moved it.
    std::optional<int> m_restore;
    bool m_restoring = false;
    // The range just shrank below the value: the value change that follows is the clamp.
    bool m_clamping = false;
};
