// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GroupTopsText.h"

#include "FigureText.h"
#include "GroupsSampler.h"
#include "GroupsSection.h"
#include "MonitorViewModel.h"
#include "SeriesMath.h"
#include "SeriesSpans.h"
#include "Vantora.h"

#include <cmath>

// Answers which groups of processes led a figure at one bar of a graph. at() looks for the groups
// sampler among the monitor's sections, then takes one of two ways: on span 0 it finds the kept
// pass by its time, on a longer span it works the tops out from the span history by the bar's age.
// Both ways end in name and value pairs, which are made into text at the end.
void GroupTopsText::setView(MonitorViewModel* view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

QStringList GroupTopsText::at(int figure, int age, double timeMs) const
{
    // The figure arrives as a plain int, so its range is checked before the cast to GroupFigure
    // below.
    if (!m_view || !m_view->monitor() || figure < 0 || figure >= groupFigureCount || age < 0)
        return {};
    const Vantora& monitor = *m_view->monitor();
    const GroupsSampler* sampler = nullptr;
    for (SectionSampler* section : monitor.sections()) {
        if (const auto* groups = qobject_cast<const GroupsSampler*>(section))
            sampler = groups;
    }
    if (!sampler)
        return {};
    const auto f = static_cast<GroupFigure>(figure);

    QList<NamedFigure> tops;
    const int span = m_view->span();
    if (span == 0) {
        if (!std::isfinite(timeMs))
            return {};
        // Both times are rounded to whole milliseconds, so a fraction cannot spoil the match.
        const auto wanted = static_cast<qint64>(std::llround(timeMs));
        const QList<GroupTops>& kept = sampler->snapshot().tops;
        for (auto it = kept.crbegin(); it != kept.crend(); ++it) {
            const qint64 ms = std::llround(SeriesMath::msSinceEpoch(it->wall));
            if (ms == wanted) {
                tops = (*it)[f];
                break;
            }
            // Relies on the passes being kept oldest first: with 1000, 2000 and 3000 kept and 2500
            // wanted, the search ends at 2000 with no tops.
            if (ms < wanted)
                break;
        }
    } else {
        const SpanHistory& spans = monitor.spans();
        if (!spans.hasReadings())
            return {};
        // Span 0 has no ring, so span 1 is ring 0. With the newest reading at index 120, an age of
        // 3 gives 117.
        const int ring = span - 1;
        const qint64 index = SeriesSpans::indexAt(ring, spans.newest()) - age;
        tops = GroupsSampler::topsOver(spans, f, ring, index);
    }

    const bool rate = f == GroupFigure::DiskRead || f == GroupFigure::DiskWrite;
    QStringList out;
    for (const NamedFigure& top : tops) {
        out.append(top.name + QLatin1Char(' ') +
                   (rate
                        ? FigureText::rate(static_cast<quint64>(top.value), m_view->bitsPerSecond())
                        : GroupsSection::shareText(top.value)));
    }
    return out;
}
