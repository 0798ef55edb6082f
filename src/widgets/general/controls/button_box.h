#pragma once

#include "widgets/corvane_colors.h"
#include "widgets/general/controls/ink_well.h"

#include <QMargins>

// A coloured box with rounded corners (radius 8) around a view, tappable as a whole with the
// ripple kept inside the corners. It takes only the width its content needs.
class ButtonBox : public InkWell
{
    Q_OBJECT
public:
    static constexpr double radius = 8;
    static constexpr QMargins defaultInset{12, 6, 12, 6};
    static constexpr double textSize = 17;

    ButtonBox(QWidget *child, Action onTap = {},
              QColor color = CorvaneColors::fixed(ColorRole::brandBlue),
              QMargins inset = defaultInset, QWidget *parent = nullptr);

    // The common kind: the text in white at 17 on the brand blue.
    static ButtonBox *text(const QString &text, Action onTap, QWidget *parent = nullptr);

    const QColor &color() const { return m_color; }
    void setColor(const QColor &color);
    QWidget *child() const { return m_child; }

protected:
    void paintSurface(QPainter &painter) override;

private:
    QColor m_color;
    QWidget *m_child;
};
