/*
 * Decides when a focused control shows its focus mark and paints that mark as two nested bands.
 * `follow` attaches an event filter that keeps a flag from focus reasons, keys and presses, and
 * `shows` combines this flag with the control's present focus. Painting is separate: the `paint`
 * overloads choose the colours and hand over to one band painter.
 */
#include "widgets/focus_ring.h"

#include "framework/theme_data.h"
#include "widgets/color_role.h"
#include "widgets/view/focus_trap.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Fills the areas between three nested shapes instead of stroking a line, so nothing falls outside
// the control. For a 40 by 20 box the outer band ends at 36 by 16 and the inner one at 34 by 14.
void focusRingBands(QPainter &painter, const FocusRing::Shape &shape, const QRectF &box,
                    const QColor &outer, const QColor &inner)
{
    const auto inset = [&box](double by) { return box.adjusted(by, by, -by, -by); };
    const QRectF middle = inset(FocusRing::ringWidth);
    const QRectF innermost = inset(FocusRing::ringWidth + FocusRing::haloWidth);
    // The bands take 3 from each side, so a box 6 wide or less has no room and gets no mark.
    if (innermost.width() <= 0 || innermost.height() <= 0)
        return;
    const QPainterPath edge = shape(box);
    const QPainterPath within = shape(middle);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(edge.subtracted(within), outer);
    painter.fillPath(within.subtracted(shape(innermost)), inner);
    painter.restore();
}

// Relative luminance: each sRGB channel is made linear before weighting. The weights add up to 1,
// so black gives 0 and white 1.
double focusRingLuminance(const QColor &color)
{
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// Whether the followed control shows the mark, by `FocusRing::shownAfter` and the keys and
// presses on it.
class FocusRingFollower : public QObject
{
public:
    // The control owns its follower as a child object, so both go together.
    explicit FocusRingFollower(QWidget *control) : QObject(control)
    {
        control->installEventFilter(this);
    }

    bool shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_shown = FocusRing::shownAfter(static_cast<QFocusEvent *>(event)->reason(), m_shown);
            break;
        case QEvent::KeyPress:
            // A modifier pressed alone leaves the mark as it was, for instance when Ctrl is held
            // for a click.
            if (!isModifier(static_cast<QKeyEvent *>(event)->key()))
                show(watched, true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            show(watched, false);
            break;
        default:
            break;
        }
        // The filter only observes; the control still receives every event.
        return false;
    }

private:
    static bool isModifier(int key)
    {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
               key == Qt::Key_Meta || key == Qt::Key_AltGr;
    }

    void show(QObject *watched, bool shown)
    {
        // Repaints only on a change, so steady typing costs nothing here.
        if (shown == m_shown)
            return;
        m_shown = shown;
        static_cast<QWidget *>(watched)->update();
    }

    bool m_shown = false;
};

// Looks through the direct children, where the constructor's parent argument puts the follower.
// The class has no `Q_OBJECT`, hence `dynamic_cast` and not `qobject_cast`.
const FocusRingFollower *focusRingFollowerOf(const QWidget *control)
{
    if (!control)
        return nullptr;
    for (const QObject *child : control->children()) {
        if (const auto *follower = dynamic_cast<const FocusRingFollower *>(child))
            return follower;
    }
    return nullptr;
}

} // namespace

bool FocusRing::shownAfter(Qt::FocusReason reason, bool before)
{
    switch (reason) {
    case Qt::ActiveWindowFocusReason:
        return before;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::PopupFocusReason:
        return true;
    // This reason does not tell what moved the focus, so the last kind of input decides.
    case Qt::OtherFocusReason:
        return FocusTrap::keyboardLast();
    default:
        return false;
    }
}

void FocusRing::follow(QWidget *control)
{
    // A second call for the same control adds no second filter, and null is ignored.
    if (control && !focusRingFollowerOf(control))
        new FocusRingFollower(control);
}

bool FocusRing::shows(const QWidget *control)
{
    const FocusRingFollower *follower = focusRingFollowerOf(control);
    // The flag stays set after the focus leaves, so the focus itself must be asked too.
    return follower && follower->shown() && control->hasFocus();
}

double FocusRing::contrast(const QColor &a, const QColor &b)
{
    const double la = focusRingLuminance(a);
    const double lb = focusRingLuminance(b);
    // Lighter over darker, so the argument order does not matter: white and black give 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void FocusRing::paint(QPainter &painter, const Shape &shape, const QRectF &box,
                      const ThemeData &theme)
{
    focusRingBands(painter, shape, box, theme.color(ColorRole::focusRing),
                   theme.color(ColorRole::focusRingHalo));
}

void FocusRing::paint(QPainter &painter, const Shape &shape, const QRectF &box,
                      const ThemeData &theme, const QColor &under)
{
    QColor outer = theme.color(ColorRole::focusRing);
    QColor inner = theme.color(ColorRole::focusRingHalo);
    // On a tie the theme's own order stays.
    if (contrast(inner, under) > contrast(outer, under))
        std::swap(outer, inner);
    focusRingBands(painter, shape, box, outer, inner);
}

void FocusRing::paint(QPainter &painter, const QRectF &box, const ThemeData &theme)
{
    paint(
        painter,
        [](const QRectF &at) {
            QPainterPath path;
            path.addRect(at);
            return path;
        },
        box, theme);
}
