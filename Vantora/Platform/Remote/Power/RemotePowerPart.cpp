// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RemotePowerPart.h"

#include "NodeReading.h"
#include "PastReading.h"
#include "PowerSource.h"
#include "PrometheusTextParser.h"
#include "RemoteSystemReader.h"

#include <cmath>
#include <map>

namespace {

// The figures of a supply, as node_exporter gives them (its units).
enum Field
{
    Capacity,
    Watts,
    Amperes,
    Volts,
    WattHours,
    WattHoursFull,
    AmpereHours,
    AmpereHoursFull,
    Online,
    Present,
    // Not a figure but their number: it sizes Supply::figures, so it has to stay last.
    Fields
};

// Matches the whole suffix, so a metric that isn't in the table gives nothing and take() passes
// over it.
std::optional<Field> fieldOf(QByteArrayView suffix)
{
    static const std::pair<const char*, Field> names[] = {{"capacity", Capacity},
                                                          {"power_watt", Watts},
                                                          {"current_ampere", Amperes},
                                                          {"voltage_volt", Volts},
                                                          {"energy_watthour", WattHours},
                                                          {"energy_full", WattHoursFull},
                                                          {"charge_ampere", AmpereHours},
                                                          {"charge_full", AmpereHoursFull},
                                                          {"online", Online},
                                                          {"present", Present}};
    for (const auto& [name, field] : names) {
        if (suffix == QByteArrayView(name))
            return field;
    }
    return std::nullopt;
}

// What has been gathered of one supply so far. The figures stay in node_exporter's units until
// finish() converts them, and one that never came stays empty.
struct Supply
{
    QString type;
    QString status;
    std::optional<double> figures[Fields];
};

// Collects the samples by supply name and turns them into records only in finish(), because each
// sample carries a single figure and a supply's samples may come in any order.
class PowerGathering : public RemotePart::Gathering
{
public:
    // An empty string means carry on, also for a sample that is ignored; otherwise it names what
    // the reply holds too many of.
    QString take(const ScrapeSample& s) override
    {
        if (!s.labels.powerSupply)
            return {};
        const QString name = QString::fromUtf8(*s.labels.powerSupply);
        auto it = m_supplies.find(name);
        if (it == m_supplies.end()) {
            // Checked only for a name not seen before, so supplies already known still take their
            // figures when the limit is reached.
            if (m_supplies.size() == PrometheusTextParser::maxDevices)
                return QStringLiteral("power supplies");
            it = m_supplies.emplace(name, Supply{}).first;
        }
        // The number is the length of the prefix that reads() tests for. The two change together,
        // and a shorter name must not get here.
        const QByteArrayView suffix = s.name.sliced(18); // past "node_power_supply_"
        if (suffix == "info") {
            if (s.labels.type)
                it->second.type = QString::fromUtf8(*s.labels.type);
            if (s.labels.status)
                it->second.status = QString::fromUtf8(*s.labels.status);
        } else if (const std::optional<Field> field = fieldOf(suffix);
                   field && std::isfinite(s.value)) {
            it->second.figures[*field] = s.value;
        }
        return {};
    }

    void finish(NodeReading& reading) override
    {
        PowerReading power;
        for (const auto& supply : m_supplies) {
            // Named, not bound: the lambdas below take it.
            const auto& name = supply.first;
            const auto& given = supply.second;
            // The type comes only with the info sample, so a supply without one is left out even
            // if it has figures.
            if (given.type.isEmpty())
                continue;
            PowerSupply s;
            s.name = name;
            s.type = given.type;
            s.status = given.status;
            // Converts to millionths: 12.5 volts becomes 12500000 microvolts. The bound on the
            // value keeps the product under 1e18, which fits in a qint64; anything larger counts
            // as absent.
            const auto micro = [&](Field f) -> std::optional<qint64> {
                const std::optional<double>& v = given.figures[f];
                return v && std::abs(*v) < 1e12 ? std::optional<qint64>(std::llround(*v * 1e6))
                                                : std::nullopt;
            };
            // Any value but zero means yes, and a missing figure stays absent instead of reading
            // as no.
            const auto flag = [&](Field f) -> std::optional<bool> {
                const std::optional<double>& v = given.figures[f];
                return v ? std::optional<bool>(*v != 0.0) : std::nullopt;
            };
            // The bound keeps the rounded value within an int; 86.6 becomes 87.
            if (const std::optional<double>& c = given.figures[Capacity]; c && std::abs(*c) < 1e6)
                s.capacityPercent = int(std::lround(*c));
            s.powerMicrowatts = micro(Watts);
            // The sign is dropped, so a current of -1.5 amperes is stored as 1500000 microamperes.
            if (const std::optional<qint64> current = micro(Amperes))
                s.currentMicroamps = std::llabs(*current);
            s.voltageMicrovolts = micro(Volts);
            s.energyNowMicrowattHours = micro(WattHours);
            s.energyFullMicrowattHours = micro(WattHoursFull);
            s.chargeNowMicroampHours = micro(AmpereHours);
            s.chargeFullMicroampHours = micro(AmpereHoursFull);
            s.online = flag(Online);
            s.present = flag(Present);
            s.workOut(std::nullopt, std::nullopt);
            power.supplies.push_back(std::move(s));
        }
        // Set even when no supply was found. power() and fillPast() each test for the empty list
        // themselves.
        reading.parts.setPart(std::optional(std::move(power)));
    }

private:
    std::map<QString, Supply> m_supplies;
};

class RemotePowerSource : public PowerSource
{
public:
    // Holds only a reference, so the reader has to outlive this source.
    explicit RemotePowerSource(const RemoteSystemReader& reader) : m_reader(reader) {}

    Reading<PowerReading> power() override
    {
        Reading<PowerReading> r = m_reader.serveLatest(&RemotePowerPart::reading, m_served);
        // A reply that was read but lists no supply is turned into a missing reading, so callers
        // don't get an empty list as a success.
        if (r && r->supplies.empty())
            return ReadingFailure::missing(QStringLiteral("no power supply in the reply"));
        return r;
    }

private:
    const RemoteSystemReader& m_reader;
    std::uint64_t m_served = 0; // under the reader's lock
};

} // namespace

QLatin1String RemotePowerPart::families() const
{
    // The pattern for the same prefix that reads() tests; a change to one needs the other changed
    // too.
    return QLatin1String("node_power_supply_.+");
}

bool RemotePowerPart::reads(QByteArrayView name) const
{
    return name.startsWith("node_power_supply_");
}

std::unique_ptr<RemotePart::Gathering> RemotePowerPart::gathering() const
{
    return std::make_unique<PowerGathering>();
}

std::shared_ptr<ReadingSource> RemotePowerPart::sourceFor(const RemoteSystemReader& reader) const
{
    return std::make_shared<RemotePowerSource>(reader);
}

void RemotePowerPart::fillPast(const NodeReading& reading, PastReading& past) const
{
    std::optional<PowerReading> power = RemotePowerPart::reading(reading);
    // An empty list is recorded as no power reading at all, in line with what power() reports for
    // the same reply.
    if (power && power->supplies.empty())
        power.reset();
    past.setPart(std::move(power));
}

std::optional<PowerReading> RemotePowerPart::reading(const NodeReading& reply)
{
    return reply.parts.part<PowerReading>();
}
