#pragma once

#include "widgets/view/watching_widget.h"

class StyledText;

// The line a meeting's or memo's page shows once its event was deleted (here, elsewhere, or
// the service answers that it has no such event): the page no longer edits it, and this says
// why, in the theme's error colours so it reads on every event's panel.
class EventGoneLine : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int padding = 8;
    static constexpr double radius = 8;

    // `what` names the event's kind ("meeting", "memo", "event").
    explicit EventGoneLine(const QString &what, QWidget *parent = nullptr);

    QString text() const;

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;

private:
    StyledText *m_text;
};
