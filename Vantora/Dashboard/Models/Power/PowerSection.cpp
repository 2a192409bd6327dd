// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PowerSection.h"

#include "FigureText.h"
#include "MonitorViewModel.h"
#include "PowerSampler.h"

// Turns the power sampler's snapshot into the box's line of figures, its reason and battery name,
// and the bars of the charge's history. follow() ties read() to the sampler's announcements, and
// read() runs the two halves, which can also be called alone. Each half fetches the snapshot
// again, so neither depends on the other having run. A view model must be set before either is
// called, since both go through it.
void PowerSection::follow(Vantora& monitor, std::vector<QMetaObject::Connection>& connections)
{
    connections.push_back(connect(monitor.section<PowerSampler>(), &SectionSampler::snapshotChanged,
                                  this, &PowerSection::read));
}

QString PowerSection::durationText(qint64 seconds)
{
    // Half a minute is added before dividing, to round to the nearest minute: 7484 s gives 7514 /
    // 60 = 125, shown as "2 h 5 min", and 29 s gives "0 min".
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

void PowerSection::read()
{
    readFigures();
    readHistory();
}

void PowerSection::readFigures()
{
    const PowerSnapshot none;
    const PowerSnapshot& power = monitor() ? monitor()->section<PowerSampler>()->snapshot() : none;
    QStringList fields;
    if (!view().sampled() || !power.available) {
        fields.append(FigureText::notAvailable());
    } else if (power.mainsOnly) {
        fields.append(QStringLiteral("On mains power"));
    } else {
        fields.append(QStringLiteral("Battery: ") + (power.percent
                                                         ? QStringLiteral("%1%").arg(*power.percent)
                                                         : FigureText::notAvailable()));
        const bool charging = power.status == QLatin1String("Charging");
        const bool discharging = power.status == QLatin1String("Discharging");
        QString state = power.status.isEmpty() ? QString() : power.status;
        // An empty status matches neither direction, so the watts are never appended to an empty
        // state.
        if (power.watts && (charging || discharging))
            state += QStringLiteral(" at %1 W").arg(*power.watts, 0, 'f', 2);
        if (!state.isEmpty())
            fields.append(state);
        if (discharging && power.secondsToEmpty)
            fields.append(durationText(*power.secondsToEmpty) + QStringLiteral(" left"));
        else if (charging && power.secondsToFull)
            fields.append(durationText(*power.secondsToFull) + QStringLiteral(" to full"));
    }
    setText(fields.join(QStringLiteral("  ")));
    setReason(power.available, power.reason);
    setDetailText(power.batteryName.isEmpty()
                      ? QString()
                      : QStringLiteral("Battery %1").arg(power.batteryName));
}

void PowerSection::readHistory()
{
    const QList<Sample> history =
        monitor() ? monitor()->section<PowerSampler>()->snapshot().history : QList<Sample>();
    SpanBars bars = series(history, {SeriesGroup::Battery, {}});
    // Each list is announced as soon as it is set, so a handler of valuesChanged still reads the
    // earlier peaks and times.
    update(m_values, std::move(bars.means), &PowerSection::valuesChanged);
    update(m_peaks, std::move(bars.peaks), &PowerSection::peaksChanged);
    update(m_times, timesOf(history), &PowerSection::timesChanged);
}
