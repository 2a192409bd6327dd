// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GroupsSampler.h"

#include "GroupsSource.h"

#include "BoundedHistory.h"
#include "LogCategories.h"
#include "Rates.h"
#include "SamplingPace.h"
#include "SectionPass.h"
#include "SpanHistory.h"
#include "SystemReader.h"

#include <algorithm>
#include <cmath>

namespace {

// A finite share within 0–100, 0 for anything else.
double percent(double value)
{
    // The test comes first because std::clamp lets NaN through and would turn an infinity into one
    // of the bounds; here both become 0, while 130 becomes 100.
    return std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0;
}

// How far a cumulative figure moved between two readings; nothing unless
// both have it.
std::optional<double> moved(const Reading<quint64>& now, const Reading<quint64>& before)
{
    if (!now || !before)
        return std::nullopt;
    return static_cast<double>(Rates::counterDelta(*now, *before));
}

// The machine's series beside which a figure's groups are ranked.
SeriesKey machineSeries(GroupFigure figure)
{
    switch (figure) {
    case GroupFigure::Cpu:
        return {SeriesGroup::Cpu, {}};
    case GroupFigure::Memory:
        return {SeriesGroup::Memory, {}};
    case GroupFigure::DiskRead:
        return {SeriesGroup::DiskRead, {}};
    case GroupFigure::DiskWrite:
        return {SeriesGroup::DiskWrite, {}};
    case GroupFigure::CpuPressure:
        return {SeriesGroup::CpuPressure, {}};
    case GroupFigure::MemoryPressure:
        return {SeriesGroup::MemoryPressure, {}};
    case GroupFigure::IoPressure:
        return {SeriesGroup::IoPressure, {}};
    }
    return {SeriesGroup::Cpu, {}};
}

} // namespace

double GroupFigures::figure(GroupFigure f) const
{
    // Unknown figures come out as 0, and the rankings skip whatever is not above 0, so a group
    // never ranks by a figure it lacks.
    switch (f) {
    case GroupFigure::Cpu:
        return cpu;
    case GroupFigure::Memory:
        return memoryShare;
    case GroupFigure::DiskRead:
        return readRate.value_or(0.0);
    case GroupFigure::DiskWrite:
        return writeRate.value_or(0.0);
    case GroupFigure::CpuPressure:
        return cpuPressure.value_or(0.0);
    case GroupFigure::MemoryPressure:
        return memoryPressure.value_or(0.0);
    case GroupFigure::IoPressure:
        return ioPressure.value_or(0.0);
    }
    return 0.0;
}

std::optional<double> GroupFigures::ioRate() const
{
    // One known rate is enough; the missing one then counts as 0.
    if (!readRate && !writeRate)
        return std::nullopt;
    return readRate.value_or(0.0) + writeRate.value_or(0.0);
}

GroupsSampler::GroupsSampler(QObject* parent) : SectionSampler(parent), m_said(vantoraMonitor()) {}

SeriesGroup GroupsSampler::seriesOf(GroupFigure figure)
{
    // This needs the group series in SeriesGroup to follow GroupCpu in the very order of
    // GroupFigure. Reordering either enum alone would file a figure under another one's series.
    return static_cast<SeriesGroup>(static_cast<int>(SeriesGroup::GroupCpu) +
                                    static_cast<int>(figure));
}

GroupsSampler::Reading GroupsSampler::take(const ::Reading<GroupsReading>& groups, int processors,
                                           quint64 physicalBytes, Clock::SteadyTimePoint now)
{
    // Rates are timed by each group's own readAt instead, since a group may be read less often
    // than a pass comes round.
    Q_UNUSED(now);
    Reading r;
    r.available = groups.has_value();
    if (!groups) {
        r.reason = GroupsSnapshot().reason;
        if (!groups.reason().isEmpty())
            r.reason += QStringLiteral(": ") + groups.reason();
        // A reader that keeps no groups (another machine without a process
        // exporter) is no failure to tell of.
        r.kept = !(groups.absent() && groups.failure() == ReadingFailure::notKept());
        // Absence and failure are said under separate names, and recover() below names only the
        // failure, so a reading that succeeds does not make an absence news again.
        if (r.kept)
            m_said.fail(groups.absent() ? QStringLiteral("absent groups")
                                        : QStringLiteral("groups"),
                        r.reason);
        // Forgetting the earlier readings means that no rate spans the gap: the first reading
        // after a failure gives a CPU share of 0 and no rates, as for a new group.
        m_previous.clear();
        return r;
    }
    m_said.recover(QStringLiteral("groups"));

    // The map is built anew at each reading, so groups no longer listed drop out, and one that
    // returns later starts without a base.
    QHash<QByteArray, Previous> next;
    next.reserve(groups->groups.size());
    r.groups.reserve(groups->groups.size());
    for (const GroupReading& g : groups->groups) {
        const auto before = m_previous.constFind(g.key);
        GroupFigures f;
        if (before != m_previous.cend()) {
            // Starting from the earlier figures is what carries the rates over when the group was
            // not read again; the name, icon and memory are renewed below in either case.
            f = before->figures;
        } else {
            f.key = g.key;
            f.kind = g.kind;
        }
        f.name = g.name;
        f.iconName = g.iconName;
        if (g.memoryBytes) {
            f.memoryBytes = *g.memoryBytes;
            // 2 GiB of 16 gives 12.5. With the machine's memory unknown the share is 0, though the
            // bytes are still given.
            f.memoryShare = physicalBytes > 0 ? percent(static_cast<double>(*g.memoryBytes) /
                                                        static_cast<double>(physicalBytes) * 100.0)
                                              : 0.0;
        } else {
            f.memoryBytes.reset();
            f.memoryShare = 0.0;
        }
        // A group not read since its last reading keeps its rates.
        if (before != m_previous.cend() && g.readAt > before->reading.readAt) {
            // Since readAt is strictly later here, the elapsed time is above zero and can be
            // divided by.
            const GroupReading& p = before->reading;
            const double us =
                std::chrono::duration<double, std::micro>(g.readAt - p.readAt).count();
            const double seconds = us / 1e6;
            const auto share = [&](const ::Reading<quint64>& a, const ::Reading<quint64>& b,
                                   double over) -> std::optional<double> {
                const std::optional<double> d = moved(a, b);
                if (!d)
                    return std::nullopt;
                return percent(*d / over * 100.0);
            };
            const auto rate = [&](const ::Reading<quint64>& a,
                                  const ::Reading<quint64>& b) -> std::optional<double> {
                const std::optional<double> d = moved(a, b);
                if (!d)
                    return std::nullopt;
                return static_cast<double>(Rates::rate(static_cast<quint64>(*d), seconds));
            };
            // CPU time is shared over all processors: 3 s used within 2 s on 4 processors is 3 /
            // (2 * 4), or 37.5 percent. A counter missing from either reading makes this 0,
            // whereas the rates and pressures below become unknown, even if an earlier value was
            // carried over.
            f.cpu = processors > 0
                        ? share(g.cpuMicroseconds, p.cpuMicroseconds, us * processors).value_or(0.0)
                        : 0.0;
            f.readRate = rate(g.readBytes, p.readBytes);
            f.writeRate = rate(g.writtenBytes, p.writtenBytes);
            // Pressures are measured against the elapsed time alone, not multiplied by the
            // processors: 0.5 s stalled within 2 s is 25 percent.
            f.cpuPressure = share(g.cpuStallMicroseconds, p.cpuStallMicroseconds, us);
            f.memoryPressure = share(g.memoryStallMicroseconds, p.memoryStallMicroseconds, us);
            f.ioPressure = share(g.ioStallMicroseconds, p.ioStallMicroseconds, us);
            next.insert(g.key, Previous{g, f});
        } else if (before != m_previous.cend()) {
            // The older reading stays as the base, so the next rates start from the counters and
            // time that the current ones ended on. Only the figures, with their fresh memory and
            // name, are replaced.
            next.insert(g.key, Previous{before->reading, f});
        } else {
            next.insert(g.key, Previous{g, f});
        }
        // The branches above have already copied f into next, so it can be moved from here.
        r.groups.append(std::move(f));
    }
    m_previous = std::move(next);
    return r;
}

QList<NamedFigure> GroupsSampler::topsOf(const QList<GroupFigures>& groups, GroupFigure figure,
                                         int count)
{
    QList<NamedFigure> tops;
    tops.reserve(count + 1);
    for (const GroupFigures& g : groups) {
        const double value = g.figure(figure);
        // Written as a negation so that NaN is skipped along with 0 and anything below.
        if (!(value > 0.0))
            continue;
        if (tops.size() == count && !(value > tops.last().value))
            continue;
        // Only a strictly smaller entry gives way, so equal values keep the order of the groups.
        // With a count of 3, the values 5, 9, 5, 7 end as 9, 7, 5: the 7 goes in second and the
        // last 5 falls off.
        auto at = std::find_if(tops.begin(), tops.end(),
                               [&](const NamedFigure& t) { return value > t.value; });
        tops.insert(at, NamedFigure{g.name, value});
        if (tops.size() > count)
            tops.removeLast();
    }
    return tops;
}

QList<NamedFigure> GroupsSampler::topsOver(const SpanHistory& spans, GroupFigure figure, int ring,
                                           qint64 index, int count)
{
    const SeriesGroup group = seriesOf(figure);
    const SeriesSpans* machine = spans.find(machineSeries(figure));
    const SpanBucket whole = machine ? machine->at(ring, index) : SpanBucket{};
    QList<NamedFigure> tops;
    const auto& all = spans.series();
    // The walk needs the keys ordered by group first: a figure's series then lie together, and it
    // can stop at the first key of another group.
    for (auto it = all.lower_bound(SeriesKey{group, {}});
         it != all.end() && it->first.group == group; ++it) {
        const SpanBucket b = it->second.at(ring, index);
        if (b.empty())
            continue;
        // A group has readings only for the passes at which it was kept. If it has 4 that sum to
        // 80 while the machine has 10, its mean is 8, not 20. The larger count is taken so that
        // the group's own serves when the machine's series is missing or shorter.
        const quint32 passes = std::max(b.readings, whole.readings);
        const double mean = b.sum / passes;
        if (!(mean > 0.0))
            continue;
        auto at = std::find_if(tops.begin(), tops.end(),
                               [&](const NamedFigure& t) { return mean > t.value; });
        tops.insert(at, NamedFigure{it->first.name, mean});
        if (tops.size() > count)
            tops.removeLast();
    }
    return tops;
}

bool GroupsSampler::publish(Reading reading, const PassTime& time, SpanHistory& spans)
{
    bool changed = false;
    if (reading.available != m_snapshot.available || reading.reason != m_snapshot.reason ||
        reading.kept != m_snapshot.kept) {
        m_snapshot.available = reading.available;
        m_snapshot.kept = reading.kept;
        m_snapshot.reason = reading.reason;
        changed = true;
    }
    if (!reading.available) {
        if (!m_snapshot.groups.isEmpty()) {
            // The CPU histories live inside the groups and go with them, while the tops of earlier
            // passes stay.
            m_snapshot.groups.clear();
            changed = true;
        }
        return changed;
    }

    // Each group's CPU history goes on from the one published before.
    QHash<QByteArray, QList<double>> histories;
    histories.reserve(m_snapshot.groups.size());
    // The histories are moved out of the old groups, which is fine only because the whole list is
    // replaced further down, with no return in between.
    for (GroupFigures& g : m_snapshot.groups)
        histories.insert(g.key, std::move(g.cpuHistory));
    for (GroupFigures& g : reading.groups) {
        // A new group gets an empty list here, and the histories of groups that are gone are left
        // in the map and dropped with it. A group that was not read again still gets a point, its
        // carried share, so its history keeps pace with the passes.
        g.cpuHistory = histories.take(g.key);
        BoundedHistory::append(g.cpuHistory, g.cpu, SamplingPace::maxHistory);
    }
    // The sort is stable so that groups of equal share, such as the idle ones at 0, keep the
    // reading's order.
    std::stable_sort(reading.groups.begin(), reading.groups.end(),
                     [](const GroupFigures& a, const GroupFigures& b) { return a.cpu > b.cpu; });
    m_snapshot.groups = std::move(reading.groups);

    GroupTops tops;
    tops.wall = time.wall;
    // The loop casts plain numbers to the enum, so groupFigureCount has to grow with GroupFigure
    // or a new figure gets no tops.
    for (int f = 0; f < groupFigureCount; ++f) {
        const auto figure = static_cast<GroupFigure>(f);
        const QList<NamedFigure> kept = topsOf(m_snapshot.groups, figure, topKept);
        // All the kept groups go into the spans, not just the few that are named, so a group that
        // is often fourth can still come out on top over a longer interval.
        for (const NamedFigure& top : kept)
            spans.add({seriesOf(figure), top.name}, time.at, top.value);
        tops.of[static_cast<std::size_t>(f)] = kept.mid(0, topNamed);
    }
    BoundedHistory::append(m_snapshot.tops, std::move(tops), SamplingPace::maxHistory);
    return true;
}

void GroupsSampler::take(const SectionPass& pass)
{
    GroupsSource* source = pass.reader.source<GroupsSource>();
    if (!source) {
        // The zeros are never used: without a reading, take() returns before it looks at
        // processors or memory.
        m_pending.push(take(ReadingFailure::notKept(), 0, 0, pass.now));
        return;
    }
    const quint64 physical = pass.memory ? pass.memory->physicalBytes : 0;
    m_pending.push(
        take(source->groups(pass.now, scanProcesses()), source->processors(), physical, pass.now));
}

bool GroupsSampler::takePast(const PastReading& past, Clock::SteadyTimePoint at, bool keep)
{
    // Another machine's past holds no groups: they start with the live
    // readings.
    Q_UNUSED(past);
    Q_UNUSED(at);
    Q_UNUSED(keep);
    return false;
}

bool GroupsSampler::publishNext(const PassTime& time, SpanHistory& spans)
{
    // Not const, unlike in a section that only reads its entry: publish() takes the reading by
    // value and sorts and moves its groups, so moving it in saves copying the list.
    std::optional<Reading> r = m_pending.takeOldest();
    return r && publish(std::move(*r), time, spans);
}
