#pragma once

#include "widgets/general/controls/ink_well.h"
#include "widgets/painting/border_side.h"

#include <QColor>
#include <QMargins>
#include <QVariantAnimation>

#include <optional>

// The client's common button and chip: a box with rounded corners around a picture, a text or
// any view, tappable or not.
//
// A pill without a tap action paints its fill, its border and its corners. A tappable one lies
// on a surface of its fill (a change of the fill animates over 200 ms) with tap feedback inside
// the corners and its border as their outline. A shrinking pill keeps its natural width, at the
// start of what its parent offers; otherwise it fills the width. The factories make the
// recurring kinds, all shrinking.
class PillBox : public InkWell
{
    Q_OBJECT
public:
    struct Options
    {
        QColor backgroundColor = Qt::transparent;
        std::optional<BorderSide> border;
        Action onTap;
        Action onDoubleTap;
        std::optional<int> height;
        std::optional<int> width;
        QMargins padding;
        double radius = 0;
        bool shrink = false;
    };

    static constexpr int surfaceAnimationMs = 200;
    // The picture of `addIcon` and the gap under it.
    static constexpr int addIconPicture = 42;
    static constexpr int addIconGap = 3;

    PillBox(QWidget *child, Options options, QWidget *parent = nullptr);

    // An icon button (`ControlStyles::iconPill`): the view in a `size` square, the style's room
    // around it unless given, transparent unless given; tappable when given a tap action.
    static PillBox *icon(QWidget *view, int size, std::optional<QColor> backgroundColor = {},
                         Action onTap = {}, std::optional<QMargins> padding = {});
    // A text pill (`ControlStyles::textPill`): the text in the brand blue on white.
    static PillBox *text(const QString &text, std::optional<int> height = {}, Action onTap = {});
    // A small blue button (`ControlStyles::tinyPill`): the text (else the view) in white on the
    // brand blue. Needs one of the two (throws std::invalid_argument without).
    static PillBox *tinyTextButton(Action onTap, QWidget *child = nullptr,
                                   std::optional<QString> text = {});
    // A picture over its label (`ControlStyles::pictureLabelPill`): the picture in a 42 square,
    // 3 below it the text in the brand blue.
    static PillBox *addIcon(QWidget *picture, Action onTap, const QString &text);
    // The close pill of pop-up menus: closes the menu that is open.
    static PillBox *menuX();
    // The cancel button of pop-up menus: closes the menu that is open.
    static PillBox *cancel();

    // Closes the open menu of the menu controller above `view` (nothing when none is open).
    static void closeMenu(QWidget *view);

    QWidget *child() const { return m_child; }
    const Options &options() const { return m_options; }
    const QColor &backgroundColor() const { return m_options.backgroundColor; }
    void setBackgroundColor(const QColor &color);
    void setBorder(std::optional<BorderSide> border);
    void setPillTap(Action onTap);
    bool isShrinking() const { return m_options.shrink; }
    double radius() const { return m_options.radius; }
    // The fill painted now (between two during the surface's animation).
    QColor surfaceColor() const { return m_surface; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintSurface(QPainter &painter) override;

private:
    QWidget *m_child;
    Options m_options;
    QColor m_surface;
    QVariantAnimation m_surfaceAnimation;
};
