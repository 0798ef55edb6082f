/*
 * Declares a fixed-size widget whose only state of its own is one colour, replaced by setColor and
 * read by paintEvent.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A filled dot 18 across.
class Circle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int diameter = 18;

    explicit Circle(QColor color, QWidget *parent = nullptr);

    const QColor &color() const { return m_color; }
    void setColor(const QColor &color);

    QSize sizeHint() const override { return QSize(diameter, diameter); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
