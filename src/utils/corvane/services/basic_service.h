#pragma once

#include "utils/corvane/services/service_base.h"

// The service of a section that only has counts; the plain sections keep theirs at 0.
class BasicService : public ServiceBase
{
    Q_OBJECT
public:
    explicit BasicService(ServiceType id, QObject *parent = nullptr);

    // The chat section's page kind, until the chat model brings the section's own service.
    static constexpr const char *chatPageKind = "ChatPage";

    ServiceType id() const override { return m_id; }
    QString pageKind() const override;
    int redCount() const override { return m_redCount; }
    int orangeCount() const override { return m_orangeCount; }

    // A new value fires the counts notifier, then the service's listeners; an equal value
    // changes nothing.
    void setRedCount(int count);
    void setOrangeCount(int count);

private:
    void setCount(int &count, int value);

    ServiceType m_id;
    int m_redCount = 0;
    int m_orangeCount = 0;
};
