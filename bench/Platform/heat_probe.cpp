// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints what the heat, clock, power and GPU readers give for a tree of
// sysfs and procfs (the fixtures, or / for this machine), one figure a line
// in the kernel's own units, tab-separated, for heat-check.sh to set beside
// node_exporter's figures:
//
//   temp  CHIP LABEL  m°C | !reason      fan   CHIP LABEL  RPM | !reason
//   crit  CHIP LABEL  m°C                zone  TYPE N      m°C
//   freq  CPU  kHz                       supply NAME FIELD value (µ-units)
//   gpu   CARD FIELD  value              hottest CHIP LABEL
//
//   heat_probe [--passes N] [SYSFS-ROOT [PROCFS-ROOT]]
//
// --passes N reads N times and prints the last, for a count of the files
// that the later passes open (strace -e trace=open,openat).

#include "CpuFrequencyReader.h"
#include "GpuReader.h"
#include "HwmonReader.h"
#include "PowerSupplyReader.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

namespace {

template <typename T> QString figure(const Reading<T>& r)
{
    return r ? QString::number(*r) : QLatin1Char('!') + r.reason();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    int passes = 1;
    if (args.size() > 2 && args[1] == QLatin1String("--passes")) {
        passes = std::max(1, args[2].toInt());
        args.remove(1, 2);
    }
    const QString sys = args.size() > 1 ? args[1] : QStringLiteral("/sys");
    const QString proc = args.size() > 2 ? args[2] : QStringLiteral("/proc");
    QTextStream out(stdout);

    HwmonReader hwmon(sys);
    CpuFrequencyReader cpufreq(sys);
    PowerSupplyReader supplies(sys);
    GpuReader gpus(sys, proc);
    const auto now = [] { return std::chrono::steady_clock::now().time_since_epoch(); };
    for (int i = 1; i < passes; ++i) {
        hwmon.read();
        cpufreq.read();
        supplies.read();
        gpus.read(now());
    }
    if (const auto heat = hwmon.read()) {
        for (const TemperatureSensor& s : heat->sensors) {
            if (s.thermalZone)
                out << "zone\t" << s.chip << '\t' << s.label.mid(5) << '\t'
                    << figure(s.millidegrees) << '\n';
            else
                out << "temp\t" << s.name() << '\t' << figure(s.millidegrees) << '\n';
            if (s.criticalMillidegrees && !s.thermalZone)
                out << "crit\t" << s.name() << '\t' << *s.criticalMillidegrees << '\n';
        }
        for (const FanSensor& f : heat->fans)
            out << "fan\t" << f.name() << '\t' << figure(f.rpm) << '\n';
        if (const TemperatureSensor* h = heat->hottest())
            out << "hottest\t" << h->name() << '\t' << *h->millidegrees << '\n';
    } else {
        out << "heat\t!" << heat.reason() << '\n';
    }

    if (const auto clock = cpufreq.read()) {
        for (const FrequencyPolicy& p : clock->policies) {
            for (const int cpu : p.processors)
                out << "freq\t" << cpu << '\t' << figure(p.kilohertz) << '\n';
        }
        out << "freq\taverage MHz\t" << clock->averageMegahertz().value_or(0) << '\n';
        out << "freq\thighest MHz\t" << clock->highestMegahertz().value_or(0) << '\n';
    } else {
        out << "freq\t!" << clock.reason() << '\n';
    }

    if (const auto power = supplies.read()) {
        for (const PowerSupply& s : power->supplies) {
            const auto field = [&](const char* name, const auto& value) {
                if (value)
                    out << "supply\t" << s.name << '\t' << name << '\t' << qint64(*value) << '\n';
            };
            out << "supply\t" << s.name << "\ttype\t" << s.type << '\n';
            if (!s.status.isEmpty())
                out << "supply\t" << s.name << "\tstatus\t" << s.status << '\n';
            field("online", s.online);
            field("capacity", s.capacityPercent);
            field("power_now", s.powerMicrowatts);
            field("current_now", s.currentMicroamps);
            field("voltage_now", s.voltageMicrovolts);
            field("energy_now", s.energyNowMicrowattHours);
            field("energy_full", s.energyFullMicrowattHours);
            field("charge_now", s.chargeNowMicroampHours);
            field("charge_full", s.chargeFullMicroampHours);
            field("seconds_to_empty", s.secondsToEmpty);
            field("seconds_to_full", s.secondsToFull);
            if (s.watts)
                out << "supply\t" << s.name << "\twatts\t" << QString::number(*s.watts, 'g', 12)
                    << '\n';
        }
        out << "supply\tmains only\t" << (power->mainsOnly() ? "yes" : "no") << '\n';
    } else {
        out << "supply\t!" << power.reason() << '\n';
    }

    if (const auto gpu = gpus.read(now())) {
        for (const GpuCard& c : gpu->cards) {
            out << "gpu\t" << c.card << "\tdriver\t" << c.driver << '\n';
            out << "gpu\t" << c.card << "\tbusy_percent\t" << figure(c.busyPercent) << '\n';
            out << "gpu\t" << c.card << "\tvram_used\t" << figure(c.vramUsedBytes) << '\n';
            out << "gpu\t" << c.card << "\tvram_total\t" << figure(c.vramTotalBytes) << '\n';
        }
        for (const GpuClient& c : gpu->clients)
            out << "gpu client\t" << c.pid << '\t' << c.driver << '/' << c.clientId << '\n';
    } else {
        out << "gpu\t!" << gpu.reason() << '\n';
    }
    return 0;
}
