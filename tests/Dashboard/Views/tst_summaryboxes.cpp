// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The dashboard's figures on fake readings: nothing before the first pass,
// the boxes' texts and every graph following the readings, and readings
// that fail, taken from captured /proc texts, reading as "Not available".

#include "ContentViewChecks.h"
#include "Fixture.h"
#include "MemInfoParser.h"
#include "ProcStatParser.h"

using namespace ContentViewChecks;
using namespace std::chrono_literals;

class tst_SummaryBoxes : public QObject
{
    Q_OBJECT

public:
    static void initMain() { ContentViewChecks::initMain(); }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void beforeTheFirstPassNothingIsAvailable();
    void textsAndGraphsFollowTheReadings();
    void failingReadingsReadAsNotAvailable_data();
    void failingReadingsReadAsNotAvailable();
};

void tst_SummaryBoxes::beforeTheFirstPassNothingIsAvailable()
{
    FakeMachine m;
    m.setLoads({10, 20});
    m.setMemory(8 * GiB, 2 * GiB);
    m.setDisk(100 * GiB, 40 * GiB);
    m.addTraffic(QStringLiteral("eth0"), 1000, 1000);

    DashboardWindow w(m.monitor.get());
    QVERIFY(w.root());
    QCoreApplication::processEvents();
    QCOMPARE(m.reader->readCount(), 0);

    // Nothing read yet is not zero.
    for (const char* box : {"cpuBox", "memoryBox", "diskBox"})
        QCOMPARE(w.text(QStringLiteral("text"), w.one(QLatin1String(box))),
                 QStringLiteral("Not available"));
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(0) + "/s");
    QCOMPARE(w.text(QStringLiteral("uploadText")), "Upload: " + H(0) + "/s");
    QVERIFY(w.all(QStringLiteral("coreColumn")).isEmpty());
    const QString zeros = "Used: " + H(0) + "  Free: " + H(0) + "  Total: " + H(0);
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("swapBox"))), zeros);
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("diskActivityBox"))),
             "Read: " + H(0) + "/s  Write: " + H(0) + "/s");
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("pressureBox"))),
             QStringLiteral("CPU: 0%  Memory: 0%  I/O: 0%"));
    // Five in the first sections, one for swap, two for the disks' rates
    // and three for pressure.
    const QList<QQuickItem*> graphs = w.all(QStringLiteral("graph"));
    QCOMPARE(graphs.size(), 11);
    for (QQuickItem* graph : graphs)
        QCOMPARE(barCount(w, graph), 0);
}

void tst_SummaryBoxes::textsAndGraphsFollowTheReadings()
{
    FakeMachine m;
    m.setLoads({0, 0, 0, 0});
    m.setMemory(16 * GiB, 6 * GiB);
    m.setDisk(512 * GiB, 212 * GiB);
    m.addTraffic(QStringLiteral("eth0"), 0, 0);
    m.addTraffic(QStringLiteral("wlan0"), 0, 0);

    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    m.setLoads({10, 2.5, 0, 47.5});
    m.addTraffic(QStringLiteral("eth0"), 100, 0);
    m.addTraffic(QStringLiteral("wlan0"), 200, 7);
    QVERIFY(m.tick());

    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("cpuBox"))),
             QStringLiteral("Usage: 15.00%"));
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("memoryBox"))),
             "Used: " + H(10 * GiB) + "  Free: " + H(6 * GiB) + "  Total: " + H(16 * GiB));
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("diskBox"))),
             "Used: " + H(300 * GiB) + "  Free: " + H(212 * GiB) + "  Total: " + H(512 * GiB));
    QCOMPARE(labels(w), (QStringList{"0 - 10.00%", "1 - 2.50%", "2 - 0.00%", "3 - 47.50%"}));
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(300) + "/s");
    QCOMPARE(w.text(QStringLiteral("uploadText")), "Upload: " + H(7) + "/s");

    // Two passes of overall load (0 then 15 of 100) in a 140-high graph.
    const QList<QRectF> cpuBars = barsOf(w, graphIn(w, "cpuBox"));
    QCOMPARE(cpuBars.size(), 2);
    QCOMPARE(cpuBars[0].height(), 0.0);
    QCOMPARE(cpuBars[1].height(), 21.0);
    // Interfaces are listed from the first pass with traffic: one summed bar,
    // scaled to itself.
    const QList<QRectF> rxBars = barsOf(w, graphIn(w, "downloadGraph"));
    QCOMPARE(rxBars.size(), 1);
    QCOMPARE(rxBars[0].height(), 80.0);
    QCOMPARE(barCount(w, graphIn(w, "memoryBox")), 2);
    QCOMPARE(barCount(w, graphIn(w, "uploadGraph")), 1);
}

void tst_SummaryBoxes::failingReadingsReadAsNotAvailable_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("working");
    // What the section's reading gets while it fails: the kernel's text as
    // the machine gave it, or a failed query.
    QTest::addColumn<QByteArray>("broken");

    const QString cpu = "Usage: 25.00%";
    const QString memory =
        "Used: " + H(6 * GiB) + "  Free: " + H(2 * GiB) + "  Total: " + H(8 * GiB);
    const QString disk =
        "Used: " + H(60 * GiB) + "  Free: " + H(40 * GiB) + "  Total: " + H(100 * GiB);
    QTest::newRow("/proc/stat empty") << "cpuBox" << cpu << QByteArray("");
    QTest::newRow("/proc/stat cut short")
        << "cpuBox" << cpu << Fixture::read(QStringLiteral("proc-stat-truncated"));
    QTest::newRow("/proc/meminfo garbage")
        << "memoryBox" << memory << Fixture::read(QStringLiteral("meminfo-non-number"));
    QTest::newRow("/proc/meminfo without MemTotal")
        << "memoryBox" << memory << Fixture::read(QStringLiteral("meminfo-no-memtotal"));
    QTest::newRow("statvfs failing") << "diskBox" << disk << QByteArray("Input/output error");
}

void tst_SummaryBoxes::failingReadingsReadAsNotAvailable()
{
    QFETCH(QString, box);
    QFETCH(QString, working);
    QFETCH(QByteArray, broken);

    FakeMachine m;
    m.setLoads({25, 25});
    m.setMemory(8 * GiB, 2 * GiB);
    m.setDisk(100 * GiB, 40 * GiB);
    const auto breakIt = [&] {
        if (box == "cpuBox")
            m.reader->setProcessorTicks(ProcStatParser::parse(broken));
        else if (box == "memoryBox")
            m.reader->setMemory(MemInfoParser::parse(broken, 4096));
        else
            m.reader->setDisk(DiskReading::failure(QString::fromLatin1(broken)));
    };
    const auto mendIt = [&] {
        m.setLoads({25, 25});
        m.setMemory(8 * GiB, 2 * GiB);
        m.setDisk(100 * GiB, 40 * GiB);
    };
    DashboardWindow w(m.monitor.get());
    const auto text = [&] { return w.text(QStringLiteral("text"), w.one(box)); };
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    mendIt();
    QVERIFY(m.tick());
    QCOMPARE(text(), working);
    const int bars = barCount(w, graphIn(w, box.toLatin1().constData()));

    // Two failed passes keep the last figures; the third says so; the
    // graph stays as it was all along.
    breakIt();
    for (int pass = 1; pass <= 4; ++pass) {
        QVERIFY(m.tick());
        QCOMPARE(text(), pass < 3 ? working : QStringLiteral("Not available"));
        QCOMPARE(barCount(w, graphIn(w, box.toLatin1().constData())), bars);
    }
    // One good reading brings the figures back.
    mendIt();
    QVERIFY(m.tick());
    QCOMPARE(text(), working);
    QCOMPARE(barCount(w, graphIn(w, box.toLatin1().constData())), bars + 1);
}

QTEST_MAIN(tst_SummaryBoxes)
#include "tst_summaryboxes.moc"
