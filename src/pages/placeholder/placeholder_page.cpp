/*
 * Shows a section's picture above its label, centred on a plain background. The constructor fixes
 * the content for good, as the section does not change afterwards; refresh renews only what
 * depends on the surroundings and the theme, and paintEvent fills the background.
 */
#include "pages/placeholder/placeholder_page.h"

#include "widgets/controllers/rollup_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/svg/icon_resolver.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/svg/svg_string_source.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(ServiceType section, QWidget *parent)
    : WatchingWidget(parent), m_section(section), m_icon(new SvgPictureView({}, this)),
      m_label(new QLabel(ServiceTypes::label(section), this))
{
    m_icon->setFixedSize(iconSize, iconSize);
    // When no icon resolves, the view keeps its empty picture and its fixed size, so the label
    // stays in place.
    if (SvgStringSource *icon = IconResolver::resolve(ServiceTypes::icon(section)))
        m_icon->setPicture(icon->svg());
    m_label->setAlignment(Qt::AlignCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and the equal one at the end share the spare height, which keeps picture and
    // label in the middle.
    column->addStretch(1);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addSpacing(iconGap);
    column->addWidget(m_label, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void PlaceholderPage::refresh()
{
    // A section without a screen shows no service bar above it.
    if (RollupController *rollup = RollupController::of(this))
        rollup->setServiceBar(nullptr);
    // The page is light grey in both modes, so its label keeps the light theme's text colour.
    const ThemeData &light = CorvaneTheme::light();
    m_label->setFont(light.textTheme.bodyMedium().withSize(labelFontSize).font());
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, light.palette().color(QPalette::WindowText));
    m_label->setPalette(palette);
    update();
}

void PlaceholderPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Qt paints a parent before its child widgets, so the fill lies beneath the picture and label.
    painter.fillRect(rect(), CorvaneTheme::of(this).color(ColorRole::placeholderBackground));
}
