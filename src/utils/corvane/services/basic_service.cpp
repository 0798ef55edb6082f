/*
 * Keeps a section's red and orange counts and announces each change through one path shared by
 * both setters.
 */
#include "utils/corvane/services/basic_service.h"

BasicService::BasicService(ServiceType id, QObject *parent) : ServiceBase(parent), m_id(id) {}

QString BasicService::pageKind() const
{
    return m_id == ServiceType::chat ? QLatin1String(chatPageKind) : ServiceBase::pageKind();
}

void BasicService::setRedCount(int count)
{
    setCount(m_redCount, count);
}

void BasicService::setOrangeCount(int count)
{
    setCount(m_orangeCount, count);
}

void BasicService::setCount(int &count, int value)
{
    if (count == value)
        return;
    // Stored before notifying, so a listener that reads the count sees the new value.
    count = value;
    countsNotifier().notifyListeners();
    notifyListeners();
}
