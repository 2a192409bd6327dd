// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the real monitor for a number of seconds and prints what it
// publishes after every pass, one line per pass, to compare with free, df
// and /proc by hand:
//
//   monitor_probe [seconds] [--source URL [--instance NAME] | --sys DIR]
//                 [--count WHICH] [--count-later SECONDS WHICH]
//                 [--alerts] [--alert KIND>N:S[:M]]...
//   monitor_probe [seconds] --fleet URL
//
// reads this machine, or with --source another one through its
// node_exporter (any address the "Add a machine" dialog takes), or with
// --instance too the instance NAME through the Prometheus server at URL;
// --sys reads this machine with the tree of files shaped like /sys at DIR
// in place of /sys (heat-check.sh's fixture tree).
// WHICH tells the monitor which interfaces count, as the app's network
// menu does: "physical" (the default, as in the app: those with a device
// behind them, every one while none is known), "all", or an interface's
// name; --count-later switches to another after that many seconds. The
// interfaces that do not count are read once every 10 s.
// Every pass has its line, whether or not its figures changed, written as
// the next pass begins (its figures published by then) or as the probe
// ends. Each line starts with the monotonic clock's time (CLOCK_MONOTONIC,
// in seconds) when the pass began, for scripts that line the passes up with
// their own readings. Then come swap in bytes, the disks' read and
// write rates in bytes per second, in total and per disk, the pressure
// shares in percent, how many gaps (passes of another machine's silence)
// the CPU, memory and disk histories hold, and whether each section's
// figures stand (1) or read "Not available" (0). It ends with what the
// figures were worked out from, for comparing two sources over the same
// seconds, the hardware's figures, and the groups of processes on top
// (shares of the whole machine, as the figures above):
//
//   | reading K at T busy B total N | network at T IF:RX/TX...
//   | top cpu NAME PCT, ... | top memory NAME BYTES, ... | top io NAME B/s, ...
//
// three of each, fewer where fewer have any, none while the groups are
// not available.
// K counts the processor readings the monitor was given (a pass that found
// none new keeps its figures and K), T is when the reading behind the
// processor, memory and disk figures was taken, on the same clock (this machine's: when the pass
// read it; through node_exporter: when its reply came; through Prometheus: when the server
// scraped), B and N the busy and all ticks of every processor since boot.
// The network part is the same for the counters behind the rates, in bytes
// since boot, for the interfaces the line lists.
//
// Then the heat, the clock, power and the GPU, each "n/a" where the
// machine has none:
//
//   | temps CHIP/LABEL=61.25C ... hottest CHIP/LABEL | fans CHIP/LABEL=2480rpm ...
//   | freq avg N max N MHz | battery N% STATUS N.NN W | gpu CARD busy N% vram USED/TOTAL
//
// a value that cannot be true (or could not be read) as "n/a" in its place,
// "battery mains" on mains power alone, the video memory in bytes.
//
// With --alerts, it prints instead a line when an alert condition starts
// or ends, fed each pass's figures as the app's would be:
//
//   alert start|end NAME value N held S
//
// NAME the condition (cpu, memory, swap, disk: the root file system,
// cpu-pressure, memory-pressure, io-pressure), N its figure in percent and
// S the seconds it had held. --alert KIND>N:S[:M] gives a condition: above
// N % for S seconds, ending below N - M % (M 0 unless given) for as long;
// --alerts alone watches the default conditions, turned on.
//
// With --fleet, it reads every machine the Prometheus server at URL scrapes,
// as the fleet view does, and after each refresh prints a line of when the
// server evaluated its queries and how many requests the refresh made,
//
//   fleet at T requests N instances M
//
// then one line an instance, in the view's order (CPU, hottest first):
//
//   INSTANCE up|down cpu N mem N disk N rx N tx N pressure N alerts N
//
// the shares in percent, the rates in bytes a second, "n/a" for a figure
// the server had none of.

#include "AlertEngine.h"
#include "DiskActivitySampler.h"
#include "FleetModel.h"
#include "FrequencySampler.h"
#include "GpuSampler.h"
#include "HeatSampler.h"
#include "LinuxSystemReader.h"
#include "GroupsSampler.h"
#include "MachineAddress.h"
#include "MachineService.h"
#include "PowerSampler.h"
#include "PressureSampler.h"
#include "SwapSampler.h"
#include "SystemClock.h"
#include "Vantora.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>

#include <cstdio>

namespace {

double monotonicSeconds(std::chrono::steady_clock::time_point at)
{
    return std::chrono::duration<double>(at.time_since_epoch()).count();
}

// Hands the monitor what the source reads, and keeps what the last
// readings were and when they were taken.
class RecordingReader : public SystemReader
{
public:
    struct Ticks
    {
        quint64 count = 0;
        double at = 0.0;
        quint64 busy = 0;
        quint64 total = 0;
    };
    struct Network
    {
        double at = 0.0;
        InterfaceCounters counters;
    };

    explicit RecordingReader(std::shared_ptr<SystemReader> source, bool remote = false)
        : m_source(std::move(source)), m_remote(remote)
    {
        addSourcesOf(*m_source);
    }

    Ticks ticks() const
    {
        const std::lock_guard lock(m_mutex);
        return m_ticks;
    }
    Network network() const
    {
        const std::lock_guard lock(m_mutex);
        return m_network;
    }

    // Called with the monotonic time at which the pass before began, as
    // the next one begins (a second later, its figures published, however
    // they were), and by passEnded() for the last one.
    void setPrint(std::function<void(double)> print) { m_print = std::move(print); }
    void passEnded()
    {
        if (m_print && m_passBegan > 0.0)
            m_print(m_passBegan);
        m_passBegan = 0.0;
    }

    PassReadings beginPass() override
    {
        passEnded();
        m_passBegan = monotonicSeconds(std::chrono::steady_clock::now());
        return m_source->beginPass();
    }
    Reading<std::vector<ProcessorTicks>> processorTicks() override
    {
        auto reading = m_source->processorTicks();
        if (!reading)
            return reading;
        // A remote reading is the last reply's, which came on this thread:
        // its time is that of the network counters of the same reply.
        const auto takenAt =
            m_remote ? m_source->timedNetworkCounters().takenAt : std::chrono::steady_clock::now();
        Ticks ticks{0, takenAt ? monotonicSeconds(*takenAt) : 0.0};
        for (const ProcessorTicks& p : *reading) {
            // The 32-bit counters as the sampler reads them, not wrapped
            // within a run of a minute.
            const quint64 busy = quint32(p.user) + quint64(quint32(p.nice)) + quint32(p.system);
            ticks.busy += busy;
            ticks.total += busy + quint32(p.idle);
        }
        const std::lock_guard lock(m_mutex);
        ticks.count = m_ticks.count + 1;
        m_ticks = ticks;
        return reading;
    }
    Reading<MemoryReading> memory() override { return m_source->memory(); }
    Reading<DiskReading> rootFileSystem() override { return m_source->rootFileSystem(); }
    Reading<InterfaceCounters> networkCounters() override
    {
        return timedNetworkCounters().counters;
    }
    std::optional<InterfaceCounters> networkCountersOf(const QSet<QString>& names) override
    {
        std::optional<InterfaceCounters> reading = m_source->networkCountersOf(names);
        if (!reading)
            return reading;
        const std::lock_guard lock(m_mutex);
        m_network.at = monotonicSeconds(std::chrono::steady_clock::now());
        for (auto it = reading->cbegin(); it != reading->cend(); ++it)
            m_network.counters.insert(it.key(), it.value());
        return reading;
    }
    TimedInterfaceCounters timedNetworkCounters() override
    {
        TimedInterfaceCounters reading = m_source->timedNetworkCounters();
        const auto at = reading.takenAt.value_or(std::chrono::steady_clock::now());
        const std::lock_guard lock(m_mutex);
        m_network = {monotonicSeconds(at), reading.counters.value_or(InterfaceCounters{})};
        return reading;
    }
    Reading<QStringList> dataFileSystems() override { return m_source->dataFileSystems(); }
    Reading<DiskReading> fileSystem(const QString& mountPoint) override
    {
        return m_source->fileSystem(mountPoint);
    }

private:
    std::shared_ptr<SystemReader> m_source;
    bool m_remote;
    std::function<void(double)> m_print;
    double m_passBegan = 0.0;
    mutable std::mutex m_mutex;
    Ticks m_ticks;
    Network m_network;
};

// °C to the kernel's last digit, at least two decimals: "61.25C", "57.125C".
QString celsiusText(double celsius)
{
    QString text = QString::number(celsius, 'f', 3);
    if (text.endsWith('0'))
        text.chop(1);
    return text + 'C';
}

// The heat, clock, power and GPU parts of a line.
QString hardwareText(const Vantora& m)
{
    const auto orNa = [](bool has, const QString& text) {
        return has ? text : QStringLiteral("n/a");
    };
    const HeatSnapshot& heat = m.section<HeatSampler>()->snapshot();
    QString temps = QStringLiteral("temps");
    QString fans = QStringLiteral("fans");
    if (heat.available) {
        QString hottest;
        for (const HeatSnapshot::Sensor& s : heat.sensors) {
            temps += QStringLiteral(" %1/%2=%3")
                         .arg(s.chip, s.label,
                              orNa(s.celsius.has_value(), celsiusText(s.celsius.value_or(0))));
            if (s.key == heat.shownKey)
                hottest = s.chip + '/' + s.label;
        }
        temps += QStringLiteral(" hottest ") + orNa(!hottest.isEmpty(), hottest);
        for (const HeatSnapshot::Fan& f : heat.fans)
            fans += QStringLiteral(" %1/%2=%3")
                        .arg(f.chip, f.label,
                             orNa(f.rpm.has_value(),
                                  QString::number(f.rpm.value_or(0)) + QStringLiteral("rpm")));
        if (heat.fans.isEmpty())
            fans += QStringLiteral(" n/a");
    } else {
        temps += QStringLiteral(" n/a");
        fans += QStringLiteral(" n/a");
    }
    const FrequencySnapshot& f = m.section<FrequencySampler>()->snapshot();
    const QString freq = f.available && f.averageMegahertz && f.highestMegahertz
                             ? QStringLiteral("freq avg %1 max %2 MHz")
                                   .arg(std::lround(*f.averageMegahertz))
                                   .arg(std::lround(*f.highestMegahertz))
                             : QStringLiteral("freq n/a");
    const PowerSnapshot& p = m.section<PowerSampler>()->snapshot();
    QString battery = QStringLiteral("battery n/a");
    if (p.available && p.mainsOnly) {
        battery = QStringLiteral("battery mains");
    } else if (p.available && !p.batteryName.isEmpty()) {
        battery =
            QStringLiteral("battery %1 %2 %3")
                .arg(orNa(p.percent.has_value(), QString::number(p.percent.value_or(0)) + '%'),
                     orNa(!p.status.isEmpty(), p.status),
                     orNa(p.watts.has_value(),
                          QString::number(p.watts.value_or(0), 'f', 2) + QStringLiteral(" W")));
    }
    const GpuSnapshot& g = m.section<GpuSampler>()->snapshot();
    const QString gpu =
        g.available ? QStringLiteral("gpu %1 busy %2 vram %3")
                          .arg(g.card,
                               orNa(g.busyPercent.has_value(),
                                    QString::number(std::lround(g.busyPercent.value_or(0))) + '%'),
                               orNa(g.vramUsedBytes && g.vramTotalBytes,
                                    QStringLiteral("%1/%2")
                                        .arg(g.vramUsedBytes.value_or(0))
                                        .arg(g.vramTotalBytes.value_or(0))))
                    : QStringLiteral("gpu n/a");
    return temps + QStringLiteral(" | ") + fans + QStringLiteral(" | ") + freq +
           QStringLiteral(" | ") + battery + QStringLiteral(" | ") + gpu;
}

void print(const Vantora& m, const RecordingReader& reader, double began)
{
    // Passes without a reading (another machine silent) in a history.
    const auto gaps = [](const QList<Sample>& history) {
        return static_cast<long long>(std::count_if(history.cbegin(), history.cend(),
                                                    [](const Sample& s) { return s.isGap(); }));
    };
    quint64 rx = 0, tx = 0;
    QString interfaces;
    for (const NetworkStat& s : m.networkStats()) {
        rx += s.rxBps();
        tx += s.txBps();
        interfaces +=
            QStringLiteral(" %1:%2/%3").arg(s.interfaceName()).arg(s.rxBps()).arg(s.txBps());
    }
    QString cores;
    for (double load : m.cpuCoreUsages())
        cores += QStringLiteral(" %1").arg(load, 0, 'f', 2);
    quint64 read = 0, written = 0;
    QString disks;
    for (const DiskIOStat& s : m.section<DiskActivitySampler>()->snapshot().rates) {
        read += s.readBps;
        written += s.writeBps;
        disks += QStringLiteral(" %1:%2/%3").arg(s.disk).arg(s.readBps).arg(s.writeBps);
    }
    const QString pressure =
        m.section<PressureSampler>()->snapshot().available
            ? QStringLiteral("pressure cpu %1 memory %2 io %3")
                  .arg(m.section<PressureSampler>()->snapshot().cpu, 0, 'f', 2)
                  .arg(m.section<PressureSampler>()->snapshot().memory, 0, 'f', 2)
                  .arg(m.section<PressureSampler>()->snapshot().io, 0, 'f', 2)
            : QStringLiteral("pressure n/a");
    const GroupsSnapshot& groups = m.section<GroupsSampler>()->snapshot();
    const auto topBy = [&](const auto& figure, bool whole) {
        QList<const GroupFigures*> order;
        for (const GroupFigures& g : groups.groups) {
            if (figure(g) > 0.0)
                order.append(&g);
        }
        const qsizetype count = std::min<qsizetype>(3, order.size());
        std::partial_sort(
            order.begin(), order.begin() + count, order.end(),
            [&](const GroupFigures* a, const GroupFigures* b) { return figure(*a) > figure(*b); });
        QStringList out;
        for (qsizetype i = 0; i < count; ++i) {
            const double value = figure(*order[i]);
            out.append(order[i]->name + QLatin1Char(' ') +
                       (whole ? QString::number(static_cast<quint64>(value))
                              : QString::number(value, 'f', 2)));
        }
        return out.join(QStringLiteral(", "));
    };
    const QString tops =
        QStringLiteral(" | top cpu %1 | top memory %2 | top io %3")
            .arg(topBy([](const GroupFigures& g) { return g.cpu; }, false),
                 topBy(
                     [](const GroupFigures& g) {
                         return static_cast<double>(g.memoryBytes.value_or(0));
                     },
                     true),
                 topBy([](const GroupFigures& g) { return g.ioRate().value_or(0.0); }, true));
    const RecordingReader::Ticks ticks = reader.ticks();
    const RecordingReader::Network network = reader.network();
    QString counters;
    for (const NetworkStat& s : m.networkStats()) {
        const ByteCounters c = network.counters.value(s.interfaceName());
        counters += QStringLiteral(" %1:%2/%3").arg(s.interfaceName()).arg(c.rx).arg(c.tx);
    }
    std::fprintf(
        stderr,
        "t %.6f cpu %.2f [%s ] mem used %llu free %llu total %llu | disk used %llu free %llu "
        "total %llu | net rx %llu tx %llu B/s%s | histories cpu %lld mem %lld disk %lld "
        "net %lld | swap used %llu free %llu total %llu | diskio read %llu write %llu B/s%s | "
        "%s | gaps cpu %lld mem %lld disk %lld | stands cpu %d mem %d disk %d pressure %d | "
        "reading %llu at %.6f busy %llu total %llu | network at %.6f%s | %s%s\n",
        began, m.cpuUsage(), qPrintable(cores), m.memoryUsed(), m.memoryFree(), m.memoryTotal(),
        m.diskUsed(), m.diskFree(), m.diskTotal(), rx, tx, qPrintable(interfaces),
        m.cpuHistory().size(), m.memoryHistory().size(), m.diskHistory().size(),
        m.networkHistory().size(), m.section<SwapSampler>()->snapshot().used,
        m.section<SwapSampler>()->snapshot().free, m.section<SwapSampler>()->snapshot().total, read,
        written, qPrintable(disks), qPrintable(pressure), gaps(m.cpuHistory()),
        gaps(m.memoryHistory()), gaps(m.diskHistory()), int(m.cpuAvailable()),
        int(m.memoryAvailable()), int(m.diskAvailable()),
        int(m.section<PressureSampler>()->snapshot().available), ticks.count, ticks.at, ticks.busy,
        ticks.total, network.at, qPrintable(counters), qPrintable(hardwareText(m)),
        qPrintable(tops));
}

// The conditions the probe can feed, by the name its command line gives.
std::optional<AlertCondition::Kind> alertKindNamed(const QString& name)
{
    if (name == QLatin1String("disk"))
        return AlertCondition::Kind::FileSystem;
    const auto kind = AlertCondition::kindNamed(name);
    if (!kind || *kind == AlertCondition::Kind::Temperature ||
        *kind == AlertCondition::Kind::MachineSilent || *kind == AlertCondition::Kind::FileSystem)
        return std::nullopt;
    return kind;
}

// "cpu>50:10" or "memory>80:0:5".
std::optional<AlertCondition> alertFrom(const QString& text)
{
    const qsizetype above = text.indexOf(u'>');
    const auto kind = alertKindNamed(text.left(above));
    const QStringList numbers = text.mid(above + 1).split(u':');
    if (above <= 0 || !kind || numbers.size() < 2 || numbers.size() > 3)
        return std::nullopt;
    AlertCondition c = AlertCondition::defaultFor(*kind, QStringLiteral("/"));
    bool ok[3] = {false, false, true};
    c.threshold = numbers[0].toDouble(&ok[0]);
    c.holdSeconds = numbers[1].toInt(&ok[1]);
    c.clearMargin = numbers.size() > 2 ? numbers[2].toDouble(&ok[2]) : 0.0;
    c.enabled = true;
    if (!ok[0] || !ok[1] || !ok[2] || c.holdSeconds < 0 || c.clearMargin < 0)
        return std::nullopt;
    return c;
}

double percentOf(quint64 part, quint64 whole)
{
    return whole > 0 ? 100.0 * double(part) / double(whole) : 0.0;
}

// The pass's figures to the engine, each that the monitor has.
void feedAlerts(AlertEngine& engine, const Vantora& m, double began)
{
    const Clock::SteadyTimePoint at(std::chrono::duration_cast<Clock::SteadyTimePoint::duration>(
        std::chrono::duration<double>(began)));
    for (const AlertCondition& c : engine.conditions()) {
        std::optional<double> figure;
        switch (c.kind) {
        case AlertCondition::Kind::Cpu:
            if (m.cpuAvailable())
                figure = m.cpuUsage();
            break;
        case AlertCondition::Kind::Memory:
            if (m.memoryAvailable())
                figure = percentOf(m.memoryUsed(), m.memoryTotal());
            break;
        case AlertCondition::Kind::Swap:
            if (m.section<SwapSampler>()->snapshot().available)
                figure = percentOf(m.section<SwapSampler>()->snapshot().used,
                                   m.section<SwapSampler>()->snapshot().total);
            break;
        case AlertCondition::Kind::FileSystem:
            if (m.diskAvailable())
                figure = percentOf(m.diskUsed(), m.diskTotal());
            break;
        case AlertCondition::Kind::CpuPressure:
        case AlertCondition::Kind::MemoryPressure:
        case AlertCondition::Kind::IoPressure: {
            const auto& p = m.section<PressureSampler>()->snapshot();
            if (p.available)
                figure = c.kind == AlertCondition::Kind::CpuPressure      ? p.cpu
                         : c.kind == AlertCondition::Kind::MemoryPressure ? p.memory
                                                                          : p.io;
            break;
        }
        default:
            break;
        }
        if (figure)
            engine.feed(c.id(), *figure, at);
    }
}

void printAlert(const AlertEngine& engine, const AlertEvent& e)
{
    const AlertCondition* c = engine.condition(e.id);
    const QString name =
        c && c->kind == AlertCondition::Kind::FileSystem ? QStringLiteral("disk") : e.id;
    std::fprintf(stderr, "alert %s %s value %.2f held %lld\n", e.started ? "start" : "end",
                 qPrintable(name), e.figure, static_cast<long long>(e.held.count()));
}

// Tells the monitor which interfaces count, as the app's choice does.
void count(Vantora& monitor, const QString& which)
{
    if (which == QLatin1String("all")) {
        monitor.setEveryPassInterfaces(std::nullopt);
    } else if (which == QLatin1String("physical")) {
        const QStringList& physical = monitor.physicalInterfaces();
        monitor.setEveryPassInterfaces(
            physical.isEmpty()
                ? std::nullopt
                : std::optional<QSet<QString>>(QSet<QString>(physical.cbegin(), physical.cend())));
    } else {
        monitor.setEveryPassInterfaces(QSet<QString>{which});
    }
}

QString shareText(double share)
{
    return std::isnan(share) ? QStringLiteral("n/a") : QString::number(share * 100.0, 'f', 2);
}

QString rateText(double rate)
{
    return std::isnan(rate) ? QStringLiteral("n/a") : QString::number(rate, 'f', 0);
}

void printFleet(const FleetModel& fleet, const FleetReading& reading)
{
    std::fprintf(stderr, "fleet at %.3f requests %d instances %d%s%s\n", reading.at,
                 reading.requests, fleet.count(), reading.problem.isEmpty() ? "" : " problem ",
                 qPrintable(reading.problem));
    for (int i = 0; i < fleet.count(); ++i) {
        const QModelIndex at = fleet.index(i);
        const auto figure = [&](int role) { return fleet.data(at, role).toDouble(); };
        std::fprintf(stderr, "%s %s cpu %s mem %s disk %s rx %s tx %s pressure %s alerts %d\n",
                     qPrintable(fleet.data(at, FleetModel::InstanceRole).toString()),
                     fleet.data(at, FleetModel::UpRole).toBool() ? "up" : "down",
                     qPrintable(shareText(figure(FleetModel::CpuRole))),
                     qPrintable(shareText(figure(FleetModel::MemoryRole))),
                     qPrintable(shareText(figure(FleetModel::DiskRole))),
                     qPrintable(rateText(figure(FleetModel::DownloadRole))),
                     qPrintable(rateText(figure(FleetModel::UploadRole))),
                     qPrintable(shareText(figure(FleetModel::PressureRole))),
                     fleet.data(at, FleetModel::AlertsRole).toInt());
    }
    std::fflush(stderr);
}

int runFleet(QCoreApplication& app, const QString& server, int seconds)
{
    std::unique_ptr<FleetService> service = FleetService::create();
    FleetService* watched = service.get();
    FleetModel fleet(std::move(service));
    QObject::connect(watched, &FleetService::readingChanged, &fleet, [&] {
        if (watched->reading().at > 0.0)
            printFleet(fleet, watched->reading());
    });
    fleet.setServer(server);
    QTimer::singleShot(seconds * 1000 + 500, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int seconds = 5;
    QString address;
    QString instance;
    QString sysRoot;
    QString counted = QStringLiteral("physical");
    int laterSeconds = -1;
    QString countedLater;
    bool alerts = false;
    std::vector<AlertCondition> conditions;
    QString fleet;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--source") && i + 1 < args.size())
            address = args[++i];
        else if (args[i] == QLatin1String("--fleet") && i + 1 < args.size())
            fleet = args[++i];
        else if (args[i] == QLatin1String("--sys") && i + 1 < args.size())
            sysRoot = args[++i];
        else if (args[i] == QLatin1String("--instance") && i + 1 < args.size())
            instance = args[++i];
        else if (args[i] == QLatin1String("--count") && i + 1 < args.size())
            counted = args[++i];
        else if (args[i] == QLatin1String("--count-later") && i + 2 < args.size()) {
            laterSeconds = args[++i].toInt();
            countedLater = args[++i];
        } else if (args[i] == QLatin1String("--alerts")) {
            alerts = true;
        } else if (args[i] == QLatin1String("--alert") && i + 1 < args.size()) {
            const std::optional<AlertCondition> c = alertFrom(args[++i]);
            if (!c) {
                std::fprintf(stderr, "monitor_probe: not a condition: %s (KIND>N:S[:M])\n",
                             qPrintable(args[i]));
                return 2;
            }
            alerts = true;
            conditions.push_back(*c);
        } else
            seconds = args[i].toInt();
    }
    if (!fleet.isEmpty())
        return runFleet(app, fleet, seconds);
    std::shared_ptr<SystemReader> source;
    const bool remote = !address.isEmpty();
    if (!remote)
        source = sysRoot.isEmpty() ? std::shared_ptr<SystemReader>(SystemReader::forThisSystem())
                                   : std::make_shared<LinuxSystemReader>("/proc", sysRoot);
    else {
        QString error = QStringLiteral("not an address");
        const std::optional<QString> machine =
            instance.isEmpty()
                ? MachineAddress::fromUserText(address, &error)
                : std::optional(MachineAddress::ofInstance(QUrl(address), instance, instance));
        if (machine)
            source = MachineService::readerOf(*machine);
        if (!source) {
            std::fprintf(stderr, "monitor_probe: %s\n", qPrintable(error));
            return 2;
        }
    }
    const auto reader = std::make_shared<RecordingReader>(source, remote);
    Vantora monitor(reader, std::make_shared<SystemClock>());
    // The processes in no group are scanned too, as while the window shows
    // the groups.
    for (SectionSampler* section : monitor.sections()) {
        if (auto* groups = qobject_cast<GroupsSampler*>(section))
            groups->setScanProcesses(true);
    }
    AlertEngine engine;
    if (alerts && conditions.empty()) {
        conditions = AlertCondition::defaults();
        conditions.push_back(
            AlertCondition::defaultFor(AlertCondition::Kind::FileSystem, QStringLiteral("/")));
        for (AlertCondition& c : conditions)
            c.enabled = alertKindNamed(c.kind == AlertCondition::Kind::FileSystem
                                           ? QStringLiteral("disk")
                                           : AlertCondition::kindName(c.kind))
                            .has_value();
    }
    engine.setConditions(conditions);
    QObject::connect(&engine, &AlertEngine::started, &engine,
                     [&engine](const AlertEvent& e) { printAlert(engine, e); });
    QObject::connect(&engine, &AlertEngine::ended, &engine,
                     [&engine](const AlertEvent& e) { printAlert(engine, e); });
    // Every pass, whether or not its figures changed.
    reader->setPrint([&monitor, &reader, &engine, alerts](double began) {
        if (alerts)
            feedAlerts(engine, monitor, began);
        else
            print(monitor, *reader, began);
    });
    QObject::connect(&monitor, &Vantora::physicalInterfacesChanged, &monitor, [&] {
        if (counted == QLatin1String("physical"))
            count(monitor, counted);
    });
    count(monitor, counted);
    if (laterSeconds >= 0) {
        QTimer::singleShot(laterSeconds * 1000, &monitor, [&] {
            counted = countedLater;
            count(monitor, counted);
        });
    }
    monitor.startMonitoring();
    QTimer::singleShot(seconds * 1000 + 500, &app, &QCoreApplication::quit);
    const int status = app.exec();
    reader->passEnded();
    return status;
}
