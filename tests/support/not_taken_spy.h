#pragma once

#include "utils/corvane/not_taken_changes.h"

#include <QObject>
#include <QStringList>

// The notices of changes that did not stay (`NotTakenChanges`), each as the window shows it,
// told while the spy lives.
class NotTakenSpy
{
public:
    NotTakenSpy()
    {
        m_connection = QObject::connect(
            &NotTakenChanges::shared(), &NotTakenChanges::notTaken,
            [this](const NotTakenChange &change) { told << NotTakenChanges::text(change); });
    }
    ~NotTakenSpy() { QObject::disconnect(m_connection); }
    NotTakenSpy(const NotTakenSpy &) = delete;
    NotTakenSpy &operator=(const NotTakenSpy &) = delete;

    QStringList told;

private:
    QMetaObject::Connection m_connection;
};
