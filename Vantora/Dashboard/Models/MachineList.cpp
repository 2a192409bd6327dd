// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MachineList.h"

#include "KeychainSecretStore.h"
#include "MachineAddress.h"
#include "SystemClock.h"

#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <utility>

namespace {

// Keeps the user's list of remote machines in the settings and switches the window between them
// and the local monitor, with an empty m_current standing for this computer. The constructor loads
// the list and connects the service's signals. A new machine goes from tryAdd() to a check in the
// service, whose answer reaches onChecked(); that either calls add() at once or fills the offered
// list, from which addOffered() calls add(). add() stores credentials and CA file before it calls
// pick(), which builds the reader and monitor from them. Credential kinds and CA files are keyed
// by MachineAddress::readFrom(), so machines read at one address share them.
const QString settingsKey = QStringLiteral("machines/addresses");
// "password URL" or "token URL" for each address read that asks for
// credentials; the credentials themselves are never here.
const QString authenticationKey = QStringLiteral("machines/authentication");
// "URL PATH" for each address read whose server's certificate is checked
// against a CA file of its own.
const QString caFilesKey = QStringLiteral("machines/caFiles");

// The number arrives from QML as a plain int, so one outside the enum is possible; it counts as no
// credentials.
MachineCredentials::Kind kindOf(int authentication)
{
    switch (authentication) {
    case MachineList::PasswordAuthentication:
        return MachineCredentials::Kind::Password;
    case MachineList::TokenAuthentication:
        return MachineCredentials::Kind::Token;
    default:
        return MachineCredentials::Kind::None;
    }
}

} // namespace

// The constructors delegate in a chain: this one supplies the keychain store, the next wraps a
// store in a MachineService, and the last does the actual set-up. Passing a store or a service
// replaces that layer alone.
MachineList::MachineList(QObject* parent)
    : MachineList(std::make_shared<KeychainSecretStore>(), parent)
{}

MachineList::MachineList(std::shared_ptr<SecretStore> secrets, QObject* parent)
    : MachineList(MachineService::create(std::move(secrets)), parent)
{}

// Addresses must be loaded first, because a credential or CA line is kept only when a listed
// address is read at its key. Signals are connected after loading, so nothing is announced while
// the object is still being filled.
MachineList::MachineList(std::unique_ptr<MachineService> service, QObject* parent)
    : QObject(parent), m_service(std::move(service)), m_local(new Vantora(this)),
      m_offered(new OfferedMachines(this))
{
    const QSettings settings;
    for (const QString& address : settings.value(settingsKey).toStringList()) {
        // Only what this program wrote; anything else is passed over.
        if (MachineAddress::readable(address) && !m_addresses.contains(address))
            m_addresses.append(address);
    }
    for (const QString& line : settings.value(authenticationKey).toStringList()) {
        const qsizetype space = line.indexOf(u' ');
        // Without a space, indexOf() gives -1 and left() returns the whole line; the test for
        // space > 0 below rejects that, as it does a line starting with a space.
        const MachineCredentials::Kind kind = MachineCredentials::kindNamed(line.left(space));
        const QString key = line.mid(space + 1);
        if (space > 0 && kind != MachineCredentials::Kind::None &&
            std::any_of(m_addresses.cbegin(), m_addresses.cend(),
                        [&](const QString& a) { return MachineAddress::readFrom(a) == key; }))
            m_kinds.insert(key, kind);
    }
    for (const QString& line : settings.value(caFilesKey).toStringList()) {
        // Cut at the first space only, since the URL comes first and the path may hold spaces:
        // "URL /etc/my ca.pem" gives the path "/etc/my ca.pem". save() writes the parts in this
        // same order.
        const qsizetype space = line.indexOf(u' ');
        const QString key = line.left(space);
        const QString path = line.mid(space + 1);
        if (space > 0 && !path.isEmpty() &&
            std::any_of(m_addresses.cbegin(), m_addresses.cend(),
                        [&](const QString& a) { return MachineAddress::readFrom(a) == key; })) {
            m_caFiles.insert(key, path);
            // The service has to learn the CA file here, because pick() hands it only the address
            // and the kind of credentials.
            m_service->trust(key, path);
        }
    }
    m_monitor = m_local;

    connect(m_service.get(), &MachineService::checked, this, &MachineList::onChecked);
    connect(m_service.get(), &MachineService::statusChanged, this, &MachineList::onStatusChanged);
    // While this computer is shown the list counts as empty, whatever the service still holds.
    // Comparing first keeps the signal for real changes.
    connect(m_service.get(), &MachineService::alertsChanged, this, [this] {
        const QList<RemoteAlert> alerts =
            m_current.isEmpty() ? QList<RemoteAlert>() : m_service->alerts();
        if (alerts == m_alerts)
            return;
        m_alerts = alerts;
        emit alertsChanged();
    });
    connect(m_service.get(), &MachineService::credentialsKeptChanged, this,
            &MachineList::credentialsKeptChanged);
    connect(m_service.get(), &MachineService::credentialsWanted, this, [this] {
        if (!m_current.isEmpty())
            emit credentialsWanted(m_current);
    });
    // Past readings go only into a remote monitor; the local one keeps the history it gathered
    // itself. m_monitor is a QPointer, so it reads as null if the monitor has been deleted.
    connect(m_service.get(), &MachineService::pastRead, this,
            [this](const QList<PastReading>& readings) {
                if (m_monitor && m_monitor != m_local)
                    m_monitor->fill(readings);
            });
}

MachineList::~MachineList() = default;

// Same order and length as m_addresses, so an index into one serves for the other. The interval is
// added only to the machine shown, with three significant digits: 15.0 becomes ", updates every 15
// s".
QStringList MachineList::names() const
{
    QStringList result;
    result.reserve(m_addresses.size());
    for (const QString& address : m_addresses) {
        QString name = MachineAddress::displayName(address);
        // How often a machine read through Prometheus changes is the
        // server's scrape interval, known once the one shown has seen two.
        if (address == m_current && m_interval > 0.0)
            name +=
                QStringLiteral(", updates every %1 s").arg(QLocale().toString(m_interval, 'g', 3));
        result.append(name);
    }
    return result;
}

QString MachineList::currentName() const
{
    return m_current.isEmpty() ? QString() : MachineAddress::displayName(m_current);
}

QString MachineList::title() const
{
    return m_current.isEmpty() ? QStringLiteral("Vantora")
                               : currentName() + QStringLiteral(" \u2014 Vantora");
}

QStringList MachineList::offeredInstances() const
{
    QStringList result;
    for (const MachineService::Offered& o : m_offered->offered())
        result.append(o.instance);
    return result;
}

// Runs over the same list as offeredInstances(), so the name at an index belongs to the instance
// at that index.
QStringList MachineList::offeredNames() const
{
    QStringList result;
    for (const MachineService::Offered& o : m_offered->offered())
        result.append(o.nodename);
    return result;
}

// Replaces the shown machine's reader and monitor. m_current, m_interval and m_monitor are all set
// before any signal goes out, so a slot that reads them back sees the new machine throughout.
void MachineList::pick(const QString& address)
{
    const QString wanted = m_addresses.contains(address) ? address : QString();
    // Picking the machine already shown leaves its monitor alone, so its histories survive; at
    // most the credentials are asked for again.
    if (wanted == m_current) {
        if (m_service->needsCredentials())
            emit credentialsWanted(m_current);
        return;
    }
    // Null for the local monitor, which must outlive every switch and so is never scheduled for
    // deletion below.
    Vantora* const previous = m_monitor == m_local ? nullptr : m_monitor.data();
    m_current = wanted;
    // names() adds m_interval to whichever machine is current, so the last machine's value must
    // not carry over to the new one.
    m_interval = 0.0;
    const std::shared_ptr<SystemReader> reader =
        m_service->pick(m_current, m_kinds.value(MachineAddress::readFrom(m_current),
                                                 MachineCredentials::Kind::None));
    if (reader)
        m_monitor = new Vantora(reader, std::make_shared<SystemClock>(), this);
    else {
        // No reader means this computer is shown. Clearing m_current keeps it in step with
        // m_monitor even when a listed address was asked for.
        m_current.clear();
        m_monitor = m_local;
    }
    updateStatus();
    // The view stops the monitor it leaves as it takes the new one; the old
    // one goes once that is done.
    emit currentChanged();
    if (previous)
        previous->deleteLater();
}

// One alert reads "Prometheus alert: HostDown (firing, critical): node down"; from two on, the
// count leads. An empty severity or summary drops out with its separator. The texts are put in by
// a single arg() call with several arguments, so a "%1" inside an alert's own text is not taken
// for a placeholder.
QString MachineList::alertsLine(const QList<RemoteAlert>& alerts)
{
    if (alerts.isEmpty())
        return QString();
    QStringList each;
    for (const RemoteAlert& a : alerts) {
        QString what = a.firing ? QStringLiteral("firing") : QStringLiteral("pending");
        if (!a.severity.isEmpty())
            what += QStringLiteral(", ") + a.severity;
        QString line = QStringLiteral("%1 (%2)").arg(a.name, what);
        if (!a.summary.isEmpty())
            line += QStringLiteral(": ") + a.summary;
        each.append(line);
    }
    const QString count = alerts.size() == 1
                              ? QStringLiteral("Prometheus alert")
                              : QStringLiteral("%1 Prometheus alerts").arg(alerts.size());
    return QStringLiteral("\u26A0 %1: %2").arg(count, each.join(QStringLiteral("; ")));
}

QString MachineList::currentServer() const
{
    return m_current.isEmpty() ? QString() : MachineAddress::readFrom(m_current);
}

// An address has an instance part only when it names a machine behind a Prometheus server, which
// is also how fleetServers() tells them apart.
bool MachineList::throughPrometheus() const
{
    return !m_current.isEmpty() && !MachineAddress::partsOf(m_current).instance.isEmpty();
}

void MachineList::onStatusChanged()
{
    const double interval = m_current.isEmpty() ? 0.0 : m_service->status().scrapeInterval;
    // The interval is part of the text that names() builds, so a change is announced as a change
    // of the list.
    if (interval != m_interval) {
        m_interval = interval;
        emit machinesChanged();
    }
    updateStatus();
}

// The cases are tried in order: credentials still awaited, then a problem, then a redirect. Only a
// problem sets stale. statusChanged goes out only if the flag or the text differs, so this may be
// called after any event.
void MachineList::updateStatus()
{
    bool stale = false;
    QString text;
    const MachineService::Status s =
        m_current.isEmpty() ? MachineService::Status{} : m_service->status();
    if (s.held) {
        // Not an answer missed: nothing was asked yet.
        text = s.readingCredentials
                   ? QStringLiteral("Reading the credentials for %1\u2026").arg(currentName())
                   : QStringLiteral("%1 needs credentials: pick it again to give them")
                         .arg(currentName());
    } else if (!s.problem.isEmpty()) {
        stale = true;
        const QString nodename = MachineAddress::partsOf(m_current).nodename;
        // A scrape problem comes first because the Prometheus server did answer and only the
        // machine behind it is out of reach; the next case is the server itself not answering.
        if (!s.scrapeProblem.isEmpty())
            text = QStringLiteral("Prometheus cannot scrape %1: %2").arg(nodename, s.scrapeProblem);
        else if (!s.server.isEmpty())
            text = QStringLiteral("The Prometheus server at %1 does not answer (%2)")
                       .arg(s.server, s.problem);
        else
            text = s.lastAnswer.isValid()
                       ? QStringLiteral("%1 has not answered since %2 (%3)")
                             .arg(currentName(), s.lastAnswer.toString(QStringLiteral("HH:mm:ss")),
                                  s.problem)
                       : QStringLiteral("%1 has not answered (%2)").arg(currentName(), s.problem);
    } else if (!s.redirectedTo.isEmpty()) {
        // Followed, and said: the figures are another address's.
        text = QStringLiteral("%1 answers from %2 (redirected)").arg(currentName(), s.redirectedTo);
    }
    if (stale == m_stale && text == m_statusText)
        return;
    m_stale = stale;
    m_statusText = text;
    emit statusChanged();
}

void MachineList::tryAdd(const QString& text, int authentication, const QString& user,
                         const QString& secret, const QString& caFile)
{
    // Ends a running check and clears the earlier problem and offers, so that a late result cannot
    // be paired with the new credentials.
    cancelCheck();
    const MachineCredentials credentials{kindOf(authentication), user, secret, caFile.trimmed()};
    startedCheck(m_service->check(text, credentials), credentials);
}

void MachineList::giveCredentials(const QString& address, int authentication, const QString& user,
                                  const QString& secret)
{
    cancelCheck();
    if (!m_addresses.contains(address))
        return;
    // The CA file already in use is passed along; with an empty one, add() would see a difference
    // and drop the stored file.
    const MachineCredentials credentials{kindOf(authentication), user, secret,
                                         m_caFiles.value(MachineAddress::readFrom(address))};
    startedCheck(m_service->checkCredentials(address, credentials), credentials);
}

// Credentials are held only while a check runs. When the service refuses to start one, they are
// dropped at once and the reason is shown.
void MachineList::startedCheck(const QString& problem, const MachineCredentials& credentials)
{
    m_checkProblem = problem;
    m_checkCredentials = problem.isEmpty() ? credentials : MachineCredentials{};
    emit checkChanged();
}

void MachineList::onChecked(const MachineService::CheckOutcome& outcome)
{
    // Taken out before endCheck(), which clears m_checkCredentials; both paths below still need
    // them.
    const MachineCredentials credentials = std::exchange(m_checkCredentials, {});
    endCheck(outcome.problem);
    if (!outcome.problem.isEmpty())
        return;
    if (!outcome.address.isEmpty()) {
        add({MachineAddress::ofHost(outcome.address, outcome.nodename)}, credentials);
        return;
    }
    // endCheck() has just emptied the offers, so they are filled after it. The credentials are put
    // back to wait for addOffered(), and checkChanged is sent again for the new offers.
    m_offered->setOffered(outcome.offered);
    m_checkCredentials = credentials;
    emit checkChanged();
}

// Instances that were not offered are skipped. The addresses follow the order of the argument,
// which decides the machine that add() picks.
void MachineList::addOffered(const QList<QString>& instances)
{
    QStringList addresses;
    const QList<MachineService::Offered>& offered = m_offered->offered();
    for (const QString& instance : instances) {
        const auto found =
            std::find_if(offered.cbegin(), offered.cend(),
                         [&](const MachineService::Offered& o) { return o.instance == instance; });
        if (found != offered.cend())
            addresses.append(found->address);
    }
    // Copied first, because cancelCheck() clears both the credentials and the offers; the
    // addresses were collected above for the same reason.
    const MachineCredentials credentials = m_checkCredentials;
    cancelCheck();
    if (!addresses.isEmpty())
        add(addresses, credentials);
}

QStringList MachineList::fleetServers() const
{
    QStringList servers;
    for (const QString& address : m_addresses)
        if (!MachineAddress::partsOf(address).instance.isEmpty()) {
            const QString server = MachineAddress::readFrom(address);
            if (!servers.contains(server))
                servers.append(server);
        }
    return servers;
}

// One entry for each of fleetServers(), at the same index. authority() leaves out the scheme and
// path.
QStringList MachineList::fleetActions() const
{
    QStringList actions;
    for (const QString& server : fleetServers())
        actions.append(QStringLiteral("All machines of ") + QUrl(server).authority());
    return actions;
}

// Leaves m_kinds and m_caFiles as they are: a new instance has the same key as its server's
// others, so pick() finds their kind of credentials.
void MachineList::open(const QString& address)
{
    if (!MachineAddress::readable(address))
        return;
    // The same instance of the same server, whatever host name it was
    // added with.
    const MachineAddress::Parts parts = MachineAddress::partsOf(address);
    const auto known =
        std::find_if(m_addresses.cbegin(), m_addresses.cend(), [&](const QString& a) {
            const MachineAddress::Parts p = MachineAddress::partsOf(a);
            return a == address ||
                   (!parts.instance.isEmpty() && p.instance == parts.instance &&
                    MachineAddress::readFrom(a) == MachineAddress::readFrom(address));
        });
    if (known != m_addresses.cend()) {
        pick(*known);
        return;
    }
    m_addresses.append(address);
    save();
    emit machinesChanged();
    pick(address);
}

void MachineList::addTicked()
{
    addOffered(m_offered->tickedInstances());
}

// Needs at least one address, as first() is used unchecked, and takes them all to be read at the
// same place: the key comes from the first alone. Addresses already listed are not added twice,
// but their credentials and CA file are still updated.
void MachineList::add(const QStringList& addresses, const MachineCredentials& credentials)
{
    bool grew = false;
    for (const QString& address : addresses) {
        if (!m_addresses.contains(address)) {
            m_addresses.append(address);
            grew = true;
        }
    }
    // The credentials are kept by the address read, whose kind the
    // settings keep.
    const QString key = MachineAddress::readFrom(addresses.first());
    bool kindChanged = false;
    if (credentials.empty()) {
        kindChanged = m_kinds.remove(key);
        if (kindChanged)
            m_service->keep(key, {});
    } else {
        // A new password in place of an old one leaves the kind unchanged, so it alone causes no
        // write to the settings, yet keep() still receives it.
        kindChanged = m_kinds.value(key, MachineCredentials::Kind::None) != credentials.kind;
        m_kinds.insert(key, credentials.kind);
        m_service->keep(key, credentials);
    }
    // The CA file goes with the address read as the credentials do.
    const bool caChanged = m_caFiles.value(key) != credentials.caFile;
    if (caChanged) {
        if (credentials.caFile.isEmpty())
            m_caFiles.remove(key);
        else
            m_caFiles.insert(key, credentials.caFile);
        m_service->trust(key, credentials.caFile);
    }
    // Saved before the signals and pick(), so the settings already match the list when slots run.
    if (grew || kindChanged || caChanged)
        save();
    if (grew)
        emit machinesChanged();
    // The machine shown took them as they were kept; a fresh reader takes
    // them when picked.
    if (addresses.first() == m_current)
        updateStatus();
    else
        pick(addresses.first());
    emit added(addresses.first());
}

// An address without a stored kind gives NoAuthentication.
int MachineList::authenticationOf(const QString& address) const
{
    switch (m_kinds.value(MachineAddress::readFrom(address), MachineCredentials::Kind::None)) {
    case MachineCredentials::Kind::None:
        break;
    case MachineCredentials::Kind::Password:
        return PasswordAuthentication;
    case MachineCredentials::Kind::Token:
        return TokenAuthentication;
    }
    return NoAuthentication;
}

// Clears all state of a check in one place, so credentials do not linger after it. The given
// problem stays visible until the next cancelCheck().
void MachineList::endCheck(const QString& problem)
{
    m_service->cancelCheck();
    m_checkProblem = problem;
    m_checkCredentials = {};
    m_offered->setOffered({});
    emit checkChanged();
}

void MachineList::cancelCheck()
{
    // With nothing running, shown or offered there is nothing to clear, and checkChanged is not
    // sent.
    if (!m_service->checking() && m_checkProblem.isEmpty() && m_offered->total() == 0)
        return;
    endCheck(QString());
}

void MachineList::remove(const QString& address)
{
    if (!m_addresses.removeOne(address))
        return;
    // The credentials go with the last machine read at their address.
    const QString key = MachineAddress::readFrom(address);
    // The address has already left m_addresses, so this asks whether another machine still uses
    // the key. m_kinds.remove() is tried last and is true only if a kind was stored, so the
    // service is told to forget only then.
    if (std::none_of(m_addresses.cbegin(), m_addresses.cend(),
                     [&](const QString& a) { return MachineAddress::readFrom(a) == key; }) &&
        m_kinds.remove(key))
        m_service->keep(key, {});
    if (std::none_of(m_addresses.cbegin(), m_addresses.cend(),
                     [&](const QString& a) { return MachineAddress::readFrom(a) == key; }) &&
        m_caFiles.remove(key))
        m_service->trust(key, {});
    save();
    emit machinesChanged();
    // Comes after the removal, and the empty address makes pick() return to the local monitor.
    if (m_current == address)
        pick(QString());
}

// Writes the whole state each time. An empty map removes its key rather than leaving an empty list
// behind.
void MachineList::save() const
{
    QSettings settings;
    settings.setValue(settingsKey, m_addresses);
    QStringList authentication;
    for (auto it = m_kinds.cbegin(); it != m_kinds.cend(); ++it)
        authentication.append(MachineCredentials::kindName(it.value()) + u' ' + it.key());
    // QHash iterates in no fixed order; sorting makes the same content give the same stored lines.
    authentication.sort();
    if (authentication.isEmpty())
        settings.remove(authenticationKey);
    else
        settings.setValue(authenticationKey, authentication);
    QStringList caFiles;
    for (auto it = m_caFiles.cbegin(); it != m_caFiles.cend(); ++it)
        caFiles.append(it.key() + u' ' + it.value());
    caFiles.sort();
    if (caFiles.isEmpty())
        settings.remove(caFilesKey);
    else
        settings.setValue(caFilesKey, caFiles);
}
