// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PressureSection.h"

#include "FigureText.h"
#include "MonitorViewModel.h"
#include "PressureSampler.h"
#include "SeriesMath.h"

#include <cmath>

namespace {

// A share as a whole percentage: "12%".
QString percentText(double percent)
{
    // Halves round away from zero: 12.5 gives "13%", and 0.4 gives "0%".
    return QString::number(std::lround(percent)) + QLatin1Char('%');
}

} // namespace

// The connection goes into the caller's list; the section keeps no handle of its own to it.
void PressureSection::follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections)
{
    connections.push_back(connect(monitor.section<PressureSampler>(),
                                  &SectionSampler::snapshotChanged, this, &PressureSection::read));
}

void PressureSection::read()
{
    readFigures();
    readHistory();
}

void PressureSection::readFigures()
{
    // Stands in while there is no monitor. It is declared first because the reference below may be
    // bound to it for the rest of the method.
    const PressureSnapshot none;
    const PressureSnapshot& pressure =
        monitor() ? monitor()->section<PressureSampler>()->snapshot() : none;
    // Another machine's reply without pressure says nothing of that
    // system: plainly "Not available", with the reply's reason beside it.
    if (view().sampled() && !pressure.available)
        setText(pressure.remote ? FigureText::notAvailable()
                                : QStringLiteral("Not available on this system"));
    else
        setText(QStringLiteral("CPU: %1  Memory: %2  I/O: %3")
                    .arg(percentText(pressure.cpu), percentText(pressure.memory),
                         percentText(pressure.io)));
    // Before the first reading the shares are printed even if the snapshot is not available, and
    // setReason() then leaves the reason empty.
    setReason(pressure.available, pressure.reason);
}

void PressureSection::readHistory()
{
    const PressureSnapshot none;
    const PressureSnapshot& pressure =
        monitor() ? monitor()->section<PressureSampler>()->snapshot() : none;
    // On span 0 each series holds the history's own values and no peaks; on a longer span it holds
    // the intervals' means and peaks.
    SpanBars cpu = series(pressure.cpuHistory, {SeriesGroup::CpuPressure, {}});
    SpanBars memory = series(pressure.memoryHistory, {SeriesGroup::MemoryPressure, {}});
    SpanBars io = series(pressure.ioHistory, {SeriesGroup::IoPressure, {}});
    // The tops are worked out before the lists are moved into the fields below: after the moves,
    // shareTop() would read lists that have been emptied. A graph is also told of its new top
    // before its new values.
    update(m_cpuTop, SeriesMath::shareTop(cpu.means, cpu.peaks), &PressureSection::cpuTopChanged);
    update(m_memoryTop, SeriesMath::shareTop(memory.means, memory.peaks),
           &PressureSection::memoryTopChanged);
    update(m_ioTop, SeriesMath::shareTop(io.means, io.peaks), &PressureSection::ioTopChanged);
    update(m_cpuValues, std::move(cpu.means), &PressureSection::cpuValuesChanged);
    update(m_cpuPeaks, std::move(cpu.peaks), &PressureSection::cpuPeaksChanged);
    update(m_memoryValues, std::move(memory.means), &PressureSection::memoryValuesChanged);
    update(m_memoryPeaks, std::move(memory.peaks), &PressureSection::memoryPeaksChanged);
    update(m_ioValues, std::move(io.means), &PressureSection::ioValuesChanged);
    update(m_ioPeaks, std::move(io.peaks), &PressureSection::ioPeaksChanged);
    // One list of times serves all three graphs. It is taken from the CPU history, which relies on
    // the three shares being sampled together, so that value i of each has the same time.
    update(m_times, timesOf(pressure.cpuHistory), &PressureSection::timesChanged);
}
