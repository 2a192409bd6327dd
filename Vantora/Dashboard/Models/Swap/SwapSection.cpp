// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SwapSection.h"

#include "MonitorViewModel.h"
#include "SwapSampler.h"

void SwapSection::follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections)
{
    // The connection goes into the caller's list, for the caller to cut. One signal stands for the
    // whole snapshot, so it leads to read(), which renews figures and history together.
    connections.push_back(connect(monitor.section<SwapSampler>(), &SectionSampler::snapshotChanged,
                                  this, &SwapSection::read));
}

void SwapSection::read()
{
    readFigures();
    readHistory();
}

void SwapSection::readFigures()
{
    // Before a first reading, noSwap stays false and no reason is given. The code after this
    // branch uses monitor() unchecked, so it relies on sampled() being false when there is no
    // monitor.
    if (!view().sampled()) {
        setText(m_capacity.text(0, 0, 0));
        setReason(true, {});
        update(m_noSwap, false, &SwapSection::noSwapChanged);
        return;
    }
    const SwapSnapshot& swap = monitor()->section<SwapSampler>()->snapshot();
    // A total of 0 counts as no swap only in an available reading.
    update(m_noSwap, swap.available && swap.total == 0, &SwapSection::noSwapChanged);
    setText(swap.total == 0 ? QStringLiteral("No swap space")
                            : m_capacity.text(swap.used, swap.free, swap.total));
    setReason(swap.available, swap.reason);
}

void SwapSection::readHistory()
{
    // Checks for a monitor itself, as it does not ask sampled() first.
    const QList<Sample> history =
        monitor() ? monitor()->section<SwapSampler>()->snapshot().history : QList<Sample>();
    SpanBars bars = series(history, {SeriesGroup::Swap, {}});
    update(m_values, std::move(bars.means), &SwapSection::valuesChanged);
    update(m_peaks, std::move(bars.peaks), &SwapSection::peaksChanged);
    update(m_times, timesOf(history), &SwapSection::timesChanged);
}
