// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MonitorViewModel.h"

#include "FigureText.h"
#include "SeriesMath.h"
#include "SpanBars.h"

#include <QFile>
#include <QProcessEnvironment>

#include <cmath>
#include <utility>

// Turns a monitor's readings into texts, number lists and fitted font sizes. The monitor's signals
// lead to read methods, which work a value out afresh and mostly hand it to update, where it is
// stored and announced if it differs. A change of monitor passes through detach, syncKeeper and
// readAll in that order, so the old signals are cut before anything is read. Without a monitor the
// reads fall back to empty lists and "not available" texts. Span, rate unit and interface filter
// are shared by several reads, so a change to one is stored first and those reads then run again.
MonitorViewModel::MonitorViewModel(QObject* parent)
    : QObject(parent), m_fileSystemChoice(QStringLiteral("disk/fileSystem"), QStringLiteral("/"),
                                          QString(), QStringLiteral(" (not mounted)"))
{
    connect(&m_interfaceChoice, &InterfaceChoice::filterChanged, this, [this] {
        // Only the counted interfaces need reading at every pass.
        if (m_monitor)
            m_monitor->setEveryPassInterfaces(m_interfaceChoice.filter().names());
        // Both are read again from what the monitor already holds, so a new choice shows without
        // waiting for the next pass.
        readNetworkStats();
        readNetworkHistory();
    });
    connect(&m_fileSystemChoice, &NamedChoice::nameChanged, this, [this] {
        if (m_monitor)
            m_monitor->setDiskMountPoint(m_fileSystemChoice.name());
        readDisk();
    });
    // With no monitor yet, this gives the texts their first values, so a view bound before
    // setMonitor does not start with blank lines.
    readAll();
}

MonitorViewModel::~MonitorViewModel()
{
    // The list is emptied before the first section is told. A forgetSection call made from within
    // forgetView then finds nothing to remove and returns, and the loop runs over its own copy,
    // which such a call cannot change.
    for (SectionModel* section : std::exchange(m_sections, {}))
        section->forgetView();
}

void MonitorViewModel::adoptSection(SectionModel* section)
{
    // A null section and one already adopted are both ignored; a second entry would connect
    // textChanged twice and put the line into the fit twice.
    if (!section || m_sections.contains(section))
        return;
    m_sections.append(section);
    connect(section, &SectionModel::textChanged, this, &MonitorViewModel::fitSecondRow);
    // m_connections is handed over so that what the section connects is cut by detach together
    // with the view model's own connections. Without a monitor the section waits for setMonitor,
    // which calls follow for the sections adopted by then.
    if (m_monitor)
        section->follow(*m_monitor, m_connections);
    section->read();
    fitSecondRow();
}

void MonitorViewModel::forgetSection(SectionModel* section)
{
    if (!m_sections.removeOne(section))
        return;
    disconnect(section, nullptr, this, nullptr);
    if (m_monitor) {
        // m_connections does not say which entry belongs to which section, so the links are cut
        // from the samplers' side instead. Handles left in the list are harmless: disconnecting
        // one a second time in detach just returns false.
        for (SectionSampler* sampler : m_monitor->sections())
            disconnect(sampler, nullptr, section, nullptr);
    }
    fitSecondRow();
}

void MonitorViewModel::setMonitor(Vantora* monitor)
{
    if (m_monitor == monitor)
        return;
    // Comes before the new pointer is stored, because detach clears m_monitor as well as the
    // connections.
    detach();
    m_monitor = monitor;

    if (monitor) {
        // Each connection made here is remembered, since detach cuts them one by one by handle. A
        // plain disconnect by sender would also take away connections to this object that were
        // made elsewhere.
        const auto follow = [&](auto signal, void (MonitorViewModel::*slot)()) {
            m_connections.push_back(connect(monitor, signal, this, slot));
        };
        // A section's fields are all written before the monitor announces
        // any of them, so each text is worked out on one signal a reading,
        // from the whole of it.
        follow(&Vantora::cpuUsageChanged, &MonitorViewModel::readCpuUsage);
        follow(&Vantora::cpuHistoryChanged, &MonitorViewModel::readCpuHistory);
        follow(&Vantora::cpuCoreHistoryChanged, &MonitorViewModel::readCoreHistory);
        // A processor going on or offline changes no history, but the list model takes both in one
        // call, so the same method serves the two signals.
        follow(&Vantora::cpuCoreOnlineChanged, &MonitorViewModel::readCoreHistory);
        follow(&Vantora::cpuAvailableChanged, &MonitorViewModel::readCpuUsage);
        follow(&Vantora::memoryAvailableChanged, &MonitorViewModel::readMemory);
        follow(&Vantora::diskAvailableChanged, &MonitorViewModel::readDisk);
        follow(&Vantora::cpuReasonChanged, &MonitorViewModel::readCpuUsage);
        follow(&Vantora::memoryReasonChanged, &MonitorViewModel::readMemory);
        follow(&Vantora::diskReasonChanged, &MonitorViewModel::readDisk);
        follow(&Vantora::memoryHistoryChanged, &MonitorViewModel::readMemory);
        follow(&Vantora::memoryHistoryChanged, &MonitorViewModel::readMemoryHistory);
        follow(&Vantora::diskHistoryChanged, &MonitorViewModel::readDisk);
        follow(&Vantora::diskHistoryChanged, &MonitorViewModel::readDiskHistory);
        follow(&Vantora::networkStatsChanged, &MonitorViewModel::readNetworkStats);
        follow(&Vantora::networkHistoryChanged, &MonitorViewModel::readNetworkHistory);
        follow(&Vantora::interfacesChanged, &MonitorViewModel::readInterfaces);
        follow(&Vantora::physicalInterfacesChanged, &MonitorViewModel::readInterfaces);
        follow(&Vantora::diskMountPointChanged, &MonitorViewModel::readDisk);
        follow(&Vantora::diskMountedChanged, &MonitorViewModel::readDisk);
        follow(&Vantora::fileSystemsChanged, &MonitorViewModel::readFileSystems);
        // The list of names depends on the mount point and on whether it is mounted as well as on
        // the listing, because readFileSystems adds a mounted choice that the listing lacks.
        follow(&Vantora::diskMountPointChanged, &MonitorViewModel::readFileSystems);
        follow(&Vantora::diskMountedChanged, &MonitorViewModel::readFileSystems);
        // readDisk takes an empty listing to mean "not known yet", so the first listing can turn
        // the title into a "not mounted" one.
        follow(&Vantora::fileSystemsChanged, &MonitorViewModel::readDisk);
        // The sections under the network: one snapshot each.
        for (SectionModel* section : m_sections)
            section->follow(*monitor, m_connections);
        // Until the first reading of the machine, the sections read as
        // zeros like the other figures, not as missing: they are read again
        // when it comes.
        follow(&Vantora::memoryHistoryChanged, &MonitorViewModel::readFirstSample);
        // Either history may be the first to arrive, so both are followed; whichever comes second
        // finds m_readSampled set and does nothing.
        follow(&Vantora::cpuHistoryChanged, &MonitorViewModel::readFirstSample);
        follow(&Vantora::changed, &MonitorViewModel::readNow);
        // The file system the user chose, from the start.
        monitor->setDiskMountPoint(m_fileSystemChoice.name());
        // And the interfaces it counts, the only ones read at every pass.
        monitor->setEveryPassInterfaces(m_interfaceChoice.filter().names());
        // A monitor destroyed under us reads as no monitor.
        m_connections.push_back(connect(monitor, &QObject::destroyed, this, [this] {
            // Runs while the monitor is being destroyed, so the pointer must be cleared before
            // syncKeeper and readAll, which would otherwise call into an object that is already
            // partly gone.
            detach();
            syncKeeper();
            readAll();
            emit monitorChanged();
        }));
    }
    syncKeeper();
    readAll();
    emit monitorChanged();
}

void MonitorViewModel::setKeepHistory(bool keep)
{
    if (keep == m_keepHistory)
        return;
    m_keepHistory = keep;
    // Taken before syncKeeper, which drops the keeper when keeping is turned off and the path with
    // it. The file is then removed once no keeper is left that could write it again.
    const QString path = m_keeper ? m_keeper->path() : QString();
    syncKeeper();
    // Off means kept no longer: the file the user asked for goes too.
    if (!keep && !path.isEmpty())
        QFile::remove(path);
    // A keeper just made may have filled the longer spans from the file, so the graphs are read
    // again without waiting for a signal.
    readAll();
    emit keepHistoryChanged();
}

bool MonitorViewModel::saveHistory()
{
    return m_keeper && m_keeper->save();
}

void MonitorViewModel::setHistoryMonitor(Vantora* monitor)
{
    if (monitor == m_historyMonitor)
        return;
    m_historyMonitor = monitor;
    syncKeeper();
    emit historyMonitorChanged();
}

void MonitorViewModel::syncKeeper()
{
    // Another machine shown keeps no history of its own here: the file
    // names this computer, and this computer's keeper goes on holding its
    // monitor, so that nothing is read back into it twice.
    Vantora* kept = m_historyMonitor ? m_historyMonitor.data() : m_monitor;
    // Reached when keeping is off, and also when neither a history monitor nor a shown one exists.
    if (!m_keepHistory || !kept) {
        m_keeper.reset();
        return;
    }
    // With a history monitor A set, switching the view from A to B still gives A here, so the
    // running keeper is left alone. Without one, the same switch gives B and the keeper is
    // replaced.
    if (m_keeper && m_keeper->monitor() == kept)
        return;
    // Dropped explicitly first: the assignment below builds the new keeper before it releases the
    // old one, and for that moment two keepers would share one file.
    m_keeper.reset();
    m_keeper = std::make_unique<HistoryKeeper>(
        kept, kept->clock(), HistoryKeeper::defaultPath(QProcessEnvironment::systemEnvironment()),
        MachineIdentity::current());
}

void MonitorViewModel::setBitsPerSecond(bool bits)
{
    if (bits == m_bitsPerSecond)
        return;
    // The unit affects texts alone. The value lists stay as they are, so the graphs are not read
    // again, just the two rate lines, the scale texts and the sections' rates.
    m_bitsPerSecond = bits;
    readNetworkStats();
    readNetworkScaleTexts();
    for (SectionModel* section : m_sections)
        section->readRates();
    emit bitsPerSecondChanged();
}

void MonitorViewModel::detach()
{
    // Leaves the properties holding the old monitor's figures and announces nothing; both callers
    // go on to readAll and emit monitorChanged themselves.
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_monitor = nullptr;
}

void MonitorViewModel::readAll()
{
    // Set to match what this pass is about to show. If the monitor has been sampled, the sections
    // get real figures below and readFirstSample has nothing left to do; if not, the flag stays
    // false and the first reading triggers it.
    m_readSampled = sampled();
    readCpuUsage();
    readCpuHistory();
    readCoreHistory();
    readMemory();
    readMemoryHistory();
    readDisk();
    readDiskHistory();
    // Comes before the two network reads, since the interface lists can change the filter that
    // those reads count by.
    readInterfaces();
    readNetworkStats();
    readNetworkHistory();
    readFileSystems();
    for (SectionModel* section : m_sections)
        section->read();
}

void MonitorViewModel::readCpuUsage()
{
    // False both without a monitor and when the monitor cannot read the CPU, so cpuUsage is asked
    // for just when it stands. The row is fitted again only if the text really changed.
    const bool available = m_monitor && m_monitor->cpuAvailable();
    if (update(m_cpuUsageText,
               available ? FigureText::usageText(m_monitor->cpuUsage())
                         : FigureText::notAvailable(),
               &MonitorViewModel::cpuUsageTextChanged))
        fitSummaryRow();
    // Why the figures do not stand, once the machine has been read.
    update(m_cpuReasonText,
           SectionModel::reasonTextOf(available || !sampled(),
                                      m_monitor ? m_monitor->cpuReason() : QString()),
           &MonitorViewModel::cpuReasonTextChanged);
}

void MonitorViewModel::setSpan(int span)
{
    // Brought into range before the comparison, so an invalid span while 0 is already chosen, such
    // as -1, counts as no change and emits nothing.
    const int chosen = span >= 0 && span <= SeriesSpans::ringCount ? span : 0;
    if (chosen == m_span)
        return;
    // Stored before the reads, which take the span from this field. Each graph is then read from
    // the monitor's existing data, and spanChanged comes last, when the lists already fit the new
    // span.
    m_span = chosen;
    readCpuHistory();
    readCoreHistory();
    readMemoryHistory();
    readDiskHistory();
    readNetworkHistory();
    for (SectionModel* section : m_sections)
        section->readHistory();
    emit spanChanged();
}

void MonitorViewModel::readSeries(const QList<Sample>& history, const SeriesKey& key,
                                  QList<double>& values, void (MonitorViewModel::*valuesSignal)(),
                                  QList<double>& peaks, void (MonitorViewModel::*peaksSignal)())
{
    // Span 0 shows the readings themselves. The longer spans are numbered from 1 but their rings
    // from 0, hence m_span - 1: span 1 reads ring 0. Without a monitor there are no rings, and the
    // history passed in is empty.
    if (m_span == 0 || !m_monitor) {
        update(values, SeriesMath::values(history), valuesSignal);
        // Cleared so that peaks from a longer span do not stay beside single readings.
        update(peaks, QList<double>(), peaksSignal);
        return;
    }
    SpanBars bars = SpanBars::of(m_monitor->spans(), key, m_span - 1);
    update(values, std::move(bars.means), valuesSignal);
    update(peaks, std::move(bars.peaks), peaksSignal);
}

void MonitorViewModel::readTimes(const QList<Sample>& history, QList<double>& times,
                                 void (MonitorViewModel::*signal)())
{
    // The clock moves on before the times are announced, so a view that works out a bar's age on
    // timesChanged does not measure a new reading against an old now.
    readNow();
    update(times, m_span == 0 ? SeriesMath::times(history) : QList<double>(), signal);
}

void MonitorViewModel::readNow()
{
    const double ms = m_monitor ? SeriesMath::msSinceEpoch(m_monitor->clock()->now()) : 0.0;
    // Ages in whole seconds stay as they are within half of one.
    if (std::abs(ms - m_now) < 500.0)
        return;
    m_now = ms;
    emit nowChanged();
}

void MonitorViewModel::readCpuHistory()
{
    // Taken before readSeries replaces the list. Growing from 28 to 29 values announces the count;
    // a full list that drops one reading and gains another does not.
    const int count = cpuValueCount();
    const QList<Sample> history = m_monitor ? m_monitor->cpuHistory() : QList<Sample>();
    readSeries(history, {SeriesGroup::Cpu, {}}, m_cpuValues, &MonitorViewModel::cpuValuesChanged,
               m_cpuPeaks, &MonitorViewModel::cpuPeaksChanged);
    readTimes(history, m_cpuTimes, &MonitorViewModel::cpuTimesChanged);
    if (cpuValueCount() != count)
        emit cpuValueCountChanged();
    // Named from the raw history and not from the bars, so the name for span 0 stays right while a
    // longer span is shown.
    update(m_lastReadingsName, FigureText::lastReadingsName(SeriesMath::usualStep(history)),
           &MonitorViewModel::lastReadingsNameChanged);
}

void MonitorViewModel::readCoreHistory()
{
    // The model is given the address of the monitor's own spans, so that pointer must not outlive
    // the monitor. The null passed here without one withdraws it, which is why detach has to be
    // followed by readAll. On span 0 the index is -1, but it goes with a null pointer.
    m_processors.setSpans(m_monitor && m_span > 0 ? &m_monitor->spans() : nullptr, m_span - 1);
    if (m_monitor)
        m_processors.setHistory(m_monitor->cpuCoreHistory(), m_monitor->cpuCoreOnline(),
                                ProcessorListModel::Source::Lasting);
    else
        m_processors.setHistory({});
}

void MonitorViewModel::readMemory()
{
    // The capacity text is built just when this holds, so used, free and total are not read for a
    // memory reading that failed.
    const bool available = m_monitor && m_monitor->memoryAvailable();
    // As the CPU's.
    update(m_memoryReasonText,
           SectionModel::reasonTextOf(available || !sampled(),
                                      m_monitor ? m_monitor->memoryReason() : QString()),
           &MonitorViewModel::memoryReasonTextChanged);
    if (update(m_memoryText,
               available ? m_memoryCapacity.text(m_monitor->memoryUsed(), m_monitor->memoryFree(),
                                                 m_monitor->memoryTotal())
                         : FigureText::notAvailable(),
               &MonitorViewModel::memoryTextChanged))
        fitSummaryRow();
}

void MonitorViewModel::readMemoryHistory()
{
    const QList<Sample> history = m_monitor ? m_monitor->memoryHistory() : QList<Sample>();
    readSeries(history, {SeriesGroup::Memory, {}}, m_memoryValues,
               &MonitorViewModel::memoryValuesChanged, m_memoryPeaks,
               &MonitorViewModel::memoryPeaksChanged);
    readTimes(history, m_memoryTimes, &MonitorViewModel::memoryTimesChanged);
}

void MonitorViewModel::readDisk()
{
    // Not known to be unmounted before the file systems are first listed
    // (the root is always among them).
    const bool mounted =
        !m_monitor || m_monitor->diskMounted() || m_monitor->fileSystems().isEmpty();
    // A monitor may still hold figures for a file system that has since been unmounted, so being
    // mounted is required as well as being available.
    const bool available = m_monitor && mounted && m_monitor->diskAvailable();
    // As the CPU's; a file system that is not mounted says so itself.
    update(m_diskReasonText,
           SectionModel::reasonTextOf(available || !sampled() || !mounted,
                                      m_monitor ? m_monitor->diskReason() : QString()),
           &MonitorViewModel::diskReasonTextChanged);
    if (update(m_diskText,
               available ? m_diskCapacity.text(m_monitor->diskUsed(), m_monitor->diskFree(),
                                               m_monitor->diskTotal())
                         : FigureText::notAvailable(),
               &MonitorViewModel::diskTextChanged))
        fitSummaryRow();
    const QString mountPoint = m_monitor ? m_monitor->diskMountPoint() : QStringLiteral("/");
    // The root reads "Disk" and another file system by its path, so an unmounted /home becomes
    // "/home (not mounted)".
    QString title = mountPoint == QLatin1String("/") ? QStringLiteral("Disk") : mountPoint;
    if (!mounted)
        title += QStringLiteral(" (not mounted)");
    update(m_diskTitle, title, &MonitorViewModel::diskTitleChanged);
}

void MonitorViewModel::readDiskHistory()
{
    const QList<Sample> history = m_monitor ? m_monitor->diskHistory() : QList<Sample>();
    // The disk key carries the mount point, unlike the CPU and memory keys, whose name is empty,
    // so the longer spans show the bars of the chosen file system.
    readSeries(history, {SeriesGroup::Disk, m_monitor ? m_monitor->diskMountPoint() : QString()},
               m_diskValues, &MonitorViewModel::diskValuesChanged, m_diskPeaks,
               &MonitorViewModel::diskPeaksChanged);
    readTimes(history, m_diskTimes, &MonitorViewModel::diskTimesChanged);
}

void MonitorViewModel::readNetworkStats()
{
    const QList<NetworkStat> stats = m_monitor ? m_monitor->networkStats() : QList<NetworkStat>();
    // Texts and graphs take the same filter, so the rates written cover the same interfaces as the
    // bars drawn.
    const NetworkFilter& counted = m_interfaceChoice.filter();
    update(m_downloadText,
           FigureText::rateText(QStringLiteral("Download: "),
                                SeriesMath::totalRate(&NetworkStat::rxBps, stats, counted),
                                m_bitsPerSecond),
           &MonitorViewModel::downloadTextChanged);
    update(m_uploadText,
           FigureText::rateText(QStringLiteral("Upload: "),
                                SeriesMath::totalRate(&NetworkStat::txBps, stats, counted),
                                m_bitsPerSecond),
           &MonitorViewModel::uploadTextChanged);
}

void MonitorViewModel::readNetworkHistory()
{
    const Vantora::NetworkHistory history =
        m_monitor ? m_monitor->networkHistory() : Vantora::NetworkHistory();
    // Letting a gone interface go may change what is counted, and with it
    // read the history again; what follows then finds the same sums.
    m_interfaceChoice.keepOnlyWithHistory(history);
    // Fetched after keepOnlyWithHistory, which may have changed the filter, so the sums below
    // leave out an interface that was just let go.
    const NetworkFilter& counted = m_interfaceChoice.filter();
    if (m_span == 0 || !m_monitor) {
        update(m_downloadValues,
               SeriesMath::aggregateNetworkHistory(&NetworkStat::rxBps, history, counted),
               &MonitorViewModel::downloadValuesChanged);
        update(m_uploadValues,
               SeriesMath::aggregateNetworkHistory(&NetworkStat::txBps, history, counted),
               &MonitorViewModel::uploadValuesChanged);
        update(m_downloadPeaks, QList<double>(), &MonitorViewModel::downloadPeaksChanged);
        update(m_uploadPeaks, QList<double>(), &MonitorViewModel::uploadPeaksChanged);
        readNow();
        // Comes after both value lists are set, because their lengths decide how many times are
        // needed. With 30 download and 28 upload values the newest 30 times are taken, enough for
        // the longer graph.
        update(m_networkTimes,
               m_monitor ? SeriesMath::newestTimes(
                               m_monitor->networkTimes(),
                               std::max(m_downloadValues.size(), m_uploadValues.size()))
                         : QList<double>(),
               &MonitorViewModel::networkTimesChanged);
    } else {
        // Emptied first, so that a view woken by the new bars does not pair interval means with
        // the times of single readings.
        update(m_networkTimes, QList<double>(), &MonitorViewModel::networkTimesChanged);
        SpanBars down =
            SpanBars::sum(m_monitor->spans(), SeriesGroup::Download, counted, m_span - 1);
        SpanBars up = SpanBars::sum(m_monitor->spans(), SeriesGroup::Upload, counted, m_span - 1);
        update(m_downloadValues, std::move(down.means), &MonitorViewModel::downloadValuesChanged);
        update(m_uploadValues, std::move(up.means), &MonitorViewModel::uploadValuesChanged);
        update(m_downloadPeaks, std::move(down.peaks), &MonitorViewModel::downloadPeaksChanged);
        update(m_uploadPeaks, std::move(up.peaks), &MonitorViewModel::uploadPeaksChanged);
    }
    // Last, since the scale texts are worked out from the value lists set just above, on either
    // branch.
    readNetworkScaleTexts();
}

void MonitorViewModel::readNetworkScaleTexts()
{
    update(m_downloadScaleText, scaleText(m_downloadValues),
           &MonitorViewModel::downloadScaleTextChanged);
    update(m_uploadScaleText, scaleText(m_uploadValues), &MonitorViewModel::uploadScaleTextChanged);
}

void MonitorViewModel::readInterfaces()
{
    // Without a monitor both lists are passed as empty, so the choice does not go on offering the
    // interfaces of a machine no longer shown.
    m_interfaceChoice.setInterfaces(m_monitor ? m_monitor->interfaces() : QStringList(),
                                    m_monitor ? m_monitor->physicalInterfaces() : QStringList());
}

void MonitorViewModel::readFileSystems()
{
    // An empty listing is passed on as it is. Adding the chosen mount point to it would make a
    // list of one name look like a complete listing.
    QStringList names = m_monitor ? m_monitor->fileSystems() : QStringList();
    // A chosen one that the listing leaves out (a tmpfs) is listed while it
    // is mounted, not marked as gone.
    if (m_monitor && !names.isEmpty() && m_monitor->diskMounted() &&
        !names.contains(m_monitor->diskMountPoint()))
        names.append(m_monitor->diskMountPoint());
    m_fileSystemChoice.setNames(names);
}

void MonitorViewModel::readFirstSample()
{
    // Does its work once for a monitor: readAll sets the flag again when the monitor changes, and
    // until a reading arrives sampled() holds this back.
    if (m_readSampled || !sampled())
        return;
    m_readSampled = true;
    for (SectionModel* section : m_sections)
        section->readFigures();
}

bool MonitorViewModel::sampled() const
{
    // Either sign is enough, so a machine whose memory cannot be read still counts as sampled once
    // it has a CPU history, and the other way round.
    return m_monitor && (m_monitor->memoryTotal() > 0 || !m_monitor->cpuHistory().isEmpty());
}

QString MonitorViewModel::scaleText(const QList<double>& values) const
{
    // The graphs scale to their largest bar (to 1 when there is none).
    return values.isEmpty() ? QString()
                            : FigureText::scaleText(SeriesMath::computedMax(values, std::nullopt),
                                                    m_bitsPerSecond);
}

template <typename T>
bool MonitorViewModel::update(T& field, T value, void (MonitorViewModel::*signal)())
{
    // The template takes its type from both arguments, so callers pass exactly the field's type,
    // such as QList<double>() for an empty list.
    if (field == value)
        return false;
    // Stored before the signal, because directly connected slots run at once and read the property
    // back. The result lets callers do follow-up work, such as fitting a row, only after a real
    // change.
    field = std::move(value);
    emit(this->*signal)();
    return true;
}

void MonitorViewModel::setLineRoom(qreal room)
{
    if (room == m_lineRoom)
        return;
    m_lineRoom = room;
    // The font is made before either fit below runs. Until this first call the room is 0, and both
    // fits take the smallest size without touching the null pointer.
    if (!m_fixedFont)
        m_fixedFont = std::make_unique<FixedFont>();
    emit lineRoomChanged();
    fitSummaryRow();
    fitSecondRow();
}

void MonitorViewModel::fitSummaryRow()
{
    // One size is found for the three lines together, so a longer memory text can shrink the CPU
    // and disk lines too. A room of 0 or less gives 7, the smallest.
    update(m_summaryFitSize,
           m_lineRoom > 0
               ? m_fixedFont->fittingPixelSize({m_cpuUsageText, m_memoryText, m_diskText},
                                               m_lineRoom, largestLineSize, smallestLineSize)
               : smallestLineSize,
           &MonitorViewModel::summaryFitSizeChanged);
}

void MonitorViewModel::fitSecondRow()
{
    // Each section gives its line; the row fits them all.
    QStringList lines;
    for (const SectionModel* section : m_sections)
        lines.append(section->text());
    // Runs when a section joins, leaves or changes its text, since one long line decides the size
    // of the whole row.
    update(m_secondRowFitSize,
           m_lineRoom > 0
               ? m_fixedFont->fittingPixelSize(lines, m_lineRoom, largestLineSize, smallestLineSize)
               : smallestLineSize,
           &MonitorViewModel::secondRowFitSizeChanged);
}
