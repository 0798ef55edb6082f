#pragma once

#include "widgets/general/controls/pill_box.h"

#include <QWidget>

class CalendarEvent;
class FigmaSvgData;

// Who can see an event, as a small icon pill with the explanation as its tooltip: everyone in
// the project, the people invited by e-mail, only the attendees, or only the user (a private
// memo). `size` is the pill's side; `onTap`, when given, makes it tappable.
class PrivacyIcon : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        FigmaSvgData &icon;
        QString tooltip;
    };

    // The first matching case: shared (someone was invited by e-mail) and public; shared;
    // public; a private memo; a private meeting.
    static Look lookOf(bool shared, bool isPublic, bool memo);

    PrivacyIcon(const CalendarEvent &event, int size, PillBox::Action onTap = {},
                QWidget *parent = nullptr);

    PillBox *pill() const { return m_pill; }

private:
    PillBox *m_pill;
};
