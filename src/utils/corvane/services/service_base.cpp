/*
 * Gives section services their defaults: a page built on first request, an active flag that `init`
 * sets and `close` clears, and a `refresh` that does nothing.
 */
#include "utils/corvane/services/service_base.h"

ServiceBase::ServiceBase(QObject *parent) : QObject(parent) {}

ServiceBase::~ServiceBase() = default;

IconRef ServiceBase::icon() const
{
    return ServiceTypes::icon(id());
}

QString ServiceBase::pageKind() const
{
    return QLatin1String(placeholderPageKind);
}

SectionPage &ServiceBase::page()
{
    // The object stays after `close`, so later calls return the same one.
    if (!m_page)
        m_page = std::make_unique<SectionPage>(pageKind(), enumName(id()));
    return *m_page;
}

QCoro::Task<> ServiceBase::init()
{
    m_active = true;
    co_return;
}

QCoro::Task<> ServiceBase::close()
{
    // The next user gets a page of their own.
    if (m_page)
        m_page->close();
    m_active = false;
    co_return;
}

QCoro::Task<> ServiceBase::refresh()
{
    co_return;
}
