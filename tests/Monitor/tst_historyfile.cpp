// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The kept history's file: its bytes read back into the same intervals,
// damaged files give no contents and a reason, and the keeper places a
// file by machine and boot, writes at most once a minute and replaces what
// it could not read.

#include "FakeClock.h"
#include "HistoryFile.h"
#include "HistoryKeeper.h"
#include "MonitorRig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

const SeriesKey memoryKey{SeriesGroup::Memory, {}};
const SeriesKey ethKey{SeriesGroup::Download, QStringLiteral("eth0")};
const MachineIdentity here{"0f3a6c1e-2b7d-4e59-9a10-5c8e7d6b4a21", QStringLiteral("desk")};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const HistoryFile::Series* findSeries(const HistoryFile::Contents& c, const SeriesKey& key)
{
    for (const HistoryFile::Series& s : c.series)
        if (s.key == key)
            return &s;
    return nullptr;
}

QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(VANTORA_MONITOR_FIXTURES "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fills in twenty minutes of memory use and of a download rate, one reading a
// second, with a five-minute gap in the middle.
void fillSample(SpanHistory& spans, Clock::SteadyTimePoint t0)
{
    for (int s = 0; s < 1200; ++s) {
        if (s >= 400 && s < 700)
            continue;
        const auto t = t0 + std::chrono::seconds(s);
        spans.add(memoryKey, t, 20.0 + (s % 97) * 0.5);
        spans.add(ethKey, t, s % 3 == 0 ? 0.0 : 1048576.0 * (s % 13), 1.0);
    }
}

void compareWindows(const SpanHistory& got, const SpanHistory& want, const SeriesKey& key, int ring,
                    double tolerance)
{
    const QList<SpanBucket> a = got.window(key, ring), b = want.window(key, ring);
    QCOMPARE(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(a[i].index, b[i].index);
        QCOMPARE(a[i].empty(), b[i].empty());
        QVERIFY2(std::abs(a[i].mean() - b[i].mean()) <= tolerance * std::max(1.0, b[i].mean()),
                 qPrintable(QStringLiteral("%1 vs %2").arg(a[i].mean()).arg(b[i].mean())));
        QVERIFY(std::abs(a[i].peak - b[i].peak) <= tolerance * std::max(1.0, b[i].peak));
    }
}

// Every group of series, as a build before the groups had a type of their
// own filled the file history-every-series-v1: twenty minutes at one
// reading each 10 s.
void fillEverySeries(SpanHistory& spans)
{
    const Clock::SteadyTimePoint t0{std::chrono::hours(1000)};
    const QString sda = QStringLiteral("sda"), eth0 = QStringLiteral("eth0");
    for (int i = 0; i < 120; ++i) {
        const auto t = t0 + i * 10s;
        const double w = (i % 7) / 7.0;
        spans.add({SeriesGroup::Cpu, {}}, t, 10.0 + 50.0 * w);
        spans.addEach(SeriesGroup::Core, {5.0 + i % 5, 90.0 * w}, t);
        spans.add({SeriesGroup::Memory, {}}, t, 40.0 + w);
        spans.add({SeriesGroup::Disk, QStringLiteral("/")}, t, 61.5);
        spans.add({SeriesGroup::Swap, {}}, t, 3.0 * w);
        spans.add({SeriesGroup::DiskRead, sda}, t, 4096.0 * i, 10.0);
        spans.add({SeriesGroup::DiskRead, {}}, t, 4096.0 * i, 10.0);
        spans.add({SeriesGroup::DiskWrite, sda}, t, 512.0 * w, 10.0);
        spans.add({SeriesGroup::DiskWrite, {}}, t, 512.0 * w, 10.0);
        spans.add({SeriesGroup::CpuPressure, {}}, t, 20.0 * w);
        spans.add({SeriesGroup::MemoryPressure, {}}, t, i % 11 == 0 ? 4.0 : 0.0);
        spans.add({SeriesGroup::IoPressure, {}}, t, 12.0 * w);
        spans.add({SeriesGroup::Download, eth0}, t, 1e6 * w, 10.0);
        spans.add({SeriesGroup::Download, {}}, t, 1e6 * w, 10.0);
        spans.add({SeriesGroup::Upload, eth0}, t, 2e4 + i, 10.0);
        spans.add({SeriesGroup::Upload, {}}, t, 2e4 + i, 10.0);
    }
}

// Every series as fillEverySeries, and the groups' tops beside them: a
// share kept at some passes only, and a rate.
void fillWithGroups(SpanHistory& spans)
{
    fillEverySeries(spans);
    const Clock::SteadyTimePoint t0{std::chrono::hours(1000)};
    for (int i = 0; i < 120; ++i) {
        const auto t = t0 + i * 10s;
        spans.add({SeriesGroup::GroupCpu, QStringLiteral("Firefox")}, t, 30.0 + i % 9);
        if (i % 3 == 0)
            spans.add({SeriesGroup::GroupCpu, QStringLiteral("PackageKit")}, t, 12.0);
        spans.add({SeriesGroup::GroupDiskRead, QStringLiteral("PackageKit")}, t, 3.0e6 + i);
    }
}

// The file's bytes with its checksum made good again after an edit.
QByteArray resealed(QByteArray bytes)
{
    quint64 h = 14695981039346656037ull;
    for (char c : QByteArrayView(bytes).sliced(24)) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    qToLittleEndian(h, bytes.data() + 16);
    return bytes;
}

} // namespace

class tst_HistoryFile : public QObject
{
    Q_OBJECT

private slots:
    void readsBackWhatItWrote();
    void readsAFileFromAnEarlierBuild();
    void keepsEverySeriesUnderItsName();
    void keepsTheGroupsTopsWhichEarlierBuildsReadPast();
    void readsPastAGroupItDoesNotKnow();
    void readsAFileAtTheEndsOfTime();
    void damagedFilesGiveNoContents_data();
    void damagedFilesGiveNoContents();
    void staysSmallWithManyProcessors();
    void keeperPlacesTheFileByMachineAndBoot_data();
    void keeperPlacesTheFileByMachineAndBoot();
    void keeperWritesAtMostOnceAMinute();
    void keeperReplacesWhatItCouldNotRead();
    void quickRestartsKeepWhatWasKept();
};

void tst_HistoryFile::readsBackWhatItWrote()
{
    FakeClock clock;
    const Clock::SteadyTimePoint t0 = clock.steadyNow();
    SpanHistory before;
    fillSample(before, t0);
    const QByteArray bytes = HistoryFile::encode(before, {here.bootId, here.hostName, 42, 7});
    const HistoryFile::Reading reading = HistoryFile::decode(bytes);
    QVERIFY2(reading.contents, qPrintable(reading.problem));
    QCOMPARE(reading.contents->header.bootId, here.bootId);
    QCOMPARE(reading.contents->header.hostName, here.hostName);
    QCOMPARE(reading.contents->header.steadyNs, 42);
    QCOMPARE(reading.contents->header.wallMs, 7);

    // Put back one interval later (of the longest ring), so every interval
    // is closed; then one reading to line the windows up.
    SpanHistory after;
    const auto later = t0 + 1200s + 360s;
    HistoryFile::restore(after, *reading.contents, 0, later);
    SpanHistory& want = before;
    for (SpanHistory* s : {&after, &want})
        s->add(SeriesKey{SeriesGroup::Swap, {}}, later, 1.0);
    for (int ring = 0; ring < SeriesSpans::ringCount; ++ring) {
        compareWindows(after, want, memoryKey, ring, 100.0 / 65535.0);
        compareWindows(after, want, ethKey, ring, 1e-6);
    }
}

void tst_HistoryFile::readsAFileFromAnEarlierBuild()
{
    // A file that a build of this format wrote: twenty minutes of the
    // sample history, saved at its end.
    const HistoryFile::Reading reading = HistoryFile::decode(fixture("history-v1"));
    QVERIFY2(reading.contents, qPrintable(reading.problem));
    QCOMPARE(reading.contents->header.hostName, here.hostName);
    QCOMPARE(reading.contents->series.size(), 2u);
    FakeClock clock;
    SpanHistory want;
    fillSample(want, clock.steadyNow());
    QCOMPARE(HistoryFile::encode(want, reading.contents->header), fixture("history-v1"));
}

void tst_HistoryFile::keepsEverySeriesUnderItsName()
{
    // Written by a build that named the groups with strings: read back, each
    // series is under the group of its name, and the same history written
    // now is the same file, names and order alike.
    const QByteArray earlier = fixture("history-every-series-v1");
    const HistoryFile::Reading reading = HistoryFile::decode(earlier);
    QVERIFY2(reading.contents, qPrintable(reading.problem));
    QStringList names;
    for (const HistoryFile::Series& s : reading.contents->series)
        names.append(SeriesGroups::name(s.key.group) + u'/' + s.key.name);
    QCOMPARE(names, (QStringList{"core/0", "core/1", "cpu/", "cpuPressure/", "disk//", "diskRead/",
                                 "diskRead/sda", "diskWrite/", "diskWrite/sda", "download/",
                                 "download/eth0", "ioPressure/", "memory/", "memoryPressure/",
                                 "swap/", "upload/", "upload/eth0"}));
    SpanHistory now;
    fillEverySeries(now);
    QCOMPARE(HistoryFile::encode(now, reading.contents->header), earlier);
}

void tst_HistoryFile::keepsTheGroupsTopsWhichEarlierBuildsReadPast()
{
    // Written by this build with the groups' tops: read back by name, and
    // the same history written again is the same file.
    SpanHistory now;
    fillWithGroups(now);
    const QByteArray file = fixture("history-groups-v1");
    const HistoryFile::Reading reading = HistoryFile::decode(file);
    QVERIFY2(reading.contents, qPrintable(reading.problem));
    QStringList names;
    for (const HistoryFile::Series& s : reading.contents->series)
        names.append(SeriesGroups::name(s.key.group) + u'/' + s.key.name);
    QVERIFY(names.contains("groupCpu/Firefox"));
    QVERIFY(names.contains("groupCpu/PackageKit"));
    QVERIFY(names.contains("groupDiskRead/PackageKit"));
    QCOMPARE(names.size(), 20);
    QCOMPARE(HistoryFile::encode(now, reading.contents->header), file);

    // A build that knows none of the groups' names (today's before them)
    // reads the machine's series alone, as they were.
    QByteArray earlier = file;
    for (const QByteArray& name : {QByteArray("groupCpu"), QByteArray("groupDiskRead")}) {
        const QByteArray unknown = QByteArray(name).replace("group", "gruop");
        for (qsizetype at = earlier.indexOf(name); at >= 0; at = earlier.indexOf(name, at))
            earlier.replace(at, name.size(), unknown);
    }
    const HistoryFile::Reading past = HistoryFile::decode(resealed(earlier));
    QVERIFY2(past.contents, qPrintable(past.problem));
    QCOMPARE(past.contents->series.size(), 17u);
    SpanHistory machine;
    fillEverySeries(machine);
    QCOMPARE(HistoryFile::encode(machine, past.contents->header),
             fixture("history-every-series-v1"));
}

void tst_HistoryFile::readsPastAGroupItDoesNotKnow()
{
    // A later build's group, of a name as long as "swap": its series is
    // read past, the others read as before.
    QByteArray bytes = fixture("history-every-series-v1");
    const qsizetype at = bytes.indexOf(QByteArray("\x04\x00swap", 6));
    QVERIFY(at > 0);
    bytes.replace(at + 2, 4, "swop");
    const HistoryFile::Reading reading = HistoryFile::decode(resealed(bytes));
    QVERIFY2(reading.contents, qPrintable(reading.problem));
    QCOMPARE(reading.contents->series.size(), 16u);
    for (const HistoryFile::Series& s : reading.contents->series)
        QVERIFY(s.key.group != SeriesGroup::Swap);
}

void tst_HistoryFile::readsAFileAtTheEndsOfTime()
{
    // Saved at the lowest wall and monotonic times there are: read as it
    // is, and no placing of it overflows (see the keeper's tests).
    const HistoryFile::Reading reading = HistoryFile::decode(fixture("history-far-times"));
    QVERIFY2(reading.contents, qPrintable(reading.problem));
    QCOMPARE(reading.contents->header.wallMs, std::numeric_limits<qint64>::min());
    QCOMPARE(reading.contents->header.steadyNs, std::numeric_limits<qint64>::min());
    const HistoryFile::Placing placed =
        HistoryFile::placeEarlierBoot(reading.contents->header, 0, 0);
    QVERIFY(!placed.shiftNs);
    QCOMPARE(placed.aheadMs, 0);
    const HistoryFile::Placing ahead = HistoryFile::placeEarlierBoot(
        reading.contents->header, 0, std::numeric_limits<qint64>::min());
    QVERIFY(!ahead.shiftNs);
    QCOMPARE(ahead.aheadMs, 0);
}

void tst_HistoryFile::damagedFilesGiveNoContents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    const QByteArray good = fixture("history-v1");
    QVERIFY(!good.isEmpty());
    QTest::newRow("empty") << QByteArray() << "empty";
    QTest::newRow("cut in the magic") << good.left(5) << "truncated";
    QTest::newRow("cut in the header") << good.left(20) << "truncated";
    QTest::newRow("cut in the series") << good.left(good.size() - 3) << "truncated";
    QTest::newRow("not ours") << QByteArray("[General]\nkind=0\n") << "not a history file";
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x40);
    QTest::newRow("a byte changed") << flipped << "corrupt";
    QTest::newRow("bytes after the end") << good + QByteArray(4, '\0') << "corrupt";
    QByteArray newer = good;
    newer[8] = 2;
    QTest::newRow("a newer version") << newer << "a newer version";
    QByteArray older = good;
    older[8] = 0;
    QTest::newRow("version 0") << older << "corrupt";
}

void tst_HistoryFile::damagedFilesGiveNoContents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const HistoryFile::Reading reading = HistoryFile::decode(bytes);
    QVERIFY(!reading.contents);
    QCOMPARE(reading.problem, problem);
}

void tst_HistoryFile::staysSmallWithManyProcessors()
{
    // 1,024 processors busy for three hours, every interval held and none
    // at zero: the largest file they make.
    FakeClock clock;
    SpanHistory spans;
    const QList<double> loads(1024, 37.5);
    for (int s = 0; s < 3 * 3600; s += 5)
        spans.addEach(SeriesGroup::Core, loads, clock.steadyNow() + std::chrono::seconds(s));
    const QByteArray bytes = HistoryFile::encode(spans, {here.bootId, here.hostName, 0, 0});
    QVERIFY2(bytes.size() < 500 * 1024, qPrintable(QString::number(bytes.size())));
    QVERIFY(HistoryFile::decode(bytes).contents);
}

void tst_HistoryFile::keeperPlacesTheFileByMachineAndBoot_data()
{
    QTest::addColumn<QByteArray>("bootId");
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<bool>("shown");
    QTest::newRow("same boot") << here.bootId << here.hostName << true;
    QTest::newRow("after a reboot") << QByteArray("other-boot") << here.hostName << true;
    QTest::newRow("another machine") << here.bootId << QStringLiteral("laptop") << false;
}

void tst_HistoryFile::keeperPlacesTheFileByMachineAndBoot()
{
    QFETCH(QByteArray, bootId);
    QFETCH(QString, hostName);
    QFETCH(bool, shown);
    // Memory at 40 % for two minutes, saved; an hour later (of the wall
    // clock, on the same monotonic clock if the boot is the same) a new
    // monitor reads the file back and reads 10 %.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state/Vantora/history"));
    MonitorRig first;
    first.reader->setMemory(MemoryReading{100, 60, 0, 1});
    {
        HistoryKeeper keeper(first.monitor.get(), first.clock, path, here);
        QVERIFY(first.start());
        for (int s = 0; s < 120; ++s)
            QVERIFY(first.tick());
        QVERIFY(keeper.save());
    }
    const auto savedAt = first.monitor->spans().newest();

    MonitorRig second;
    if (bootId == here.bootId) {
        second.clock->pass(std::chrono::duration_cast<std::chrono::milliseconds>(
            savedAt - second.clock->steadyNow() + 1h));
    } else {
        // A fresh boot: its monotonic clock starts near nothing, while the
        // wall clock went on an hour past the save.
        second.clock->set(first.clock->now() + 1h);
    }
    second.reader->setMemory(MemoryReading{100, 90, 0, 1});
    HistoryKeeper keeper(second.monitor.get(), second.clock, path, {bootId, hostName});
    QVERIFY(second.start());
    const QList<SpanBucket> hours = second.monitor->spans().window(memoryKey, 2);
    QCOMPARE(hours.last().mean(), 10.0);
    // An hour back: nine 360 s intervals of nothing, then the two minutes
    // of 40 % (in one interval or across two).
    for (int i = 20; i < 29; ++i)
        QVERIFY2(hours[i].empty(), qPrintable(QString::number(i)));
    double held = 0;
    for (int i = 17; i < 20; ++i)
        held += hours[i].empty() ? 0 : 1;
    if (!shown) {
        QCOMPARE(held, 0.0);
        return;
    }
    QVERIFY(held >= 1);
    for (int i = 17; i < 20; ++i) {
        if (!hours[i].empty())
            QVERIFY(std::abs(hours[i].mean() - 40.0) < 0.01);
    }
}

void tst_HistoryFile::keeperWritesAtMostOnceAMinute()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history"));
    MonitorRig rig;
    rig.reader->setMemory(MemoryReading{100, 60, 0, 1});
    HistoryKeeper keeper(rig.monitor.get(), rig.clock, path, here);
    QVERIFY(rig.start());
    for (int s = 1; s < 60; ++s)
        QVERIFY(rig.tick());
    QVERIFY(!QFile::exists(path));
    QVERIFY(rig.tick());
    QVERIFY(QFile::exists(path));
    QFile::remove(path);
    for (int s = 1; s < 60; ++s)
        QVERIFY(rig.tick());
    QVERIFY(!QFile::exists(path));
    QVERIFY(rig.tick());
    QVERIFY(QFile::exists(path));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(HistoryFile::decode(written.readAll()).contents);
}

void tst_HistoryFile::keeperReplacesWhatItCouldNotRead()
{
    // A file that is not one (cut short here) is left unread and
    // overwritten by the next save; the monitor runs on regardless.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fixture("history-v1").left(100));
    }
    MonitorRig rig;
    rig.reader->setMemory(MemoryReading{100, 60, 0, 1});
    HistoryKeeper keeper(rig.monitor.get(), rig.clock, path, here);
    QVERIFY(rig.start());
    QCOMPARE(rig.monitor->spans().series().size(), 1u); // memory alone
    QVERIFY(keeper.save());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(HistoryFile::decode(f.readAll()).contents);

    // A folder where the file should be: saving fails, and says so once.
    HistoryKeeper blocked(rig.monitor.get(), rig.clock, dir.path(), here);
    QVERIFY(!blocked.save());
    QVERIFY(!blocked.save());
}

void tst_HistoryFile::quickRestartsKeepWhatWasKept()
{
    // A run of 75 s at 40 % memory use, quit; at once a run of 4 s at 10 %,
    // quit; then two more of 20 s. Every run starts within the same 360 s
    // interval (and some within the same 60 s and 10 s ones) as the
    // previous save: what the file held must come back each time, so the
    // file holds the first run's intervals at the end, and the 360 s
    // interval weighs each run by the seconds it covered.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history"));
    Clock::SteadyTimePoint savedAt{};
    QList<QByteArray> seen;
    const auto run = [&](int seconds, quint64 available, std::chrono::seconds after = 1s) {
        MonitorRig rig;
        if (savedAt != Clock::SteadyTimePoint{})
            rig.clock->pass(std::chrono::duration_cast<std::chrono::milliseconds>(
                savedAt - rig.clock->steadyNow() + after));
        rig.reader->setMemory(MemoryReading{100, available, 0, 1});
        HistoryKeeper keeper(rig.monitor.get(), rig.clock, path, here);
        QVERIFY(rig.start());
        for (int s = 1; s < seconds; ++s)
            QVERIFY(rig.tick());
        QVERIFY(keeper.save());
        savedAt = rig.clock->steadyNow();
    };
    run(75, 60);
    const HistoryFile::Reading first = HistoryFile::decode(readAll(path));
    QVERIFY2(first.contents, qPrintable(first.problem));
    run(4, 90);
    const HistoryFile::Reading second = HistoryFile::decode(readAll(path));
    QVERIFY2(second.contents, qPrintable(second.problem));

    // No series of the first run went missing.
    for (const HistoryFile::Series& s : first.contents->series)
        QVERIFY2(findSeries(*second.contents, s.key),
                 qPrintable(SeriesGroups::name(s.key.group) + QLatin1Char('/') + s.key.name));
    const HistoryFile::Series* memory = findSeries(*second.contents, memoryKey);
    QVERIFY(memory);
    // The first run's eight 10 s intervals; the second run's four seconds
    // join the last, which held five of the first.
    QCOMPARE(memory->rings[0].size(), 8);
    QVERIFY(std::abs(memory->rings[0].first().mean() - 40.0) < 0.01);
    QVERIFY2(std::abs(memory->rings[0].last().mean() - (5 * 40.0 + 4 * 10.0) / 9) < 0.01,
             qPrintable(QString::number(memory->rings[0].last().mean())));
    QCOMPARE(memory->rings[2].size(), 1);
    const double want = (75 * 40.0 + 4 * 10.0) / 79;
    QVERIFY2(std::abs(memory->rings[2].first().mean() - want) < 0.02,
             qPrintable(QString::number(memory->rings[2].first().mean())));
    QCOMPARE(memory->rings[2].first().peak, 40.0);

    // The last starts 15 s after the save, in a later 10 s interval: the
    // one reopened at its start closes at its first pass.
    run(20, 60);
    run(20, 20, 15s);
    const HistoryFile::Reading last = HistoryFile::decode(readAll(path));
    QVERIFY2(last.contents, qPrintable(last.problem));
    memory = findSeries(*last.contents, memoryKey);
    QVERIFY(memory);
    // Passes from 0 to 98 s and from 113 to 132 s: every 10 s interval of
    // them, the first run's first among them.
    QCOMPARE(memory->rings[0].size(), 13);
    const double all = (75 * 40.0 + 4 * 10.0 + 20 * 40.0 + 20 * 80.0) / 119;
    QVERIFY2(std::abs(memory->rings[2].first().mean() - all) < 0.5,
             qPrintable(QString::number(memory->rings[2].first().mean())));
    QCOMPARE(memory->rings[0].first().index,
             first.contents->series.empty()
                 ? 0
                 : findSeries(*first.contents, memoryKey)->rings[0].first().index);
    QCOMPARE(memory->rings[1].size(), 3);
}

QTEST_GUILESS_MAIN(tst_HistoryFile)
#include "tst_historyfile.moc"
