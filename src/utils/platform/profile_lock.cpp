#include "utils/platform/profile_lock.h"

#include "framework/completer.h"
#include "framework/owned_sleep.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/un.h>
#endif

namespace {

// The one request and its answer, a line each.
constexpr char raiseLine[] = "raise\n";
constexpr char raisedLine[] = "raised\n";
// A line longer than any request ends the conversation.
constexpr qint64 longestLine = 64;

// What a socket with access options first binds to, before it takes its name: a temporary
// folder beside it (six characters more) holding "s".
constexpr qsizetype socketTemporaryPart = 6 + 2;

// Whether a local socket can live at `path`: on Unix its address holds the path (and, while the
// server makes it, its temporary folder's), and a longer one is refused.
bool fitsSocketAddress(const QString &path)
{
#ifdef Q_OS_UNIX
    return QFile::encodeName(path).size() + socketTemporaryPart <
           qsizetype(sizeof(sockaddr_un::sun_path));
#else
    Q_UNUSED(path);
    return true;
#endif
}

} // namespace

ProfileLock::ProfileLock(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder), m_lock(QDir(folder).filePath(QLatin1String(lockFileName)))
{
    // Never stale by age: a client may run for weeks. A lock whose process is gone (a crash, a
    // kill) is stale, and `tryLock` takes it over.
    m_lock.setStaleLockTime(0);
    // Only this user may ask (a socket in a shared temporary folder, should there be no runtime
    // folder, is closed to others too).
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            answer(socket);
    });
}

ProfileLock::~ProfileLock()
{
    m_lifeline.end();
    m_server.close();
    // The lock file goes with QLockFile's destructor.
}

QString ProfileLock::serverName(const QString &folder)
{
    const QFileInfo info(folder);
    const QString path =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray digest =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    const QString name = QStringLiteral("corvane-") + QString::fromLatin1(digest);
    // The runtime folder is the user's alone. Without one, or when it lies too deep for a
    // socket's address (the client would listen nowhere and a later start would never reach
    // it), the toolkit places the socket in the temporary folder, closed to other users too.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return name;
    const QString inRuntime = QDir(runtime).filePath(name);
    return fitsSocketAddress(inRuntime) ? inRuntime : name;
}

bool ProfileLock::acquire()
{
    if (m_held)
        return true;
    if (!QDir().mkpath(m_folder) || !m_lock.tryLock(0))
        return false;
    m_held = true;
    return true;
}

void ProfileLock::listen()
{
    if (!m_held || m_server.isListening())
        return;
    const QString name = serverName(m_folder);
    // A socket left by a client that crashed: nobody listens there, since the lock was free.
    QLocalServer::removeServer(name);
    // Without the socket the profile is still this client's; a later start then cannot bring
    // its window up, and says so.
    m_server.listen(name);
}

void ProfileLock::answer(QLocalSocket *socket)
{
    socket->setParent(this);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A caller that says nothing goes after a while.
    QTimer::singleShot(std::chrono::seconds(5), socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > longestLine)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(longestLine);
        if (line == QByteArray(raiseLine)) {
            socket->write(raisedLine);
            socket->flush();
            Q_EMIT raiseAsked();
        }
        socket->disconnectFromServer();
    });
}

QCoro::Task<bool> ProfileLock::askHolderToRaise()
{
    return askHolderToRaise(Timing{});
}

QCoro::Task<bool> ProfileLock::askHolderToRaise(Timing timing)
{
    const auto alive = m_lifeline.guard();
    const QDeadlineTimer deadline(timing.reach);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline.remainingTimeAsDuration());
        const bool raised = co_await askOnce(std::max(std::chrono::milliseconds(1), left));
        if (!alive)
            co_return false;
        if (raised)
            co_return true;
        // The holder may be starting and not listen yet.
        if (deadline.hasExpired())
            co_return false;
        co_await ownedSleep(this, timing.retry);
        if (!alive || deadline.hasExpired())
            co_return false;
    }
}

QCoro::Task<bool> ProfileLock::askOnce(std::chrono::milliseconds limit)
{
    const auto alive = m_lifeline.guard();
    auto *socket = new QLocalSocket(this);
    auto answered = std::make_shared<Completer<bool>>();
    // Whatever ends the conversation answers: the answer (also when it comes with the end of
    // the connection), a failure, the time, or the socket going with this object.
    const auto settle = [answered, socket] {
        answered->complete(socket->canReadLine() &&
                           socket->readLine(longestLine) == QByteArray(raisedLine));
    };
    connect(socket, &QObject::destroyed, [answered] { answered->complete(false); });
    connect(socket, &QLocalSocket::errorOccurred, socket, settle);
    connect(socket, &QLocalSocket::disconnected, socket, settle);
    connect(socket, &QLocalSocket::connected, socket, [socket] { socket->write(raiseLine); });
    connect(socket, &QLocalSocket::readyRead, socket, [socket, settle] {
        if (socket->canReadLine())
            settle();
    });
    QTimer::singleShot(limit, socket, [answered] { answered->complete(false); });
    socket->connectToServer(serverName(m_folder));
    const QFuture<bool> result = answered->future();
    co_await result;
    if (!alive)
        co_return false;
    const bool raised = result.result();
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
    co_return raised;
}
