#pragma once

#include "widgets/events/event_options_menu.h"

// The meeting page's side drawer (see EventOptionsMenu). A double click on its free area or on a
// title shows the meeting's data as the server sent it.
class MeetingOptionsMenu : public EventOptionsMenu
{
    Q_OBJECT
public:
    explicit MeetingOptionsMenu(QWidget *parent = nullptr);

    // Shows the event's data (what a double click does).
    void showData();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
