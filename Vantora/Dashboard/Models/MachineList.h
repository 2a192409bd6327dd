// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MachineCredentials.h"
#include "MachineService.h"
#include "OfferedMachines.h"
#include "SecretStore.h"
#include "Vantora.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The machines that the window can show: this computer, always there, and
// the other machines the user added by their node_exporter's address or as
// instances of a Prometheus server, with the monitor of the one shown.
//
// This computer's monitor lasts as long as the list, so its histories are
// there again the moment it is picked; another machine gets a monitor of
// its own each time it is picked, with empty histories, or, through a
// Prometheus server, with those the server's store gives. The list is read
// from the settings when the object is made and written only when the user
// adds or removes a machine.
//
// A machine's server may ask for credentials (a user name and password, or
// a bearer token). The settings keep only which kind it asks for; the
// credentials themselves go to the secret store, under the address that is
// read (the Prometheus server's, for its instances), and are read back from
// there, without waiting, when the machine is picked. Where the store
// cannot keep them (no secret service), they last for the run, and are
// asked for again (credentialsWanted()) when the machine is picked in the
// next one.
//
// What goes over the network, and the credentials, are the MachineService's:
// the list keeps the machines, the settings and the machine shown.
class MachineList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The added machines' addresses (full URLs), in the order added, and
    // how each is named to the user.
    Q_PROPERTY(QList<QString> addresses READ addresses NOTIFY machinesChanged)
    Q_PROPERTY(QList<QString> names READ names NOTIFY machinesChanged)
    // The machine shown: its address, or empty for this computer.
    Q_PROPERTY(QString current READ current NOTIFY currentChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentChanged)
    Q_PROPERTY(Vantora* monitor READ monitor NOTIFY currentChanged)
    // This computer's monitor, whichever machine is shown.
    Q_PROPERTY(Vantora* localMonitor READ localMonitor CONSTANT)
    // The window's title: "Vantora", or "db-1 — Vantora". Qt adds the
    // app's name to a title that does not end with it; this one always
    // does, so the name is there once.
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)
    // Whether the machine shown has stopped answering, and the line that
    // says so ("db-1 has not answered since 14:02:11"), or that it answers
    // from another address it redirects to.
    Q_PROPERTY(bool stale READ stale NOTIFY statusChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    // Through a Prometheus server, the alerts its rules hold for the
    // machine shown, in a line ("2 Prometheus alerts: HostDown (firing,
    // critical): node down; DiskFilling (pending)"); empty when none.
    Q_PROPERTY(QString alertsText READ alertsText NOTIFY alertsChanged)
    // The server the machine shown is read from (currentServer()), and
    // whether that is a Prometheus server, which may hold alerts for it.
    Q_PROPERTY(QString currentServer READ currentServer NOTIFY currentChanged)
    Q_PROPERTY(bool throughPrometheus READ throughPrometheus NOTIFY currentChanged)
    // The check of an address being added: whether one runs, and what went
    // wrong with the last one.
    Q_PROPERTY(bool checking READ checking NOTIFY checkChanged)
    Q_PROPERTY(QString checkProblem READ checkProblem NOTIFY checkChanged)
    // When the checked address was a Prometheus server's: the instances it
    // scrapes with node_exporter's metrics, and their host names, offered
    // to be added, in the order people count them; and the same, each
    // ticked or not, for the dialog's list.
    Q_PROPERTY(QList<QString> offeredInstances READ offeredInstances NOTIFY checkChanged)
    Q_PROPERTY(QList<QString> offeredNames READ offeredNames NOTIFY checkChanged)
    Q_PROPERTY(OfferedMachines* offered READ offered CONSTANT)
    // The Prometheus servers whose instances were added, each once, in
    // the order added: the fleets the menu opens, named by host and port.
    Q_PROPERTY(QList<QString> fleetServers READ fleetServers NOTIFY machinesChanged)
    // The menu's entries for them: "All machines of prom:9090".
    Q_PROPERTY(QList<QString> fleetActions READ fleetActions NOTIFY machinesChanged)
    // False once the secret store has failed to keep or give credentials
    // (no secret service): those given last for the run only.
    Q_PROPERTY(bool credentialsKept READ credentialsKept NOTIFY credentialsKeptChanged)

public:
    // Kind of credentials, as QML passes it: MachineCredentials::Kind's
    // values.
    enum Authentication
    {
        NoAuthentication,
        PasswordAuthentication,
        TokenAuthentication
    };
    Q_ENUM(Authentication)

    // Keeps credentials in the desktop's secret service.
    explicit MachineList(QObject* parent = nullptr);
    MachineList(std::shared_ptr<SecretStore> secrets, QObject* parent = nullptr);
    MachineList(std::unique_ptr<MachineService> service, QObject* parent = nullptr);
    ~MachineList() override;

    const QStringList& addresses() const { return m_addresses; }
    QStringList names() const;
    const QString& current() const { return m_current; }
    QString currentName() const;
    Vantora* monitor() const { return m_monitor; }
    Vantora* localMonitor() const { return m_local; }
    QString title() const;
    bool stale() const { return m_stale; }
    const QString& statusText() const { return m_statusText; }
    const QList<RemoteAlert>& alerts() const { return m_alerts; }
    QString alertsText() const { return alertsLine(m_alerts); }
    static QString alertsLine(const QList<RemoteAlert>& alerts);
    // The server the machine shown is read from ("http://prom:9090" for
    // its instances, the machine's own address otherwise); empty for this
    // computer.
    QString currentServer() const;
    bool throughPrometheus() const;
    bool checking() const { return m_service->checking(); }
    const QString& checkProblem() const { return m_checkProblem; }
    QStringList offeredInstances() const;
    QStringList offeredNames() const;
    OfferedMachines* offered() const { return m_offered; }
    bool credentialsKept() const { return m_service->credentialsKept(); }

    // Shows the machine at that address, or this computer for an empty one
    // or one not in the list.
    // Picking the machine shown again asks for its credentials when they
    // are missing or were refused.
    Q_INVOKABLE void pick(const QString& address);
    // Checks what the user typed by fetching it once; when that gives
    // node_exporter's metrics, adds the machine, picks it and says added().
    // Otherwise it asks the same host (port 9090 unless one was typed) as a
    // Prometheus server, and offers the instances that it scrapes; failing
    // that too, it says what went wrong in checkProblem and saves nothing.
    // The credentials, if any, go with both requests and with every one
    // made for the machine once added; with credentials, a host typed
    // without a scheme is read over https. caFile: the PEM file of the
    // private CA that the server's certificate is checked against, for the
    // check and, kept in the settings, for every request after; empty for
    // the system's store.
    Q_INVOKABLE void tryAdd(const QString& text, int authentication = NoAuthentication,
                            const QString& user = {}, const QString& secret = {},
                            const QString& caFile = {});
    // New credentials for a machine in the list, checked the same way
    // before they are kept; says added() when they served.
    Q_INVOKABLE void giveCredentials(const QString& address, int authentication,
                                     const QString& user, const QString& secret);
    // The kind of credentials a machine's server asks for (Authentication).
    Q_INVOKABLE int authenticationOf(const QString& address) const;
    // Adds the offered instances named, picks the first and says added().
    Q_INVOKABLE void addOffered(const QList<QString>& instances);
    // Adds the offered instances ticked, the same way; nothing when none
    // is.
    Q_INVOKABLE void addTicked();
    Q_INVOKABLE void cancelCheck();
    QStringList fleetServers() const;
    QStringList fleetActions() const;
    // Shows the machine at that address (an instance of a fleet's server),
    // adding it first when the list has no such instance of that server;
    // its credentials are those its server's other instances have.
    Q_INVOKABLE void open(const QString& address);
    // Forgets a machine; this computer is shown if it was.
    Q_INVOKABLE void remove(const QString& address);

signals:
    void machinesChanged();
    void currentChanged();
    void statusChanged();
    void alertsChanged();
    void checkChanged();
    void added(const QString& address);
    // The machine shown needs credentials that the user must give: none
    // were kept, the secret store could not give them, or the server
    // refused them.
    void credentialsWanted(const QString& address);
    void credentialsKeptChanged();

private:
    void updateStatus();
    // A change in the machine shown's requests.
    void onStatusChanged();
    void onChecked(const MachineService::CheckOutcome& outcome);
    // Starts a check that the service returned this problem for (empty:
    // it runs).
    void startedCheck(const QString& problem, const MachineCredentials& credentials);
    void save() const;
    void endCheck(const QString& problem);
    void add(const QStringList& addresses, const MachineCredentials& credentials);

    std::unique_ptr<MachineService> m_service;
    QStringList m_addresses;
    QString m_current;
    Vantora* m_local = nullptr;
    QPointer<Vantora> m_monitor;
    // The scrape interval of the machine shown last said in its name.
    double m_interval = 0.0;
    bool m_stale = false;
    QString m_statusText;
    QList<RemoteAlert> m_alerts;
    QString m_checkProblem;
    // The credentials of the check running, then of the machines offered.
    MachineCredentials m_checkCredentials;
    OfferedMachines* m_offered = nullptr;
    // By the address read (MachineAddress::readFrom): the kind of
    // credentials its server asks for, as the settings keep it.
    QHash<QString, MachineCredentials::Kind> m_kinds;
    // By the address read: the CA file its certificates are checked
    // against, as the settings keep it.
    QHash<QString, QString> m_caFiles;
};
