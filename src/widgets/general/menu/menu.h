#pragma once

#include "widgets/view/watching_widget.h"

#include <QMargins>

// The card of every pop-up menu: a white card (dark grey in dark mode) with the standard blue
// border, corners of radius 16 and the menu shadow, holding `child` inside `padding`, with 4
// free around it for the shadow. With `showClose`, a close pill lies in its top right corner
// (12 from the card's top and right edges) and the content starts below it: the top padding
// becomes 58 minus the given one, never below 0.
class Menu : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int outerMargin = 4;
    static constexpr double cornerRadius = 16;
    static constexpr int closeInset = 12;
    static constexpr int closeSize = 40;

    static QMargins defaultPadding() { return QMargins(12, 12, 12, 12); }

    explicit Menu(QWidget *child, QMargins padding = defaultPadding(), bool showClose = false,
                  QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    const QMargins &padding() const { return m_padding; }
    bool showClose() const { return m_closePill != nullptr; }
    QWidget *closePill() const { return m_closePill; }

    // The padding in force: the given one, with the room of the close pill on top.
    static QMargins effectivePadding(const QMargins &padding, bool showClose);
    // The card within the view (the view less the outer margin).
    QRect cardRect() const;

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_child;
    QMargins m_padding;
    QWidget *m_closePill = nullptr;
};
