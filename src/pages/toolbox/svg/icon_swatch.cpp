#include "pages/toolbox/svg/icon_swatch.h"

#include "widgets/corvane_theme.h"
#include "widgets/svg/svg_string_source.h"

#include <QEvent>
#include <QPainter>

namespace toolbox::svg {

IconSwatch::IconSwatch(const SvgStringSource &icon, ColorRole ground, std::optional<ColorRole> tint,
                       QWidget *parent)
    : QWidget(parent), m_svg(icon.data().toUtf8()), m_ground(ground), m_tint(tint)
{
    setFixedSize(side, side);
    // A new picture from the icon's text each time a row is built, not the icon's own cached
    // one: the list shows what the text draws at this size.
    makePicture();
}

void IconSwatch::makePicture()
{
    const QSizeF inner(side - 2 * inset, side - 2 * inset);
    m_picture = SvgPicture(m_svg, inner);
    if (m_tint) {
        m_picture = m_picture.withFilter(std::make_shared<const SvgColorFilter>(
            SvgColorFilter::sourceIn(CorvaneTheme::of(this).color(*m_tint))));
    }
}

void IconSwatch::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_tint) {
        makePicture();
        update();
    }
}

void IconSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CorvaneTheme::of(this).color(m_ground));
    m_picture.paint(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

} // namespace toolbox::svg
