// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GpuSection.h"

#include "FigureText.h"
#include "GpuSampler.h"
#include "MonitorViewModel.h"

#include <cmath>

// Turns the GPU sampler's snapshot into the box's line, its tooltip and the graph's series, and
// tells the sampler whether the box is shown. That flag is kept here and passed on when it
// changes, if there is a monitor; follow() passes it again to the monitor it is given, so a flag
// set earlier is not lost. After that each snapshotChanged runs read().
void GpuSection::setShown(bool shown)
{
    if (!update(m_shown, shown, &GpuSection::shownChanged))
        return;
    if (Vantora* m = monitor())
        m->section<GpuSampler>()->setShown(shown);
}

void GpuSection::follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections)
{
    connections.push_back(connect(monitor.section<GpuSampler>(), &SectionSampler::snapshotChanged,
                                  this, &GpuSection::read));
    monitor.section<GpuSampler>()->setShown(m_shown);
}

void GpuSection::read()
{
    readFigures();
    readHistory();
}

void GpuSection::readFigures()
{
    const GpuSnapshot none;
    const GpuSnapshot& gpu = monitor() ? monitor()->section<GpuSampler>()->snapshot() : none;
    if (!view().sampled() || !gpu.available) {
        setText(FigureText::notAvailable());
    } else {
        // A missing busy share does not drop the line: it reads "card0: busy Not available", and
        // the memory part can still follow.
        QString line =
            gpu.card + QStringLiteral(": ") +
            (gpu.busyPercent ? QStringLiteral("%1% busy").arg(std::lround(*gpu.busyPercent))
                             : QStringLiteral("busy ") + FigureText::notAvailable());
        // The total decides whether memory is mentioned; with a total but no used figure the part
        // reads "Not available of 8.00 GiB".
        if (gpu.vramTotalBytes)
            line += QStringLiteral("  Memory: ") +
                    (gpu.vramUsedBytes ? Vantora::humanReadableBytes(quint64(*gpu.vramUsedBytes))
                                       : FigureText::notAvailable()) +
                    QStringLiteral(" of ") +
                    Vantora::humanReadableBytes(quint64(*gpu.vramTotalBytes));
        setText(line);
    }
    setReason(gpu.available, gpu.reason);
    // Set outside the branches above, so a known driver stays in the tooltip even when the line
    // has no figures.
    setDetailText(gpu.driver.isEmpty() ? QString()
                                       : QStringLiteral("%1, driver %2").arg(gpu.card, gpu.driver));
}

void GpuSection::readHistory()
{
    const GpuSnapshot none;
    const GpuSnapshot& gpu = monitor() ? monitor()->section<GpuSampler>()->snapshot() : none;
    SpanBars bars = series(gpu.history, {SeriesGroup::GpuBusy, gpu.card});
    update(m_values, std::move(bars.means), &GpuSection::valuesChanged);
    update(m_peaks, std::move(bars.peaks), &GpuSection::peaksChanged);
    update(m_times, timesOf(gpu.history), &GpuSection::timesChanged);
}
