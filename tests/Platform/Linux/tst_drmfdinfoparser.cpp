// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// DrmFdinfoParser on the fdinfo of DRM descriptors as drm-usage-stats
// describes them: the client's id, its engines' busy time and their
// capacity, and the descriptors that are no DRM client.

#include "DrmFdinfoParser.h"

#include <QTest>

using Engine = DrmFdinfo::Engine;

// Feeds literal fdinfo texts to DrmFdinfoParser::parse and compares the whole optional result: a
// filled DrmFdinfo for a client, nothing for the rest. Qt Test runs the check once per row of the
// data method, so a new case needs just a new row.
class tst_DrmFdinfoParser : public QObject
{
    Q_OBJECT

private slots:
    void readsAClient_data();
    void readsAClient();
};

void tst_DrmFdinfoParser::readsAClient_data()
{
    // The column names and types must match the QFETCH lines in readsAClient, which look the
    // values up by name at run time.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<DrmFdinfo>>("expected");
    const auto client = [](QByteArray driver, QByteArray pdev, quint64 id,
                           std::vector<Engine> engines) {
        return std::optional<DrmFdinfo>(DrmFdinfo{driver, pdev, id, std::move(engines)});
    };
    const std::optional<DrmFdinfo> none;

    // pos, pasid and drm-memory-vram leave no trace in the result. An engine without a capacity
    // line counts as 1.
    QTest::newRow("amdgpu, with the file's own lines and memory")
        << QByteArray("pos:\t0\nflags:\t02100002\nmnt_id:\t24\nino:\t1006\n"
                      "drm-driver:\tamdgpu\ndrm-client-id:\t34\ndrm-pdev:\t0000:0a:00.0\n"
                      "pasid:\t32790\ndrm-memory-vram:\t409600 KiB\n"
                      "drm-engine-gfx:\t58127345120 ns\ndrm-engine-dec:\t9120044710 ns\n")
        << client("amdgpu", "0000:0a:00.0", 34,
                  {{"gfx", 58127345120ull, 1}, {"dec", 9120044710ull, 1}});
    // The capacity may come after its engine.
    QTest::newRow("i915, two video engines")
        << QByteArray("drm-driver:\ti915\ndrm-pdev:\t0000:00:02.0\ndrm-client-id:\t7\n"
                      "drm-engine-video:\t11930441210 ns\ndrm-engine-capacity-video:\t2\n"
                      "drm-engine-video-enhance:\t0 ns\n")
        << client("i915", "0000:00:02.0", 7,
                  {{"video", 11930441210ull, 2}, {"video-enhance", 0, 1}});
    // A missing pdev leaves that field empty and the client still counts.
    QTest::newRow("no pdev, blanks instead of a tab")
        << QByteArray("drm-driver: v3d\ndrm-client-id: 1\ndrm-engine-render: 5 ns\n")
        << client("v3d", "", 1, {{"render", 5, 1}});
    // A bad engine line costs that engine alone: gfx lacks its unit and dma is negative, yet enc
    // is kept.
    QTest::newRow("an engine figure without its unit is left out")
        << QByteArray("drm-driver:\tamdgpu\ndrm-client-id:\t1\ndrm-engine-gfx:\t5\n"
                      "drm-engine-dma:\t-3 ns\ndrm-engine-enc:\t7 ns\n")
        << client("amdgpu", "", 1, {{"enc", 7, 1}});
    QTest::newRow("a client with no engine time yet")
        << QByteArray("drm-driver:\tamdgpu\ndrm-client-id:\t9\n") << client("amdgpu", "", 9, {});

    // Driver and client id are both required; engine time does not make up for either.
    QTest::newRow("no client id") << QByteArray("drm-driver:\tamdgpu\ndrm-engine-gfx:\t5 ns\n")
                                  << none;
    QTest::newRow("a client id that is no number")
        << QByteArray("drm-driver:\tamdgpu\ndrm-client-id:\tx\n") << none;
    QTest::newRow("no driver") << QByteArray("drm-client-id:\t3\n") << none;
    QTest::newRow("a socket's fdinfo") << QByteArray("pos:\t0\nflags:\t02\nmnt_id:\t9\n") << none;
    // Without the last newline the 12 may be the start of a longer number, so the whole text is
    // refused, though driver and id were complete.
    QTest::newRow("cut short") << QByteArray(
                                      "drm-driver:\tamdgpu\ndrm-client-id:\t3\ndrm-engine-gfx:\t12")
                               << none;
    QTest::newRow("empty") << QByteArray() << none;
}

void tst_DrmFdinfoParser::readsAClient()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<DrmFdinfo>, expected);
    QCOMPARE(DrmFdinfoParser::parse(text), expected);
}

QTEST_APPLESS_MAIN(tst_DrmFdinfoParser)
#include "tst_drmfdinfoparser.moc"
