#pragma once

#include "widgets/view/accessible_control.h"
#include "widgets/view/watching_widget.h"

#include <QPainterPath>
#include <QPointF>
#include <QTimer>
#include <QVariantAnimation>

#include <functional>
#include <optional>

// The outline that tap feedback fills: a rectangle with rounded corners over the whole view, or
// a circle of a given radius centred in it.
struct InkShape
{
    enum class Kind { roundedRect, circle };
    Kind kind = Kind::roundedRect;
    double radius = 0;

    static InkShape rounded(double radius) { return {Kind::roundedRect, radius}; }
    static InkShape circle(double radius) { return {Kind::circle, radius}; }

    QPainterPath path(const QRectF &box) const;

    friend bool operator==(const InkShape &, const InkShape &) = default;
};

// The washes of tap feedback; by default the theme's hover, highlight and splash colours.
struct InkColors
{
    QColor hover;
    QColor highlight;
    QColor splash;

    friend bool operator==(const InkColors &, const InkColors &) = default;
};

// A tappable surface with the client's tap feedback: a wash while the pointer rests on it, a
// stronger one while it is pressed and a ripple that spreads from the press point and fades
// when the press ends, all inside its `InkShape`. Taps come by mouse (press and release
// inside), and by Space or Enter while it has keyboard focus.
//
// With a double-tap action a single tap is reported only once the double-click interval has
// passed without a second one, and only when nothing took its place meanwhile: the pointer
// dragged past the drag distance (a swipe begun), another control pressed, or the surface
// hidden (its page left). A late tap would open its menu over whatever shows then. With a
// long-press action, holding the press for `longPressMs` reports a long press and the release
// then taps nothing.
//
// Without any action the surface is inert: no feedback, no focus, the ordinary cursor.
// Subclasses draw what lies under the ink in `paintSurface`; child views lie over it.
//
// Assistive technology sees it as a button while it is tappable (a plain pane otherwise), named
// by its accessibleName() or else by `accessibleText()`; "press" runs the tap as a keyboard
// press does, "show menu" the long press. Subclasses that are switches or choices say so.
class InkWell : public WatchingWidget, public AccessibleControl
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static constexpr int longPressMs = 500;
    static constexpr int splashMs = 300;
    static constexpr int fadeMs = 200;

    explicit InkWell(QWidget *parent = nullptr);

    void setOnTap(Action action);
    void setOnDoubleTap(Action action);
    void setOnLongPress(Action action);
    bool hasTap() const { return bool(m_onTap); }
    // True when the surface reacts to a tap or a double tap.
    bool tappable() const { return m_onTap || m_onDoubleTap; }

    const InkShape &inkShape() const { return m_shape; }
    void setInkShape(InkShape shape);

    // Feedback in other washes than the theme's (on a coloured surface, say); none: the theme's.
    void setInkColors(std::optional<InkColors> colors);

    // Whether feedback is drawn at all (a surface may want taps without ink).
    void setInkEnabled(bool enabled);

    // Whether a press of the pointer gives it the keyboard too (a day of a strip the arrows
    // move along from there); by default only the keyboard does, and a click leaves the
    // keyboard where it was.
    void setTakesClickFocus(bool takes);

    // A tap as by the keyboard (the tap, or without one the double tap); the long press.
    void activate();
    void activateLongPress();

    // The texts of the labels inside it, in order (a pill's text, an icon's caption).
    QString accessibleText() const override;
    // A button while tappable, a plain pane otherwise, unless given a role of its own (a menu
    // row, or a button that is only now and then tappable and is then shown as unavailable).
    QAccessible::Role accessibleRole() const override;
    void setAccessibleRole(QAccessible::Role role) { m_accessibleRole = role; }
    // Whether it is on, for a surface that stands for a switch or a choice (a settings row).
    std::optional<bool> accessibleChecked() const override { return m_accessibleChecked; }
    void setAccessibleChecked(std::optional<bool> checked);
    bool accessiblePressable() const override;
    void accessiblePress() override { activate(); }
    bool accessibleHasMenu() const override { return bool(m_onLongPress); }
    void accessibleShowMenu() override { activateLongPress(); }

    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }
    // Whether it shows the keyboard's focus now (it has the focus, brought by the keyboard).
    bool showsFocus() const { return hasFocus() && m_focusVisible; }
    // True while a ripple is drawn.
    bool isSplashing() const;

protected:
    // The box the ink's shape fills; the whole view unless a subclass keeps room around it.
    virtual QRectF inkBox() const { return QRectF(rect()); }
    // What lies under the ink; the default draws nothing.
    virtual void paintSurface(QPainter &painter);
    // The ink over the surface, clipped to the shape.
    void paintInk(QPainter &painter);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void updateInteractivity();
    void startSplash(QPointF centre);
    void endSplash();
    void resetInk();
    void release(bool inside);
    // A single tap waits for a possible second one; `cancelLateTap` drops the one waiting.
    void awaitSecondTap();
    void cancelLateTap();
    // Runs an action; the surface may be gone afterwards (a tap that closes its dialog).
    void run(const Action &action);

    Action m_onTap;
    Action m_onDoubleTap;
    Action m_onLongPress;
    InkShape m_shape;
    std::optional<InkColors> m_inkColors;
    bool m_inkEnabled = true;
    bool m_takesClickFocus = false;
    bool m_pressed = false;
    bool m_hovered = false;
    bool m_longPressed = false;
    bool m_focusVisible = false;
    std::optional<QAccessible::Role> m_accessibleRole;
    std::optional<bool> m_accessibleChecked;
    QPointF m_splashCentre;
    QVariantAnimation m_splash;
    QVariantAnimation m_fade;
    QTimer m_longPressTimer;
    QTimer m_singleTapTimer;
    // Where the pointer released the last tap, on the screen.
    QPointF m_lateTapAt;
};
