#pragma once

#include "widgets/general/text/styled_text.h"

#include <QDateTime>
#include <QTimer>

// How long ago a moment was ("now", "5m", "3h", else its short date), with its full date and
// time as the tooltip. It redraws exactly when the text can change: at the next whole minute
// while the moment is under an hour old, at the next whole hour while it lies within the day,
// and at the next local midnight after that. Times come from the view clock.
class FromTimeShort : public StyledText
{
    Q_OBJECT
public:
    explicit FromTimeShort(const QDateTime &dateTime, TextStyle style = {},
                           QWidget *parent = nullptr);

    QDateTime dateTime() const { return m_dateTime; }
    // Another moment: the text and the next redraw follow it at once.
    void setDateTime(const QDateTime &dateTime);

    // The running one-shot timer (for tests).
    const QTimer &timer() const { return m_timer; }

private:
    void update();
    void arm();

    QDateTime m_dateTime;
    QTimer m_timer;
};
