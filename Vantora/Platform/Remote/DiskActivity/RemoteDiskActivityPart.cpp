// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RemoteDiskActivityPart.h"

#include "DiskActivitySource.h"
#include "NodeReading.h"
#include "PastReading.h"
#include "PrometheusTextParser.h"
#include "RemoteSystemReader.h"
#include "SeriesSlot.h"

#include <map>

namespace {

// Collects another machine's read and written byte counters by disk and serves them as this
// machine's readings give them. Samples come in through take(), finish() stores the complete pairs
// as the reply's DeviceBytesByName part, and counters() converts that part for both the live
// source and the past readings. Samples have to pass reads() first, because take() books any name
// but the read family's as written.
class DiskGathering : public RemotePart::Gathering
{
public:
    QString take(const ScrapeSample& s) override
    {
        if (!s.labels.device || s.labels.device->isEmpty())
            return {};
        const QString name = QString::fromUtf8(*s.labels.device);
        auto it = m_disks.find(name);
        if (it == m_disks.end()) {
            // Tested only for a device not met before, so disks already in the map go on taking
            // samples once it is full.
            if (m_disks.size() == PrometheusTextParser::maxDevices)
                return QStringLiteral("disks");
            it = m_disks.emplace(name, Slots{}).first;
        }
        (s.name == "node_disk_read_bytes_total" ? it->second.read : it->second.written)
            .offer(s.value);
        return {};
    }

    void finish(NodeReading& reading) override
    {
        DeviceBytesByName disks;
        for (const auto& [device, cells] : m_disks) {
            const std::optional<quint64> read = cells.read.bytes();
            const std::optional<quint64> written = cells.written.bytes();
            // A disk with one usable counter of the two is left out, so a missing half never shows
            // as 0 bytes.
            if (read && written)
                disks.insert(device, DeviceBytes{*read, *written});
        }
        reading.parts.setPart(std::optional(std::move(disks)));
    }

private:
    struct Slots
    {
        SeriesSlot read;
        SeriesSlot written;
    };
    std::map<QString, Slots> m_disks;
};

// The disks of the reader's last reply, served as its other readings.
class RemoteDiskActivitySource : public DiskActivitySource
{
public:
    explicit RemoteDiskActivitySource(const RemoteSystemReader& reader) : m_reader(reader) {}

    Reading<DiskCounters> diskCounters() override
    {
        return m_reader.serveLatest(&RemoteDiskActivityPart::counters, m_served);
    }

private:
    // Held by reference: the reader has to outlive this source.
    const RemoteSystemReader& m_reader;
    std::uint64_t m_served = 0; // under the reader's lock
};

} // namespace

QLatin1String RemoteDiskActivityPart::families() const
{
    // Matches the same two names that reads() compares with; a change to one needs the other, and
    // the name test in take().
    return QLatin1String("node_disk_(read|written)_bytes_total");
}

bool RemoteDiskActivityPart::reads(QByteArrayView name) const
{
    return name == "node_disk_read_bytes_total" || name == "node_disk_written_bytes_total";
}

std::unique_ptr<RemotePart::Gathering> RemoteDiskActivityPart::gathering() const
{
    return std::make_unique<DiskGathering>();
}

std::shared_ptr<ReadingSource>
RemoteDiskActivityPart::sourceFor(const RemoteSystemReader& reader) const
{
    return std::make_shared<RemoteDiskActivitySource>(reader);
}

void RemoteDiskActivityPart::fillPast(const NodeReading& reading, PastReading& past) const
{
    past.setPart(counters(reading));
}

std::optional<DiskCounters> RemoteDiskActivityPart::counters(const NodeReading& reply)
{
    const std::optional<DeviceBytesByName>& disks = reply.parts.part<DeviceBytesByName>();
    // finish() stores a hash even when no disk was complete, so an empty one has to count as no
    // figures too.
    if (!disks || disks->isEmpty())
        return std::nullopt;
    DiskCounters counters;
    for (auto it = disks->cbegin(); it != disks->cend(); ++it)
        counters.insert(it.key(), DiskByteCounters{it->read, it->written});
    return counters;
}
