// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GroupsSection.h"

#include "FigureText.h"
#include "GroupsSampler.h"
#include "MonitorViewModel.h"
#include "SeriesMath.h"
#include "Vantora.h"

#include <algorithm>
#include <cmath>

namespace {

// Makes the rows and the count line of the groups box from the groups sampler's snapshot. These
// three names serve both as the entries of the choice and as the values readHistory() compares to
// pick its sort column. A new snapshot runs read(), which refreshes the line and the rows; a new
// choice or a change of rates rebuilds the rows alone. In the other direction, the watched flag
// goes to the sampler to switch its scan of processes on or off.
const QString byCpu = QStringLiteral("CPU");
const QString byMemory = QStringLiteral("Memory");
const QString byDisk = QStringLiteral("Disk");

// Searches the sections by type and gives the first match, or null without a monitor or a groups
// sampler, so callers must check the result.
GroupsSampler* samplerOf(Vantora* monitor)
{
    if (!monitor)
        return nullptr;
    for (SectionSampler* section : monitor->sections()) {
        if (auto* groups = qobject_cast<GroupsSampler*>(section))
            return groups;
    }
    return nullptr;
}

} // namespace

GroupsSection::GroupsSection(QObject* parent)
    : SectionModel(parent),
      m_choice(QStringLiteral("groups/order"), byCpu, QString(), QStringLiteral(" (gone)"))
{
    m_choice.setNames({byCpu, byMemory, byDisk});
    // Only the rows depend on the chosen column, so the count line is not read again.
    connect(&m_choice, &NamedChoice::nameChanged, this, &GroupsSection::readHistory);
}

QString GroupsSection::shareText(double percent)
{
    // Written as a negation so that NaN, which fails every comparison, also gives "0%", as do
    // negative values.
    if (!(percent > 0.0))
        return QStringLiteral("0%");
    const QLocale locale;
    // The limit is 9.95 because one decimal would round anything above it to "10.0": 9.94 gives
    // "9.9%" and 9.96 gives "10%".
    return (percent < 9.95 ? locale.toString(percent, 'f', 1)
                           : locale.toString(static_cast<qint64>(std::lround(percent)))) +
           QLatin1Char('%');
}

void GroupsSection::setWatched(bool watched)
{
    if (watched == m_watched)
        return;
    m_watched = watched;
    tellSampler();
    emit watchedChanged();
}

void GroupsSection::tellSampler()
{
    // Without a view model or a sampler the flag just stays in m_watched, and follow() hands it
    // over later.
    if (GroupsSampler* sampler = samplerOf(viewModel() ? monitor() : nullptr))
        sampler->setScanProcesses(m_watched);
}

void GroupsSection::follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections)
{
    GroupsSampler* sampler = samplerOf(&monitor);
    if (!sampler)
        return;
    sampler->setScanProcesses(m_watched);
    connections.push_back(
        connect(sampler, &SectionSampler::snapshotChanged, this, &GroupsSection::read));
}

void GroupsSection::read()
{
    readFigures();
    readHistory();
}

// The disk texts are made in bits or bytes while the rows are built, so a change of unit needs the
// rows again but not the count line.
void GroupsSection::readRates()
{
    readHistory();
}

void GroupsSection::readFigures()
{
    const GroupsSnapshot none;
    const GroupsSampler* sampler = samplerOf(monitor());
    const GroupsSnapshot& groups = sampler ? sampler->snapshot() : none;
    // Until the view has sampled, an unavailable snapshot is not reported as such but falls
    // through to the count.
    if (view().sampled() && !groups.available)
        setText(QStringLiteral("Not available on this system"));
    else if (groups.groups.size() == 1)
        setText(QStringLiteral("1 app or service"));
    else
        setText(QStringLiteral("%1 apps and services").arg(groups.groups.size()));
    setReason(groups.available, groups.reason);
    update(m_shown, groups.kept, &GroupsSection::shownChanged);
}

void GroupsSection::readHistory()
{
    const GroupsSnapshot none;
    const GroupsSampler* sampler = samplerOf(monitor());
    const GroupsSnapshot& groups = sampler ? sampler->snapshot() : none;
    const bool bits = view().bitsPerSecond();

    // The first five by the chosen column, the snapshot's order (by CPU)
    // breaking ties.
    QList<const GroupFigures*> order;
    // Holds pointers into the snapshot, so sorting moves no figures; they are used only within
    // this call.
    order.reserve(groups.groups.size());
    for (const GroupFigures& g : groups.groups)
        order.append(&g);
    const QString& by = m_choice.name();
    // A missing memory or disk figure ranks as 0, though its row still shows a dash.
    const auto key = [&](const GroupFigures* g) -> double {
        if (by == byMemory)
            return static_cast<double>(g->memoryBytes.value_or(0));
        if (by == byDisk)
            return g->ioRate().value_or(0.0);
        return g->cpu;
    };
    // Keeps the sort's middle within the list: 3 groups give 3 rows, 8 give 5.
    const qsizetype shown = std::min<qsizetype>(rowCount, order.size());
    // Only the first rows are put in order; the rest stay unsorted and are not read.
    std::partial_sort(order.begin(), order.begin() + shown, order.end(),
                      [&](const GroupFigures* a, const GroupFigures* b) {
                          const double ka = key(a), kb = key(b);
                          // With no disk activity in either, a group at 4% CPU comes before one at
                          // 2%. Full equality gives false both ways, as the sort requires.
                          return ka != kb ? ka > kb : a->cpu > b->cpu;
                      });

    QVariantList rows;
    for (qsizetype i = 0; i < shown; ++i) {
        const GroupFigures& g = *order[i];
        const QString cpu = shareText(g.cpu);
        const QString memory =
            g.memoryBytes ? Vantora::humanReadableBytes(*g.memoryBytes) : QStringLiteral("–");
        const std::optional<double> io = g.ioRate();
        const QString disk =
            io ? FigureText::rate(static_cast<quint64>(*io), bits) : QStringLiteral("–");
        // The spoken text leaves out a missing figure instead of having the dash read aloud.
        QString spoken = g.name + QStringLiteral(", CPU ") + cpu;
        if (g.memoryBytes)
            spoken += QStringLiteral(", memory ") + memory;
        if (io)
            spoken += QStringLiteral(", disk ") + disk;
        rows.append(QVariantMap{
            {QStringLiteral("key"), QString::fromUtf8(g.key)},
            {QStringLiteral("name"), g.name},
            {QStringLiteral("iconName"), g.iconName},
            {QStringLiteral("cpuText"), cpu},
            {QStringLiteral("memoryText"), memory},
            {QStringLiteral("ioText"), disk},
            {QStringLiteral("spoken"), spoken},
            {QStringLiteral("cpuValues"), QVariant::fromValue(g.cpuHistory)},
            {QStringLiteral("cpuTop"), SeriesMath::shareTop(g.cpuHistory, {})},
        });
    }
    update(m_rows, std::move(rows), &GroupsSection::rowsChanged);
}
