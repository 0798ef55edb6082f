/*
 * Shows a placeholder for the current section and replaces it when refresh finds another section
 * current.
 */
#include "pages/placeholder/current_section_page.h"

#include "framework/provider.h"
#include "pages/placeholder/placeholder_page.h"
#include "utils/corvane/services/services.h"

#include <QVBoxLayout>

CurrentSectionPage::CurrentSectionPage(QWidget *parent) : WatchingWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void CurrentSectionPage::refresh()
{
    Services *services = Provider::of<Services>(this);
    if (!services)
        services = &Services::instance();
    watcher().watch(services);
    const ServiceType section = services->current();
    // A notification that leaves the section unchanged keeps the existing page. m_page is a
    // QPointer, so a page destroyed elsewhere reads null and is built anew.
    if (m_page && m_page->section() == section)
        return;
    delete m_page.data();
    m_page = new PlaceholderPage(section, this);
    layout()->addWidget(m_page);
}
