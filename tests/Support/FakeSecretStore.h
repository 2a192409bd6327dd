// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SecretStore.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>

// A secret store in memory that answers only when the test says (answer()),
// as the desktop's secret service answers some time later. Unavailable, it
// keeps nothing and every call fails, as without a secret service.
class FakeSecretStore : public SecretStore
{
public:
    QHash<QString, QByteArray> secrets;
    bool available = true;
    // The keys asked for, in order.
    QStringList reads;

    void read(const QString& key, QObject* context, Done done) override
    {
        reads.append(key);
        Answer a = failed();
        if (available) {
            const auto it = secrets.constFind(key);
            a = it == secrets.cend() ? Answer{Status::NotFound, {}, {}}
                                     : Answer{Status::Done, *it, {}};
        }
        defer(context, std::move(done), a);
    }
    void write(const QString& key, const QByteArray& secret, QObject* context, Done done) override
    {
        if (available)
            secrets.insert(key, secret);
        defer(context, std::move(done), available ? Answer{Status::Done, {}, {}} : failed());
    }
    void remove(const QString& key) override { secrets.remove(key); }

    int waiting() const { return int(m_waiting.size()); }
    // Gives every answer asked for so far.
    void answer()
    {
        const auto answers = std::exchange(m_waiting, {});
        for (const auto& [context, call] : answers) {
            if (context)
                call();
        }
    }

private:
    static Answer failed() { return {Status::Failed, {}, QStringLiteral("no secret service")}; }
    void defer(QObject* context, Done done, const Answer& a)
    {
        m_waiting.append({QPointer<QObject>(context), [done = std::move(done), a] { done(a); }});
    }

    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
};
