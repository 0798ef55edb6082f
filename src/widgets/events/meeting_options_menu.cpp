/*
 * Tells a double click on a control of the drawer from one on its bare surface, and answers the
 * latter with the event's data. The mouse handler and outside callers meet in showData(), which
 * does nothing while no event is set.
 */
#include "widgets/events/meeting_options_menu.h"

#include "framework/detached.h"
#include "utils/corvane/calendar_event.h"
#include "widgets/dialogs/dialogs.h"
#include "widgets/general/controls/ink_well.h"

#include <QAbstractButton>
#include <QMouseEvent>

MeetingOptionsMenu::MeetingOptionsMenu(QWidget *parent) : EventOptionsMenu(false, parent)
{
    setObjectName(QStringLiteral("MeetingOptionsMenu"));
    setAccessibleName(QStringLiteral("Meeting settings"));
}

void MeetingOptionsMenu::showData()
{
    CalendarEvent *event = calendarEvent();
    if (!event)
        return;
    detached(showMap(this, event->data()), QStringLiteral("Showing an event's data"));
}

void MeetingOptionsMenu::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Rows act on the first click; a double click counts on the free area and the titles.
    for (QWidget *under = childAt(event->position().toPoint()); under && under != this;
         under = under->parentWidget()) {
        // An InkWell that takes no taps doesn't end the walk: its parents are still looked at.
        // Where no child lies under the pointer, the loop doesn't run at all and the data is
        // shown.
        const auto *surface = qobject_cast<InkWell *>(under);
        if ((surface && surface->tappable()) || qobject_cast<QAbstractButton *>(under)) {
            EventOptionsMenu::mouseDoubleClickEvent(event);
            return;
        }
    }
    event->accept();
    showData();
}
