/*
 * Fills a host widget with the page a builder makes, or with a not-found page.
 */
#include "pages/parts/registered_page_host.h"

#include "pages/parts/not_found_page.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

RegisteredPageHost::RegisteredPageHost(const QString &page, QWidget *parent)
    : QWidget(parent), m_page(page)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void RegisteredPageHost::showPage(const Builder &builder)
{
    // An empty std::function throws when called, hence the test first.
    m_content = builder ? builder(this) : nullptr;
    m_found = m_content != nullptr;
    if (m_found) {
        layout()->addWidget(m_content);
        return;
    }
    auto *notFound = new NotFoundPage(m_page);
    layout()->addWidget(notFound);
    // content() then answers the label, not the page around it.
    m_content = notFound->label();
}
