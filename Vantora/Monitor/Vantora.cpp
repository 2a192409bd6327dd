// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Vantora.h"

#include "MainQueue.h"
#include "SectionList.h"
#include "SystemClock.h"

#include <QLocale>

#include <algorithm>
#include <limits>
#include <utility>

Vantora::Vantora(QObject* parent)
    : Vantora(std::shared_ptr<SystemReader>(SystemReader::forThisSystem()),
              std::make_shared<SystemClock>(), parent)
{}

Vantora::Vantora(std::shared_ptr<SystemReader> reader, std::shared_ptr<Clock> clock,
                 QObject* parent)
    : QObject(parent), m_reader(std::move(reader)), m_clock(std::move(clock)),
      m_sections(makeSectionSamplers(this)), m_network(m_clock->steadyNow())
{}

Vantora::~Vantora()
{
    // Let a network pass in flight finish before anything it reads goes;
    // the update it posts here is dropped with this object.
    m_background.shutdown();
}

void Vantora::startMonitoring()
{
    updateMetrics();
    if (m_timer)
        m_replacedTimers.push_back(std::move(m_timer));
    m_timer = m_clock->scheduleRepeating(interval, [this] { updateMetrics(); });
}

void Vantora::stopMonitoring()
{
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
}

QString Vantora::humanReadableBytes(quint64 bytes)
{
    const QLocale locale;
    constexpr auto signedMax = static_cast<quint64>(std::numeric_limits<qint64>::max());
    if (bytes <= signedMax)
        return locale.formattedDataSize(static_cast<qint64>(bytes), 2, QLocale::DataSizeIecFormat);
    // Beyond what the locale's formatter takes; only exbibytes get there.
    constexpr double exbibyte = 1152921504606846976.0; // 2^60
    return locale.toString(static_cast<double>(bytes) / exbibyte, 'f', 2) + QStringLiteral(" EiB");
}

void Vantora::updateMetrics()
{
    // Nothing new since the last pass (another machine's next reply not in
    // yet) is no failing reading: the figures stand, nothing is counted
    // against them, and no history gains a copy of the last record.
    if (m_reader->beginPass() == SystemReader::PassReadings::Unchanged)
        return;
    // What this thread reads lands in one update, in this order; the network
    // reading's own update follows it from the background thread.
    PassReadings r;
    const Reading<MemoryReading> memory = m_reader->memory();
    r.cpu = m_cpu.take(m_reader->processorTicks());
    r.memory = m_memory.take(memory);
    r.disk = m_disk.take(*m_reader);
    const SectionPass pass{*m_reader, memory, m_clock->steadyNow()};
    for (SectionSampler* section : m_sections)
        section->take(pass);
    r.at = m_clock->steadyNow();
    m_mainQueue.post([this, r = std::move(r)] { publish(r); });
    updateNetwork();
}

void Vantora::publish(const PassReadings& r)
{
    // One time for every record of the pass.
    const PassTime time{r.at, sampleTime()};
    announceCpu(m_cpu.publish(r.cpu, time, m_spans));
    announceMemory(m_memory.publish(r.memory, time, m_spans));
    announceDisk(m_disk.publish(r.disk, time, m_spans));
    for (SectionSampler* section : m_sections)
        announce(*section, section->publishNext(time, m_spans));
}

template <std::size_t N>
void Vantora::announceEach(unsigned changes, const std::pair<unsigned, Signal> (&order)[N])
{
    for (const auto& [change, signal] : order) {
        if (changes & change)
            notify(signal);
    }
}

void Vantora::announceCpu(unsigned changes)
{
    static constexpr std::pair<unsigned, Signal> order[] = {
        {CpuSampler::Usage, &Vantora::cpuUsageChanged},
        {CpuSampler::History, &Vantora::cpuHistoryChanged},
        {CpuSampler::CoreUsages, &Vantora::cpuCoreUsagesChanged},
        {CpuSampler::CoreOnline, &Vantora::cpuCoreOnlineChanged},
        {CpuSampler::CoreHistory, &Vantora::cpuCoreHistoryChanged},
        {CpuSampler::Available, &Vantora::cpuAvailableChanged},
        {CpuSampler::Reason, &Vantora::cpuReasonChanged},
    };
    announceEach(changes, order);
}

void Vantora::announceMemory(unsigned changes)
{
    static constexpr std::pair<unsigned, Signal> order[] = {
        {MemorySampler::Free, &Vantora::memoryFreeChanged},
        {MemorySampler::Used, &Vantora::memoryUsedChanged},
        {MemorySampler::Total, &Vantora::memoryTotalChanged},
        {MemorySampler::History, &Vantora::memoryHistoryChanged},
        {MemorySampler::Available, &Vantora::memoryAvailableChanged},
        {MemorySampler::Reason, &Vantora::memoryReasonChanged},
    };
    announceEach(changes, order);
}

void Vantora::announceDisk(unsigned changes)
{
    static constexpr std::pair<unsigned, Signal> order[] = {
        {DiskSampler::MountPoint, &Vantora::diskMountPointChanged},
        {DiskSampler::Total, &Vantora::diskTotalChanged},
        {DiskSampler::Free, &Vantora::diskFreeChanged},
        {DiskSampler::Used, &Vantora::diskUsedChanged},
        {DiskSampler::History, &Vantora::diskHistoryChanged},
        {DiskSampler::FileSystems, &Vantora::fileSystemsChanged},
        {DiskSampler::Mounted, &Vantora::diskMountedChanged},
        {DiskSampler::Available, &Vantora::diskAvailableChanged},
        {DiskSampler::Reason, &Vantora::diskReasonChanged},
    };
    announceEach(changes, order);
}

void Vantora::announceNetwork(unsigned changes)
{
    static constexpr std::pair<unsigned, Signal> order[] = {
        {NetworkSampler::Stats, &Vantora::networkStatsChanged},
        {NetworkSampler::HistoryChanged, &Vantora::networkHistoryChanged},
        {NetworkSampler::Interfaces, &Vantora::interfacesChanged},
        {NetworkSampler::PhysicalInterfaces, &Vantora::physicalInterfacesChanged},
    };
    announceEach(changes, order);
}

void Vantora::announce(SectionSampler& section, bool changed)
{
    if (!changed)
        return;
    if (m_holdSignals) {
        if (!m_heldSections.contains(&section))
            m_heldSections.append(&section);
        return;
    }
    section.announce();
    emit this->changed();
}

void Vantora::setEveryPassInterfaces(std::optional<QSet<QString>> names)
{
    if (names == m_everyPassInterfaces)
        return;
    m_everyPassInterfaces = names;
    m_background.post(
        [this, names = std::move(names)] { m_network.setEveryPassWanted(std::move(names)); });
}

void Vantora::updateNetwork()
{
    m_background.post([this] {
        std::optional<NetworkPass> pass = m_network.take(*m_reader, *m_clock);
        if (!pass)
            return;
        m_mainQueue.post([this, pass = *std::move(pass)] { publishNetwork(pass); });
    });
}

void Vantora::publishNetwork(const NetworkPass& pass)
{
    announceNetwork(m_network.publish(pass, wallTimeOf(pass.at), m_spans));
}

void Vantora::notify(Signal signal)
{
    if (m_holdSignals) {
        if (!m_heldSignals.contains(signal))
            m_heldSignals.append(signal);
        return;
    }
    emit(this->*signal)();
    emit changed();
}

template <typename F> void Vantora::quietly(F&& publish)
{
    m_holdSignals = true;
    publish();
    m_holdSignals = false;
    m_pastTime.reset();
    for (const Signal signal : std::exchange(m_heldSignals, {}))
        emit(this->*signal)();
    for (SectionSampler* section : std::exchange(m_heldSections, {}))
        section->announce();
    emit changed();
}

Clock::TimePoint Vantora::sampleTime() const
{
    return m_pastTime.value_or(m_clock->now());
}

Clock::TimePoint Vantora::wallTimeOf(Clock::SteadyTimePoint at) const
{
    return m_clock->now() -
           std::chrono::duration_cast<Clock::TimePoint::duration>(m_clock->steadyNow() - at);
}

void Vantora::setDiskMountPoint(const QString& mountPoint)
{
    const unsigned changes = m_disk.setMountPoint(*m_reader, mountPoint);
    if (!changes)
        return;
    announceDisk(changes);
    // While sampling, the new file system's figures come at once rather
    // than with the next pass.
    if (m_timer && m_disk.mounted()) {
        if (const Reading<SpaceUse> use = DiskSampler::read(*m_reader, mountPoint))
            announceDisk(m_disk.publishUse(*use, {m_clock->steadyNow(), sampleTime()}, m_spans));
    }
}

void Vantora::fill(const QList<PastReading>& readings)
{
    if (m_filled || m_cpu.hasRead() || m_memory.hasRead() || m_disk.hasRead())
        return;
    m_filled = true;
    // The readings' wall-clock times on the monotonic clock, at the offset
    // between the two clocks now.
    const Clock::TimePoint wallNow = m_clock->now();
    const Clock::SteadyTimePoint steadyNow = m_clock->steadyNow();
    const auto steadyAt = [&](Clock::TimePoint t) {
        return steadyNow -
               std::chrono::duration_cast<Clock::SteadyTimePoint::duration>(wallNow - t);
    };

    // Worked out here, on the thread that takes a pass's readings, in the
    // order a pass works them out; published in one update after what the
    // passes before have posted.
    struct Pass
    {
        Clock::TimePoint wall;
        PassReadings readings;
    };
    std::vector<Pass> passes;
    std::vector<NetworkSampler::PastCounters> network;
    std::optional<Clock::TimePoint> last;
    bool cpu = false, memory = false, disk = false;
    std::vector<SectionSampler*> sectionsRead;
    for (const PastReading& past : readings) {
        if (last && past.takenAt <= *last)
            continue;
        const bool starts = !last || !past.continues;
        last = past.takenAt;
        Pass p;
        p.wall = past.takenAt;
        PassReadings& r = p.readings;
        r.at = steadyAt(past.takenAt);
        r.cpu = m_cpu.takePast(past.processors);
        r.memory = MemorySampler::takePast(past.memory);
        r.disk = m_disk.takePast(past.rootFileSystem);
        for (SectionSampler* section : m_sections) {
            // A reading that starts the differences is not published.
            if (section->takePast(past, r.at, !starts) && !starts &&
                std::find(sectionsRead.begin(), sectionsRead.end(), section) == sectionsRead.end())
                sectionsRead.push_back(section);
        }
        network.push_back({past.network, r.at, starts});
        // A reading that starts the differences has taken its place in
        // them and shows nothing.
        if (starts)
            continue;
        cpu = cpu || r.cpu.load;
        memory = memory || r.memory.use;
        disk = disk || r.disk.use;
        passes.push_back(std::move(p));
    }
    if (cpu)
        m_cpu.markRead();
    if (memory)
        m_memory.markRead();
    if (disk)
        m_disk.markRead();
    for (SectionSampler* section : sectionsRead)
        section->markRead();

    m_mainQueue.post([this, passes = std::move(passes), cpu, memory, disk,
                      sectionsRead = std::move(sectionsRead)] {
        quietly([&] {
            for (const Pass& p : passes) {
                m_pastTime = p.wall;
                publish(p.readings);
            }
            if (cpu)
                announceCpu(m_cpu.setAvailable(true));
            if (memory)
                announceMemory(m_memory.setAvailable(true));
            if (disk)
                announceDisk(m_disk.setAvailable(true));
            for (SectionSampler* section : sectionsRead)
                announce(*section, section->markAvailable());
        });
    });
    // The network's counters are the background thread's: after the
    // network work of the passes before, ahead of those after.
    m_background.post([this, network = std::move(network)] {
        std::vector<NetworkPass> out = m_network.fill(network);
        if (out.empty())
            return;
        m_mainQueue.post([this, out = std::move(out)] {
            quietly([&] {
                for (const NetworkPass& p : out)
                    publishNetwork(p);
            });
        });
    });
}
