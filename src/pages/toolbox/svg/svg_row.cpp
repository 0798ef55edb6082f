/*
 * Lays out one icon row by hand, without a Qt layout: a header with mark and name, and a line of
 * swatches under it. The constructor makes the children, and place() sets their geometry from the
 * row's width and the header height. sizeHint() adds up the same constants as place(), so a change
 * to one needs the same change in the other.
 */
#include "pages/toolbox/svg/svg_row.h"

#include "pages/toolbox/svg/icon_swatch.h"
#include "pages/toolbox/svg_list/svg_item.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/svg/figma_svg_data.h"
#include "widgets/svg/svg_data.h"
#include "widgets/svg/svg_picture_view.h"

#include <QEvent>

#include <algorithm>

namespace toolbox::svg {

SvgRow::SvgRow(const svg_list::SvgItem &item, QWidget *parent)
    : QWidget(parent), m_logo(new SvgPictureView(SvgData::figmaIcon().svg(), this)),
      m_name(new OverflowText(item.name(), {}, this))
{
    setObjectName(item.name());
    m_name->setSoftWrap(false);
    m_name->setOverflow(TextOverflow::fade);
    const FigmaSvgData &icon = item.icon();
    m_swatches = {
        new IconSwatch(icon, ColorRole::iconSwatchBlue, std::nullopt, this),
        new IconSwatch(icon, ColorRole::iconSwatchPale, std::nullopt, this),
        new IconSwatch(icon, ColorRole::iconSwatchBlack, std::nullopt, this),
        new IconSwatch(icon, ColorRole::iconSwatchPale, ColorRole::iconSwatchBlack, this),
        new IconSwatch(icon, ColorRole::iconSwatchBlack, ColorRole::iconSwatchWhite, this),
    };
    place();
}

int SvgRow::headerHeight() const
{
    return std::max(logoSide, m_name->sizeHint().height());
}

QSize SvgRow::sizeHint() const
{
    // Five swatches of 50 with 8 on both sides take 330, so the row asks for at least 346 wide;
    // with a name no taller than 20 it asks for 98 high.
    const int swatches = int(m_swatches.size()) * (IconSwatch::side + 2 * swatchMargin);
    return {2 * margin + std::max(swatches, nameStart + m_name->sizeHint().width()),
            2 * margin + headerHeight() + headerGap + IconSwatch::side};
}

QSize SvgRow::minimumSizeHint() const
{
    // Leaves the name's width out, so a long name cannot force the row wider than its container.
    return {2 * margin + nameStart, sizeHint().height()};
}

void SvgRow::place()
{
    const int header = headerHeight();
    m_logo->setGeometry(margin, margin + (header - logoSide) / 2, logoSide, logoSide);
    // A row narrower than 46 would give a negative width here, hence the floor of 0.
    m_name->setGeometry(margin + nameStart, margin, std::max(0, width() - 2 * margin - nameStart),
                        header);
    int x = margin;
    const int y = margin + header + headerGap;
    // The first swatch stands at x 16, the second at 82, and so on in steps of 66.
    for (IconSwatch *swatch : std::as_const(m_swatches)) {
        swatch->move(x + swatchMargin, y);
        x += IconSwatch::side + 2 * swatchMargin;
    }
}

void SvgRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool SvgRow::event(QEvent *event)
{
    // The name asks for another height when the text scale changes.
    if (event->type() == QEvent::LayoutRequest) {
        // The row's own size may stay as it was, in which case no resize event would move the
        // children.
        place();
        updateGeometry();
    }
    return QWidget::event(event);
}

} // namespace toolbox::svg
