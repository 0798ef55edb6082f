/*
 * Makes a self-signed certificate and its key by running the openssl command in a temporary
 * folder, then reads both PEM files back into memory. shared() keeps one result of make() for the
 * whole process, so the child process need not run again for each user. The folder is removed when
 * make() returns; code that needs files on disk calls writeTo(), which writes the kept PEM bytes
 * to the paths that certificatePath() and keyPath() answer.
 */
#include "test_certificate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// A file that cannot be opened gives empty bytes, which make() then notices as a null certificate
// or key.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

const TestCertificate &TestCertificate::shared()
{
    // If make() throws, the static stays uninitialised and the next call tries again.
    static const TestCertificate certificate = make();
    return certificate;
}

TestCertificate TestCertificate::make()
{
    QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("TestCertificate: no temporary folder");
    const QString keyFile = folder.filePath(QStringLiteral("key.pem"));
    const QString certificateFile = folder.filePath(QStringLiteral("certificate.pem"));

    QProcess openssl;
    // Merged so that readAll() in the error text below also carries what openssl prints to stderr.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certificateFile,
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-days"), QStringLiteral("2")});
    // An openssl that cannot be started ends here too: waitForFinished() answers false and
    // errorString() tells why.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0)
        throw std::runtime_error(
            "TestCertificate: openssl failed: " +
            (openssl.errorString() + QLatin1Char(' ') + QString::fromLocal8Bit(openssl.readAll()))
                .toStdString());

    TestCertificate made;
    made.certificatePem = readAll(certificateFile);
    made.keyPem = readAll(keyFile);
    made.certificate = QSslCertificate(made.certificatePem, QSsl::Pem);
    // The algorithm has to match the "ec" key asked for above, or the key comes out null.
    made.key = QSslKey(made.keyPem, QSsl::Ec, QSsl::Pem);
    if (made.certificate.isNull() || made.key.isNull())
        throw std::runtime_error("TestCertificate: openssl made nothing readable");
    return made;
}

bool TestCertificate::writeTo(const QString &folder) const
{
    return writeFile(certificatePath(folder), certificatePem) && writeFile(keyPath(folder), keyPem);
}

QString TestCertificate::certificatePath(const QString &folder) const
{
    return QDir(folder).filePath(QStringLiteral("certificate.pem"));
}

QString TestCertificate::keyPath(const QString &folder) const
{
    return QDir(folder).filePath(QStringLiteral("key.pem"));
}
