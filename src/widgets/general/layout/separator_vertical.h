#pragma once

#include <QWidget>

// A thin vertical line (0.5 wide, the separator grey) over the full height, with 6 free on
// either side.
class SeparatorVertical : public QWidget
{
    Q_OBJECT
public:
    static constexpr double thickness = 0.5;
    static constexpr double sideMargin = 6;

    explicit SeparatorVertical(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
