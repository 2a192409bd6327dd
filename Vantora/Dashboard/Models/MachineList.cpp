#include "MachineList.h"

#include "MetricsAddress.h"
#include "PrometheusTextParser.h"
#include "SystemClock.h"

#include <QSettings>

namespace {

const QString settingsKey = QStringLiteral("machines/addresses");

QString nameOf(const QString& address)
{
    return MetricsAddress::displayName(QUrl(address));
}

} // namespace

MachineList::MachineList(QObject* parent) : QObject(parent), m_local(new Vantora(this))
{
    const QSettings settings;
    for (const QString& address : settings.value(settingsKey).toStringList()) {
        // Only what this program wrote; anything else is passed over.
        if (MetricsAddress::fromUserText(address, nullptr) && !m_addresses.contains(address))
            m_addresses.append(address);
    }
    m_monitor = m_local;
}

MachineList::~MachineList() = default;

QStringList MachineList::names() const
{
    QStringList result;
    result.reserve(m_addresses.size());
    for (const QString& address : m_addresses)
        result.append(nameOf(address));
    return result;
}

QString MachineList::currentName() const
{
    return m_current.isEmpty() ? QString() : nameOf(m_current);
}

QString MachineList::title() const
{
    return m_current.isEmpty() ? QStringLiteral("Vantora")
                               : QStringLiteral("Vantora \u2014 ") + currentName();
}

void MachineList::pick(const QString& address)
{
    const QString wanted = m_addresses.contains(address) ? address : QString();
    if (wanted == m_current)
        return;
    Vantora* const previous = m_monitor == m_local ? nullptr : m_monitor.data();
    m_current = wanted;
    if (m_current.isEmpty()) {
        m_reader.reset();
        m_monitor = m_local;
    } else {
        m_reader = std::make_shared<RemoteSystemReader>(QUrl(m_current));
        connect(m_reader.get(), &RemoteSystemReader::fetchEnded, this, &MachineList::updateStatus);
        m_monitor = new Vantora(m_reader, std::make_shared<SystemClock>(), this);
    }
    updateStatus();
    // The view stops the monitor it leaves as it takes the new one; the old
    // one goes once that is done.
    emit currentChanged();
    if (previous)
        previous->deleteLater();
}

void MachineList::updateStatus()
{
    bool stale = false;
    QString text;
    if (m_reader && !m_reader->problem().isEmpty()) {
        stale = true;
        const QDateTime last = m_reader->lastAnswer();
        text = last.isValid() ? QStringLiteral("%1 has not answered since %2 (%3)")
                                    .arg(currentName(), last.toString(QStringLiteral("HH:mm:ss")),
                                         m_reader->problem())
                              : QStringLiteral("%1 has not answered (%2)")
                                    .arg(currentName(), m_reader->problem());
    }
    if (stale == m_stale && text == m_statusText)
        return;
    m_stale = stale;
    m_statusText = text;
    emit statusChanged();
}

void MachineList::tryAdd(const QString& text)
{
    cancelCheck();
    QString error;
    const std::optional<QUrl> url = MetricsAddress::fromUserText(text, &error);
    if (!url) {
        m_checkProblem = error;
        emit checkChanged();
        return;
    }
    m_checkProblem.clear();
    m_check = new MetricsFetcher(*url, this);
    const QString address = url->toString();
    connect(m_check, &MetricsFetcher::failed, this, &MachineList::endCheck);
    connect(m_check, &MetricsFetcher::fetched, this, [this, address](const QByteArray& body) {
        if (!PrometheusTextParser::parse(body).fromNodeExporter) {
            endCheck(QStringLiteral("not node_exporter's metrics"));
            return;
        }
        endCheck(QString());
        if (!m_addresses.contains(address)) {
            m_addresses.append(address);
            save();
            emit machinesChanged();
        }
        pick(address);
        emit added(address);
    });
    m_check->fetch();
    emit checkChanged();
}

void MachineList::endCheck(const QString& problem)
{
    if (m_check) {
        m_check->disconnect(this);
        m_check->deleteLater();
        m_check = nullptr;
    }
    m_checkProblem = problem;
    emit checkChanged();
}

void MachineList::cancelCheck()
{
    if (!m_check && m_checkProblem.isEmpty())
        return;
    endCheck(QString());
}

void MachineList::remove(const QString& address)
{
    if (!m_addresses.removeOne(address))
        return;
    save();
    emit machinesChanged();
    if (m_current == address)
        pick(QString());
}

void MachineList::save() const
{
    QSettings settings;
    settings.setValue(settingsKey, m_addresses);
}
