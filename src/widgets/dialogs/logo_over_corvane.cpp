/*
 * Lays the logo out in a margin-free column that centres it instead of stretching it to fill.
 */
#include "widgets/dialogs/logo_over_corvane.h"

#include "widgets/general/pictures/svg_corvane_icon_text.h"

#include <QVBoxLayout>

LogoOverCorvane::LogoOverCorvane(QWidget *parent)
    : QWidget(parent), m_logo(new SVGCorvaneIconText(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_logo, 0, Qt::AlignCenter);
}
