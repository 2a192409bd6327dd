// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// GpuReader on the hand-written tree (an amdgpu card with its sysfs figures,
// an i915 card without, and a /proc of four processes, one with two
// descriptors of one DRM client) and on copies whose counters move between
// readings on a fake clock.

#include "GpuReader.h"
#include "HeatTree.h"

#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using Share = std::optional<double>;

namespace {

const GpuEngine* engine(const GpuReading& gpu, const char* driver, const char* name)
{
    for (const GpuEngine& e : gpu.engines) {
        if (e.driver == driver && e.engine == name)
            return &e;
    }
    return nullptr;
}

// The fdinfo of an amdgpu client with the given gfx time.
QByteArray amdgpuInfo(int clientId, quint64 gfxNanoseconds)
{
    return "pos:\t0\nflags:\t02100002\ndrm-driver:\tamdgpu\ndrm-client-id:\t" +
           QByteArray::number(clientId) + "\ndrm-pdev:\t0000:0a:00.0\ndrm-engine-gfx:\t" +
           QByteArray::number(gfxNanoseconds) + " ns\n";
}

} // namespace

class tst_GpuReader : public QObject
{
    Q_OBJECT

private slots:
    void readsTheCards();
    void findsEachClientOnce();
    void sharesAreBusyTimeOverWallTime_data();
    void sharesAreBusyTimeOverWallTime();
    void findsClientsRarely();
    void looksForClientsOnlyWhileWatched();
    void isAbsentForGoodWithoutACard();
};

void tst_GpuReader::readsTheCards()
{
    GpuReader reader(HeatTree::source() + "/sys", HeatTree::source() + "/proc");
    const auto gpu = reader.read(0s);
    QVERIFY2(gpu, qPrintable(gpu.reason()));
    QCOMPARE(gpu->cards.size(), 2u); // not card0-DP-1 nor the render nodes
    const GpuCard& amd = gpu->cards[0];
    QCOMPARE(amd.card, "card0");
    QCOMPARE(amd.driver, "amdgpu");
    QCOMPARE(amd.pciAddress, "0000:0a:00.0");
    QCOMPARE(amd.busyPercent, 37);
    QCOMPARE(amd.vramUsedBytes, qint64(1532395520));
    QCOMPARE(amd.vramTotalBytes, qint64(8573157376));
    QCOMPARE(amd.powerMicrowatts, qint64(31000000));
    const GpuCard& intel = gpu->cards[1];
    QCOMPARE(intel.driver, "i915");
    QVERIFY(intel.busyPercent.absent());
    QCOMPARE(intel.busyPercent.reason(), "card1: its driver gives no busy share");
    QVERIFY(intel.vramTotalBytes.absent());
    QCOMPARE(intel.powerMicrowatts, std::nullopt);
}

void tst_GpuReader::findsEachClientOnce()
{
    GpuReader reader(HeatTree::source() + "/sys", HeatTree::source() + "/proc");
    const auto gpu = reader.read(0s);
    QVERIFY(gpu);
    QStringList clients;
    for (const GpuClient& c : gpu->clients)
        clients << QString("%1 %2/%3").arg(c.pid).arg(c.driver).arg(c.clientId);
    clients.sort();
    // The browser's two descriptors of client 34 are one client.
    QCOMPARE(clients, QStringList({"1203 amdgpu/3", "2210 amdgpu/34", "3377 i915/7"}));
    // Nothing to compare with yet.
    const GpuEngine* gfx = engine(*gpu, "amdgpu", "gfx");
    QVERIFY(gfx);
    QCOMPARE(gfx->clients, 2);
    QCOMPARE(gfx->pciAddress, "0000:0a:00.0");
    QCOMPARE(gfx->busyShare, std::nullopt);
    QCOMPARE(gpu->engines.size(), 5u + 4u);
}

void tst_GpuReader::sharesAreBusyTimeOverWallTime_data()
{
    QTest::addColumn<quint64>("xorgGfx"); // ns more over the second
    QTest::addColumn<quint64>("browserGfx");
    QTest::addColumn<quint64>("playerVideo"); // of two video engines
    QTest::addColumn<Share>("gfx");
    QTest::addColumn<Share>("video");

    QTest::newRow("idle") << 0ull << 0ull << 0ull << Share(0.0) << Share(0.0);
    QTest::newRow("two clients' sum")
        << 250'000'000ull << 400'000'000ull << 500'000'000ull << Share(0.65) << Share(0.25);
    QTest::newRow("a sum over the engine's time is the whole of it")
        << 800'000'000ull << 700'000'000ull << 2'000'000'000ull << Share(1.0) << Share(1.0);
    QTest::newRow("one client over the wall time")
        << 1'500'000'000ull << 0ull << 5'000'000'000ull << Share(1.0) << Share(1.0);
}

void tst_GpuReader::sharesAreBusyTimeOverWallTime()
{
    QFETCH(quint64, xorgGfx);
    QFETCH(quint64, browserGfx);
    QFETCH(quint64, playerVideo);
    QFETCH(Share, gfx);
    QFETCH(Share, video);

    QTemporaryDir dir;
    QVERIFY(HeatTree::copyInto(dir.path()));
    const QString proc = dir.path() + "/proc/";
    GpuReader reader(dir.path() + "/sys", proc);
    QVERIFY(reader.read(5s));

    QVERIFY(HeatTree::write(proc + "1203/fdinfo/12", amdgpuInfo(3, 1029384732ull + xorgGfx)));
    // The duplicate descriptor shows the same counters; only one is read.
    for (const char* fd : {"41", "57"})
        QVERIFY(HeatTree::write(proc + "2210/fdinfo/" + fd,
                                amdgpuInfo(34, 58127345120ull + browserGfx)));
    QVERIFY(HeatTree::write(proc + "3377/fdinfo/9",
                            "drm-driver:\ti915\ndrm-client-id:\t7\ndrm-pdev:\t0000:00:02.0\n"
                            "drm-engine-capacity-video:\t2\ndrm-engine-video:\t" +
                                QByteArray::number(11930441210ull + playerVideo) + " ns\n"));
    const auto gpu = reader.read(6s);
    QVERIFY(gpu);
    QCOMPARE(engine(*gpu, "amdgpu", "gfx")->busyShare, gfx);
    QCOMPARE(engine(*gpu, "i915", "video")->busyShare, video);
    for (const GpuClient& c : gpu->clients) {
        for (const auto& [name, share] : c.engines)
            QVERIFY(share && *share >= 0.0 && *share <= 1.0);
    }
}

void tst_GpuReader::findsClientsRarely()
{
    QTemporaryDir dir;
    QVERIFY(HeatTree::copyInto(dir.path()));
    const QString proc = dir.path() + "/proc/";
    GpuReader reader(dir.path() + "/sys", proc, 10s);
    QCOMPARE(reader.read(0s)->clients.size(), 3u);

    // A new client waits for the next look at the processes, 10 s on.
    QVERIFY(QDir().mkpath(proc + "5000/fd"));
    QVERIFY(QDir().mkpath(proc + "5000/fdinfo"));
    QVERIFY(QFile::link("/dev/dri/renderD128", proc + "5000/fd/4"));
    QVERIFY(HeatTree::write(proc + "5000/fdinfo/4", amdgpuInfo(51, 0)));
    QCOMPARE(reader.read(9s)->clients.size(), 3u);
    QCOMPARE(reader.read(10s)->clients.size(), 4u);

    // One that is gone is dropped at once; a client seen again keeps its
    // counters, so its share goes on across a look.
    // (An exited process's fdinfo can no longer be read; a test's file
    // kept open goes on reading, so it is emptied.)
    QVERIFY(HeatTree::write(proc + "3377/fdinfo/9", ""));
    QVERIFY(HeatTree::write(proc + "5000/fdinfo/4", amdgpuInfo(51, 500'000'000)));
    auto gpu = reader.read(11s);
    QCOMPARE(gpu->clients.size(), 3u);
    QVERIFY(!engine(*gpu, "i915", "video"));
    QVERIFY(HeatTree::write(proc + "5000/fdinfo/4", amdgpuInfo(51, 1'000'000'000)));
    reader.findClients();
    gpu = reader.read(12s);
    QCOMPARE(engine(*gpu, "amdgpu", "gfx")->busyShare, 0.5);

    // A descriptor's number taken by another client: that one is found at
    // the next look, and has no share until its second reading.
    QVERIFY(HeatTree::write(proc + "5000/fdinfo/4", amdgpuInfo(52, 7'000'000'000)));
    gpu = reader.read(13s);
    QCOMPARE(gpu->clients.size(), 2u);
    reader.findClients();
    gpu = reader.read(14s);
    QCOMPARE(gpu->clients.size(), 3u);
    QCOMPARE(engine(*gpu, "amdgpu", "gfx")->busyShare, 0.0);
}

void tst_GpuReader::looksForClientsOnlyWhileWatched()
{
    QTemporaryDir dir;
    QVERIFY(HeatTree::copyInto(dir.path()));
    const QString proc = dir.path() + "/proc/";
    GpuReader reader(dir.path() + "/sys", proc, 10s);
    reader.watchClients(false);
    // Unwatched, the cards' own figures alone, however long it runs.
    auto gpu = reader.read(0s);
    QCOMPARE(gpu->cards.size(), 2u);
    QCOMPARE(*gpu->cards[0].busyPercent, 37);
    QVERIFY(gpu->clients.empty());
    QVERIFY(reader.read(30s)->clients.empty());

    // Watched: found at once, not 10 s on; unwatched again, let go.
    reader.watchClients(true);
    QCOMPARE(reader.read(31s)->clients.size(), 3u);
    reader.watchClients(false);
    gpu = reader.read(32s);
    QVERIFY(gpu->clients.empty());
    QVERIFY(gpu->engines.empty());
}

void tst_GpuReader::isAbsentForGoodWithoutACard()
{
    // This machine: no /sys/class/drm. The processes are never looked at,
    // though the tree's /proc has DRM clients.
    QTemporaryDir dir;
    GpuReader reader(dir.path(), HeatTree::source() + "/proc");
    auto gpu = reader.read(0s);
    QVERIFY(gpu.absent());
    QCOMPARE(gpu.reason(), "no DRM cards");
    QVERIFY(HeatTree::copyInto(dir.path()));
    reader.findClients();
    QVERIFY(reader.read(20s).absent());
}

QTEST_APPLESS_MAIN(tst_GpuReader)
#include "tst_gpureader.moc"
