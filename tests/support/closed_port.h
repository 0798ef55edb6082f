#pragma once

#include <QUrl>

// An address on 127.0.0.1 where nothing answers, for the cases of an unreachable server:
//
//     ClosedPort closed;
//     ServiceConfig::setWebUrl(closed.url());   // every request is refused at once
//
// The port is bound but never listened on, so a connection is refused, and it stays taken
// while the object lives: no other test, in this program or in another suite running beside
// it, can start a server there meanwhile (as it could on the port of a server just closed).
class ClosedPort
{
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort &) = delete;
    ClosedPort &operator=(const ClosedPort &) = delete;

    // "http://127.0.0.1:<port>"; empty when no port could be bound.
    QUrl url() const;

private:
    int m_socket = -1;
    quint16 m_port = 0;
};
