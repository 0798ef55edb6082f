/*
 * Runs nghttpd as a child process for a test and finds out which port the system gave it. serve()
 * puts files under docroot in the object's temporary folder; start() writes the certificate beside
 * it, launches the program and polls until listeningPort() answers something other than 0. That
 * answer comes from Linux's /proc: the socket inodes among the process's descriptors are matched
 * with the listening rows of /proc/net/tcp. baseUrl() is useful only after start() has returned
 * true, since the port is 0 until then.
 */
#include "nghttpd_server.h"

#include "test_certificate.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

namespace {

const QString program = QStringLiteral("nghttpd");

QString nghttpdPath()
{
    // Debian installs it under /usr/sbin, which a user's PATH may lack.
    const QString found = QStandardPaths::findExecutable(program);
    if (!found.isEmpty())
        return found;
    // Given a list of folders, findExecutable looks only there and not in PATH, hence the second
    // lookup. An empty result is what available() reports as not installed.
    return QStandardPaths::findExecutable(
        program, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
}

// The socket inodes of a process's open descriptors.
QSet<QString> socketInodes(qint64 pid)
{
    QSet<QString> inodes;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &entry :
         descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // A socket's link ends in a name such as "socket:[4711]", 13 characters long: skipping 8
        // and taking 13 - 9 = 4 leaves the inode 4711.
        const QString name =
            QFileInfo(QFile::symLinkTarget(descriptors.filePath(entry))).fileName();
        if (name.startsWith(QLatin1String("socket:[")))
            inodes << name.mid(8, name.size() - 9);
    }
    return inodes;
}

} // namespace

NghttpdServer::NghttpdServer()
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

NghttpdServer::~NghttpdServer()
{
    // Ends the process before the members are destroyed, as m_folder removes the files it serves;
    // the wait is limited to 5 seconds.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool NghttpdServer::available()
{
    return !nghttpdPath().isEmpty();
}

bool NghttpdServer::serve(const QString &path, const QByteArray &content)
{
    const QString file = QDir(m_folder.filePath(QStringLiteral("docroot"))).filePath(path);
    if (!QDir().mkpath(QFileInfo(file).path()))
        return false;
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
}

bool NghttpdServer::start(QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!m_folder.isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString docroot = m_folder.filePath(QStringLiteral("docroot"));
    QDir().mkpath(docroot);
    const TestCertificate &certificate = TestCertificate::shared();
    if (!certificate.writeTo(m_folder.path()))
        return fail(QStringLiteral("cannot write the certificate"));

    // Port 0: the system picks a free one, which the process's listening socket then tells.
    m_process.start(nghttpdPath(),
                    {QStringLiteral("--verbose"), QStringLiteral("--address=127.0.0.1"),
                     QStringLiteral("--htdocs=") + docroot, QStringLiteral("0"),
                     certificate.keyPath(m_folder.path()),
                     certificate.certificatePath(m_folder.path())});
    if (!m_process.waitForStarted(10000))
        return fail(QStringLiteral("nghttpd did not start: ") + m_process.errorString());
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning)
            return fail(QStringLiteral("nghttpd ended: ") + log());
        m_port = listeningPort();
        if (m_port != 0)
            return true;
        QThread::msleep(20);
    }
    return fail(QStringLiteral("nghttpd did not listen in time: ") + log());
}

QUrl NghttpdServer::baseUrl() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_port));
}

QString NghttpdServer::log()
{
    // readAll() hands out each piece of output once, so it is gathered in m_log and later calls
    // still return the earlier text.
    m_log += QString::fromLocal8Bit(m_process.readAll());
    return m_log;
}

quint16 NghttpdServer::listeningPort() const
{
    const QSet<QString> inodes = socketInodes(m_process.processId());
    if (inodes.isEmpty())
        return 0;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    // "sl local_address rem_address st ... inode": a listening socket has the state 0A.
    const QList<QByteArray> lines = table.readAll().split('\n');
    // Row 0 is the table's heading. The field count also drops the empty piece after the last line
    // break.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 10 || fields[3] != "0A" ||
            !inodes.contains(QString::fromLatin1(fields[9])))
            continue;
        bool ok = false;
        // The local address is hexadecimal, port last: "0100007F:1F90" gives 1F90, which is 8080.
        const uint port = fields[1].split(':').value(1).toUInt(&ok, 16);
        if (ok)
            return quint16(port);
    }
    return 0;
}
