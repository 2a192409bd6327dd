// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DiskActivitySection.h"

#include "DiskActivitySampler.h"
#include "FigureText.h"
#include "MonitorViewModel.h"
#include "SeriesMath.h"

// Turns the disk sampler's snapshot into the box's line of rates, two graph series and their scale
// texts, for the disk named by m_choice or for all of them. A new snapshot reaches read() through
// the connection made in follow(); it hands the disk names to m_choice first, since the figures
// and history that follow are taken for the name it then holds. A new choice repeats those two
// steps alone. With no monitor, an empty snapshot stands in, so the same code clears the box.
DiskActivitySection::DiskActivitySection(QObject* parent)
    : SectionModel(parent), m_choice(QStringLiteral("diskActivity/disk"), QString(),
                                     QStringLiteral("All disks"), QStringLiteral(" (gone)"))
{
    connect(&m_choice, &NamedChoice::nameChanged, this, [this] {
        readFigures();
        readHistory();
    });
}

void DiskActivitySection::follow(Vantora& monitor,
                                 std::vector<QMetaObject::Connection>& connections)
{
    connections.push_back(connect(monitor.section<DiskActivitySampler>(),
                                  &SectionSampler::snapshotChanged, this,
                                  &DiskActivitySection::read));
}

void DiskActivitySection::read()
{
    readDisks();
    readFigures();
    readHistory();
}

// Writes the texts anew from what is already held: the stored series are not read again, so a
// change of rate unit leaves the graphs' values alone.
void DiskActivitySection::readRates()
{
    readFigures();
    readScaleTexts();
}

void DiskActivitySection::readDisks()
{
    m_choice.setNames(monitor() ? monitor()->section<DiskActivitySampler>()->snapshot().disks
                                : QStringList());
}

void DiskActivitySection::readFigures()
{
    // A named local, because with no monitor the reference below refers to it until the function
    // ends.
    const DiskActivitySnapshot none;
    const DiskActivitySnapshot& activity =
        monitor() ? monitor()->section<DiskActivitySampler>()->snapshot() : none;
    const QString& disk = m_choice.name();
    const bool bits = view().bitsPerSecond();
    const quint64 read = SeriesMath::totalDiskRate(&DiskIOStat::readBps, activity.rates, disk);
    const quint64 write = SeriesMath::totalDiskRate(&DiskIOStat::writeBps, activity.rates, disk);
    setText(FigureText::rateText(QStringLiteral("Read: "), read, bits) +
            FigureText::rateText(QStringLiteral("  Write: "), write, bits));
    setReason(activity.available, activity.reason);
}

void DiskActivitySection::readHistory()
{
    const DiskActivitySnapshot none;
    const DiskActivitySnapshot& activity =
        monitor() ? monitor()->section<DiskActivitySampler>()->snapshot() : none;
    const QString& disk = m_choice.name();
    const int span = view().span();
    // Span 0 shows the snapshot's own readings, and so does a missing monitor, whose spans could
    // not be asked for.
    if (span == 0 || !monitor()) {
        update(m_readValues,
               SeriesMath::aggregateDiskHistory(&DiskIOStat::readBps, activity.history, disk),
               &DiskActivitySection::readValuesChanged);
        update(m_writeValues,
               SeriesMath::aggregateDiskHistory(&DiskIOStat::writeBps, activity.history, disk),
               &DiskActivitySection::writeValuesChanged);
        update(m_readPeaks, QList<double>(), &DiskActivitySection::readPeaksChanged);
        update(m_writePeaks, QList<double>(), &DiskActivitySection::writePeaksChanged);
        view().readNow();
        // Both graphs share these times, so the longer series decides how many are asked for: 30
        // reads and 28 writes ask for 30. The two value lists must already be updated here.
        update(m_times,
               monitor() ? SeriesMath::newestTimes(
                               activity.times, std::max(m_readValues.size(), m_writeValues.size()))
                         : QList<double>(),
               &DiskActivitySection::timesChanged);
    } else {
        // The longer spans' bars carry no times of their own. Their index is one less than the
        // span, as span 0 has no bars: span 1 asks for 0, span 3 for 2.
        update(m_times, QList<double>(), &DiskActivitySection::timesChanged);
        // A disk by name, or the total over all of them (the series with
        // no name).
        SpanBars read = SpanBars::of(monitor()->spans(), {SeriesGroup::DiskRead, disk}, span - 1);
        SpanBars written =
            SpanBars::of(monitor()->spans(), {SeriesGroup::DiskWrite, disk}, span - 1);
        update(m_readValues, std::move(read.means), &DiskActivitySection::readValuesChanged);
        update(m_writeValues, std::move(written.means), &DiskActivitySection::writeValuesChanged);
        update(m_readPeaks, std::move(read.peaks), &DiskActivitySection::readPeaksChanged);
        update(m_writePeaks, std::move(written.peaks), &DiskActivitySection::writePeaksChanged);
    }
    // Comes last, as the scales are worked out from the values just stored.
    readScaleTexts();
}

// In the longer spans the value lists hold means, so the scales follow the means and not the
// peaks.
void DiskActivitySection::readScaleTexts()
{
    update(m_readScaleText, scaleText(m_readValues), &DiskActivitySection::readScaleTextChanged);
    update(m_writeScaleText, scaleText(m_writeValues), &DiskActivitySection::writeScaleTextChanged);
}
