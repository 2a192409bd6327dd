// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The groups of processes in a reply of prometheus-process-exporter: one
// group a groupname with its CPU summed over modes, its resident memory
// and its bytes read and written, on a reply written from the exporter's
// metric names, and on lines that go wrong.

#include "ProcessExporterParser.h"

#include <QFile>
#include <QTest>

namespace {

const std::chrono::steady_clock::time_point at{std::chrono::seconds(50)};

// "name cpu memory read written", "-" for a figure not in the reply.
QStringList described(const QList<GroupReading>& groups)
{
    const auto figure = [](const Reading<quint64>& r) {
        return r ? QString::number(*r) : QStringLiteral("-");
    };
    QStringList out;
    for (const GroupReading& g : groups)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(g.name, figure(g.cpuMicroseconds), figure(g.memoryBytes),
                        figure(g.readBytes), figure(g.writtenBytes));
    return out;
}

} // namespace

class tst_ProcessExporter : public QObject
{
    Q_OBJECT

private slots:
    void aReply();
    void linesThatGoWrong_data();
    void linesThatGoWrong();
};

void tst_ProcessExporter::aReply()
{
    QFile f(QStringLiteral(VANTORA_FIXTURE_DIR "/process-exporter.prom"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<GroupReading> groups = ProcessExporterParser::parse(f.readAll(), at);
    QCOMPARE(described(groups),
             (QStringList{"firefox 42750000 1288490188 3145728 1024", "sshd 10000 7340032 0 -"}));
    QCOMPARE(groups[0].key, QByteArray("exporter:firefox"));
    QCOMPARE(groups[0].kind, GroupKind::Process);
    QCOMPARE(groups[0].readAt, at);
    // The exporter keeps no stall times.
    QVERIFY(groups[0].cpuStallMicroseconds.absent());
}

void tst_ProcessExporter::linesThatGoWrong_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("an escaped name")
        << QByteArray("namedprocess_namegroup_cpu_seconds_total{groupname=\"a \\\"b\\\"\","
                      "mode=\"user\"} 1\n")
        << QStringList{"a \"b\" 1000000 - - -"};
    QTest::newRow("a timestamp after the value")
        << QByteArray("namedprocess_namegroup_read_bytes_total{groupname=\"x\"} 5 1700000000\n")
        << QStringList{"x - - 5 -"};
    QTest::newRow("no groupname, an empty one, an unclosed label")
        << QByteArray("namedprocess_namegroup_read_bytes_total{mode=\"x\"} 5\n"
                      "namedprocess_namegroup_read_bytes_total{groupname=\"\"} 5\n"
                      "namedprocess_namegroup_read_bytes_total{groupname=\"y} 5\n")
        << QStringList{};
    QTest::newRow("values that are no count")
        << QByteArray("namedprocess_namegroup_read_bytes_total{groupname=\"z\"} -1\n"
                      "namedprocess_namegroup_write_bytes_total{groupname=\"z\"} NaN\n"
                      "namedprocess_namegroup_memory_bytes{groupname=\"z\",memtype=\"resident\"} "
                      "1e300\n"
                      "namedprocess_namegroup_cpu_seconds_total{groupname=\"z\",mode=\"user\"} x\n")
        << QStringList{"z - - - -"};
    QTest::newRow("other families, no end of line")
        << QByteArray("node_cpu_seconds_total{cpu=\"0\",mode=\"idle\"} 5\n"
                      "namedprocess_namegroup_write_bytes_total{groupname=\"w\"} 7")
        << QStringList{"w - - - 7"};
}

void tst_ProcessExporter::linesThatGoWrong()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, groups);
    QCOMPARE(described(ProcessExporterParser::parse(text, at)), groups);
}

QTEST_GUILESS_MAIN(tst_ProcessExporter)
#include "tst_processexporter.moc"
