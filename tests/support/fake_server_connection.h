#pragma once

#include "fake_reply.h"
#include "http_request.h"

#include <QObject>

// One client connection of the service double, whatever protocol it speaks: it hands out the
// requests it reads and writes the answers the service picks.
class FakeServerConnection : public QObject
{
    Q_OBJECT
public:
    FakeServerConnection(int id, QObject *parent) : QObject(parent), m_id(id) {}

    int id() const { return m_id; }

    // Answers `request`, which this connection handed out with requestReady(), at once (the
    // service waits out a reply's delay); a held or never-answered reply not at all.
    virtual void respond(const HttpRequest &request, const FakeReply &reply) = 0;

    // Closes the connection at once (the service is shutting down or a test drops it).
    virtual void drop() = 0;

Q_SIGNALS:
    void requestReady(FakeServerConnection *connection, const HttpRequest &request);
    void closed(FakeServerConnection *connection);

private:
    int m_id;
};
