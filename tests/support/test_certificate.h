#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// A self-signed certificate for 127.0.0.1 (an IP address entry, so that the client verifies it
// like any other peer once it trusts it as an authority) with its private key, made by the
// openssl command for this process and valid for two days. Nothing is built in: every run makes
// its own key.
struct TestCertificate
{
    QSslCertificate certificate;
    QSslKey key;
    QByteArray certificatePem;
    QByteArray keyPem;

    // The process's certificate, made on first use. Throws std::runtime_error when openssl
    // cannot make one.
    static const TestCertificate &shared();
    // A new one.
    static TestCertificate make();

    // Writes both as PEM files into `folder` ("certificate.pem", "key.pem"); false on failure.
    bool writeTo(const QString &folder) const;
    QString certificatePath(const QString &folder) const;
    QString keyPath(const QString &folder) const;
};
