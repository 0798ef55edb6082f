#pragma once

#include "widgets/view/watching_widget.h"

class PillBoxButton;

// The reply buttons of an invitation's card, for the event provided above it: the user's
// pending answer ("Undecided", "Undetermined" once the event is over), "Attending", "Maybe"
// and "Decline" ("Attended", "Undetermined" and "Did not attend" after the end; no maybe
// after the end while the answer is pending). The current answer's button is on and does
// nothing; another sends its answer. Nothing when the user is not among the event's people.
class AcceptButtons : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int topGap = 6;

    explicit AcceptButtons(QWidget *parent = nullptr);

    QList<PillBoxButton *> buttons() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void refresh() override;

private:
    QWidget *m_row = nullptr;
};
