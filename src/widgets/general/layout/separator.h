#pragma once

#include <QMarginsF>
#include <QWidget>

// A thin horizontal line (0.5 high, the separator grey, the same in both modes) across the
// full width, with `margin` around it.
class Separator : public QWidget
{
    Q_OBJECT
public:
    static constexpr double thickness = 0.5;

    explicit Separator(QMarginsF margin = {}, QWidget *parent = nullptr);

    const QMarginsF &margin() const { return m_margin; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMarginsF m_margin;
};
