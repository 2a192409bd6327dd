// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The view model on the longer spans and with the history kept: its bars
// are the intervals' means and peaks on a fake machine, and keeping writes
// only while it is on.

#include "DiskActivitySection.h"
#include "FakeMachine.h"
#include "FigureText.h"
#include "MonitorViewModel.h"
#include "PressureSection.h"
#include "SectionOf.h"
#include "SpanBars.h"
#include "SwapSection.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

class tst_ViewModelSpans : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void spansShowTheIntervals_data();
    void spansShowTheIntervals();
    void spanZeroIsTheReadingsAndOutOfRangeIsZero();
    void swapDisksAndPressureTakeTheSpanToo();
    void keepHistoryWritesOnlyWhileOn();
    void anotherMachineShownKeepsThisComputersHistory();

private:
    QTemporaryDir m_state;
};

void tst_ViewModelSpans::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_state.isValid());
    qputenv("XDG_STATE_HOME", m_state.path().toUtf8());
}

void tst_ViewModelSpans::spansShowTheIntervals_data()
{
    QTest::addColumn<int>("span");
    QTest::addColumn<QList<double>>("memory");
    QTest::addColumn<QList<double>>("memoryPeaks");
    QTest::addColumn<QList<double>>("download");
    QTest::addColumn<QList<double>>("downloadPeaks");
    QTest::addColumn<QList<double>>("wlanOnly");

    // Seconds 0, 1, 2 read memory at 10, 20, 30 %; seconds 720 and 721 at
    // 40 and 60 %. eth0 moves 100 and 300 bytes in seconds 1 and 2, 7180
    // over the 718 s up to 720 and 1000 in 721; wlan0 50 bytes in second 1
    // and nothing after. Counting all interfaces, a peak is the total's
    // own: 150 then 300 in the first seconds.
    const double late = (7180.0 + 1000.0) / 719.0;
    QTest::newRow("5 minutes: the newest 10 s alone")
        << 1 << QList<double>{50} << QList<double>{60} << QList<double>{late} << QList<double>{1000}
        << QList<double>{0};
    QList<double> gap(11, 0.0), noPeaks(11, -1.0);
    QTest::newRow("30 minutes: two minutes with eleven gaps")
        << 2 << QList<double>{20} + gap + QList<double>{50}
        << QList<double>{30} + noPeaks + QList<double>{60}
        << QList<double>{225} + gap + QList<double>{late}
        << QList<double>{300} + noPeaks + QList<double>{1000}
        << QList<double>{25} + gap + QList<double>{0};
    QTest::newRow("3 hours: the 0 s and 720 s intervals")
        << 3 << QList<double>{20, 0, 50} << QList<double>{30, -1, 60} << QList<double>{225, 0, late}
        << QList<double>{300, -1, 1000} << QList<double>{25, 0, 0};
}

void tst_ViewModelSpans::spansShowTheIntervals()
{
    QFETCH(int, span);
    QFETCH(QList<double>, memory);
    QFETCH(QList<double>, memoryPeaks);
    QFETCH(QList<double>, download);
    QFETCH(QList<double>, downloadPeaks);
    QFETCH(QList<double>, wlanOnly);

    FakeMachine machine;
    MonitorViewModel view;
    view.interfaceChoice()->chooseAll(); // whatever an earlier row chose
    view.setMonitor(machine.monitor.get());
    const QString eth = QStringLiteral("eth0"), wlan = QStringLiteral("wlan0");
    const auto pass = [&](double memoryPercent, quint64 ethBytes, quint64 wlanBytes) {
        machine.setMemory(1000 * 4096, static_cast<quint64>((100 - memoryPercent) * 10) * 4096);
        machine.setLoads({memoryPercent, 100 - memoryPercent});
        machine.addTraffic(eth, ethBytes, 0);
        machine.addTraffic(wlan, wlanBytes, 0);
    };
    pass(10, 0, 0);
    QVERIFY(machine.start());
    pass(20, 100, 50);
    QVERIFY(machine.tick());
    pass(30, 300, 0);
    QVERIFY(machine.tick());
    pass(40, 7180, 0);
    QVERIFY(machine.passAfter(718s));
    pass(60, 1000, 0);
    QVERIFY(machine.tick());

    QSignalSpy spanChanged(&view, &MonitorViewModel::spanChanged);
    view.setSpan(span);
    QCOMPARE(spanChanged.count(), 1);
    QCOMPARE(view.span(), span);
    QCOMPARE(view.memoryValues(), memory);
    QCOMPARE(view.memoryPeaks(), memoryPeaks);
    QCOMPARE(view.downloadValues().size(), download.size());
    for (qsizetype i = 0; i < download.size(); ++i)
        QVERIFY2(qFuzzyCompare(1 + view.downloadValues()[i], 1 + download[i]),
                 qPrintable(QStringLiteral("%1: %2").arg(i).arg(view.downloadValues()[i])));
    QCOMPARE(view.downloadPeaks(), downloadPeaks);
    // The graphs scale to their largest bar, the figure lines stay the
    // newest reading.
    QCOMPARE(view.downloadScaleText(),
             FigureText::scaleText(*std::max_element(download.cbegin(), download.cend())));
    QCOMPARE(view.downloadText(), FigureText::rateText(QStringLiteral("Download: "), 1000));
    QVERIFY(view.memoryText().startsWith(QStringLiteral("Used: 2.34 MiB")));
    // Each processor's column takes its own intervals; processor 1 read
    // the loads that memory did, from 100 down.
    const QList<double> core1 =
        view.processors()
            ->data(view.processors()->index(1), ProcessorListModel::ValuesRole)
            .value<QList<double>>();
    QCOMPARE(core1.size(), memory.size());
    QCOMPARE(view.processors()
                 ->data(view.processors()->index(1), ProcessorListModel::PeaksRole)
                 .value<QList<double>>()
                 .size(),
             memory.size());

    // The interfaces counted are summed: wlan0 alone; both by name, whose
    // peak is then the sum of theirs (350 in second 1 and 2's interval
    // rather than the total's 300).
    view.interfaceChoice()->chooseInterface(wlan);
    QCOMPARE(view.downloadValues(), wlanOnly);
    const SpanBars byName = SpanBars::sum(machine.monitor->spans(), SeriesGroup::Download,
                                          NetworkFilter::only({eth, wlan}), span - 1);
    QCOMPARE(byName.means.size(), download.size());
    QCOMPARE(byName.peaks.constFirst(), span > 1 ? 350.0 : 1000.0);

    // Back to the readings.
    view.setSpan(0);
    QCOMPARE(view.memoryValues().size(), 5);
    QVERIFY(view.memoryPeaks().isEmpty());
    QVERIFY(view.downloadPeaks().isEmpty());
}

void tst_ViewModelSpans::spanZeroIsTheReadingsAndOutOfRangeIsZero()
{
    FakeMachine machine;
    MonitorViewModel view;
    view.setMonitor(machine.monitor.get());
    machine.setMemory(1000 * 4096, 500 * 4096);
    QVERIFY(machine.start());
    QVERIFY(machine.tick());
    QCOMPARE(view.memoryValues(), (QList<double>{50, 50}));
    view.setSpan(3);
    QCOMPARE(view.memoryValues(), QList<double>{50});
    QSignalSpy spanChanged(&view, &MonitorViewModel::spanChanged);
    view.setSpan(4);
    QCOMPARE(view.span(), 0);
    view.setSpan(-1);
    QCOMPARE(spanChanged.count(), 1);
    QCOMPARE(view.memoryValues(), (QList<double>{50, 50}));
}

void tst_ViewModelSpans::swapDisksAndPressureTakeTheSpanToo()
{
    // Three passes a second apart: swap at 25, 50 and 75 %; sda reads
    // nothing (its first reading), then 1000 and 3000 bytes, sdb 500 then
    // nothing; CPU pressure 10 % then 30 % (the first reading gives none).
    FakeMachine machine;
    MonitorViewModel view;
    view.setMonitor(machine.monitor.get());
    const QString sda = QStringLiteral("sda"), sdb = QStringLiteral("sdb");
    machine.setMemory(1000 * 4096, 500 * 4096);
    machine.setSwap(400, 300);
    machine.addDiskTraffic(sda, 0, 0);
    machine.addDiskTraffic(sdb, 0, 0);
    machine.addPressure(0, 0, 0);
    QVERIFY(machine.start());
    machine.setSwap(400, 200);
    machine.addDiskTraffic(sda, 1000, 10);
    machine.addDiskTraffic(sdb, 500, 0);
    machine.addPressure(10, 0, 5);
    QVERIFY(machine.tick());
    machine.setSwap(400, 100);
    machine.addDiskTraffic(sda, 3000, 30);
    machine.addPressure(30, 0, 5);
    QVERIFY(machine.tick());

    view.setSpan(1);
    QCOMPARE(sectionOf<SwapSection>(view)->values(), QList<double>{50});
    QCOMPARE(sectionOf<SwapSection>(view)->peaks(), QList<double>{75});
    // All disks: the total's own mean and peak.
    QCOMPARE(sectionOf<DiskActivitySection>(view)->readValues(), QList<double>{2250});
    QCOMPARE(sectionOf<DiskActivitySection>(view)->readPeaks(), QList<double>{3000});
    QCOMPARE(sectionOf<DiskActivitySection>(view)->writeValues(), QList<double>{20});
    QCOMPARE(sectionOf<PressureSection>(view)->cpuValues(), QList<double>{20});
    QCOMPARE(sectionOf<PressureSection>(view)->cpuPeaks(), QList<double>{30});
    QCOMPARE(sectionOf<PressureSection>(view)->ioValues(), QList<double>{5});
    QCOMPARE(sectionOf<PressureSection>(view)->memoryPeaks(), QList<double>{0});
    view.setSpan(0);
    QCOMPARE(sectionOf<SwapSection>(view)->values(), (QList<double>{25, 50, 75}));
    QVERIFY(sectionOf<DiskActivitySection>(view)->readPeaks().isEmpty());
}

void tst_ViewModelSpans::keepHistoryWritesOnlyWhileOn()
{
    const QString path = m_state.filePath(QStringLiteral("Vantora/history"));
    FakeMachine machine;
    machine.setMemory(1000 * 4096, 500 * 4096);
    MonitorViewModel view;
    view.setMonitor(machine.monitor.get());
    QVERIFY(!view.keepHistory());
    QVERIFY(machine.start());
    for (int s = 0; s < 61; ++s)
        QVERIFY(machine.tick());
    QVERIFY(!view.saveHistory());
    QVERIFY(!QFile::exists(path));

    QSignalSpy changed(&view, &MonitorViewModel::keepHistoryChanged);
    view.setKeepHistory(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!QFile::exists(path)); // not before a minute has passed
    for (int s = 0; s < 60; ++s)
        QVERIFY(machine.tick());
    QVERIFY(QFile::exists(path));
    QVERIFY(view.saveHistory());

    // A second run on this machine reads it back: its first pass, three
    // hours' view, shows the minutes before.
    FakeMachine next;
    next.clock->pass(std::chrono::duration_cast<std::chrono::milliseconds>(
        machine.clock->steadyNow() - next.clock->steadyNow() + 10min));
    next.setMemory(1000 * 4096, 900 * 4096);
    MonitorViewModel nextView;
    nextView.setKeepHistory(true);
    nextView.setMonitor(next.monitor.get());
    nextView.setSpan(3);
    QVERIFY(next.start());
    // Kept to within the file's steps of 1/655 %.
    QVERIFY(std::abs(nextView.memoryValues().constFirst() - 50.0) < 0.01);
    QCOMPARE(nextView.memoryValues().constLast(), 10.0);

    // Off: the file goes, and nothing more is written.
    nextView.setKeepHistory(false);
    QVERIFY(!QFile::exists(path));
    for (int s = 0; s < 61; ++s)
        QVERIFY(next.tick());
    QVERIFY(!QFile::exists(path));
    view.setKeepHistory(false);
}

void tst_ViewModelSpans::anotherMachineShownKeepsThisComputersHistory()
{
    const QString path = m_state.filePath(QStringLiteral("Vantora/history"));
    FakeMachine local;
    local.setMemory(1000 * 4096, 500 * 4096);
    FakeMachine remote;
    remote.setMemory(1000 * 4096, 100 * 4096);
    MonitorViewModel view;
    view.setHistoryMonitor(local.monitor.get());
    view.setMonitor(local.monitor.get());
    view.setKeepHistory(true);
    QVERIFY(local.start());
    for (int s = 0; s < 30; ++s)
        QVERIFY(local.tick());

    // Another machine shown for a few minutes: its readings never go into
    // this computer's file, and this computer's go on being saved.
    view.setMonitor(remote.monitor.get());
    QVERIFY(remote.start());
    for (int s = 0; s < 200; ++s)
        QVERIFY(remote.tick());
    // This computer's keeper saves when this computer's passes land, and
    // none did in those minutes.
    QVERIFY(!QFile::exists(path));
    view.setMonitor(local.monitor.get());
    QVERIFY(view.saveHistory());
    QVERIFY(QFile::exists(path));
    // Nor were the other machine's intervals read back into this one's.
    view.setSpan(1);
    QVERIFY(!view.memoryValues().isEmpty());
    for (double value : view.memoryValues())
        QVERIFY2(value <= 50.01, qPrintable(QString::number(value)));

    FakeMachine next;
    next.clock->pass(std::chrono::duration_cast<std::chrono::milliseconds>(
        local.clock->steadyNow() - next.clock->steadyNow() + 10min));
    next.setMemory(1000 * 4096, 900 * 4096);
    MonitorViewModel nextView;
    nextView.setKeepHistory(true);
    nextView.setMonitor(next.monitor.get());
    nextView.setSpan(3);
    QVERIFY(next.start());
    QVERIFY(std::abs(nextView.memoryValues().constFirst() - 50.0) < 0.01);
    nextView.setKeepHistory(false);
    view.setKeepHistory(false);
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(tst_ViewModelSpans)
#include "tst_viewmodelspans.moc"
