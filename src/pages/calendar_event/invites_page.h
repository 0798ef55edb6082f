#pragma once

#include "widgets/view/watching_widget.h"

#include <QList>
#include <QPointer>

class CalendarEvent;
class DayEventCard;
class PillBox;
class SettingsPageFrame;
class StyledText;

// The invitations waiting for the user's answer ("/invites"): one card per invitation, with
// who invited and the reply buttons, and "Accept all" in the title bar. The list is the
// calendar service's and the page follows it; once it is empty the page leaves itself after the
// frame, so "No pending invites" shows for a moment at most.
class InvitesPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int pillHeight = 40;
    static constexpr int pillGap = 12;
    static constexpr int cardGap = 6;

    explicit InvitesPage(QWidget *parent = nullptr);

    SettingsPageFrame *frame() const { return m_frame; }
    PillBox *acceptAllButton() const { return m_acceptAll; }
    QList<DayEventCard *> cards() const;
    // The "No pending invites" text, null while there are invitations.
    StyledText *emptyText() const { return m_empty; }

    // Answers every invitation as attending, in list order.
    void acceptAll();
    // Leaves the page as its back arrow does.
    void leave();

protected:
    void refresh() override;

private:
    SettingsPageFrame *m_frame;
    PillBox *m_acceptAll;
    QWidget *m_column;
    QPointer<StyledText> m_empty;
    bool m_leaving = false;
};
