/*
 * Places bouncing dots at the left of a row, centred vertically. A colour given at construction
 * wins for good; without one, the theme's spinner colour is read at construction and again on each
 * refresh().
 */
#include "widgets/general/busy/loading_page_spinner.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/busy/bouncing_dots.h"

#include <QHBoxLayout>

LoadingPageSpinner::LoadingPageSpinner(std::optional<QColor> color, double size, QWidget *parent)
    : WatchingWidget(parent), m_color(std::move(color)),
      m_dots(new BouncingDots(m_color.value_or(CorvaneTheme::of(this).color(ColorRole::spinner)),
                              size))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(leftInset, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_dots, 0, Qt::AlignLeft | Qt::AlignVCenter);
}

void LoadingPageSpinner::refresh()
{
    m_dots->setColor(m_color.value_or(CorvaneTheme::of(this).color(ColorRole::spinner)));
}
