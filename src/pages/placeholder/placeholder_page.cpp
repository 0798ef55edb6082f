#include "pages/placeholder/placeholder_page.h"

#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/icon_resolver.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/svg/svg_string_source.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(ServiceType section, QWidget *parent)
    : WatchingWidget(parent), m_section(section), m_icon(new SvgPictureView({}, this)),
      m_label(new QLabel(ServiceTypes::label(section), this))
{
    CorvaneTheme::showIn(this, &CorvaneTheme::light());
    m_icon->setFixedSize(iconSize, iconSize);
    if (SvgStringSource *icon = IconResolver::resolve(ServiceTypes::icon(section)))
        m_icon->setPicture(icon->svg());
    m_label->setAlignment(Qt::AlignCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addSpacing(iconGap);
    column->addWidget(m_label, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void PlaceholderPage::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    m_label->setFont(theme.textTheme.bodyMedium().withSize(labelFontSize).font());
    update();
}

void PlaceholderPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(CorvaneColors::placeholderBackground));
}
