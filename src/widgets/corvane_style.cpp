#include "widgets/corvane_style.h"

#include "widgets/corvane_theme.h"
#include "widgets/focus_ring.h"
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

bool isMarkButton(const QWidget *widget)
{
    return qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget);
}

bool isMarkElement(QStyle::SubElement element)
{
    switch (element) {
    case QStyle::SE_CheckBoxIndicator:
    case QStyle::SE_CheckBoxContents:
    case QStyle::SE_CheckBoxFocusRect:
    case QStyle::SE_CheckBoxClickRect:
    case QStyle::SE_RadioButtonIndicator:
    case QStyle::SE_RadioButtonContents:
    case QStyle::SE_RadioButtonFocusRect:
    case QStyle::SE_RadioButtonClickRect:
        return true;
    default:
        return false;
    }
}

// `option` with its box drawn in by the room kept for the focus ring.
template <typename Option> Option withinFocusRoom(const Option &option)
{
    Option inner = option;
    const int room = CorvaneStyle::focusRoom();
    inner.rect = option.rect.adjusted(room, room, -room, -room);
    return inner;
}

} // namespace

CorvaneStyle::CorvaneStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int CorvaneStyle::checkMarkSide(const QWidget *widget)
{
    const MediaQuery *media = widget ? Provider::find<MediaQuery>(widget) : nullptr;
    const double scale = (media ? media : &MediaQuery::root())->textScaleFactor();
    return int(std::lround(CorvaneTheme::of(widget).checkMarkSize * scale));
}

int CorvaneStyle::focusRoom()
{
    // The ring, its halo and a gap between them and the mark.
    return int(std::ceil(FocusRing::ringWidth + FocusRing::haloWidth)) + 1;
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
    if (!isMarkButton(widget))
        return;
    if (!widget->findChild<MarkScaleFollower *>(QString(), Qt::FindDirectChildrenOnly))
        new MarkScaleFollower(static_cast<QAbstractButton *>(widget));
    FocusRing::follow(widget);
}

QSize CorvaneStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                     const QSize &size, const QWidget *widget) const
{
    const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_CheckBox && type != CT_RadioButton)
        return base;
    return base + QSize(2 * focusRoom(), 2 * focusRoom());
}

QRect CorvaneStyle::subElementRect(SubElement element, const QStyleOption *option,
                                   const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (!button || !isMarkElement(element))
        return QProxyStyle::subElementRect(element, option, widget);
    const QStyleOptionButton inner = withinFocusRoom(*button);
    return QProxyStyle::subElementRect(element, &inner, widget);
}

void CorvaneStyle::drawControl(ControlElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    const bool radio = element == CE_RadioButton;
    if (!button || (element != CE_CheckBox && !radio)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The mark and the label where `subElementRect` places them, within the room kept for the
    // ring; no focus frame of the toolkit's own.
    QStyleOptionButton part = *button;
    part.rect =
        subElementRect(radio ? SE_RadioButtonIndicator : SE_CheckBoxIndicator, button, widget);
    const QRect mark = part.rect;
    drawPrimitive(radio ? PE_IndicatorRadioButton : PE_IndicatorCheckBox, &part, painter, widget);
    part.rect =
        subElementRect(radio ? SE_RadioButtonContents : SE_CheckBoxContents, button, widget);
    drawControl(radio ? CE_RadioButtonLabel : CE_CheckBoxLabel, &part, painter, widget);
    if (!(option->state & State_HasFocus) || !FocusRing::shows(widget))
        return;
    // Round the mark, in the room kept for it.
    const int room = focusRoom();
    const QRectF box = QRectF(mark).adjusted(-room, -room, room, room);
    FocusRing::paint(
        *painter,
        [radio](const QRectF &at) {
            QPainterPath path;
            if (radio)
                path.addEllipse(at);
            else
                path.addRoundedRect(at, 2 + focusRoom(), 2 + focusRoom());
            return path;
        },
        box, CorvaneTheme::of(widget));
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
