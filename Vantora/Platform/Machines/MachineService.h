// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MachineCredentials.h"
#include "PastReading.h"
#include "RemoteAlert.h"
#include "SecretStore.h"
#include "SystemReader.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// Other machines as the window reads them, by their address text
// (MachineAddress): checking what the user typed, and the instances a
// Prometheus server offers; their credentials, kept in the secret store; and
// the reader of the one machine picked, with its past from a Prometheus
// server's store. The list of machines and the settings are the caller's.
//
// Everything runs on the thread that made the service, and no call waits on
// the network or the secret store: what they say comes later, in signals,
// never inside the call that asked.
class MachineService : public QObject
{
    Q_OBJECT

public:
    // An instance that a Prometheus server scrapes with node_exporter's
    // metrics, offered to be added.
    struct Offered
    {
        QString address; // the machine's address text
        QString instance;
        QString nodename;
    };
    // How a check ended. With no problem, either the address gave
    // node_exporter's metrics (address) or it is a Prometheus server's and
    // scrapes the machines offered.
    struct CheckOutcome
    {
        QString problem; // a short phrase: "connection refused"
        QString address;
        QList<Offered> offered;
        // node_exporter's name of its host (node_uname_info), if it gave one.
        QString nodename;
    };
    // The machine picked, as its requests go.
    struct Status
    {
        // Nothing is asked until its credentials come: they are being read
        // from the secret store (readingCredentials), or the user must give
        // them.
        bool held = false;
        bool readingCredentials = false;
        // What went wrong with the last request; empty while it answers.
        QString problem;
        // Through a Prometheus server, whose the problem is: the server's,
        // which did not answer (its name: "prom:9090"), or the machine's,
        // which the server answered it cannot scrape (why, in the server's
        // words, shortened: "connection refused", once it has said).
        QString server;
        QString scrapeProblem;
        // When it last answered, or null.
        QDateTime lastAnswer;
        // Through a Prometheus server, the seconds between its scrapes of
        // the machine, once known; 0 otherwise.
        double scrapeInterval = 0.0;
        // Where the last answer came from when a redirect led elsewhere, as
        // shown to the user; empty otherwise.
        QString redirectedTo;

        friend bool operator==(const Status&, const Status&) = default;
    };

    // The service over HTTP, keeping credentials in that store.
    static std::unique_ptr<MachineService> create(std::shared_ptr<SecretStore> secrets);
    // A reader of the machine at that address and nothing more: no
    // credentials, no past. Nothing for an address that is not readable.
    static std::shared_ptr<SystemReader> readerOf(const QString& address);

    using QObject::QObject;

    // Checks what the user typed by asking at once for node_exporter's
    // metrics there and for the same host (port 9090 unless one was typed)
    // as a Prometheus server, so that it ends within one request's time
    // limit; node_exporter's metrics win. The credentials go with both
    // requests; with
    // credentials, a host typed without a scheme is read over https.
    // Returns what is wrong with the text or the credentials, without
    // asking anything; otherwise empty, and checked() follows. A new check
    // ends the one running without a word.
    virtual QString check(const QString& text, const MachineCredentials& credentials) = 0;
    // Checks new credentials for a machine on what its reader asks first;
    // the same way.
    virtual QString checkCredentials(const QString& address,
                                     const MachineCredentials& credentials) = 0;
    // Ends the check running, if any, without a word.
    virtual void cancelCheck() = 0;
    virtual bool checking() const = 0;

    // Keeps the credentials of the address read (MachineAddress::readFrom)
    // for the run and in the secret store; none forgets them. The machine
    // picked takes them if they are its.
    virtual void keep(const QString& key, const MachineCredentials& credentials) = 0;
    // False once the secret store has failed to keep or give credentials:
    // those given last for the run only.
    virtual bool credentialsKept() const = 0;
    // The CA file that the certificate of the address read's server is
    // checked against (MachineCredentials::caFile), for the run; empty:
    // the system's store. The machine picked takes it if it is its.
    virtual void trust(const QString& key, const QString& caFile)
    {
        Q_UNUSED(key);
        Q_UNUSED(caFile);
    }

    // The reader of the machine at that address, which the service follows
    // from now on instead of the one picked before (whose reader lasts as
    // long as what holds it); nothing for an empty address or one that is
    // not readable. It sends the credentials known for the machine in this
    // run; without them, when the settings say its server asks for that
    // kind, it holds its requests and reads them from the secret store.
    // Through a Prometheus server it reads the machine's past first
    // (pastRead()).
    virtual std::shared_ptr<SystemReader> pick(const QString& address,
                                               MachineCredentials::Kind kind) = 0;
    virtual Status status() const = 0;
    // Whether the machine picked needs credentials that the user must give:
    // the secret store had none or failed, or the server refused them or
    // asks for some.
    virtual bool needsCredentials() const = 0;
    // Through a Prometheus server, the alerts its rules hold for the machine
    // picked, firing ones first (GET /api/v1/alerts, asked at most every
    // alertsInterval as its readings come); none otherwise.
    virtual QList<RemoteAlert> alerts() const { return {}; }
    static constexpr int alertsIntervalMs = 15000;

signals:
    void checked(const MachineService::CheckOutcome& outcome);
    void statusChanged();
    // needsCredentials() became true once the secret store answered.
    void credentialsWanted();
    void credentialsKeptChanged();
    void alertsChanged();
    // The past of the machine picked, oldest first (none when it could not
    // be read), before any of its live readings: for its monitor's
    // histories.
    void pastRead(const QList<PastReading>& readings);
};
