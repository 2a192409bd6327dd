// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

namespace {

// Maps the finished job's error to a status; the secret passed in goes out only with Done, so a
// failed read carries none.
SecretStore::Answer answerOf(const QKeychain::Job& job, QByteArray secret = {})
{
    switch (job.error()) {
    case QKeychain::NoError:
        return {SecretStore::Status::Done, std::move(secret), {}};
    case QKeychain::EntryNotFound:
        return {SecretStore::Status::NotFound, {}, {}};
    case QKeychain::NoBackendAvailable:
        return {SecretStore::Status::Failed, {}, QStringLiteral("no secret service")};
    default:
        break;
    }
    // QtKeychain's words, which name no secret: "Cannot autolaunch D-Bus
    // without X11 $DISPLAY", say.
    const QString why = job.errorString();
    return {SecretStore::Status::Failed,
            {},
            why.isEmpty() ? QStringLiteral("secret service error")
                          : QStringLiteral("secret service: %1").arg(why)};
}

// Jobs delete themselves once they have answered; plain text in a settings
// file, QtKeychain's fallback, stays off.
template <typename Job> Job* newJob(const QString& key)
{
    // The job has no parent: it frees itself only after finishing, so each caller must start it.
    auto* job = new Job(KeychainSecretStore::service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

void KeychainSecretStore::read(const QString& key, QObject* context, Done done)
{
    auto* job = newJob<QKeychain::ReadPasswordJob>(key);
    // Connected before the start, so no answer is missed. If context is destroyed first, Qt drops
    // the connection and done is never called, while the job still finishes and deletes itself.
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [job, done = std::move(done)] { done(answerOf(*job, job->binaryData())); });
    job->start();
}

void KeychainSecretStore::write(const QString& key, const QByteArray& secret, QObject* context,
                                Done done)
{
    auto* job = newJob<QKeychain::WritePasswordJob>(key);
    job->setBinaryData(secret);
    // No secret is passed on, so a successful write answers Done with an empty one.
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [job, done = std::move(done)] { done(answerOf(*job)); });
    job->start();
}

void KeychainSecretStore::remove(const QString& key)
{
    // Nothing is connected to finished, so a missing entry and a failure both go unreported.
    newJob<QKeychain::DeletePasswordJob>(key)->start();
}
