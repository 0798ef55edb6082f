#include "utils/corvane/services/service_base.h"

ServiceBase::ServiceBase(QObject *parent) : QObject(parent) {}

ServiceBase::~ServiceBase() = default;

IconRef ServiceBase::icon() const
{
    return ServiceTypes::icon(id());
}

QCoro::Task<> ServiceBase::init()
{
    m_active = true;
    co_return;
}

QCoro::Task<> ServiceBase::close()
{
    m_active = false;
    co_return;
}

QCoro::Task<> ServiceBase::refresh()
{
    co_return;
}
