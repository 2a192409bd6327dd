// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RemoteFrequencyPart.h"

#include "FrequencySource.h"
#include "NodeReading.h"
#include "PastReading.h"
#include "PrometheusTextParser.h"
#include "RemoteSystemReader.h"
#include "SeriesSlot.h"

#include <cmath>
#include <map>

namespace {

// Turns the processor clock samples of a node_exporter reply into one policy per processor and
// serves them as a frequency source. The gathering takes samples one at a time, and finish()
// stores the result in the NodeReading. From there reading() hands it to the live source, by way
// of the reader, and to fillPast(). A reply without clocks still stores an empty part, which the
// source reports as missing and fillPast() as no part.
class FrequencyGathering : public RemotePart::Gathering
{
public:
    QString take(const ScrapeSample& s) override
    {
        if (!s.labels.cpu)
            return {};
        bool ok = false;
        // A label of "12" gives processor 12; text that is not a whole number, or a number below
        // 0, is passed over.
        const int cpu = QByteArray(s.labels.cpu->data(), s.labels.cpu->size()).toInt(&ok);
        if (!ok || cpu < 0)
            return {};
        auto it = m_hertz.find(cpu);
        if (it == m_hertz.end()) {
            // The limit is tested for a processor not seen before; samples for those already held
            // still go in. The returned word names what there was too much of.
            if (m_hertz.size() == PrometheusTextParser::maxDevices)
                return QStringLiteral("processors");
            it = m_hertz.emplace(cpu, SeriesSlot{}).first;
        }
        it->second.offer(s.value);
        return {};
    }

    void finish(NodeReading& reading) override
    {
        FrequencyReading clock;
        for (const auto& [cpu, slot] : m_hertz) {
            FrequencyPolicy p;
            p.policy = cpu;
            p.processors = {cpu};
            // Hertz to kilohertz: 3400000000 becomes 3400000. The bound keeps huge values out of
            // llround(), and NaN, which compares false, ends up as a failure too.
            if (const std::optional<double> hertz = slot.value(); hertz && *hertz < 1e15)
                p.kilohertz = qint64(std::llround(*hertz / 1000.0));
            else
                p.kilohertz = ReadingFailure::failed(QStringLiteral("not a clock"));
            clock.policies.push_back(std::move(p));
        }
        reading.parts.setPart(std::optional(std::move(clock)));
    }

private:
    std::map<int, SeriesSlot> m_hertz;
};

class RemoteFrequencySource : public FrequencySource
{
public:
    explicit RemoteFrequencySource(const RemoteSystemReader& reader) : m_reader(reader) {}

    Reading<FrequencyReading> frequency() override
    {
        Reading<FrequencyReading> r = m_reader.serveLatest(&RemoteFrequencyPart::reading, m_served);
        if (r && r->policies.empty())
            return ReadingFailure::missing(QStringLiteral("no processor clock in the reply"));
        return r;
    }

private:
    const RemoteSystemReader& m_reader;
    std::uint64_t m_served = 0; // under the reader's lock
};

} // namespace

QLatin1String RemoteFrequencyPart::families() const
{
    return QLatin1String("node_cpu_scaling_frequency_hertz");
}

bool RemoteFrequencyPart::reads(QByteArrayView name) const
{
    return name == "node_cpu_scaling_frequency_hertz";
}

std::unique_ptr<RemotePart::Gathering> RemoteFrequencyPart::gathering() const
{
    return std::make_unique<FrequencyGathering>();
}

std::shared_ptr<ReadingSource>
RemoteFrequencyPart::sourceFor(const RemoteSystemReader& reader) const
{
    // The source keeps a reference, so the reader must outlive it.
    return std::make_shared<RemoteFrequencySource>(reader);
}

void RemoteFrequencyPart::fillPast(const NodeReading& reading, PastReading& past) const
{
    // The parameter hides the static method of the same name, so the call has to be qualified.
    std::optional<FrequencyReading> clock = RemoteFrequencyPart::reading(reading);
    if (clock && clock->policies.empty())
        clock.reset();
    past.setPart(std::move(clock));
}

std::optional<FrequencyReading> RemoteFrequencyPart::reading(const NodeReading& reply)
{
    return reply.parts.part<FrequencyReading>();
}
