#include "AlertWatch.h"

#include "AlertNotices.h"
#include "DesktopNotifier.h"
#include "MachineList.h"
#include "SwapSampler.h"
#include "Vantora.h"

#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

bool isPressure(AlertCondition::Kind kind)
{
    return kind == AlertCondition::Kind::CpuPressure ||
           kind == AlertCondition::Kind::MemoryPressure || kind == AlertCondition::Kind::IoPressure;
}

QString unitOf(AlertCondition::Kind kind)
{
    switch (kind) {
    case AlertCondition::Kind::Temperature:
        return QStringLiteral("°C");
    case AlertCondition::Kind::MachineSilent:
        return QStringLiteral("s");
    default:
        return QStringLiteral("%");
    }
}

double shareOf(quint64 part, quint64 whole)
{
    return 100.0 * double(part) / double(whole);
}

} // namespace

AlertWatch::AlertWatch(QObject* parent) : QObject(parent), m_writer(QStringLiteral("the alerts"))
{
    // The defaults, each replaced by what the settings keep of it; the
    // file systems and machines the user added come after them.
    std::vector<AlertCondition> all = AlertCondition::defaults();
    for (AlertCondition& kept : AlertCondition::fromList(QSettings().value(settingsKey))) {
        auto same = std::find_if(all.begin(), all.end(),
                                 [&](const AlertCondition& c) { return c.id() == kept.id(); });
        if (same != all.end())
            *same = std::move(kept);
        else
            all.push_back(std::move(kept));
    }
    connect(&m_engine, &AlertEngine::started, this,
            [this](const AlertEvent& event) { updateMark(event.id); });
    connect(&m_engine, &AlertEngine::ended, this,
            [this](const AlertEvent& event) { updateMark(event.id); });
    apply(std::move(all));
}

AlertWatch::~AlertWatch()
{
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
}

void AlertWatch::setMonitor(Vantora* monitor)
{
    if (monitor == m_monitor)
        return;
    m_monitor = monitor;
    follow();
    emit monitorChanged();
}

void AlertWatch::setMachines(MachineList* machines)
{
    if (machines == m_machines)
        return;
    m_machines = machines;
    follow();
    emit machinesChanged();
}

void AlertWatch::setWindowFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    m_engine.setWindowFocused(focused);
    emit windowFocusedChanged();
}

QVariantList AlertWatch::conditions() const
{
    QVariantList list;
    for (const AlertCondition& c : m_conditions) {
        list.append(QVariantMap{
            {QStringLiteral("id"), c.id()},
            {QStringLiteral("kind"), AlertCondition::kindName(c.kind)},
            {QStringLiteral("title"), c.title()},
            {QStringLiteral("unit"), unitOf(c.kind)},
            {QStringLiteral("threshold"), c.threshold},
            {QStringLiteral("hold"), c.holdSeconds},
            {QStringLiteral("margin"), c.clearMargin},
            {QStringLiteral("enabled"), c.enabled},
            {QStringLiteral("limits"), AlertCondition::holdLimits(c.kind)},
            {QStringLiteral("removable"), !c.target.isEmpty()},
        });
    }
    return list;
}

QString AlertWatch::pressureMark() const
{
    QStringList held;
    for (const auto& [kind, resource] : {std::pair{AlertCondition::Kind::CpuPressure, "CPU"},
                                         std::pair{AlertCondition::Kind::MemoryPressure, "memory"},
                                         std::pair{AlertCondition::Kind::IoPressure, "I/O"}}) {
        const QVariant mark = m_marks.value(AlertCondition::kindName(kind));
        if (mark.isValid())
            held.append(QLatin1String(resource) + u' ' + mark.toString());
    }
    return held.join(QStringLiteral(", "));
}

QString AlertWatch::problemOf(const QString& id, double threshold, int hold, double margin) const
{
    const AlertCondition* c = find(id);
    if (!c)
        return QStringLiteral("There is no such alert");
    if (!std::isfinite(threshold) || !std::isfinite(margin))
        return QStringLiteral("The threshold and the margin must be numbers");
    switch (c->kind) {
    case AlertCondition::Kind::Temperature:
        if (threshold < 0 || threshold > 100)
            return QStringLiteral("The distance from critical must be between 0 and 100 °C");
        break;
    case AlertCondition::Kind::MachineSilent:
        if (threshold < 1 || threshold > AlertCondition::maximumHoldSeconds)
            return QStringLiteral("The silence must last between 1 second and a day");
        break;
    default:
        if (threshold <= 0 || threshold >= 100)
            return QStringLiteral("The threshold must be more than 0 % and less than 100 %");
        if (margin > threshold)
            return QStringLiteral("The clear margin must not be more than the threshold");
        break;
    }
    if (hold < 0 || hold > AlertCondition::maximumHoldSeconds)
        return QStringLiteral("The hold must be between 0 seconds and a day");
    if (isPressure(c->kind) && (hold < 2 || hold > 10))
        return QStringLiteral("The kernel watches pressure over 2 to 10 seconds");
    if (margin < 0)
        return QStringLiteral("The clear margin must not be below 0");
    return QString();
}

QString AlertWatch::change(const QString& id, double threshold, int hold, double margin,
                           bool enabled)
{
    const QString problem = problemOf(id, threshold, hold, margin);
    if (!problem.isEmpty())
        return problem;
    std::vector<AlertCondition> all = m_conditions;
    auto it =
        std::find_if(all.begin(), all.end(), [&](const AlertCondition& c) { return c.id() == id; });
    AlertCondition changed = *it;
    changed.threshold = threshold;
    changed.holdSeconds = hold;
    changed.clearMargin = margin;
    changed.enabled = enabled;
    if (changed == *it)
        return QString();
    *it = changed;
    apply(std::move(all));
    save();
    return QString();
}

QString AlertWatch::fileSystemId(const QString& mountPoint)
{
    return AlertCondition::defaultFor(AlertCondition::Kind::FileSystem, mountPoint).id();
}

QString AlertWatch::addFileSystem(const QString& mountPoint)
{
    if (mountPoint.isEmpty())
        return QString();
    const AlertCondition added =
        AlertCondition::defaultFor(AlertCondition::Kind::FileSystem, mountPoint);
    if (!find(added.id())) {
        std::vector<AlertCondition> all = m_conditions;
        all.push_back(added);
        apply(std::move(all));
        save();
    }
    return added.id();
}

QString AlertWatch::addMachine(const QString& address)
{
    if (address.isEmpty())
        return QString();
    const AlertCondition added =
        AlertCondition::defaultFor(AlertCondition::Kind::MachineSilent, address);
    if (!find(added.id())) {
        std::vector<AlertCondition> all = m_conditions;
        all.push_back(added);
        apply(std::move(all));
        save();
    }
    return added.id();
}

void AlertWatch::remove(const QString& id)
{
    const AlertCondition* c = find(id);
    if (!c || c->target.isEmpty())
        return;
    std::vector<AlertCondition> all = m_conditions;
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const AlertCondition& o) { return o.id() == id; }),
              all.end());
    apply(std::move(all));
    save();
}

QString AlertWatch::markOf(const AlertCondition& condition)
{
    // The summary begins with the title, which the box has already said.
    QString words = condition.summary().mid(condition.title().size()).trimmed();
    if (condition.holdSeconds > 0 && condition.kind != AlertCondition::Kind::MachineSilent)
        words += QStringLiteral(" for ") + AlertCondition::heldText(condition.holdSeconds);
    return words;
}

void AlertWatch::apply(std::vector<AlertCondition> conditions)
{
    m_conditions = std::move(conditions);
    // The pressures take the kernel's triggers, not these figures.
    std::vector<AlertCondition> fed;
    for (const AlertCondition& c : m_conditions)
        if (!isPressure(c.kind))
            fed.push_back(c);
    m_engine.setConditions(std::move(fed));
    if (std::any_of(m_conditions.cbegin(), m_conditions.cend(),
                    [](const AlertCondition& c) { return c.enabled; }))
        startNotices();
    // A condition changed or turned off starts afresh: its mark goes.
    QVariantMap marks;
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it) {
        const std::optional<AlertState> state = m_engine.state(it.key());
        const AlertCondition* c = find(it.key());
        if (c && state && state->holds())
            marks.insert(it.key(), markOf(*c));
    }
    if (marks != m_marks) {
        m_marks = marks;
        emit marksChanged();
    }
    follow();
    emit conditionsChanged();
}

void AlertWatch::save()
{
    const QVariantList list = AlertCondition::toList(m_conditions);
    if (m_writer.write([&](QSettings& settings) { settings.setValue(settingsKey, list); }))
        emit saveErrorChanged();
}

void AlertWatch::startNotices()
{
    if (m_notices)
        return;
    m_notifier = DesktopNotifier::forThisDesktop();
    m_notices = std::make_unique<AlertNotices>(m_engine, *m_notifier);
    connect(m_notices.get(), &AlertNotices::windowWanted, this, &AlertWatch::windowWanted);
}

void AlertWatch::follow()
{
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    // Nothing is fed while every condition is off.
    if (std::none_of(m_conditions.cbegin(), m_conditions.cend(),
                     [](const AlertCondition& c) { return c.enabled && !isPressure(c.kind); }))
        return;
    if (m_monitor)
        m_connections.push_back(connect(m_monitor, &Vantora::changed, this, &AlertWatch::feed));
    if (m_machines)
        m_connections.push_back(
            connect(m_machines, &MachineList::statusChanged, this, &AlertWatch::feedMachine));
}

void AlertWatch::feed()
{
    if (!m_monitor)
        return;
    const Vantora& m = *m_monitor;
    const auto at = m.clock()->steadyNow();
    if (m.cpuAvailable())
        m_engine.feed(QStringLiteral("cpu"), m.cpuUsage(), at);
    if (m.memoryAvailable() && m.memoryTotal() > 0)
        m_engine.feed(QStringLiteral("memory"), shareOf(m.memoryUsed(), m.memoryTotal()), at);
    // The file system the monitor reads: the others are not read a pass.
    if (m.diskAvailable() && m.diskMounted() && m.diskTotal() > 0)
        m_engine.feed(fileSystemId(m.diskMountPoint()), shareOf(m.diskUsed(), m.diskTotal()), at);
    if (const SwapSampler* swap = m.section<SwapSampler>()) {
        const SwapSnapshot& s = swap->snapshot();
        if (s.available && s.total > 0)
            m_engine.feed(QStringLiteral("swap"), shareOf(s.used, s.total), at);
    }
    feedMachine();
}

void AlertWatch::feedTemperature(double degreesFromCritical)
{
    if (m_monitor)
        m_engine.feed(AlertCondition::kindName(AlertCondition::Kind::Temperature),
                      degreesFromCritical, m_monitor->clock()->steadyNow());
}

void AlertWatch::feedMachine()
{
    if (!m_machines || !m_monitor || m_machines->current().isEmpty())
        return;
    const QString address = m_machines->current();
    const auto at = m_monitor->clock()->steadyNow();
    if (!m_machines->stale() || address != m_silentMachine)
        m_silentSince.reset();
    m_silentMachine = address;
    if (m_machines->stale() && !m_silentSince)
        m_silentSince = at;
    const double silent =
        m_silentSince ? std::chrono::duration<double>(at - *m_silentSince).count() : 0.0;
    m_engine.feed(AlertCondition::defaultFor(AlertCondition::Kind::MachineSilent, address).id(),
                  silent, at);
}

void AlertWatch::updateMark(const QString& id)
{
    const std::optional<AlertState> state = m_engine.state(id);
    const AlertCondition* c = find(id);
    const bool holds = c && state && state->holds();
    if (holds == m_marks.contains(id))
        return;
    if (holds)
        m_marks.insert(id, markOf(*c));
    else
        m_marks.remove(id);
    emit marksChanged();
}

AlertCondition* AlertWatch::find(const QString& id)
{
    auto it = std::find_if(m_conditions.begin(), m_conditions.end(),
                           [&](const AlertCondition& c) { return c.id() == id; });
    return it == m_conditions.end() ? nullptr : &*it;
}

const AlertCondition* AlertWatch::find(const QString& id) const
{
    return const_cast<AlertWatch*>(this)->find(id);
}
