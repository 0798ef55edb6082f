#include "widgets/calendar/cards/attendees.h"

#include "utils/corvane/calendar_event.h"
#include "widgets/calendar/cards/attendee.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/layout/flow_layout.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"

#include <QHBoxLayout>

Attendees::Attendees(QWidget *parent) : WatchingWidget(parent)
{
    setObjectName(QStringLiteral("attendees"));
    new FlowLayout(this);
}

QList<Attendee *> Attendees::attendees() const
{
    return findChildren<Attendee *>();
}

int Attendees::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void Attendees::refresh()
{
    CalendarEvent *event = Provider::of<CalendarEvent>(this);
    QLayout *flow = layout();
    while (QLayoutItem *item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!event)
        return;
    const QList<Actor> &actors = event->actorList();
    const TextStyle comma =
        TextStyle()
            .withSize(Attendee::fontSize)
            .withColor(CorvaneTheme::of(this).color(ColorRole::eventCardAttendee));
    for (qsizetype index = 0; index < actors.size(); ++index) {
        // A name and its comma stay on one line.
        auto *item = new QWidget;
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new Attendee(actors[index]));
        if (index + 1 < actors.size())
            row->addWidget(new StyledText(QStringLiteral(", "), comma));
        flow->addWidget(item);
    }
    updateGeometry();
}
