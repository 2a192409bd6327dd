// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Credentials.h"
#include "MachineService.h"
#include "MetricsFetcher.h"
#include "PrometheusBackfill.h"
#include "RemoteSystemReader.h"
#include "SaidOnce.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <optional>

// The machine service over HTTP: a check is two MetricsFetcher requests at
// once, one for node_exporter's metrics and one for the instances of a
// Prometheus server on the same host; the machine
// picked is a RemoteSystemReader, and through a Prometheus server a
// PrometheusBackfill reads its past once its credentials are known.
class RemoteMachineService : public MachineService
{
    Q_OBJECT

public:
    explicit RemoteMachineService(std::shared_ptr<SecretStore> secrets, QObject* parent = nullptr);

    QString check(const QString& text, const MachineCredentials& credentials) override;
    QString checkCredentials(const QString& address,
                             const MachineCredentials& credentials) override;
    void cancelCheck() override;
    bool checking() const override { return m_check || m_server; }

    void keep(const QString& key, const MachineCredentials& credentials) override;
    void trust(const QString& key, const QString& caFile) override;
    bool credentialsKept() const override;

    std::shared_ptr<SystemReader> pick(const QString& address,
                                       MachineCredentials::Kind kind) override;
    Status status() const override;
    bool needsCredentials() const override;
    QList<RemoteAlert> alerts() const override { return m_alerts; }

    static Credentials::Kind kindOf(MachineCredentials::Kind kind);
    static MachineCredentials::Kind kindOf(Credentials::Kind kind);
    static Credentials toCredentials(const MachineCredentials& credentials);

private:
    void startCheck(const QUrl& url, const Credentials& credentials);
    // The ends of a check's two requests: to the address, for
    // node_exporter's metrics (what went wrong, if they did not come), and
    // to the same host as a Prometheus server (what it offers, or nothing
    // when it is not one).
    void hostEnded(const QString& problem);
    void serverEnded(const std::optional<CheckOutcome>& outcome);
    // By value: the outcome may be one the check keeps, which ends first.
    void endCheck(CheckOutcome outcome);
    void dropFill();
    // Through Prometheus, once the instance's figures are missing from the
    // server's answer: asks the server why it cannot scrape it.
    void askWhyDown();
    void toldWhyDown(const QString& error);
    void dropTargets();
    // Asks the server for its alerts, unless asked within alertsIntervalMs.
    void askAlerts();
    void dropAlerts();
    // Starts the backfill of the machine picked once its reader has the
    // credentials it is to send.
    void startFill();
    void readCredentials(const QString& key);
    // Hands the key's credentials to the reader of the machine picked, if
    // they are its.
    void applyCredentials(const QString& key);
    void reportStoreProblem(const QString& problem);

    std::shared_ptr<SecretStore> m_secrets;
    // A check's requests, to the address and to the host as a Prometheus
    // server, while on their way; the host's problem and the server's
    // outcome, once they came while the other was.
    MetricsFetcher* m_check = nullptr;
    MetricsFetcher* m_server = nullptr;
    QString m_hostProblem;
    std::optional<CheckOutcome> m_serverOutcome;

    // The machine picked: its address, the address read, its reader and
    // the backfill made for it, until it has started.
    QString m_address;
    QString m_key;
    std::shared_ptr<RemoteSystemReader> m_reader;
    QPointer<PrometheusBackfill> m_fill;
    // The request for the server's targets on its way, and the error of
    // its last scrape of the machine picked, while it reads it down.
    MetricsFetcher* m_targets = nullptr;
    QString m_scrapeError;
    // The request for the server's alerts on its way, when it was last
    // asked, and the machine's alerts it last gave.
    MetricsFetcher* m_alertsFetch = nullptr;
    QElapsedTimer m_alertsAsked;
    QList<RemoteAlert> m_alerts;
    bool m_fillStarted = false;

    // By the address read: the kind of credentials its server asks for,
    // and the credentials known in this run.
    QHash<QString, Credentials::Kind> m_kinds;
    QHash<QString, Credentials> m_credentials;
    // By the address read: the CA files its certificates are checked
    // against.
    QHash<QString, QString> m_caFiles;
    // The keys whose credentials are being read from the secret store.
    QStringList m_reading;
    // Says the secret store's trouble and the server's scrape errors.
    SaidOnce m_said;
};
