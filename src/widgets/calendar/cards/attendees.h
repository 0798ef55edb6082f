#pragma once

#include "widgets/view/watching_widget.h"

class Attendee;

// The attendee line of the event provided above it: every actor in stored order as an
// `Attendee`, each but the last followed by ", ", wrapping onto more lines as needed. Built
// anew when the event changes.
class Attendees : public WatchingWidget
{
    Q_OBJECT
public:
    explicit Attendees(QWidget *parent = nullptr);

    QList<Attendee *> attendees() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void refresh() override;
};
