// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AlertWatch.h"

#include "AlertNotices.h"
#include "DesktopNotifier.h"
#include "HeatSampler.h"
#include "LogCategories.h"
#include "MachineList.h"
#include "PressureSampler.h"
#include "PressureTriggerSource.h"
#include "SwapSampler.h"
#include "Vantora.h"

#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

// Pressure conditions differ from the rest in that the kernel times their hold: problemOf() limits
// it to what the kernel takes, and apply() keeps it from the engine.
bool isPressure(AlertCondition::Kind kind)
{
    return kind == AlertCondition::Kind::CpuPressure ||
           kind == AlertCondition::Kind::MemoryPressure || kind == AlertCondition::Kind::IoPressure;
}

// The unit of both threshold and margin: degrees left to the critical value, seconds of silence,
// or a share in percent.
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

// The conversion to double comes before the product, so large byte counts do not overflow. `whole`
// must not be 0, which feed() checks before each call; 3 of 4 gives 75.
double shareOf(quint64 part, quint64 whole)
{
    return 100.0 * double(part) / double(whole);
}

} // namespace

AlertWatch::AlertWatch(QObject* parent)
    : QObject(parent), m_writer(QStringLiteral("the alerts")), m_said(vantoraDashboard())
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
    // Read before apply(), which starts the notices if any server is in the list, even with every
    // condition off.
    m_notifiedServers = QSettings().value(serversKey).toStringList();
    // Connected before apply() gives the engine its conditions, so that the marks follow it from
    // the first one on.
    connect(&m_engine, &AlertEngine::started, this,
            [this](const AlertEvent& event) { updateMark(event.id); });
    connect(&m_engine, &AlertEngine::ended, this,
            [this](const AlertEvent& event) { updateMark(event.id); });
    apply(std::move(all));
}

// The members are destroyed before the QObject base, which would otherwise cut these connections;
// cutting them here keeps a late signal from reaching members already gone.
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
    // Moves the feeding and the pressure watches over to the new monitor before anyone hears of
    // the change.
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
    // The engine gets the focus for its own alerts, while passOnRemoteAlerts() reads m_focused for
    // those of the server.
    m_engine.setWindowFocused(focused);
    emit windowFocusedChanged();
}

// Built from m_conditions and not from the engine's copy, so a pressure condition shows its real
// hold. `removable` follows the same rule as remove(), and `problem` is empty unless armPressure()
// failed for that condition.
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
            {QStringLiteral("problem"), m_pressureProblems.value(c.id())},
        });
    }
    return list;
}

// Joins the marks of the pressures that hold now, in the fixed order CPU, memory, I/O; empty when
// none does. The kind's name serves as the key, being the id of these conditions.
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

// Returns the first reason why the values cannot be taken, or an empty string when they can. The
// general checks on hold and margin come after those of the kind, so a value wrong in two ways
// gets the more specific message.
QString AlertWatch::problemOf(const QString& id, double threshold, int hold, double margin) const
{
    const AlertCondition* c = find(id);
    if (!c)
        return QStringLiteral("There is no such alert");
    // Must come first: NaN fails every comparison, so the range checks below would let it through.
    if (!std::isfinite(threshold) || !std::isfinite(margin))
        return QStringLiteral("The threshold and the margin must be numbers");
    switch (c->kind) {
    // The threshold is the distance left to the critical value and not a temperature, so 0 is
    // allowed and means the critical value itself.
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
        // The condition clears at threshold less margin: 80 with a margin of 5 clears at 75. A
        // larger margin than threshold would put that point below 0, where no share can go.
        if (margin > threshold)
            return QStringLiteral("The clear margin must not be more than the threshold");
        break;
    }
    if (hold < 0 || hold > AlertCondition::maximumHoldSeconds)
        return QStringLiteral("The hold must be between 0 seconds and a day");
    // Narrower than the check above: a hold of 1 or of 60 seconds is fine for other kinds but is
    // refused here.
    if (isPressure(c->kind) && (hold < 2 || hold > 10))
        return QStringLiteral("The kernel watches pressure over 2 to 10 seconds");
    if (margin < 0)
        return QStringLiteral("The clear margin must not be below 0");
    return QString();
}

// Returns the problem's text and changes nothing when the values are refused; an empty string
// means that they are in force or were already.
QString AlertWatch::change(const QString& id, double threshold, int hold, double margin,
                           bool enabled)
{
    const QString problem = problemOf(id, threshold, hold, margin);
    if (!problem.isEmpty())
        return problem;
    std::vector<AlertCondition> all = m_conditions;
    auto it =
        std::find_if(all.begin(), all.end(), [&](const AlertCondition& c) { return c.id() == id; });
    // The search cannot come up empty, as problemOf() has already refused an unknown id.
    AlertCondition changed = *it;
    changed.threshold = threshold;
    changed.holdSeconds = hold;
    changed.clearMargin = margin;
    changed.enabled = enabled;
    // Equal values stop here, so that nothing is written and the conditions are not applied again.
    if (changed == *it)
        return QString();
    *it = changed;
    apply(std::move(all));
    save();
    return QString();
}

// Takes the id from a default condition for the mount point, so that the figures feed() sends
// carry the same id as the condition addFileSystem() made.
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
    // A file system already watched keeps its threshold and hold; the caller gets its id either
    // way. An empty mount point gives an empty id.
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
    // As for file systems, a machine already watched is left as the user set it, and only its id
    // is returned.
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
    // Conditions without a target can be turned off through change() but not removed.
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
    // A machine's silence is itself a length of time, so no hold is added to its words.
    if (condition.holdSeconds > 0 && condition.kind != AlertCondition::Kind::MachineSilent)
        words += QStringLiteral(" for ") + AlertCondition::heldText(condition.holdSeconds);
    return words;
}

// The one place where the conditions are replaced; callers that change them on the user's behalf
// call save() afterwards. m_conditions is set first because find(), and through it the marks and
// the notices, reads it.
void AlertWatch::apply(std::vector<AlertCondition> conditions)
{
    m_conditions = std::move(conditions);
    // The system waits out a pressure's hold itself: the engine is told
    // once it has.
    std::vector<AlertCondition> fed = m_conditions;
    // A pressure hold of 5 seconds stays 5 in m_conditions and goes to the engine as 0; otherwise
    // it would be waited out twice.
    for (AlertCondition& c : fed)
        if (isPressure(c.kind))
            c.holdSeconds = 0;
    m_engine.setConditions(std::move(fed));
    // The notifier is made only once something can need it: a condition that is on, or a server
    // whose alerts are to be passed on.
    if (!m_notifiedServers.isEmpty() ||
        std::any_of(m_conditions.cbegin(), m_conditions.cend(),
                    [](const AlertCondition& c) { return c.enabled; }))
        startNotices();
    // A condition changed or turned off starts afresh: its mark goes.
    QVariantMap marks;
    // Asked of the engine after it has the new conditions. The words of marks that stay are made
    // again, so they show the current threshold and hold.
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
    // Arms the pressure watches again and drops or makes the feeding connections, as the change
    // may have turned the last condition off or the first one on.
    follow();
    emit conditionsChanged();
}

void AlertWatch::setServerNotified(const QString& server, bool notified)
{
    // Asking for the state a server already has writes nothing, and keeps a name from being in the
    // list twice.
    if (server.isEmpty() || notified == m_notifiedServers.contains(server))
        return;
    if (notified)
        m_notifiedServers.append(server);
    else
        m_notifiedServers.removeAll(server);
    const QStringList servers = m_notifiedServers;
    if (m_writer.write([&](QSettings& settings) { settings.setValue(serversKey, servers); }))
        emit saveErrorChanged();
    if (notified)
        startNotices();
    follow();
    emit notifiedServersChanged();
    // Run at once and not at the next alertsChanged: alerts already firing get their notices, and
    // those of a server just turned off are closed.
    passOnRemoteAlerts();
}

// Brings the shown notices in line with what the current server reports. Only that server counts,
// so after a switch to another one the former server's notices are closed on the next run.
void AlertWatch::passOnRemoteAlerts()
{
    if (!m_machines || !m_notifier)
        return;
    const QString server = m_machines->currentServer();
    QSet<QString> holding;
    if (m_notifiedServers.contains(server)) {
        const auto at = std::chrono::steady_clock::now();
        for (const RemoteAlert& a : m_machines->alerts()) {
            if (!a.firing)
                continue;
            // Server, instance and name together identify an alert, so the same rule firing on two
            // instances gives two notices.
            const QString key = QStringLiteral("remote:%1:%2:%3").arg(server, a.instance, a.name);
            // Noted before the checks that skip an alert; otherwise a notice already on show would
            // be closed while its alert still fires.
            holding.insert(key);
            // An alert held back by the focus is not recorded as shown, so a later run without the
            // focus can still show it.
            if (m_remoteShown.contains(key) || m_focused)
                continue;
            // The time outlives the notice, as closing one clears only m_remoteShown. An alert
            // that stops and soon fires again therefore waits until the interval since its last
            // notice is over.
            const auto last = m_remoteNotifiedAt.constFind(key);
            if (last != m_remoteNotifiedAt.cend() && at - *last < AlertEngine::notificationInterval)
                continue;
            m_remoteNotifiedAt.insert(key, at);
            m_remoteShown.insert(key);
            const QString where = a.instance.isEmpty() ? m_machines->currentName() : a.instance;
            m_notifier->show(key, QStringLiteral("%1 on %2").arg(a.name, where),
                             a.summary.isEmpty() ? QStringLiteral("Firing") : a.summary);
        }
    }
    // Those the server no longer holds, or no longer asked for, go.
    QSet<QString> gone = m_remoteShown;
    // The difference is taken on a copy, so removing from m_remoteShown does not disturb the loop.
    gone.subtract(holding);
    for (const QString& key : std::as_const(gone)) {
        m_notifier->close(key);
        m_remoteShown.remove(key);
    }
}

void AlertWatch::save()
{
    const QVariantList list = AlertCondition::toList(m_conditions);
    if (m_writer.write([&](QSettings& settings) { settings.setValue(settingsKey, list); }))
        emit saveErrorChanged();
}

void AlertWatch::startNotices()
{
    // Notices are made once and then kept, so apply() and setServerNotified() can call this each
    // time.
    if (m_notices)
        return;
    m_notifier = DesktopNotifier::forThisDesktop();
    // AlertNotices is given the engine and the notifier as objects, so the notifier has to exist
    // first.
    m_notices = std::make_unique<AlertNotices>(m_engine, *m_notifier);
    // The engine sees a pressure with no hold, so the time it had already lasted by then is
    // supplied here: its window, in whole seconds. Other conditions, and ids no longer known, give
    // 0.
    m_notices->setLeadTime([this](const QString& id) {
        const AlertCondition* c = find(id);
        const auto window = c ? c->pressureWindow() : std::nullopt;
        return window ? std::chrono::duration_cast<std::chrono::seconds>(window->window)
                      : std::chrono::seconds(0);
    });
    connect(m_notices.get(), &AlertNotices::windowWanted, this, &AlertWatch::windowWanted);
}

// Rebuilds the connections from scratch whenever the monitor, the machines, the conditions or the
// notified servers change. Without the disconnecting, every call would add another connection and
// each pass would be fed several times.
void AlertWatch::follow()
{
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    // Comes before the return below, so that turning off the last condition also lets go of its
    // watches.
    armPressure();
    // The server's alerts do not depend on the local conditions, so they are connected even when
    // all of those are off.
    if (m_machines && !m_notifiedServers.isEmpty())
        m_connections.push_back(connect(m_machines, &MachineList::alertsChanged, this,
                                        &AlertWatch::passOnRemoteAlerts));
    // Nothing is fed while every condition is off.
    if (std::none_of(m_conditions.cbegin(), m_conditions.cend(),
                     [](const AlertCondition& c) { return c.enabled; }))
        return;
    if (m_monitor)
        m_connections.push_back(connect(m_monitor, &Vantora::changed, this, &AlertWatch::feed));
    if (m_machines)
        m_connections.push_back(
            connect(m_machines, &MachineList::statusChanged, this, &AlertWatch::feedMachine));
}

// Sends the engine one figure per condition id from the monitor's latest pass. A source that is
// unavailable or has a total of 0 sends nothing, which is different from sending 0.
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
    // The sensor nearest its critical value, of those whose value can be
    // true and whose chip gives one: the hottest against its own limit.
    if (const HeatSampler* heat = m.section<HeatSampler>()) {
        // A sensor at 70 with a limit of 100 has 30 degrees left, one at 60 with a limit of 80 has
        // 20: the cooler one is fed. A sensor missing either value is passed over.
        const HeatSnapshot& h = heat->snapshot();
        std::optional<double> nearest;
        for (const HeatSnapshot::Sensor& s : h.sensors) {
            if (s.celsius && s.criticalCelsius) {
                const double margin = *s.criticalCelsius - *s.celsius;
                if (!nearest || margin < *nearest)
                    nearest = margin;
            }
        }
        if (h.available && nearest)
            feedTemperature(*nearest);
    }
    feedPressure(at);
    // Needed on each pass as well as on statusChanged: a silent machine may bring no status
    // change, yet its silence has to go on growing.
    feedMachine();
}

// Makes the list of armed watches anew, with up to two for each enabled pressure condition: one at
// the threshold and one at the point where it clears.
void AlertWatch::armPressure()
{
    PressureTriggerSource* source =
        m_monitor ? m_monitor->readerSource<PressureTriggerSource>() : nullptr;
    // The watches of conditions left as they were stay, with what they
    // said.
    std::vector<PressureArm> before;
    // Watches are carried over only within the same source; those of a former source are dropped
    // by the clear() below.
    if (source == m_pressureSource)
        before = std::move(m_pressure);
    m_pressure.clear();
    m_pressureSource = source;
    QHash<QString, QString> problems;
    for (const AlertCondition& c : m_conditions) {
        const std::optional<AlertCondition::PressureWindow> window = c.pressureWindow();
        if (!c.enabled || !window || !source)
            continue;
        // The whole condition is compared and not just its id, so a new threshold, hold or margin
        // gets new watches.
        auto kept = std::find_if(before.begin(), before.end(),
                                 [&](const PressureArm& a) { return a.condition == c; });
        if (kept != before.end()) {
            // Moving the arm leaves its connections working, because their handlers look the arm
            // up by id and hold no pointer to it.
            m_pressure.push_back(std::move(*kept));
            before.erase(kept);
            continue;
        }
        const auto resource =
            c.kind == AlertCondition::Kind::CpuPressure      ? PressureWatch::Resource::Cpu
            : c.kind == AlertCondition::Kind::MemoryPressure ? PressureWatch::Resource::Memory
                                                             : PressureWatch::Resource::Io;
        PressureArm arm;
        arm.id = c.id();
        arm.condition = c;
        arm.window = window->window;
        QString error;
        arm.start = source->watch(resource, window->stall, window->window, &error);
        // Back by the margin: a stall of the threshold less the margin that
        // the window no longer reaches. A margin as large as the threshold
        // ends it at the first window without the threshold's stall.
        const double clearAt = c.threshold - c.clearMargin;
        // With a threshold of 20 and a margin of 5 the second watch is set at 15; with a margin of
        // 20 the point is 0 and there is none.
        if (arm.start && clearAt > 0) {
            AlertCondition clear = c;
            clear.threshold = clearAt;
            arm.clear =
                source->watch(resource, clear.pressureWindow()->stall, window->window, &error);
        }
        if (!arm.start || (clearAt > 0 && !arm.clear)) {
            // An arm missing a watch it needs is not kept. As it is then absent from `before`, the
            // next call tries it again. The error is what conditions() gives as the problem.
            problems.insert(arm.id, error);
            m_said.fail(arm.id, QStringLiteral("%1 is not watched: %2").arg(c.title(), error));
            continue;
        }
        m_said.recover(arm.id);
        const QString id = arm.id;
        // Reaching the threshold also means being past the lower clearing point, so both times are
        // set.
        connect(arm.start.get(), &PressureWatch::stalled, this, [this, id] {
            for (PressureArm& a : m_pressure)
                if (a.id == id && m_monitor)
                    a.started = a.stillPast = m_monitor->clock()->steadyNow();
        });
        if (arm.clear)
            connect(arm.clear.get(), &PressureWatch::stalled, this, [this, id] {
                for (PressureArm& a : m_pressure)
                    if (a.id == id && m_monitor)
                        a.stillPast = m_monitor->clock()->steadyNow();
            });
        m_pressure.push_back(std::move(arm));
    }
    // Replaced as a whole, so a problem from an earlier call goes once its condition is armed or
    // turned off.
    m_pressureProblems = problems;
}

// Turns the moments at which the watches spoke into a figure the engine can compare with the
// threshold. Needs m_monitor, which feed() has checked.
void AlertWatch::feedPressure(Clock::SteadyTimePoint at)
{
    // The watches say at most once a window; a pass late by a second
    // still counts the last one.
    constexpr std::chrono::seconds slack{1};
    const PressureSampler* sampler = m_monitor->section<PressureSampler>();
    for (const PressureArm& arm : m_pressure) {
        const AlertCondition* c = find(arm.id);
        if (!c)
            continue;
        // With a window of 2 seconds, a stall reported up to 3 seconds ago still counts.
        const auto recent = [&](const std::optional<Clock::SteadyTimePoint>& t) {
            return t && at - *t <= arm.window + slack;
        };
        // The figure that says where the watches stand: the section's own
        // share where it agrees, else the threshold's side it stands on.
        double share = -1;
        if (sampler && sampler->snapshot().available) {
            const PressureSnapshot& p = sampler->snapshot();
            share = c->kind == AlertCondition::Kind::CpuPressure      ? p.cpu
                    : c->kind == AlertCondition::Kind::MemoryPressure ? p.memory
                                                                      : p.io;
        }
        // The share stays at -1 when the section has no figure, which fails both tests below and
        // leaves the watches to decide alone.
        const double clearAt = c->threshold - c->clearMargin;
        double figure;
        // Take a threshold of 20 and a margin of 5. After a recent start, a share of 26 is fed as
        // it is, but 12 becomes 20.5. When only the lower watch spoke, the figure is 15, the
        // clearing point. When neither did, 9 stays 9 and 17 becomes 14.5. The lower bound of 0
        // matters when the margin equals the threshold.
        if (recent(arm.started))
            figure = share > c->threshold ? share : c->threshold + 0.5;
        else if (arm.clear && recent(arm.stillPast))
            figure = clearAt;
        else
            figure = share >= 0 && share < clearAt ? share : std::max(0.0, clearAt - 0.5);
        m_engine.feed(arm.id, figure, at);
    }
}

// Unlike the other figures, this one falls as things get worse, reaching 0 at the critical value.
void AlertWatch::feedTemperature(double degreesFromCritical)
{
    if (m_monitor)
        m_engine.feed(AlertCondition::kindName(AlertCondition::Kind::Temperature),
                      degreesFromCritical, m_monitor->clock()->steadyNow());
}

// Feeds how long the current machine has been silent, timed by the monitor's clock; without a
// monitor, the machines or a current machine nothing is sent.
void AlertWatch::feedMachine()
{
    if (!m_machines || !m_monitor || m_machines->current().isEmpty())
        return;
    const QString address = m_machines->current();
    const auto at = m_monitor->clock()->steadyNow();
    // The count starts again when the machine answers or another one becomes current, so one
    // machine's silence is not charged to the next.
    if (!m_machines->stale() || address != m_silentMachine)
        m_silentSince.reset();
    m_silentMachine = address;
    // Silence counts from the first call that finds the machine stale: found at 100 s, it is 30 s
    // long at 130 s.
    if (m_machines->stale() && !m_silentSince)
        m_silentSince = at;
    const double silent =
        m_silentSince ? std::chrono::duration<double>(at - *m_silentSince).count() : 0.0;
    // A machine that answers is fed 0, so the engine has a figure on which to end the alert.
    m_engine.feed(AlertCondition::defaultFor(AlertCondition::Kind::MachineSilent, address).id(),
                  silent, at);
}

// Called when the engine starts or ends an alert. It asks the engine for the state instead of
// relying on which signal came, and does nothing when the mark already agrees.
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

// Returns null for an unknown id. The pointer leads into m_conditions, so it must not be used
// after apply() has replaced them.
AlertCondition* AlertWatch::find(const QString& id)
{
    auto it = std::find_if(m_conditions.begin(), m_conditions.end(),
                           [&](const AlertCondition& c) { return c.id() == id; });
    return it == m_conditions.end() ? nullptr : &*it;
}

const AlertCondition* AlertWatch::find(const QString& id) const
{
    // Casting the const away is harmless here, as the other overload only searches and the result
    // is const again.
    return const_cast<AlertWatch*>(this)->find(id);
}
