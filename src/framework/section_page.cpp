/*
 * Makes pages through factories kept per kind and tracks each page by a guarded pointer, which
 * turns null when the page is destroyed elsewhere; the next widget() then makes a new one.
 */
#include "framework/section_page.h"

#include <QHash>
#include <QWidget>

namespace {

QHash<QString, SectionPage::Factory> &pageFactories()
{
    static QHash<QString, SectionPage::Factory> factories;
    return factories;
}

} // namespace

SectionPage::SectionPage(QString kind, QString key) : m_kind(std::move(kind)), m_key(std::move(key))
{}

SectionPage::~SectionPage()
{
    delete m_widget.data();
}

QWidget *SectionPage::widget()
{
    if (!m_widget) {
        // An unknown kind yields an empty factory, so the page stays null and a later request
        // tries again.
        const Factory factory = pageFactories().value(m_kind);
        if (factory)
            m_widget = factory(m_key);
    }
    return static_cast<QWidget *>(m_widget.data());
}

QWidget *SectionPage::existing() const
{
    return static_cast<QWidget *>(m_widget.data());
}

void SectionPage::close()
{
    // Taken before the clear, which makes this holder forget the page first: a widget() call
    // during the hide makes a new page instead of answering the one about to go.
    QWidget *page = existing();
    m_widget.clear();
    if (!page)
        return;
    // Out of whatever shows it at once; deleted later: the close may run inside one of the
    // page's own handlers.
    page->hide();
    page->setParent(nullptr);
    page->deleteLater();
}

void SectionPage::registerFactory(const QString &kind, Factory factory)
{
    if (factory)
        pageFactories().insert(kind, std::move(factory));
    else
        pageFactories().remove(kind);
}

bool SectionPage::hasFactory(const QString &kind)
{
    return pageFactories().contains(kind);
}
