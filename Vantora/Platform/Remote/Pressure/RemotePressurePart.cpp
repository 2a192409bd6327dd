// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RemotePressurePart.h"

#include "NodeReading.h"
#include "PastReading.h"
#include "PressureSource.h"
#include "RemoteSystemReader.h"
#include "SeriesSlot.h"

#include <cmath>

namespace {

// Gathers the node_pressure_* samples of one scrape and turns them into microsecond counts. A
// gathering fills one slot per family while the reply is read, and finish() stores their values in
// the NodeReading as a PressureSeconds part. RemotePressurePart::reading() converts that part for
// both users: the live source, through the reader's latest reply, and fillPast(), for readings of
// the past.
class PressureGathering : public RemotePart::Gathering
{
public:
    QString take(const ScrapeSample& s) override
    {
        // The 14 characters are "node_pressure_", the prefix reads() tests for; sliced() needs a
        // name at least that long.
        const QByteArrayView field = s.name.sliced(14);
        SeriesSlot* slot = field == "cpu_waiting_seconds_total"      ? &m_cpuWaiting
                           : field == "io_waiting_seconds_total"     ? &m_ioWaiting
                           : field == "io_stalled_seconds_total"     ? &m_ioStalled
                           : field == "memory_waiting_seconds_total" ? &m_memoryWaiting
                           : field == "memory_stalled_seconds_total" ? &m_memoryStalled
                                                                     : nullptr;
        if (slot)
            slot->offer(s.value);
        return {};
    }

    void finish(NodeReading& reading) override
    {
        reading.parts.setPart(std::optional(
            PressureSeconds{m_cpuWaiting.value(), m_ioWaiting.value(), m_ioStalled.value(),
                            m_memoryWaiting.value(), m_memoryStalled.value()}));
    }

private:
    SeriesSlot m_cpuWaiting, m_ioWaiting, m_ioStalled, m_memoryWaiting, m_memoryStalled;
};

// The pressure of the reader's last reply, served as its other readings.
class RemotePressureSource : public PressureSource
{
public:
    explicit RemotePressureSource(const RemoteSystemReader& reader) : m_reader(reader) {}

    Reading<PressureReading> pressure() override
    {
        return m_reader.serveLatest(&RemotePressurePart::reading, m_served);
    }

private:
    // Held by reference, so the reader has to outlive this source.
    const RemoteSystemReader& m_reader;
    std::uint64_t m_served = 0; // under the reader's lock
};

} // namespace

QLatin1String RemotePressurePart::families() const
{
    return QLatin1String("node_pressure_.+_seconds_total");
}

bool RemotePressurePart::reads(QByteArrayView name) const
{
    return name.startsWith("node_pressure_");
}

std::unique_ptr<RemotePart::Gathering> RemotePressurePart::gathering() const
{
    return std::make_unique<PressureGathering>();
}

std::shared_ptr<ReadingSource> RemotePressurePart::sourceFor(const RemoteSystemReader& reader) const
{
    return std::make_shared<RemotePressureSource>(reader);
}

void RemotePressurePart::fillPast(const NodeReading& reading, PastReading& past) const
{
    past.setPart(RemotePressurePart::reading(reading));
}

std::optional<PressureReading> RemotePressurePart::reading(const NodeReading& reply)
{
    const std::optional<PressureSeconds>& part = reply.parts.part<PressureSeconds>();
    if (!part)
        return std::nullopt;
    const PressureSeconds& p = *part;
    // The stalled figures are neither needed nor passed on, so a reply without them still gives a
    // reading.
    if (!p.cpuWaiting || !p.memoryWaiting || !p.ioWaiting)
        return std::nullopt;
    // 1.5 seconds become 1500000. Figures of 2^63 microseconds or more, and NaN, fail the
    // comparison and count as 0; a NaN has no integer to be cast to.
    const auto micro = [](double seconds) {
        const double us = std::round(seconds * 1e6);
        return us < 9223372036854775808.0 ? static_cast<quint64>(us) : quint64{0};
    };
    // Filled by position: processor, memory, then I/O, which is not the order of PressureSeconds.
    return PressureReading{micro(*p.cpuWaiting), micro(*p.memoryWaiting), micro(*p.ioWaiting)};
}
