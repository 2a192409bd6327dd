// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pressure files of a tree shaped like /proc: a file that failed is read
// again, an absent one is left alone for good.

#include "Fixture.h"
#include "LinuxPressureSource.h"
#include "PressureParser.h"
#include "ProcTree.h"

#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// The totals of the captured pressure files.
std::optional<PressureReading> capturedPressure()
{
    const auto total = [](const char* name) {
        return PressureParser::someTotal(Fixture::read(name));
    };
    const auto cpu = total("pressure-cpu-captured");
    const auto memory = total("pressure-memory-captured");
    const auto io = total("pressure-io-captured");
    if (!cpu || !memory || !io)
        return std::nullopt;
    return PressureReading{*cpu, *memory, *io};
}

} // namespace

class tst_LinuxPressureSource : public QObject
{
    Q_OBJECT

private slots:
    void pressureIsReadAgainAfterAFailedRead_data();
    void pressureIsReadAgainAfterAFailedRead();
    void absentPressureIsLeftAlone_data();
    void absentPressureIsLeftAlone();
};

void tst_LinuxPressureSource::pressureIsReadAgainAfterAFailedRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("processors' garbled") << "pressure/cpu" << QByteArray("some avg10=x total=\n");
    QTest::newRow("memory's empty") << "pressure/memory" << QByteArray();
    QTest::newRow("I/O's cut short") << "pressure/io" << QByteArray("some avg10=0.04 avg60=0.8");
}

void tst_LinuxPressureSource::pressureIsReadAgainAfterAFailedRead()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);

    // A file that is there but makes no sense for a pass: that pass has no
    // reading, the next one reads it again.
    const ProcTree tree;
    QVERIFY(tree.isValid());
    QVERIFY(tree.writePressure());
    QVERIFY(tree.write(file, text));
    LinuxPressureSource reader(tree.root());
    const Reading<PressureReading> failed = reader.pressure();
    QCOMPARE(failed, std::nullopt);
    QCOMPARE(failed.reason(), QFile::decodeName(tree.root()) + u'/' + file + ": not understood");
    QVERIFY(!failed.absent());
    QCOMPARE(reader.pressure(), std::nullopt);
    QVERIFY(tree.writePressure());
    QVERIFY(capturedPressure());
    QCOMPARE(reader.pressure(), capturedPressure());
}

void tst_LinuxPressureSource::absentPressureIsLeftAlone_data()
{
    QTest::addColumn<QStringList>("present");

    QTest::newRow("no pressure folder") << QStringList{};
    QTest::newRow("no I/O file") << QStringList{"pressure/cpu", "pressure/memory"};
}

void tst_LinuxPressureSource::absentPressureIsLeftAlone()
{
    QFETCH(QStringList, present);

    // A kernel without pressure stall information: nothing, and the files
    // are not looked for again, even once they are there.
    const ProcTree tree;
    QVERIFY(tree.isValid());
    for (const QString& name : present)
        QVERIFY(tree.write(name, Fixture::read("pressure-cpu-captured")));
    LinuxPressureSource reader(tree.root());
    const Reading<PressureReading> first = reader.pressure();
    QCOMPARE(first, std::nullopt);
    QVERIFY(first.absent());
    QVERIFY2(first.reason().endsWith(QString::fromLocal8Bit(std::strerror(ENOENT))),
             qPrintable(first.reason()));
    QVERIFY(tree.writePressure());
    const Reading<PressureReading> again = reader.pressure();
    QCOMPARE(again, std::nullopt);
    QVERIFY(again.absent());
    QCOMPARE(again.reason(), first.reason());
    QVERIFY(LinuxPressureSource(tree.root()).pressure());
}

QTEST_GUILESS_MAIN(tst_LinuxPressureSource)
#include "tst_linuxpressuresource.moc"
