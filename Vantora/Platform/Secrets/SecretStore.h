// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// Where secrets are kept, out of the settings file: the desktop's secret
// service, or a stand-in in tests. Each secret is named by a key. Every call
// answers once, later, on the thread that called, and never blocks it; the
// answer is dropped if its context object is gone by then.
class SecretStore
{
public:
    enum class Status
    {
        Done,     // read (with the secret), written or removed
        NotFound, // nothing kept under that key
        Failed,   // no secret service, or it refused: problem says why
    };
    struct Answer
    {
        Status status = Status::Failed;
        QByteArray secret;
        QString problem;
    };
    using Done = std::function<void(const Answer&)>;

    virtual ~SecretStore() = default;

    virtual void read(const QString& key, QObject* context, Done done) = 0;
    virtual void write(const QString& key, const QByteArray& secret, QObject* context,
                       Done done) = 0;
    // Forgets the secret, if there is one; nothing is said back.
    virtual void remove(const QString& key) = 0;
};
