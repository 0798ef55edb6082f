#pragma once

#include <QWidget>

#include <optional>

// Where a view stands in a layer that stacks views over a page (the menu layer): distances
// from the layer's edges and, optionally, a fixed size. A side without a distance follows
// the view's preferred size; with neither left nor right the view stands at the left edge,
// with neither top nor bottom at the top.
struct Position
{
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> right;
    std::optional<int> bottom;
    std::optional<int> width;
    std::optional<int> height;
    // The least room left below a view placed from the top: a view taller than the layer has
    // room for ends this far above the layer's bottom edge, cut short (and scrolls, when it
    // can) rather than running out of the window.
    std::optional<int> bottomLimit;

    // The place of a view whose preferred size is `preferred` (heights for a width come from
    // `heightForWidth` when given) in a layer of size `layer`.
    QRect placeIn(const QSize &layer, const QSize &preferred,
                  const std::function<int(int)> &heightForWidth = {}) const;
};

// A view placed in a stacking layer by a `Position`: the layer lays it out, the view holds one
// child that fills it and takes its preferred size (and height for a width) from it.
class Positioned : public QWidget
{
    Q_OBJECT
public:
    Positioned(Position position, QWidget *child, QWidget *parent = nullptr);

    const Position &position() const { return m_position; }
    QWidget *child() const { return m_child; }

    // Its place in a layer of size `layer`.
    QRect placeIn(const QSize &layer) const;
    // Puts `view` in its place in `layer`: a Positioned by its position, any other view at the
    // layer's top left at its preferred size.
    static void place(QWidget *view, const QSize &layer);

private:
    Position m_position;
    QWidget *m_child;
};
