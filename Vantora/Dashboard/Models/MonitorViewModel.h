// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CapacityText.h"
#include "FigureText.h"
#include "FixedFont.h"
#include "HistoryKeeper.h"
#include "InterfaceChoice.h"
#include "NamedChoice.h"
#include "ProcessorListModel.h"
#include "SectionModel.h"
#include "Vantora.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

// What the dashboard shows of one monitor, in the shapes that QML draws:
// the composed texts, each history as a list of numbers and one row per
// processor. It follows the monitor's signals and announces a property
// only when its value really changed.
class MonitorViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Vantora* monitor READ monitor WRITE setMonitor NOTIFY monitorChanged)
    Q_PROPERTY(QString cpuUsageText READ cpuUsageText NOTIFY cpuUsageTextChanged)
    Q_PROPERTY(QString memoryText READ memoryText NOTIFY memoryTextChanged)
    Q_PROPERTY(QString diskText READ diskText NOTIFY diskTextChanged)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY downloadTextChanged)
    Q_PROPERTY(QString uploadText READ uploadText NOTIFY uploadTextChanged)
    Q_PROPERTY(QList<double> cpuValues READ cpuValues NOTIFY cpuValuesChanged)
    // How many values cpuValues holds (one a reading on the last readings),
    // announced only when it changes, unlike the values every pass.
    Q_PROPERTY(int cpuValueCount READ cpuValueCount NOTIFY cpuValueCountChanged)
    // The name of the last 30 readings' span for the time they cover: "Last
    // 30 seconds", or for a machine read every few seconds (a Prometheus
    // server's scrapes, a bar each) "Last 2.5 minutes (a bar every 5 s)",
    // as FigureText::lastReadingsName of the readings' usual spacing.
    Q_PROPERTY(QString lastReadingsName READ lastReadingsName NOTIFY lastReadingsNameChanged)
    Q_PROPERTY(QList<double> memoryValues READ memoryValues NOTIFY memoryValuesChanged)
    Q_PROPERTY(QList<double> diskValues READ diskValues NOTIFY diskValuesChanged)
    Q_PROPERTY(QList<double> downloadValues READ downloadValues NOTIFY downloadValuesChanged)
    Q_PROPERTY(QList<double> uploadValues READ uploadValues NOTIFY uploadValuesChanged)
    // The largest bar of each network graph, as a rate: "51.45 MiB/s";
    // empty while the graph has no traffic to scale to.
    Q_PROPERTY(QString downloadScaleText READ downloadScaleText NOTIFY downloadScaleTextChanged)
    Q_PROPERTY(QString uploadScaleText READ uploadScaleText NOTIFY uploadScaleTextChanged)
    Q_PROPERTY(ProcessorListModel* processors READ processors CONSTANT)
    // Which interfaces the download and upload texts and graphs count.
    Q_PROPERTY(InterfaceChoice* interfaceChoice READ interfaceChoice CONSTANT)
    // Whether the rate texts read in bits per second (multiples of 1000)
    // rather than bytes per second (multiples of 1024, the default).
    Q_PROPERTY(
        bool bitsPerSecond READ bitsPerSecond WRITE setBitsPerSecond NOTIFY bitsPerSecondChanged)
    // How far back the graphs reach: 0, the last 30 readings (the
    // default); 1, 5 minutes; 2, 30 minutes; 3, 3 hours. On 1 to 3 each
    // graph's values are the means of 30 intervals (10 s, 1 min, 6 min),
    // the newest the interval so far, and the peaks lists give each one's
    // largest reading (-1 for an interval without readings); they are
    // empty on 0. The figure lines always show the newest reading.
    Q_PROPERTY(int span READ span WRITE setSpan NOTIFY spanChanged)
    // Whether the longer spans' history is kept in a file between runs
    // (HistoryKeeper, at HistoryKeeper::defaultPath): off by default, and
    // nothing is written while it is off. Turning it on reads the file
    // back; turning it off removes it.
    Q_PROPERTY(bool keepHistory READ keepHistory WRITE setKeepHistory NOTIFY keepHistoryChanged)
    // The monitor whose history is kept between runs: this computer's, also
    // while another machine is shown. Unset, the monitor shown.
    Q_PROPERTY(Vantora* historyMonitor READ historyMonitor WRITE setHistoryMonitor NOTIFY
                   historyMonitorChanged)
    // On the last readings, the time each graph's values were taken, in
    // milliseconds since the epoch, one for each value; empty on the longer spans. A bar's age is
    // its time's distance from `now` (FigureText::readingAge), so a history that stands while its
    // reading fails shows how old it has grown.
    Q_PROPERTY(QList<double> cpuTimes READ cpuTimes NOTIFY cpuTimesChanged)
    Q_PROPERTY(QList<double> memoryTimes READ memoryTimes NOTIFY memoryTimesChanged)
    Q_PROPERTY(QList<double> diskTimes READ diskTimes NOTIFY diskTimesChanged)
    // The download and upload graphs' shared.
    Q_PROPERTY(QList<double> networkTimes READ networkTimes NOTIFY networkTimesChanged)
    // The monitor's clock as of the last thing it announced, in
    // milliseconds since the epoch, to within half a second: a pass's
    // many announcements move it on once.
    Q_PROPERTY(double now READ now NOTIFY nowChanged)
    Q_PROPERTY(QList<double> cpuPeaks READ cpuPeaks NOTIFY cpuPeaksChanged)
    Q_PROPERTY(QList<double> memoryPeaks READ memoryPeaks NOTIFY memoryPeaksChanged)
    Q_PROPERTY(QList<double> diskPeaks READ diskPeaks NOTIFY diskPeaksChanged)
    Q_PROPERTY(QList<double> downloadPeaks READ downloadPeaks NOTIFY downloadPeaksChanged)
    Q_PROPERTY(QList<double> uploadPeaks READ uploadPeaks NOTIFY uploadPeaksChanged)

    // The Disk box's title: "Disk" for the root file system, else the
    // chosen one's mount point, marked while it is not mounted.
    Q_PROPERTY(QString diskTitle READ diskTitle NOTIFY diskTitleChanged)
    // The file system that the Disk box shows: one of the monitor's
    // fileSystems, "/" unless the user chose another.
    Q_PROPERTY(NamedChoice* fileSystemChoice READ fileSystemChoice CONSTANT)
    // Why the CPU, memory and disk lines read "Not available", as
    // SectionModel::reasonText: "Not available: <why>", else empty. Empty
    // for as long as the monitor gives no reason of its own.
    Q_PROPERTY(QString cpuReasonText READ cpuReasonText NOTIFY cpuReasonTextChanged)
    Q_PROPERTY(QString memoryReasonText READ memoryReasonText NOTIFY memoryReasonTextChanged)
    Q_PROPERTY(QString diskReasonText READ diskReasonText NOTIFY diskReasonTextChanged)
    // The one pixel size of each row's figure lines at the desktop's
    // default font: the largest, from 11 down to 7, at which each of the
    // row's lines fits lineRoom on one line in the fixed font
    // (FixedFont::fittingPixelSize); 7 while lineRoom is not set. The
    // first row's lines are the CPU, memory and disk texts, the second
    // row's the texts of the sections under the network. Worked out when
    // one of them changes, and announced only when the size does.
    Q_PROPERTY(qreal lineRoom READ lineRoom WRITE setLineRoom NOTIFY lineRoomChanged)
    Q_PROPERTY(int summaryFitSize READ summaryFitSize NOTIFY summaryFitSizeChanged)
    Q_PROPERTY(int secondRowFitSize READ secondRowFitSize NOTIFY secondRowFitSizeChanged)

public:
    explicit MonitorViewModel(QObject* parent = nullptr);
    ~MonitorViewModel() override;

    Vantora* monitor() const { return m_monitor; }
    void setMonitor(Vantora* monitor);

    const QString& cpuUsageText() const { return m_cpuUsageText; }
    const QString& memoryText() const { return m_memoryText; }
    const QString& diskText() const { return m_diskText; }
    const QString& downloadText() const { return m_downloadText; }
    const QString& uploadText() const { return m_uploadText; }
    const QString& cpuReasonText() const { return m_cpuReasonText; }
    const QString& memoryReasonText() const { return m_memoryReasonText; }
    const QString& diskReasonText() const { return m_diskReasonText; }
    // The sections under the network, each made by its box and given this
    // view model: it has them read the monitor, follows it for them and
    // fits their lines into one size.
    void adoptSection(SectionModel* section);
    void forgetSection(SectionModel* section);
    // The first section of type T given this view model, if any.
    template <typename T> T* section() const
    {
        for (SectionModel* s : m_sections) {
            if (auto* found = qobject_cast<T*>(s))
                return found;
        }
        return nullptr;
    }
    const QList<double>& cpuValues() const { return m_cpuValues; }
    int cpuValueCount() const { return static_cast<int>(m_cpuValues.size()); }
    const QString& lastReadingsName() const { return m_lastReadingsName; }
    const QList<double>& memoryValues() const { return m_memoryValues; }
    const QList<double>& diskValues() const { return m_diskValues; }
    const QList<double>& downloadValues() const { return m_downloadValues; }
    const QList<double>& uploadValues() const { return m_uploadValues; }
    const QString& downloadScaleText() const { return m_downloadScaleText; }
    const QString& uploadScaleText() const { return m_uploadScaleText; }
    ProcessorListModel* processors() { return &m_processors; }
    InterfaceChoice* interfaceChoice() { return &m_interfaceChoice; }
    bool bitsPerSecond() const { return m_bitsPerSecond; }
    void setBitsPerSecond(bool bits);
    const QString& diskTitle() const { return m_diskTitle; }
    NamedChoice* fileSystemChoice() { return &m_fileSystemChoice; }
    qreal lineRoom() const { return m_lineRoom; }
    void setLineRoom(qreal room);
    int summaryFitSize() const { return m_summaryFitSize; }
    int secondRowFitSize() const { return m_secondRowFitSize; }
    int span() const { return m_span; }
    // Out of range reads as 0.
    void setSpan(int span);
    bool keepHistory() const { return m_keepHistory; }
    Vantora* historyMonitor() const { return m_historyMonitor; }
    void setHistoryMonitor(Vantora* monitor);
    void setKeepHistory(bool keep);
    // Writes the kept history now, while keeping is on (as the app quits);
    // false if nothing was written.
    Q_INVOKABLE bool saveHistory();
    const QList<double>& cpuTimes() const { return m_cpuTimes; }
    const QList<double>& memoryTimes() const { return m_memoryTimes; }
    const QList<double>& diskTimes() const { return m_diskTimes; }
    const QList<double>& networkTimes() const { return m_networkTimes; }
    double now() const { return m_now; }
    const QList<double>& cpuPeaks() const { return m_cpuPeaks; }
    const QList<double>& memoryPeaks() const { return m_memoryPeaks; }
    const QList<double>& diskPeaks() const { return m_diskPeaks; }
    const QList<double>& downloadPeaks() const { return m_downloadPeaks; }
    const QList<double>& uploadPeaks() const { return m_uploadPeaks; }

    // Whether the monitor has published a reading of the machine yet:
    // until then the sections read as zeros like the other figures, not
    // as missing.
    bool sampled() const;
    // The largest bar of a rate graph, as a rate: "51.45 MiB/s"; empty
    // for no bars.
    QString scaleText(const QList<double>& values) const;
    // Moves `now` on to the monitor's clock, as a graph's times are read.
    void readNow();

signals:
    void monitorChanged();
    void cpuReasonTextChanged();
    void memoryReasonTextChanged();
    void diskReasonTextChanged();
    void cpuUsageTextChanged();
    void memoryTextChanged();
    void diskTextChanged();
    void downloadTextChanged();
    void uploadTextChanged();
    void cpuValuesChanged();
    void cpuValueCountChanged();
    void lastReadingsNameChanged();
    void memoryValuesChanged();
    void diskValuesChanged();
    void downloadValuesChanged();
    void uploadValuesChanged();
    void downloadScaleTextChanged();
    void uploadScaleTextChanged();
    void bitsPerSecondChanged();
    void diskTitleChanged();
    void lineRoomChanged();
    void summaryFitSizeChanged();
    void secondRowFitSizeChanged();
    void spanChanged();
    void keepHistoryChanged();
    void historyMonitorChanged();
    void cpuTimesChanged();
    void memoryTimesChanged();
    void diskTimesChanged();
    void networkTimesChanged();
    void nowChanged();
    void cpuPeaksChanged();
    void memoryPeaksChanged();
    void diskPeaksChanged();
    void downloadPeaksChanged();
    void uploadPeaksChanged();

private:
    void detach();
    // Makes or drops the keeper for the history monitor, as keepHistory says.
    void syncKeeper();
    void readAll();
    void readCpuUsage();
    void readCpuHistory();
    void readCoreHistory();
    void readMemory();
    void readMemoryHistory();
    void readDisk();
    void readDiskHistory();
    void readNetworkStats();
    void readNetworkHistory();
    void readNetworkScaleTexts();
    void readInterfaces();
    void readFileSystems();
    // The sections' lines again, once the first reading has come.
    void readFirstSample();
    // Every section's graphs, read again.
    void readSectionHistories();
    // One graph's values and peaks: the history's values on span 0, the
    // series's intervals on the longer spans.
    void readSeries(const QList<Sample>& history, const SeriesKey& key, QList<double>& values,
                    void (MonitorViewModel::*valuesSignal)(), QList<double>& peaks,
                    void (MonitorViewModel::*peaksSignal)());
    // The times of a graph's values: the history's on span 0, none on the
    // longer spans.
    void readTimes(const QList<Sample>& history, QList<double>& times,
                   void (MonitorViewModel::*signal)());

    // Sets the field and announces it when the value differs; says whether
    // it did.
    template <typename T> bool update(T& field, T value, void (MonitorViewModel::*signal)());
    // The rows' fitting sizes, after one of their lines changed.
    void fitSummaryRow();
    void fitSecondRow();

    Vantora* m_monitor = nullptr;
    std::vector<QMetaObject::Connection> m_connections;

    QString m_cpuUsageText;
    QString m_memoryText;
    QString m_diskText;
    QString m_cpuReasonText;
    QString m_memoryReasonText;
    QString m_diskReasonText;
    // The two capacity lines, each kept with the numbers it was written for.
    CapacityText m_memoryCapacity;
    CapacityText m_diskCapacity;
    QString m_downloadText;
    QString m_uploadText;
    QList<double> m_cpuValues;
    QList<double> m_memoryValues;
    QList<double> m_diskValues;
    QList<double> m_downloadValues;
    QList<double> m_uploadValues;
    QString m_downloadScaleText;
    QString m_uploadScaleText;
    ProcessorListModel m_processors;
    InterfaceChoice m_interfaceChoice;
    bool m_bitsPerSecond = false;
    QString m_diskTitle;
    NamedChoice m_fileSystemChoice;
    // The sections given this view model, in the order they came.
    QList<SectionModel*> m_sections;
    // Made when lineRoom is first set: the font needs the GUI.
    std::unique_ptr<FixedFont> m_fixedFont;
    qreal m_lineRoom = 0;
    int m_summaryFitSize = smallestLineSize;
    int m_secondRowFitSize = smallestLineSize;
    static constexpr int largestLineSize = 11;
    static constexpr int smallestLineSize = 7;
    int m_span = 0;
    // Whether the sections were read since the first reading came.
    bool m_readSampled = false;
    bool m_keepHistory = false;
    QPointer<Vantora> m_historyMonitor;
    std::unique_ptr<HistoryKeeper> m_keeper;
    QList<double> m_cpuTimes;
    QString m_lastReadingsName = FigureText::lastReadingsName(1.0);
    QList<double> m_memoryTimes;
    QList<double> m_diskTimes;
    QList<double> m_networkTimes;
    double m_now = 0;
    QList<double> m_cpuPeaks;
    QList<double> m_memoryPeaks;
    QList<double> m_diskPeaks;
    QList<double> m_downloadPeaks;
    QList<double> m_uploadPeaks;
};
