#pragma once

#include "widgets/svg/svg_picture.h"
#include "widgets/view/accessible_control.h"

#include <QColor>
#include <QWidget>

#include <optional>

// Shows an SVG picture, as large as the picture states unless laid out otherwise; the picture
// keeps its proportions, centred in the view. A picture given an accessible name (or a tooltip)
// tells something, and assistive technology reads it as an image of that name; one without
// only adorns the control around it.
class SvgPictureView : public QWidget, public AccessibleControl
{
    Q_OBJECT
public:
    explicit SvgPictureView(SvgPicture picture = {}, QWidget *parent = nullptr);

    const SvgPicture &picture() const { return m_picture; }
    void setPicture(SvgPicture picture);
    // With room for the shadow the view is larger than the picture by the shadow's reach on
    // every side and draws the picture inside that border, so the shadow is not cut off at the
    // view's edge.
    void setRoomForShadow(bool room);

    // A rounded ground filling the view, the picture drawn inside it `inset` from each edge:
    // for pictures drawn for a coloured ground shown on another one.
    struct Ground
    {
        QColor color;
        double radius = 0;
        double inset = 0;
    };
    void setGround(std::optional<Ground> ground);
    const std::optional<Ground> &ground() const { return m_ground; }

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMargins shadowRoom() const;

    SvgPicture m_picture;
    bool m_roomForShadow = false;
    std::optional<Ground> m_ground;
};
