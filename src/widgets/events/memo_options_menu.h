#pragma once

#include "framework/lifeline.h"
#include "widgets/events/event_options_menu.h"

#include <QCoroTask>

#include <functional>

// The memo page's side drawer (see EventOptionsMenu), with "Completed" (the memo is done) and
// "Copy forward": a new local memo of the same text, type, visibility, time of day and length on
// a picked date, without project, handed to the page through `onCopy`.
class MemoOptionsMenu : public EventOptionsMenu
{
    Q_OBJECT
public:
    using OnCopy = std::function<QCoro::Task<>(QSharedPointer<CalendarEvent> copy)>;

    explicit MemoOptionsMenu(OnCopy onCopy, QWidget *parent = nullptr);

    // What "Copy forward" does; completes when the page has taken the copy (at once when no date
    // was picked).
    QCoro::Task<> copyForward();

protected:
    QList<QWidget *> extraSettings(CalendarEvent &event) override;
    QList<QWidget *> extraActions(CalendarEvent &event) override;
    void refresh() override;

private:
    OnCopy m_onCopy;
    Lifeline m_lifeline; // last: ends before the other members go
};
