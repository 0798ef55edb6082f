#include "widgets/corvane_style.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace {

// Keeps a check box or radio button measured at the text scale in force where it stands: the
// toolkit keeps the size it worked out until the button's style changes, and the button may
// have been measured before it was placed under its page's scale (a row measured as it is
// built), or the scale may change while it is shown. Whenever the side of its mark differs
// from the one it was last told of (when it is polished, shown or moved, or the scale it
// stands under changes), it is told that its style changed: it asks its size again and
// paints anew.
class MarkScaleFollower : public QObject
{
public:
    explicit MarkScaleFollower(QAbstractButton *button) : QObject(button), m_button(button)
    {
        button->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
            follow();
        return false;
    }

private:
    void follow()
    {
        MediaQuery *media = Provider::find<MediaQuery>(m_button);
        if (!media)
            media = &MediaQuery::root();
        if (media != m_media) {
            disconnect(m_listening);
            m_media = media;
            m_listening = connect(media, &MediaQuery::changed, this, [this] { follow(); });
        }
        const int side = CorvaneStyle::checkMarkSide(m_button);
        if (side == m_side)
            return;
        m_side = side;
        QEvent changed(QEvent::StyleChange);
        QCoreApplication::sendEvent(m_button, &changed);
        m_button->updateGeometry();
        m_button->update();
    }

    QAbstractButton *m_button;
    QPointer<MediaQuery> m_media;
    QMetaObject::Connection m_listening;
    int m_side = -1;
};

} // namespace

CorvaneStyle::CorvaneStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int CorvaneStyle::checkMarkSide(const QWidget *widget)
{
    const MediaQuery *media = widget ? Provider::find<MediaQuery>(widget) : nullptr;
    const double scale = (media ? media : &MediaQuery::root())->textScaleFactor();
    return int(std::lround(CorvaneTheme::of(widget).checkMarkSize * scale));
}

int CorvaneStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                              const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return checkMarkSide(widget);
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void CorvaneStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if ((qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget)) &&
        !widget->findChild<MarkScaleFollower *>(QString(), Qt::FindDirectChildrenOnly))
        new MarkScaleFollower(static_cast<QAbstractButton *>(widget));
}

int CorvaneStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return CorvaneTheme::of(widget).tooltipWaitMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void CorvaneStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    const bool checkBox = element == PE_IndicatorCheckBox;
    if ((!checkBox && element != PE_IndicatorRadioButton) || !option) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const ThemeData &theme = CorvaneTheme::of(widget);
    const bool enabled = option->state & State_Enabled;
    const bool on = option->state & State_On;
    const bool partly = option->state & State_NoChange;
    // Unticked: the check outline; ticked: the theme's secondary colour with the mark in the
    // colour on it; disabled: the disabled colour.
    const QColor disabled = theme.color(ColorRole::disabledText);
    const QColor outline = enabled ? theme.color(ColorRole::checkOutline) : disabled;
    const QColor fill = enabled ? theme.color(ColorRole::schemeSecondary) : disabled;

    const double side = std::min(option->rect.width(), option->rect.height()) - 1;
    const QRectF box(option->rect.x() + (option->rect.width() - side) / 2.0,
                     option->rect.y() + (option->rect.height() - side) / 2.0, side, side);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (checkBox) {
        const QRectF inner = box.adjusted(1, 1, -1, -1);
        if (on || partly) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(box, 2, 2);
            QPen mark(theme.color(ColorRole::schemeOnSecondary), std::max(1.5, side / 8));
            mark.setCapStyle(Qt::SquareCap);
            painter->setPen(mark);
            if (partly) {
                painter->drawLine(QPointF(inner.left() + side * 0.2, inner.center().y()),
                                  QPointF(inner.right() - side * 0.2, inner.center().y()));
            } else {
                QPainterPath tick;
                tick.moveTo(inner.left() + inner.width() * 0.18,
                            inner.top() + inner.height() * 0.52);
                tick.lineTo(inner.left() + inner.width() * 0.42,
                            inner.top() + inner.height() * 0.76);
                tick.lineTo(inner.left() + inner.width() * 0.84,
                            inner.top() + inner.height() * 0.28);
                painter->setBrush(Qt::NoBrush);
                painter->drawPath(tick);
            }
        } else {
            painter->setPen(QPen(outline, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(inner, 2, 2);
        }
    } else {
        const QRectF ring = box.adjusted(1, 1, -1, -1);
        painter->setPen(QPen(on ? fill : outline, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(ring);
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawEllipse(ring.center(), ring.width() / 4, ring.height() / 4);
        }
    }
    painter->restore();
}
