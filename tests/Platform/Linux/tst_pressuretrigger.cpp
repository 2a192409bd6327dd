// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pressure triggers: which stalls and windows are refused before the
// kernel sees them (an unprivileged window is a whole multiple of 2 s),
// the stall of a share of the window, the reason given for a file that is
// not there, and a trigger the real kernel takes. Events under load are
// bench/Platform/psi-trigger-check.sh's part.

#include "PressureTrigger.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono;
using namespace std::chrono_literals;

// Checks PressureTrigger from its pure functions up to the kernel. argumentError() judges a stall
// and a window, stallOf() turns a percentage into a stall, and arm() applies the same judgement
// before it opens a file of the pressure directory. A temporary directory in place of the real one
// gives a failure to open that can be foretold. The last test uses the real file and skips itself
// where the kernel or its permissions rule that out.
class tst_PressureTrigger : public QObject
{
    Q_OBJECT

private slots:
    void checksItsArguments_data();
    void checksItsArguments();
    void stallIsAShareOfTheWindow_data();
    void stallIsAShareOfTheWindow();
    void saysWhyItCannotArm();
    void armsOnThisKernel();
};

void tst_PressureTrigger::checksItsArguments_data()
{
    QTest::addColumn<qint64>("stall"); // microseconds
    QTest::addColumn<qint64>("window");
    QTest::addColumn<QString>("error"); // a part of it; null: taken

    QTest::newRow("2 s") << qint64(1'000'000) << qint64(2'000'000) << QString();
    QTest::newRow("10 s, the longest") << qint64(500'000) << qint64(10'000'000) << QString();
    // The stall may equal the window; the last row, one microsecond longer than its window, marks
    // the other side of this limit.
    QTest::newRow("the whole window") << qint64(4'000'000) << qint64(4'000'000) << QString();
    QTest::newRow("1 s: not a multiple of 2 s")
        << qint64(500'000) << qint64(1'000'000)
        << "window of 1 s is refused: without CAP_SYS_RESOURCE the kernel takes only whole "
           "multiples of 2 s";
    QTest::newRow("3 s") << qint64(500'000) << qint64(3'000'000) << "whole multiples of 2 s";
    QTest::newRow("2.5 s") << qint64(500'000) << qint64(2'500'000) << "window of 2.5 s";
    // 12 s is a whole multiple of 2 s, so only the upper limit can refuse it.
    QTest::newRow("12 s: over 10 s") << qint64(500'000) << qint64(12'000'000) << "2 to 10 s";
    // 0 is a multiple of 2 s as well, so a test for multiples alone would let it through; the
    // range has to catch it.
    QTest::newRow("no window") << qint64(0) << qint64(0) << "2 to 10 s";
    QTest::newRow("no stall") << qint64(0) << qint64(2'000'000) << "more than nothing";
    QTest::newRow("a stall longer than the window")
        << qint64(2'000'001) << qint64(2'000'000) << "at most the window";
}

void tst_PressureTrigger::checksItsArguments()
{
    QFETCH(qint64, stall);
    QFETCH(qint64, window);
    QFETCH(QString, error);
    const auto refused = PressureTrigger::argumentError(microseconds(stall), microseconds(window));
    // Null stands for accepted, so a row that expects a refusal has to name a part of its message.
    QCOMPARE(refused.has_value(), !error.isNull());
    if (refused)
        QVERIFY2(refused->contains(error), qPrintable(*refused));

    // Refused before any file is opened.
    if (refused) {
        QString why;
        QVERIFY(!PressureTrigger::arm(PressureTrigger::Resource::Cpu, microseconds(stall),
                                      microseconds(window), &why));
        // arm() must hand on argumentError()'s text unchanged. An error from opening the file
        // would read differently.
        QCOMPARE(why, *refused);
    }
}

void tst_PressureTrigger::stallIsAShareOfTheWindow_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<qint64>("stall");

    QTest::newRow("50 % of 2 s") << 50.0 << qint64(1'000'000);
    // A third of 2,000,000 µs is 666,666.67, which is rounded to 666,667 and not cut off.
    QTest::newRow("a third") << 100.0 / 3 << qint64(666'667);
    // 150 % would be 3,000,000 µs, longer than the window and so refused by argumentError(); held
    // to the window it is accepted.
    QTest::newRow("over 100 %: the window") << 150.0 << qint64(2'000'000);
    QTest::newRow("none") << 0.0 << qint64(0);
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the
    // conversion. The 0 it becomes is a stall that argumentError() refuses.
    QTest::newRow("not a number") << std::nan("") << qint64(0);
}

void tst_PressureTrigger::stallIsAShareOfTheWindow()
{
    QFETCH(double, percent);
    QFETCH(qint64, stall);
    QCOMPARE(PressureTrigger::stallOf(percent, 2s).count(), stall);
}

void tst_PressureTrigger::saysWhyItCannotArm()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString why;
    // 1 s in 2 s passes the argument check, so the failure comes from the empty directory, where
    // Io looks for a file named io.
    QVERIFY(!PressureTrigger::arm(PressureTrigger::Resource::Io, 1s, 2s, &why, dir.path()));
    QCOMPARE(why,
             dir.filePath(QStringLiteral("io")) + QStringLiteral(": No such file or directory"));
}

void tst_PressureTrigger::armsOnThisKernel()
{
    if (!QFileInfo::exists(QStringLiteral("/proc/pressure/cpu")))
        QSKIP("this kernel has no pressure stall information");
    QString why;
    const auto trigger = PressureTrigger::arm(PressureTrigger::Resource::Cpu, 1s, 2s, &why);
    // Only a lack of permission skips the test; another reason goes on to the QVERIFY2 below and
    // fails with its text.
    if (!trigger && why.contains(QLatin1String("Permission denied")))
        QSKIP("/proc/pressure/cpu is not writable here");
    QVERIFY2(trigger, qPrintable(why));
    QCOMPARE(trigger->resource(), PressureTrigger::Resource::Cpu);
}

QTEST_GUILESS_MAIN(tst_PressureTrigger)
#include "tst_pressuretrigger.moc"
