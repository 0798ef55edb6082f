/*
 * Shows the picture of one node in a rounded cell, with its name on a label over it. The
 * constructor takes the prepared text from `SvgGridCache` or leaves `awaitPicture` to wait for it;
 * both ways lead to `startDrawing`, and `drawPicture` then has a worker render the image at the
 * cell's pixel size. `resizeEvent` starts the drawing again, and `paintEvent` uses whatever image
 * is there. The widget may be destroyed while a coroutine is suspended, so each one checks its
 * `m_lifeline` guard before it touches a member again.
 */
#include "pages/toolbox/figma/svg_grid_square.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "framework/off_thread.h"
#include "pages/toolbox/figma/svg_grid_cache.h"
#include "widgets/corvane_theme.h"
#include "widgets/focus_ring.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/svg_renderer.h"
#include "widgets/view/accessible_control.h"

#include <QCoroFuture>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace toolbox::figma {

namespace {

// A label that paints its rounded half-white ground.
class SquareLabel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CorvaneTheme::of(this).color(ColorRole::figmaCellLabel));
        painter.drawRoundedRect(QRectF(rect()), SvgGridSquare::radius, SvgGridSquare::radius);
    }
};

} // namespace

SvgGridSquare::SvgGridSquare(::figma::NodePtr node, QString url, QWidget *parent)
    : WatchingWidget(parent), m_node(std::move(node)), m_url(std::move(url)),
      m_dots(new BouncingDots(CorvaneTheme::of(this).color(ColorRole::spinner), spinnerSize, this)),
      m_label(new SquareLabel(this)), m_labelText(new StyledText)
{
    setObjectName(QStringLiteral("svgGridSquare"));
    setAccessibleName(label());
    // An item of the grid the keyboard goes through (the grid is one stop of Tab, with the
    // arrows among its frames), read by its layer's name.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleWidgetRole(this, QAccessible::ListItem);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_labelText->setText(label());
    m_labelText->setRole(TextRole::bodyMedium);
    auto *labelRow = new QHBoxLayout(m_label);
    labelRow->setContentsMargins(labelPadding);
    labelRow->addWidget(m_labelText);

    if (const std::optional<QString> kept = SvgGridCache::instance().find(m_url)) {
        m_svg = kept;
        startDrawing();
    } else {
        detached(awaitPicture(), QStringLiteral("Showing a design picture"));
    }
}

// "Unknown" stands for a null node or a missing name; a name that is present but empty is returned
// as it is.
QString SvgGridSquare::label() const
{
    if (m_node && m_node->name)
        return *m_node->name;
    return QStringLiteral("Unknown");
}

QSize SvgGridSquare::sizeHint() const
{
    return {preferredSide, preferredSide};
}

QCoro::Task<> SvgGridSquare::awaitPicture()
{
    // The guard lives in the coroutine's frame, not in the widget, so it can still be asked after
    // the widget is gone.
    const auto alive = m_lifeline.guard();
    try {
        QString text = co_await SvgGridCache::instance().fetch(m_url);
        if (!alive)
            co_return;
        m_svg = std::move(text);
        startDrawing();
        co_return;
    } catch (...) {
        // Described before the guard is asked, which is fine as it touches no member; `label()`
        // below does, and so has to come after the check.
        const QString why = Log::describe(std::current_exception());
        if (!alive)
            co_return;
        Log::note(QStringLiteral("The picture of %1 did not arrive: %2").arg(label(), why));
        // The busy dots stay, as for a picture still on its way.
        m_failed = true;
        setToolTip(QStringLiteral("The picture could not be loaded"));
        setAccessibleDescription(toolTip());
    }
}

// Does nothing until the text is there; `awaitPicture` calls again once it is. While a drawing
// runs no second one is started, since the running loop notices a new size by itself.
void SvgGridSquare::startDrawing()
{
    if (m_svg && !m_drawing)
        detached(drawPicture(), QStringLiteral("Drawing a design picture"));
}

// Say the box needs 200x150 pixels and grows to 300x150 during the rendering: the 200x150 image is
// stored and shown stretched, the loop finds the sizes different and renders again, and with a
// 300x150 image it ends. An empty box ends it at once.
QCoro::Task<> SvgGridSquare::drawPicture()
{
    const auto alive = m_lifeline.guard();
    m_drawing = true;
    // Until the image is of the cell's size: the cell may be resized while it is drawn.
    for (QSize pixels = picturePixels(); !pixels.isEmpty() && pixels != m_image.size();
         pixels = picturePixels()) {
        // Read together with `pixels`, before the suspension: the image must carry the ratio its
        // pixel size was computed with, even if the window changes screens meanwhile.
        const double ratio = devicePixelRatioF();
        // The worker gets its own copies of the text and the size, so it does not touch the
        // widget, which may be destroyed meanwhile.
        QImage image = co_await offThread(&SvgGridCache::workers(), [svg = *m_svg, pixels] {
            return SvgRenderer::render(svg.toUtf8(), pixels);
        });
        if (!alive)
            co_return;
        if (image.isNull())
            break; // no memory for it: the dots stay
        image.setDevicePixelRatio(ratio);
        m_image = std::move(image);
        m_dots->hide();
        update();
    }
    // Reached after a null image too, so that the next resize can try again.
    m_drawing = false;
}

// `paintEvent` reads its colours from the theme itself, so a repaint is enough and the picture
// need not be rendered again.
void SvgGridSquare::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    m_dots->setColor(theme.color(ColorRole::spinner));
    m_labelText->setTextStyle(TextStyle().withColor(theme.color(ColorRole::figmaCellLabelText)));
    update();
}

// The half pixel puts the middle of the one-pixel border on pixel centres, so its straight sides
// fill whole pixels and do not blur over two.
QRectF SvgGridSquare::box() const
{
    return QRectF(rect()).adjusted(outerMargin + 0.5, outerMargin + 0.5, -outerMargin - 0.5,
                                   -outerMargin - 0.5);
}

QRectF SvgGridSquare::pictureBox() const
{
    return box().adjusted(innerMargin, innerMargin, -innerMargin, -innerMargin);
}

// Rounded up so that the image covers the box: 181 units at a ratio of 1.25 are 226.25 pixels and
// become 227. `drawPicture` and `paintEvent` both compare the image with this size, so a changed
// ratio counts like a resize.
QSize SvgGridSquare::picturePixels() const
{
    const QRectF inner = pictureBox();
    const double ratio = devicePixelRatioF();
    if (inner.isEmpty())
        return {};
    return {int(std::ceil(inner.width() * ratio)), int(std::ceil(inner.height() * ratio))};
}

void SvgGridSquare::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    layOutChildren();
    startDrawing();
}

// The dots and the label lie over the painted picture, so they are placed by hand and not by a
// layout. A label wider than the inner box is cut to its width.
void SvgGridSquare::layOutChildren()
{
    const QRect inner = rect().adjusted(outerMargin + innerMargin, outerMargin + innerMargin,
                                        -outerMargin - innerMargin, -outerMargin - innerMargin);
    const int side = int(spinnerSize);
    const QRect centre(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side);
    m_dots->setGeometry(centre);
    // QRect::bottom() is top + height - 1, which the + 1 below makes up for: in a cell 200 high it
    // is 199, and the label's lower edge comes to lie exactly `outerMargin + labelBottom` above
    // the cell's edge.
    const QSize wanted = m_label->sizeHint();
    const int width = std::min(wanted.width(), inner.width());
    m_label->setGeometry(inner.center().x() - width / 2,
                         rect().bottom() - outerMargin - labelBottom - wanted.height() + 1, width,
                         wanted.height());
}

// Paints from back to front: picture, border, focus ring. The dots and the label are child widgets
// and are drawn over all of it.
void SvgGridSquare::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeData &theme = CorvaneTheme::of(this);
    const QRectF outline = box();
    QPainterPath rounded;
    rounded.addRoundedRect(outline, radius, radius);
    if (!m_image.isNull()) {
        // The clip is for the picture alone. Left in place, it would cut off the outer half of the
        // border, whose pen runs along the middle of the same outline.
        painter.save();
        painter.setClipPath(rounded);
        painter.fillRect(outline, theme.color(ColorRole::figmaCellPicture));
        // Drawn for this size, the image is placed unscaled around the box's centre; drawn for
        // another (the cell was resized and is drawn again), it is stretched to the box
        // meanwhile.
        const QRectF inner = pictureBox();
        const QSizeF drawn = m_image.deviceIndependentSize();
        if (m_image.size() == picturePixels())
            painter.drawImage(
                QPointF(inner.center() - QPointF(drawn.width() / 2, drawn.height() / 2)), m_image);
        else
            painter.drawImage(inner, m_image);
        painter.restore();
    }
    painter.setPen(QPen(theme.color(ColorRole::figmaCellBorder), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded);
    if (hasFocus() && m_focusVisible)
        FocusRing::paint(
            painter,
            [](const QRectF &ring) {
                QPainterPath shape;
                shape.addRoundedRect(ring, radius, radius);
                return shape;
            },
            outline, theme);
}

// When the window becomes active again, the flag keeps its value: a cell reached by Tab gets its
// ring back, and one focused with the mouse reason stays without.
void SvgGridSquare::focusInEvent(QFocusEvent *event)
{
    // The mark shows where the keyboard brought the focus, as on every control.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        m_focusVisible = event->reason() != Qt::MouseFocusReason;
    update();
    WatchingWidget::focusInEvent(event);
}

void SvgGridSquare::focusOutEvent(QFocusEvent *event)
{
    // Repaints without the ring; `m_focusVisible` is left as it is for the window's return.
    update();
    WatchingWidget::focusOutEvent(event);
}

} // namespace toolbox::figma
