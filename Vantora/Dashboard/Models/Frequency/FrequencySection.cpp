// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FrequencySection.h"

#include "FigureText.h"
#include "FrequencySampler.h"
#include "MonitorViewModel.h"

#include <cmath>

// Turns the frequency sampler's snapshot into the box's line of text, the graph's series and a
// list of clocks by processor. follow() ties the sampler's snapshotChanged to read() and adds the
// connection to the caller's list, so the caller has the handle to end it. read() refreshes the
// figures and then the history; each half fetches the snapshot itself and falls back to empty data
// without a monitor.
void FrequencySection::follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections)
{
    connections.push_back(connect(monitor.section<FrequencySampler>(),
                                  &SectionSampler::snapshotChanged, this, &FrequencySection::read));
}

QString FrequencySection::megahertzText(std::optional<double> megahertz)
{
    // Rounds to the nearest whole number: 2399.6 gives "2400 MHz".
    return megahertz ? QStringLiteral("%1 MHz").arg(std::lround(*megahertz))
                     : FigureText::notAvailable();
}

void FrequencySection::read()
{
    readFigures();
    readHistory();
}

void FrequencySection::readFigures()
{
    // A named local, so that the reference below has an empty snapshot to bind to without a
    // monitor.
    const FrequencySnapshot none;
    const FrequencySnapshot& f =
        monitor() ? monitor()->section<FrequencySampler>()->snapshot() : none;
    if (!view().sampled() || !f.available)
        setText(FigureText::notAvailable());
    else
        setText(QStringLiteral("Average: ") + megahertzText(f.averageMegahertz) +
                QStringLiteral("  Highest: ") + megahertzText(f.highestMegahertz));
    setReason(f.available, f.reason);
    // NaN never equals itself, so the list is compared as a list of texts'
    // worth: a processor without a clock reads the same each pass.
    const QList<double>& clocks = f.processorMegahertz;
    // Sizes are compared first and the loop stops at the first difference, so no index runs past
    // the shorter list.
    bool same = clocks.size() == m_processorMegahertz.size();
    for (qsizetype i = 0; same && i < clocks.size(); ++i)
        same = clocks[i] == m_processorMegahertz[i] ||
               (std::isnan(clocks[i]) && std::isnan(m_processorMegahertz[i]));
    if (!same) {
        // Stored before the signal, so that a slot reading the property gets the new list.
        m_processorMegahertz = clocks;
        emit processorMegahertzChanged();
    }
}

void FrequencySection::readHistory()
{
    const QList<Sample> history =
        monitor() ? monitor()->section<FrequencySampler>()->snapshot().history : QList<Sample>();
    SpanBars bars = series(history, {SeriesGroup::Frequency, {}});
    update(m_values, std::move(bars.means), &FrequencySection::valuesChanged);
    update(m_peaks, std::move(bars.peaks), &FrequencySection::peaksChanged);
    update(m_times, timesOf(history), &FrequencySection::timesChanged);
}
