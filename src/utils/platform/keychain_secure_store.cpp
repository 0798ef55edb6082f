#include "utils/platform/keychain_secure_store.h"

#include "framework/log.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace {

// Runs a job to its end. A job that does not answer in time is left to delete itself when it
// finally finishes: deleting a job while the keyring still works on it is not safe.
QCoro::Task<bool> run(QKeychain::Job *job, std::chrono::milliseconds timeout, const char *what)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->start();
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, timeout);
    if (!finished) {
        job->setAutoDelete(true);
        Log::note(QStringLiteral("Secure store: %1 timed out").arg(QLatin1String(what)));
        co_return false;
    }
    co_return true;
}

void noteError(const QKeychain::Job &job, const char *what)
{
    // The error texts of the keyring name the service and the key, never the secret.
    Log::note(
        QStringLiteral("Secure store: %1 failed (%2)").arg(QLatin1String(what), job.errorString()));
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service, std::chrono::milliseconds timeout)
    : m_service(std::move(service)), m_timeout(timeout)
{}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    if (!co_await run(job, m_timeout, "read"))
        co_return std::nullopt;
    std::unique_ptr<QKeychain::ReadPasswordJob, void (*)(QObject *)> owner(
        job, [](QObject *object) { object->deleteLater(); });
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError) {
        noteError(*job, "read");
        co_return std::nullopt;
    }
    co_return job->textData();
}

QCoro::Task<bool> KeychainSecureStore::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    if (!co_await run(job, m_timeout, "write"))
        co_return false;
    std::unique_ptr<QKeychain::WritePasswordJob, void (*)(QObject *)> owner(
        job, [](QObject *object) { object->deleteLater(); });
    if (job->error() != QKeychain::NoError) {
        noteError(*job, "write");
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> KeychainSecureStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    if (!co_await run(job, m_timeout, "remove"))
        co_return false;
    std::unique_ptr<QKeychain::DeletePasswordJob, void (*)(QObject *)> owner(
        job, [](QObject *object) { object->deleteLater(); });
    if (job->error() == QKeychain::EntryNotFound)
        co_return true;
    if (job->error() != QKeychain::NoError) {
        noteError(*job, "remove");
        co_return false;
    }
    co_return true;
}
