// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// RemoteSystemReader's cache of the last reply: the monitor's background
// thread reads the network, disk and pressure figures while replies land on
// the reader's own thread. Replies are handed to it as its fetcher would,
// so no request is made and only the reader's own locking is checked.

#include "DiskActivitySource.h"
#include "Fixture.h"
#include "PressureSource.h"
#include "RemoteSystemReader.h"

#include <QTest>

#include <atomic>
#include <thread>

class tst_RemoteReaderCache : public QObject
{
    Q_OBJECT

private slots:
    void readingsBesideReplies();
};

void tst_RemoteReaderCache::readingsBesideReplies()
{
    const QByteArray reply = Fixture::read(QStringLiteral("node-exporter-1.5-captured"));
    QVERIFY(!reply.isEmpty());
    RemoteSystemReader reader(QUrl(QStringLiteral("http://127.0.0.1:9/metrics")));
    std::atomic<bool> done{false};
    std::atomic<int> served{0};
    std::thread background([&] {
        while (!done.load()) {
            const TimedInterfaceCounters counters = reader.timedNetworkCounters();
            if (reader.source<DiskActivitySource>()->diskCounters())
                ++served;
            (void)reader.source<PressureSource>()->pressure();
            (void)counters;
        }
    });
    for (int i = 0; i < 50; ++i)
        emit reader.fetcher().fetched(reply);
    // Let the background thread see the last reply before it stops.
    QVERIFY(QTest::qWaitFor([&] { return served.load() > 0; }, 10000));
    done = true;
    background.join();
    QCOMPARE(reader.networkCounters().value_or(InterfaceCounters{}).size(), 3);
    QVERIFY(reader.lastAnswer().isValid());
}

QTEST_GUILESS_MAIN(tst_RemoteReaderCache)
#include "tst_remotereadercache.moc"
