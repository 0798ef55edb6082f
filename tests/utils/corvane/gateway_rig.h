#pragma once

#include "support/fake_service.h"
#include "utils/corvane/transport_fixture.h"

#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/thrumlet.h"

#include <QObject>

#include <memory>

// The base of the gateway test cases: the service double, preferences of their own, a session
// holding `token`, the transport and the gateway, made fresh for each case and ended in the
// reverse order (the gateway before the transport it sends through).
class GatewayRig : public QObject
{
protected:
    std::unique_ptr<FakeService> service;
    std::unique_ptr<TestSettings> prefs;
    std::unique_ptr<FakeSession> session;
    std::unique_ptr<CorvaneTransport> transport;
    std::unique_ptr<Thrumlet> gateway;

    void startGateway(const char *token, Thrumlet::Timing timing = {})
    {
        service = std::make_unique<FakeService>();
        service->pointClientHere();
        prefs = std::make_unique<TestSettings>();
        session = std::make_unique<FakeSession>();
        session->currentToken = token;
        transport = std::make_unique<CorvaneTransport>(*session);
        transport->setSettings(prefs->settings.get());
        gateway = std::make_unique<Thrumlet>(*transport, timing);
    }

    void stopGateway()
    {
        gateway.reset();
        transport.reset();
        session.reset();
        prefs.reset();
        service.reset();
    }
};
