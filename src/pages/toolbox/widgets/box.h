#pragma once

#include <QWidget>

namespace toolbox::widgets {

// A box of a fixed size holding one view in its middle, 8 in from every side: the frames of
// the busy indicators in the gallery.
class Box : public QWidget
{
    Q_OBJECT
public:
    static constexpr int inset = 8;

    Box(int width, int height, QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

private:
    QWidget *m_child;
};

} // namespace toolbox::widgets
