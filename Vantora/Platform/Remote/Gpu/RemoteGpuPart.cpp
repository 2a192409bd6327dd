// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RemoteGpuPart.h"

#include "GpuSource.h"
#include "NodeReading.h"
#include "PastReading.h"
#include "PrometheusTextParser.h"
#include "RemoteSystemReader.h"
#include "SeriesSlot.h"

#include <cmath>
#include <map>

namespace {

// Collects the drm samples of a node_exporter reply by card and serves them as a graphics card
// source. Each card gets slots for its three figures while samples arrive; finish() converts them
// and stores one GpuReading in the NodeReading. The live source and fillPast() both get it back
// through reading(). An empty list of cards means that the reply named none: the source then
// reports a missing reading, and fillPast() sets no part.
class GpuGathering : public RemotePart::Gathering
{
public:
    QString take(const ScrapeSample& s) override
    {
        if (!s.labels.card)
            return {};
        const QString name = QString::fromUtf8(*s.labels.card);
        auto it = m_cards.find(name);
        if (it == m_cards.end()) {
            if (m_cards.size() == PrometheusTextParser::maxDevices)
                return QStringLiteral("cards");
            // The card is entered before its figure is looked at, so node_drm_card_info, which
            // matches no branch below, still lists a card that has no figures.
            it = m_cards.emplace(name, Slots{}).first;
        }
        if (s.name == "node_drm_gpu_busy_percent")
            it->second.busy.offer(s.value);
        else if (s.name == "node_drm_memory_vram_used_bytes")
            it->second.used.offer(s.value);
        else if (s.name == "node_drm_memory_vram_size_bytes")
            it->second.total.offer(s.value);
        return {};
    }

    void finish(NodeReading& reading) override
    {
        GpuReading gpu;
        // One failure serves for a figure that did not come and for one out of range, so the rest
        // of the card is still shown.
        const ReadingFailure none = ReadingFailure::failed(QStringLiteral("not in the reply"));
        for (const auto& [name, cells] : m_cards) {
            GpuCard card;
            card.card = name;
            card.driver = QStringLiteral("amdgpu");
            // Rounded to a whole percent: 37.6 becomes 38. The bound comes first so that lround()
            // gets no huge value; NaN compares false and fails as well.
            if (const std::optional<double> busy = cells.busy.value(); busy && *busy <= 1000)
                card.busyPercent = int(std::lround(*busy));
            else
                card.busyPercent = none;
            // Counts of 2^62 and above are refused, so the cast from unsigned to qint64 cannot
            // turn negative.
            const auto bytes = [&](const SeriesSlot& slot) -> Reading<qint64> {
                const std::optional<quint64> b = slot.bytes();
                return b && *b < quint64(1) << 62 ? Reading<qint64>(qint64(*b)) : none;
            };
            card.vramUsedBytes = bytes(cells.used);
            card.vramTotalBytes = bytes(cells.total);
            gpu.cards.push_back(std::move(card));
        }
        reading.parts.setPart(std::optional(std::move(gpu)));
    }

private:
    struct Slots
    {
        SeriesSlot busy, used, total;
    };
    // Sorted by name, so the cards come out in the same order whatever the order of the samples.
    std::map<QString, Slots> m_cards;
};

class RemoteGpuSource : public GpuSource
{
public:
    explicit RemoteGpuSource(const RemoteSystemReader& reader) : m_reader(reader) {}

    // The time span is not used: the figures are those of the reader's latest reply.
    Reading<GpuReading> gpu(std::chrono::nanoseconds) override
    {
        Reading<GpuReading> r = m_reader.serveLatest(&RemoteGpuPart::reading, m_served);
        if (r && r->cards.empty())
            return ReadingFailure::missing(QStringLiteral("no graphics card in the reply"));
        return r;
    }
    // The reply has no clients to look for.
    void watchClients(bool) override {}

private:
    const RemoteSystemReader& m_reader;
    std::uint64_t m_served = 0; // under the reader's lock
};

} // namespace

QLatin1String RemoteGpuPart::families() const
{
    return QLatin1String("node_drm_gpu_busy_percent|node_drm_memory_vram_used_bytes|"
                         "node_drm_memory_vram_size_bytes|node_drm_card_info");
}

bool RemoteGpuPart::reads(QByteArrayView name) const
{
    // The same four names as in families(); a family added to one belongs in the other, and in
    // take() if it carries a figure.
    return name == "node_drm_gpu_busy_percent" || name == "node_drm_memory_vram_used_bytes" ||
           name == "node_drm_memory_vram_size_bytes" || name == "node_drm_card_info";
}

std::unique_ptr<RemotePart::Gathering> RemoteGpuPart::gathering() const
{
    return std::make_unique<GpuGathering>();
}

std::shared_ptr<ReadingSource> RemoteGpuPart::sourceFor(const RemoteSystemReader& reader) const
{
    // The source holds a reference to the reader, which must therefore outlive it.
    return std::make_shared<RemoteGpuSource>(reader);
}

void RemoteGpuPart::fillPast(const NodeReading& reading, PastReading& past) const
{
    std::optional<GpuReading> gpu = RemoteGpuPart::reading(reading);
    if (gpu && gpu->cards.empty())
        gpu.reset();
    past.setPart(std::move(gpu));
}

std::optional<GpuReading> RemoteGpuPart::reading(const NodeReading& reply)
{
    return reply.parts.part<GpuReading>();
}
