#pragma once

#include "framework/lifeline.h"

#include <QCoroTask>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>

// One client per profile. Two clients on one profile would write the one database at once:
// what one session kept would land under the other's claim. The first client takes the
// profile's lock (a lock file in its data folder) and listens on a local socket named after the
// folder; a second start finds the lock held, asks the running client over that socket to bring
// its window to the front, and ends.
//
// A client that crashed leaves its lock file behind: the lock names the process that held it,
// and a lock whose process is gone is taken over, so it never blocks the next start. The socket
// lies in the user's runtime folder (private to the user; the temporary folder when there is
// none or it lies too deep for a socket's address), its name a digest of the profile folder, so
// profiles of one user and clients of other users never meet.
class ProfileLock : public QObject
{
    Q_OBJECT
public:
    // How long a second start tries to reach the running client (which may be starting and not
    // listen yet), and how long it waits between tries.
    struct Timing
    {
        std::chrono::milliseconds reach{3000};
        std::chrono::milliseconds retry{100};
    };

    static constexpr const char *lockFileName = "corvane.lock";

    explicit ProfileLock(const QString &folder, QObject *parent = nullptr);
    ~ProfileLock() override;

    // Takes the profile for this process: true when it is this process's now (also after a
    // crashed client's lock), false while another running client holds it. The lock goes with
    // this object.
    bool acquire();
    bool isHeld() const { return m_held; }
    // Listens for later starts on the profile it holds (`raiseAsked`). Apart from `acquire`, so
    // that a start can listen once its first page is up: a later start meanwhile tries again.
    void listen();

    // Asks the client that holds the profile to bring its window to the front; answers whether
    // it said it did. For a start that could not `acquire`.
    QCoro::Task<bool> askHolderToRaise();
    QCoro::Task<bool> askHolderToRaise(Timing timing);

    // The full name of the local socket of a profile folder.
    static QString serverName(const QString &folder);

Q_SIGNALS:
    // A later start on this profile asked for the window.
    void raiseAsked();

private:
    void answer(class QLocalSocket *socket);
    QCoro::Task<bool> askOnce(std::chrono::milliseconds limit);

    QString m_folder;
    QLockFile m_lock;
    QLocalServer m_server;
    bool m_held = false;
    Lifeline m_lifeline; // last: ends before the other members go
};
