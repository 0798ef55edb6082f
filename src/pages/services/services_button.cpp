/*
 * Draws a round button in two layers: paintSurface() paints the disc and blends the section's icon
 * into the triangle according to m_overlay, and paintEvent() adds the count badge on top, where it
 * may reach past the disc. The setters return early when nothing changes and otherwise ask for a
 * repaint. The overlay's progress comes from the caller through setOverlay(), while the badge's
 * cross-fade runs on the button's own m_fade.
 */
#include "pages/services/services_button.h"

#include "pages/parts/count_badge.h"
#include "widgets/corvane_theme.h"
#include "widgets/painting/box_shadow.h"
#include "widgets/svg/icon_resolver.h"
#include "widgets/svg/icons_small.h"
#include "widgets/view/media_query.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// How far the widget reaches past the disc for the badge (and the shadow).
constexpr int servicesButtonReach = 14;

} // namespace

ServicesButton::ServicesButton(QWidget *parent) : InkWell(parent)
{
    setInkShape(InkShape::circle(box / 2.0));
    setFixedSize(sizeHint());
    m_fade.setDuration(fadeMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        m_fromBadge.clear();
        update();
    });
}

QSize ServicesButton::sizeHint() const
{
    return QSize(box + servicesButtonReach, box + servicesButtonReach);
}

// The disc sits at the widget's origin, with the 14 extra pixels to its right and below.
// ServicesPage::layOutBody() relies on this when it positions the button by box alone.
QRectF ServicesButton::discRect() const
{
    return QRectF(0, 0, box, box);
}

void ServicesButton::setOverlay(double g)
{
    g = std::clamp(g, 0.0, 1.0);
    if (g == m_overlay)
        return;
    // Read before m_overlay is overwritten: the accessible name switches at 0.5, and only a step
    // across that point, such as 0.4 to 0.6, is announced, not each frame of the animation.
    const bool wasOpen = m_overlay >= 0.5;
    m_overlay = g;
    if (wasOpen != (m_overlay >= 0.5))
        notifyAccessibleNameChanged(this);
    update();
}

QString ServicesButton::accessibleText() const
{
    return m_overlay >= 0.5 ? tr("Close services") : tr("Services");
}

QString ServicesButton::accessibleDescription() const
{
    return m_badge.isEmpty() ? QString() : tr("%1 for you").arg(m_badge);
}

void ServicesButton::setSection(ServiceType section)
{
    if (section == m_section)
        return;
    m_section = section;
    update();
}

void ServicesButton::setCount(int count)
{
    const QString text = CountBadge::text(count);
    // Texts are compared, not counts, so two counts that both show as "99+" start no fade.
    if (text == m_badge)
        return;
    m_fromBadge = m_badge;
    m_badge = text;
    if (isVisible()) {
        // start() does nothing on a running animation, so it is stopped first. Stopping midway
        // emits no finished signal, so the outgoing text just stored in m_fromBadge is not
        // cleared.
        m_fade.stop();
        m_fade.start();
    } else {
        m_fromBadge.clear();
    }
    update();
}

void ServicesButton::mousePressEvent(QMouseEvent *event)
{
    // Only the disc is the button; the badge's room lets presses through.
    const QPointF centre = discRect().center();
    const QPointF at = event->position() - centre;
    // Squared distances from the centre (25, 25) are compared with 25 * 25 = 625. A press at (2,
    // 2) gives 529 + 529 = 1058 and is ignored, which lets Qt offer it to the parent widget.
    if (at.x() * at.x() + at.y() * at.y() > (box / 2.0) * (box / 2.0)) {
        event->ignore();
        return;
    }
    InkWell::mousePressEvent(event);
}

void ServicesButton::paintEvent(QPaintEvent *event)
{
    InkWell::paintEvent(event);
    // The badge over everything, unclipped by the disc.
    QPainter painter(this);
    const double scale = MediaQuery::of(this, false).textScaleFactor();
    const double inset = (box - picture) / 2.0;
    // 5 + 40 + 10 = 55 on both axes, which is 5 past the disc's edge and within the widget's 64.
    const QPointF corner(inset + picture + badgeReach, inset + picture + badgeReach);
    // Without a running fade t is 1, whatever value the animation holds, so a count set before the
    // first fade or while hidden shows in full.
    const double t =
        m_fade.state() == QAbstractAnimation::Running ? m_fade.currentValue().toDouble() : 1.0;
    const QColor red = CorvaneTheme::of(this).color(ColorRole::badgeRed);
    auto paintBadge = [&](const QString &text, double opacity) {
        const QSizeF size = CountBadge::size(text, scale);
        CountBadge::paint(painter, text, red, QPointF(corner.x(), corner.y() - size.height()),
                          scale, opacity);
    };
    if (t < 1)
        paintBadge(m_fromBadge, 1 - t);
    paintBadge(m_badge, t);
}

void ServicesButton::paintSurface(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF disc = discRect();
    // Elevation 2: a soft shadow a little below the disc.
    const ThemeData &theme = CorvaneTheme::of(this);
    const BoxShadow shadow{theme.color(ColorRole::serviceButtonShadow), QPointF(0, 1.5), 3, 0};
    shadow.paint(painter, disc, box / 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.color(ColorRole::serviceButton));

    painter.drawEllipse(disc);

    const double inset = (box - picture) / 2.0;
    const QRectF pictureBox(inset, inset, picture, picture);
    const double g = m_overlay;
    if (g < 1) {
        if (SvgStringSource *icon = IconResolver::resolve(ServiceTypes::icon(m_section))) {
            // Opacity and rotation are confined to this inner save, so the triangle below is drawn
            // upright. The two translations make the icon turn about its own centre; at g = 0.5 it
            // stands at 45 degrees and both pictures are half opaque.
            painter.save();
            painter.setOpacity(1 - g);
            painter.translate(pictureBox.center());
            painter.rotate(g * 90);
            painter.translate(-pictureBox.center());
            icon->svg().paint(painter, pictureBox);
            painter.restore();
        }
    }
    if (g > 0) {
        painter.save();
        painter.setOpacity(g);
        IconsSmall::rightTriangleGrey().svg().paint(painter, pictureBox);
        painter.restore();
    }
    painter.restore();
}
