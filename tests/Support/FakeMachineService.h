// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeSystemReader.h"
#include "MachineService.h"

#include <QHash>
#include <QList>

#include <utility>

// A machine service that asks nothing of any network or secret store: the
// test says what a check found (finishCheck()), how the machine picked
// answers (setStatus()) and when its past or the store speak, and reads
// what the caller asked of it. Each machine picked gets a fake reader of
// its own with one processor's readings.
class FakeMachineService : public MachineService
{
public:
    // What check() and checkCredentials() return at once; empty: they
    // start a check.
    QString problemAtOnce;
    // The last check asked: the text typed, or the machine's address for
    // new credentials, and the credentials.
    QString checkedText;
    MachineCredentials checkedCredentials;
    // What keep() was given, in order.
    QList<std::pair<QString, MachineCredentials>> kept;
    // The machine picked last, the kind it was picked with, and its reader.
    QString picked;
    MachineCredentials::Kind pickedKind = MachineCredentials::Kind::None;
    std::shared_ptr<FakeSystemReader> reader;
    bool wantsCredentials = false;

    QString check(const QString& text, const MachineCredentials& credentials) override
    {
        return start(text, credentials);
    }
    QString checkCredentials(const QString& address, const MachineCredentials& credentials) override
    {
        return start(address, credentials);
    }
    void cancelCheck() override { m_checking = false; }
    bool checking() const override { return m_checking; }
    // Ends the check running as the network would have.
    void finishCheck(const CheckOutcome& outcome)
    {
        m_checking = false;
        emit checked(outcome);
    }

    void keep(const QString& key, const MachineCredentials& credentials) override
    {
        kept.append({key, credentials});
    }
    bool credentialsKept() const override { return m_kept; }
    // What trust() was given, in order.
    QList<std::pair<QString, QString>> trusted;
    void trust(const QString& key, const QString& caFile) override
    {
        trusted.append({key, caFile});
    }
    // The secret store failed, once.
    void loseStore()
    {
        m_kept = false;
        emit credentialsKeptChanged();
    }

    std::shared_ptr<SystemReader> pick(const QString& address,
                                       MachineCredentials::Kind kind) override
    {
        picked = address;
        pickedKind = kind;
        m_status = {};
        if (!m_alerts.isEmpty()) {
            m_alerts.clear();
            emit alertsChanged();
        }
        wantsCredentials = false;
        reader.reset();
        if (address.isEmpty())
            return nullptr;
        reader = std::make_shared<FakeSystemReader>();
        reader->setProcessorTicks(std::vector<ProcessorTicks>{{10, 0, 90, 0, true}});
        return reader;
    }
    Status status() const override { return m_status; }
    void setStatus(const Status& status)
    {
        m_status = status;
        emit statusChanged();
    }
    bool needsCredentials() const override { return wantsCredentials; }
    // The store answered the machine picked and had nothing for it.
    void storeHadNothing()
    {
        wantsCredentials = true;
        m_status.readingCredentials = false;
        emit statusChanged();
        emit credentialsWanted();
    }
    void givePast(const QList<PastReading>& readings) { emit pastRead(readings); }
    QList<RemoteAlert> alerts() const override { return m_alerts; }
    // The server's alerts for the machine picked, as they came.
    void setAlerts(const QList<RemoteAlert>& alerts)
    {
        m_alerts = alerts;
        emit alertsChanged();
    }

private:
    QString start(const QString& text, const MachineCredentials& credentials)
    {
        checkedText = text;
        checkedCredentials = credentials;
        m_checking = problemAtOnce.isEmpty();
        return problemAtOnce;
    }

    bool m_checking = false;
    bool m_kept = true;
    Status m_status;
    QList<RemoteAlert> m_alerts;
};
