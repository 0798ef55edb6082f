#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <functional>

class QPainter;
class QWidget;
class ThemeData;

// The mark of the control that has the keyboard focus: a ring along the control's edge, inside
// its shape, in two colours that differ as black from white (`ColorRole::focusRing` outside,
// `ColorRole::focusRingHalo` within it). Whatever the ground and the control's own fill, one of
// the two stands out from each by at least 3:1, so the mark shows on a light or a dark page, on
// a blue pill and on a pale bar alike; the wash a focused surface had before did not (a tenth
// darker, 1.3:1).
class FocusRing
{
public:
    // How far apart two colours stand, as the contrast rule of the web's accessibility
    // guidelines measures it: 1 (the same) to 21 (black and white).
    static double contrast(const QColor &a, const QColor &b);

    // The shape of the control in a box: a rounded rectangle, a circle.
    using Shape = std::function<QPainterPath(const QRectF &box)>;

    // The widths of the ring and of the halo inside it, in logical pixels.
    static constexpr double ringWidth = 2;
    static constexpr double haloWidth = 1;

    // Paints the mark of the control shaped `shape` in `box`.
    static void paint(QPainter &painter, const Shape &shape, const QRectF &box,
                      const ThemeData &theme);
    // The same over `under`, the colour where the ring lies (a bubble's fill, a chosen day's
    // border), when it keeps to its own colours whatever the theme (the pale yellow of an unread
    // message): the wide outer band takes whichever of the two colours stands out more from
    // it, so the mark is as strong on a pale control in the dark theme as on the page.
    static void paint(QPainter &painter, const Shape &shape, const QRectF &box,
                      const ThemeData &theme, const QColor &under);
    // The mark of a plain rectangle (a cell, a tab).
    static void paint(QPainter &painter, const QRectF &box, const ThemeData &theme);

    // Whether a control that takes the focus for `reason` shows the mark, `before` being what
    // it showed last: when the keyboard brought the focus (Tab, a shortcut, back from a menu or
    // a dialog the keyboard closed) or the program gave it after a key (the page a key opened:
    // the next key goes there), not when a click or a dialog opening did; the window coming
    // back gives the focus back as it showed.
    static bool shownAfter(Qt::FocusReason reason, bool before);
    // Follows `control`'s focus by that rule, for a control whose picture the toolkit draws (a
    // radio button, a table): a key typed on it shows the mark too, a press of the pointer on it
    // takes it off. Its painter asks `shows`.
    static void follow(QWidget *control);
    // Whether `control` (followed) has the focus and shows the mark now.
    static bool shows(const QWidget *control);
};
