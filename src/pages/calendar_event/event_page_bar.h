#pragma once

#include "widgets/view/watching_widget.h"

#include <QColor>
#include <QPointer>

#include <functional>

class PillBox;
class QHBoxLayout;
class QVBoxLayout;

// The top bar of the meeting and memo pages: flat, in the event's full-page bar colour; a back
// pill (its action given by the page), the title right after it, the page's actions at the
// right, and an optional strip under them.
class EventPageBar : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 56;
    static constexpr int leadingWidth = 40;
    static constexpr int backSize = 40;

    EventPageBar(std::function<void()> onBack, QWidget *parent = nullptr);

    PillBox *backButton() const { return m_back; }
    QWidget *title() const { return m_title; }
    // Puts `title` in place of the one shown (which goes).
    void setTitle(QWidget *title);
    // Replaces the actions at the right end.
    void setActions(const QList<QWidget *> &actions);
    // The strip under the title row; the bar takes it (the one shown goes).
    void setBottom(QWidget *bottom);
    void setColor(const QColor &color);
    // The arrow and the bar's own icons: dark on a light bar.
    QColor foreground() const { return m_foreground; }
    void setForeground(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Puts the title, the actions and the strip below after Back in the Tab key's order.
    void keepTabOrder();

    QVBoxLayout *m_column;
    QHBoxLayout *m_row;
    QHBoxLayout *m_actionsRow;
    PillBox *m_back;
    QPointer<QWidget> m_title;
    QPointer<QWidget> m_bottom;
    QList<QPointer<QWidget>> m_actions;
    QColor m_color;
    QColor m_foreground;
};
