#pragma once

#include <QWidget>

// The Next mark at the corner of the calendar's type pill: the Next icon in orange on a round
// ground that sets it off the bar in either mode. Only shows; the pointer goes through it.
class NextMark : public QWidget
{
    Q_OBJECT
public:
    static constexpr int markSize = 18;
    static constexpr int iconSize = 15;

    explicit NextMark(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {markSize, markSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
