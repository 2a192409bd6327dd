// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HeatSection.h"

#include "FigureText.h"
#include "HeatSampler.h"
#include "MonitorViewModel.h"

// Shows the heat sampler's snapshot as a line, a tooltip and a graph, and sends the user's choice
// of sensor the other way. The choice reaches the sampler through choose(), when it changes and
// again in follow(); the snapshot then says which sensor is shown and gives its history. Each new
// snapshot runs read(), which refreshes the menu's entries first, then the figures, then the
// graph.
HeatSection::HeatSection(QObject* parent)
    : HardwareSection(parent), m_choice(QStringLiteral("temperatures/sensor"), QString(),
                                        QStringLiteral("Hottest"), QStringLiteral(" (gone)"))
{
    connect(&m_choice, &NamedChoice::nameChanged, this, &HeatSection::passChoiceOn);
}

void HeatSection::passChoiceOn()
{
    // Without a monitor nothing is sent; follow() passes the kept choice on when one arrives.
    if (Vantora* m = monitor())
        m->section<HeatSampler>()->choose(m_choice.name());
}

QString HeatSection::celsiusText(std::optional<double> celsius)
{
    return celsius ? QString::number(*celsius, 'f', 1) + QStringLiteral(" °C")
                   : FigureText::notAvailable();
}

void HeatSection::follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections)
{
    connections.push_back(connect(monitor.section<HeatSampler>(), &SectionSampler::snapshotChanged,
                                  this, &HeatSection::read));
    monitor.section<HeatSampler>()->choose(m_choice.name());
}

void HeatSection::read()
{
    const HeatSnapshot none;
    const HeatSnapshot& heat = monitor() ? monitor()->section<HeatSampler>()->snapshot() : none;
    QStringList keys, names;
    for (const HeatSnapshot::Sensor& s : heat.sensors) {
        keys.append(s.key);
        names.append(s.name);
    }
    // A key is chip|device|label: a sensor that is gone reads "chip label".
    const QStringList parts = m_choice.name().split(QLatin1Char('|'));
    // "k10temp|dev0|Tctl" gives "k10temp Tctl". The empty name that stands for "Hottest" splits
    // into a single part, so it gets no such text.
    m_choice.setGoneText(parts.size() >= 3 ? parts.first() + QLatin1Char(' ') + parts.last()
                                           : QString());
    m_choice.setNames(keys, names);
    readFigures();
    readHistory();
}

void HeatSection::readFigures()
{
    const HeatSnapshot none;
    const HeatSnapshot& heat = monitor() ? monitor()->section<HeatSampler>()->snapshot() : none;
    if (!view().sampled() || !heat.available) {
        setText(FigureText::notAvailable());
    } else if (heat.shownName.isEmpty()) {
        // The sampler can be available and still name no sensor to show; without this case the
        // line would start with a bare colon.
        setText(FigureText::notAvailable());
    } else {
        QString line = heat.shownName + QStringLiteral(": ") + celsiusText(heat.celsius);
        // The margin is added only where the snapshot has one, so a sensor without it shows its
        // temperature alone.
        if (heat.marginCelsius)
            line += QStringLiteral("  ") + QString::number(*heat.marginCelsius, 'f', 1) +
                    QStringLiteral(" °C to critical");
        setText(line);
    }
    setReason(heat.available, heat.reason);

    // Built whatever the line above says, so the tooltip lists each sensor and then each fan in
    // the snapshot. One without a reading keeps its place as "Not available".
    QStringList lines;
    for (const HeatSnapshot::Sensor& s : heat.sensors) {
        QString line = s.name + QStringLiteral(": ") + celsiusText(s.celsius);
        // The 0 is the field width, meaning no padding, and the 1 the number of decimals: 95 reads
        // "95.0".
        if (s.criticalCelsius)
            line += QStringLiteral(" (critical %1 °C)").arg(*s.criticalCelsius, 0, 'f', 1);
        lines.append(line);
    }
    for (const HeatSnapshot::Fan& f : heat.fans)
        lines.append(f.name + QStringLiteral(": ") +
                     (f.rpm ? QStringLiteral("%1 RPM").arg(*f.rpm) : FigureText::notAvailable()));
    setDetailText(lines.join(QLatin1Char('\n')));
}

void HeatSection::readHistory()
{
    const HeatSnapshot none;
    const HeatSnapshot& heat = monitor() ? monitor()->section<HeatSampler>()->snapshot() : none;
    // The bars and the times are both made from this list, so they describe the same sensor's
    // readings.
    const QList<Sample>& history = heat.shownHistory();
    SpanBars bars = series(history, {SeriesGroup::Temperature, heat.historyKey});
    update(m_values, std::move(bars.means), &HeatSection::valuesChanged);
    update(m_peaks, std::move(bars.peaks), &HeatSection::peaksChanged);
    update(m_times, timesOf(history), &HeatSection::timesChanged);
}
