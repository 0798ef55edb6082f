/*
 * Lays out a date and an optional time in one row, choosing the children once, in the constructor.
 * With a callback it makes tappable parts that get the same value and the same callback; without
 * one, a single label. There is no setter, so a new value needs a new widget.
 */
#include "widgets/general/time/simple_date_time.h"

#include "utils/extensions/date_time_ex.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/simple_date.h"
#include "widgets/general/time/simple_time.h"
#include "widgets/view/view_clock.h"

#include <QHBoxLayout>
#include <QLabel>

SimpleDateTime::SimpleDateTime(const QDateTime &dateTime, OnChanged onChanged,
                               const TextStyle &style, bool allDay, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (!onChanged) {
        QString text = DateTimeEx::date(dateTime, allDay, false, ViewClock::now());
        if (!allDay)
            text += QStringLiteral(", ") + DateTimeEx::shortTime(dateTime);
        row->addWidget(new StyledText(text, style, this));
    } else {
        // The parts read as one text: each as wide as its letters.
        row->addWidget(new SimpleDate(dateTime, onChanged, style, {false, allDay}, this));
        if (!allDay) {
            auto *comma = new StyledText(QStringLiteral(", "), style, this);
            comma->setTight(true);
            row->addWidget(comma);
            row->addWidget(new SimpleTime(dateTime, onChanged, style, this));
        }
    }
    // The stretch takes the spare width, so the parts stay together at the start of the row.
    row->addStretch(1);
}

QString SimpleDateTime::text() const
{
    QString text;
    // The labels are met in the order they were made, which is the reading order: date, comma,
    // time.
    for (const QLabel *label : findChildren<QLabel *>())
        text += label->text();
    return text;
}
