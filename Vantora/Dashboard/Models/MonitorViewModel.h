#pragma once

#include "CapacityText.h"
#include "FixedFont.h"
#include "HistoryKeeper.h"
#include "InterfaceChoice.h"
#include "NamedChoice.h"
#include "ProcessorListModel.h"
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
    // milliseconds since the epoch, one for each value (the pressure
    // graphs' shared); empty on the longer spans. A bar's age is its
    // time's distance from `now` (FigureText::readingAge), so a history
    // that stands while its reading fails shows how old it has grown.
    Q_PROPERTY(QList<double> cpuTimes READ cpuTimes NOTIFY cpuTimesChanged)
    Q_PROPERTY(QList<double> memoryTimes READ memoryTimes NOTIFY memoryTimesChanged)
    Q_PROPERTY(QList<double> diskTimes READ diskTimes NOTIFY diskTimesChanged)
    Q_PROPERTY(QList<double> swapTimes READ swapTimes NOTIFY swapTimesChanged)
    Q_PROPERTY(QList<double> pressureTimes READ pressureTimes NOTIFY pressureTimesChanged)
    // The download and upload graphs' shared, and the disk activity's.
    Q_PROPERTY(QList<double> networkTimes READ networkTimes NOTIFY networkTimesChanged)
    Q_PROPERTY(
        QList<double> diskActivityTimes READ diskActivityTimes NOTIFY diskActivityTimesChanged)
    // The monitor's clock as of the last thing it announced, in
    // milliseconds since the epoch, to within half a second: a pass's
    // many announcements move it on once.
    Q_PROPERTY(double now READ now NOTIFY nowChanged)
    Q_PROPERTY(QList<double> cpuPeaks READ cpuPeaks NOTIFY cpuPeaksChanged)
    Q_PROPERTY(QList<double> memoryPeaks READ memoryPeaks NOTIFY memoryPeaksChanged)
    Q_PROPERTY(QList<double> diskPeaks READ diskPeaks NOTIFY diskPeaksChanged)
    Q_PROPERTY(QList<double> downloadPeaks READ downloadPeaks NOTIFY downloadPeaksChanged)
    Q_PROPERTY(QList<double> uploadPeaks READ uploadPeaks NOTIFY uploadPeaksChanged)
    Q_PROPERTY(QList<double> swapPeaks READ swapPeaks NOTIFY swapPeaksChanged)
    Q_PROPERTY(QList<double> diskReadPeaks READ diskReadPeaks NOTIFY diskReadPeaksChanged)
    Q_PROPERTY(QList<double> diskWritePeaks READ diskWritePeaks NOTIFY diskWritePeaksChanged)
    Q_PROPERTY(QList<double> cpuPressurePeaks READ cpuPressurePeaks NOTIFY cpuPressurePeaksChanged)
    Q_PROPERTY(QList<double> memoryPressurePeaks READ memoryPressurePeaks NOTIFY
                   memoryPressurePeaksChanged)
    Q_PROPERTY(QList<double> ioPressurePeaks READ ioPressurePeaks NOTIFY ioPressurePeaksChanged)

    // The Disk box's title: "Disk" for the root file system, else the
    // chosen one's mount point, marked while it is not mounted.
    Q_PROPERTY(QString diskTitle READ diskTitle NOTIFY diskTitleChanged)
    // The file system that the Disk box shows: one of the monitor's
    // fileSystems, "/" unless the user chose another.
    Q_PROPERTY(NamedChoice* fileSystemChoice READ fileSystemChoice CONSTANT)
    // Swap as Memory's line has it, or "No swap space"; the share used.
    Q_PROPERTY(QString swapText READ swapText NOTIFY swapTextChanged)
    Q_PROPERTY(QList<double> swapValues READ swapValues NOTIFY swapValuesChanged)
    // "Read: 1.20 MiB/s  Write: 300 bytes/s" for the chosen disk or all of
    // them, and their histories with their scales, as the network's.
    Q_PROPERTY(QString diskActivityText READ diskActivityText NOTIFY diskActivityTextChanged)
    Q_PROPERTY(QList<double> diskReadValues READ diskReadValues NOTIFY diskReadValuesChanged)
    Q_PROPERTY(QList<double> diskWriteValues READ diskWriteValues NOTIFY diskWriteValuesChanged)
    Q_PROPERTY(QString diskReadScaleText READ diskReadScaleText NOTIFY diskReadScaleTextChanged)
    Q_PROPERTY(QString diskWriteScaleText READ diskWriteScaleText NOTIFY diskWriteScaleTextChanged)
    // The disk whose activity is shown: none in particular (all disks) unless
    // the user chose one.
    Q_PROPERTY(NamedChoice* diskActivityChoice READ diskActivityChoice CONSTANT)
    // "CPU: 3%  Memory: 0%  I/O: 12%", or "Not available on this system";
    // the three shares' histories.
    Q_PROPERTY(QString pressureText READ pressureText NOTIFY pressureTextChanged)
    // The one pixel size of each row's figure lines at the desktop's
    // default font: the largest, from 11 down to 7, at which each of the
    // row's lines fits lineRoom on one line in the fixed font
    // (FixedFont::fittingPixelSize); 7 while lineRoom is not set. The
    // first row's lines are the CPU, memory and disk texts, the second
    // row's the swap, disk activity and pressure texts. Worked out when
    // one of them changes, and announced only when the size does.
    Q_PROPERTY(qreal lineRoom READ lineRoom WRITE setLineRoom NOTIFY lineRoomChanged)
    Q_PROPERTY(int summaryFitSize READ summaryFitSize NOTIFY summaryFitSizeChanged)
    Q_PROPERTY(int secondRowFitSize READ secondRowFitSize NOTIFY secondRowFitSizeChanged)
    Q_PROPERTY(
        QList<double> cpuPressureValues READ cpuPressureValues NOTIFY cpuPressureValuesChanged)
    Q_PROPERTY(QList<double> memoryPressureValues READ memoryPressureValues NOTIFY
                   memoryPressureValuesChanged)
    Q_PROPERTY(QList<double> ioPressureValues READ ioPressureValues NOTIFY ioPressureValuesChanged)

public:
    explicit MonitorViewModel(QObject* parent = nullptr);

    Vantora* monitor() const { return m_monitor; }
    void setMonitor(Vantora* monitor);

    const QString& cpuUsageText() const { return m_cpuUsageText; }
    const QString& memoryText() const { return m_memoryText; }
    const QString& diskText() const { return m_diskText; }
    const QString& downloadText() const { return m_downloadText; }
    const QString& uploadText() const { return m_uploadText; }
    const QList<double>& cpuValues() const { return m_cpuValues; }
    int cpuValueCount() const { return static_cast<int>(m_cpuValues.size()); }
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
    const QString& swapText() const { return m_swapText; }
    const QList<double>& swapValues() const { return m_swapValues; }
    const QString& diskActivityText() const { return m_diskActivityText; }
    const QList<double>& diskReadValues() const { return m_diskReadValues; }
    const QList<double>& diskWriteValues() const { return m_diskWriteValues; }
    const QString& diskReadScaleText() const { return m_diskReadScaleText; }
    const QString& diskWriteScaleText() const { return m_diskWriteScaleText; }
    NamedChoice* diskActivityChoice() { return &m_diskActivityChoice; }
    const QString& pressureText() const { return m_pressureText; }
    qreal lineRoom() const { return m_lineRoom; }
    void setLineRoom(qreal room);
    int summaryFitSize() const { return m_summaryFitSize; }
    int secondRowFitSize() const { return m_secondRowFitSize; }
    const QList<double>& cpuPressureValues() const { return m_cpuPressureValues; }
    const QList<double>& memoryPressureValues() const { return m_memoryPressureValues; }
    const QList<double>& ioPressureValues() const { return m_ioPressureValues; }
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
    const QList<double>& swapTimes() const { return m_swapTimes; }
    const QList<double>& pressureTimes() const { return m_pressureTimes; }
    const QList<double>& networkTimes() const { return m_networkTimes; }
    const QList<double>& diskActivityTimes() const { return m_diskActivityTimes; }
    double now() const { return m_now; }
    const QList<double>& cpuPeaks() const { return m_cpuPeaks; }
    const QList<double>& memoryPeaks() const { return m_memoryPeaks; }
    const QList<double>& diskPeaks() const { return m_diskPeaks; }
    const QList<double>& downloadPeaks() const { return m_downloadPeaks; }
    const QList<double>& uploadPeaks() const { return m_uploadPeaks; }
    const QList<double>& swapPeaks() const { return m_swapPeaks; }
    const QList<double>& diskReadPeaks() const { return m_diskReadPeaks; }
    const QList<double>& diskWritePeaks() const { return m_diskWritePeaks; }
    const QList<double>& cpuPressurePeaks() const { return m_cpuPressurePeaks; }
    const QList<double>& memoryPressurePeaks() const { return m_memoryPressurePeaks; }
    const QList<double>& ioPressurePeaks() const { return m_ioPressurePeaks; }

signals:
    void monitorChanged();
    void cpuUsageTextChanged();
    void memoryTextChanged();
    void diskTextChanged();
    void downloadTextChanged();
    void uploadTextChanged();
    void cpuValuesChanged();
    void cpuValueCountChanged();
    void memoryValuesChanged();
    void diskValuesChanged();
    void downloadValuesChanged();
    void uploadValuesChanged();
    void downloadScaleTextChanged();
    void uploadScaleTextChanged();
    void bitsPerSecondChanged();
    void diskTitleChanged();
    void swapTextChanged();
    void swapValuesChanged();
    void diskActivityTextChanged();
    void diskReadValuesChanged();
    void diskWriteValuesChanged();
    void diskReadScaleTextChanged();
    void diskWriteScaleTextChanged();
    void pressureTextChanged();
    void lineRoomChanged();
    void summaryFitSizeChanged();
    void secondRowFitSizeChanged();
    void cpuPressureValuesChanged();
    void memoryPressureValuesChanged();
    void ioPressureValuesChanged();
    void spanChanged();
    void keepHistoryChanged();
    void historyMonitorChanged();
    void cpuTimesChanged();
    void memoryTimesChanged();
    void diskTimesChanged();
    void swapTimesChanged();
    void pressureTimesChanged();
    void networkTimesChanged();
    void diskActivityTimesChanged();
    void nowChanged();
    void cpuPeaksChanged();
    void memoryPeaksChanged();
    void diskPeaksChanged();
    void downloadPeaksChanged();
    void uploadPeaksChanged();
    void swapPeaksChanged();
    void diskReadPeaksChanged();
    void diskWritePeaksChanged();
    void cpuPressurePeaksChanged();
    void memoryPressurePeaksChanged();
    void ioPressurePeaksChanged();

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
    void readSwap();
    void readSwapHistory();
    void readDisks();
    void readDiskActivity();
    void readDiskActivityHistory();
    void readDiskScaleTexts();
    void readPressure();
    void readPressureHistory();
    // A section's snapshot changed: all it shows, read again.
    void readSwapSection();
    void readDiskActivitySection();
    void readPressureSection();
    // Whether the monitor has published a reading of the machine yet.
    bool sampled() const;
    // Swap and pressure again, once the first reading has come.
    void readFirstSample();

    QString scaleText(const QList<double>& values) const;
    // One graph's values and peaks: the history's values on span 0, the
    // series's intervals on the longer spans.
    void readSeries(const QList<Sample>& history, const SeriesKey& key, QList<double>& values,
                    void (MonitorViewModel::*valuesSignal)(), QList<double>& peaks,
                    void (MonitorViewModel::*peaksSignal)());
    // The times of a graph's values: the history's on span 0, none on the
    // longer spans.
    void readTimes(const QList<Sample>& history, QList<double>& times,
                   void (MonitorViewModel::*signal)());
    void readNow();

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
    // The three capacity lines, each kept with the numbers it was written for.
    CapacityText m_memoryCapacity;
    CapacityText m_diskCapacity;
    CapacityText m_swapCapacity;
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
    QString m_swapText;
    QList<double> m_swapValues;
    QString m_diskActivityText;
    QList<double> m_diskReadValues;
    QList<double> m_diskWriteValues;
    QString m_diskReadScaleText;
    QString m_diskWriteScaleText;
    NamedChoice m_diskActivityChoice;
    QString m_pressureText;
    // Made when lineRoom is first set: the font needs the GUI.
    std::unique_ptr<FixedFont> m_fixedFont;
    qreal m_lineRoom = 0;
    int m_summaryFitSize = smallestLineSize;
    int m_secondRowFitSize = smallestLineSize;
    static constexpr int largestLineSize = 11;
    static constexpr int smallestLineSize = 7;
    QList<double> m_cpuPressureValues;
    QList<double> m_memoryPressureValues;
    QList<double> m_ioPressureValues;
    int m_span = 0;
    // Whether swap and pressure were read since the first reading came.
    bool m_readSampled = false;
    bool m_keepHistory = false;
    QPointer<Vantora> m_historyMonitor;
    std::unique_ptr<HistoryKeeper> m_keeper;
    QList<double> m_cpuTimes;
    QList<double> m_memoryTimes;
    QList<double> m_diskTimes;
    QList<double> m_swapTimes;
    QList<double> m_pressureTimes;
    QList<double> m_networkTimes;
    QList<double> m_diskActivityTimes;
    double m_now = 0;
    QList<double> m_cpuPeaks;
    QList<double> m_memoryPeaks;
    QList<double> m_diskPeaks;
    QList<double> m_downloadPeaks;
    QList<double> m_uploadPeaks;
    QList<double> m_swapPeaks;
    QList<double> m_diskReadPeaks;
    QList<double> m_diskWritePeaks;
    QList<double> m_cpuPressurePeaks;
    QList<double> m_memoryPressurePeaks;
    QList<double> m_ioPressurePeaks;
};
