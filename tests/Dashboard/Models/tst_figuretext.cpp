// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The texts of the dashboard's figures.

#include "CapacityText.h"
#include "FigureText.h"
#include "SeriesMath.h"

#include <QLocale>
#include <QTest>
#include <QtNumeric>

#include <limits>
#include <vector>

// Checks the wording of the dashboard's figures by comparing finished strings with literal
// expectations: usage and capacity lines, rates in bytes or bits, and the sentences for graphs,
// bars and longer spans. The largest table builds its texts while its rows are made, so the locale
// set at the start has to be in place before that. The tests that need German switch the
// process-wide default locale, collect their strings and put the old locale back before a check
// that could leave the function early. The last test runs one stateful capacity line through a
// sequence of numbers and holds it against a newly built text at each step.
class tst_FigureText : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds this slot by its name and runs it once, ahead of the tests and their data
    // functions.
    void initTestCase();
    // A slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once per row. Rename the two together, or the test loses its rows.
    void texts_data();
    void texts();
    void ratesInEitherUnitFollowTheLocale_data();
    void ratesInEitherUnitFollowTheLocale();
    void numbersIgnoreTheLocaleButByteAmountsFollowIt();
    void aKeptCapacityLineIsTheLineOfItsNumbers();
};

void tst_FigureText::initTestCase()
{
    // Byte amounts follow the locale; every expected text here is written
    // for this one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Each row calls FigureText while the table is being built and stores the result, so the locale
// that counts is the one in force here, not the one in force when the row is compared.
void tst_FigureText::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("usage") << FigureText::usageText(12.5) << "Usage: 12.50%";
    QTest::newRow("usage, none") << FigureText::usageText(0) << "Usage: 0.00%";
    QTest::newRow("usage, full") << FigureText::usageText(100) << "Usage: 100.00%";
    // 33.3349 is cut to two decimals by rounding to the nearest, so it stays at 33.33.
    QTest::newRow("usage rounds") << FigureText::usageText(33.3349) << "Usage: 33.33%";
    QTest::newRow("processor") << FigureText::processorLabel(3, 47.5) << "3 - 47.50%";
    QTest::newRow("processor, two digits") << FigureText::processorLabel(12, 0) << "12 - 0.00%";
    QTest::newRow("capacity, two spaces apart")
        << FigureText::capacityText(1024, 2048, 3072)
        << "Used: 1.00 KiB  Free: 2.00 KiB  Total: 3.00 KiB";
    // Zero has no binary prefix and no decimals: it reads "0 bytes", not "0.00 KiB".
    QTest::newRow("capacity, none")
        << FigureText::capacityText(0, 0, 0) << "Used: 0 bytes  Free: 0 bytes  Total: 0 bytes";
    QTest::newRow("download") << FigureText::rateText(QStringLiteral("Download: "), 300)
                              << "Download: 300 bytes/s";
    // 1258291 / 1048576 is 1.1999998, which two decimals show as 1.20.
    QTest::newRow("upload, mebibytes")
        << FigureText::rateText(QStringLiteral("Upload: "), 1258291) << "Upload: 1.20 MiB/s";
    QTest::newRow("scale") << FigureText::scaleText(53949644.8) << "51.45 MiB/s";
    QTest::newRow("scale, a trickle") << FigureText::scaleText(590) << "590 bytes/s";
    // A scale of zero gives an empty text, unlike a rate of zero, which reads "0 bytes/s". NaN is
    // treated the same way in the next row.
    QTest::newRow("scale of nothing drawn") << FigureText::scaleText(0) << "";
    QTest::newRow("scale, not a number") << FigureText::scaleText(qQNaN()) << "";
    // The double is 2^64, one more than a quint64 can hold. Converting it unchecked would be
    // undefined behaviour, so the text must be that of the largest quint64.
    QTest::newRow("scale of a saturated sum")
        << FigureText::scaleText(18446744073709551616.0)
        << FigureText::rateText(QString(), std::numeric_limits<quint64>::max());

    // What tooltips and screen readers say of graphs and their bars.
    const QString none;
    // The word after a rate also decides how a value is read: with it, 1258291 is bytes per
    // second; with none, 47.5 is a percentage.
    const QString down = QStringLiteral("download");
    QTest::newRow("bar, newest") << FigureText::barText(47.5, none, 0) << "47.50% · now";
    QTest::newRow("bar, a second old") << FigureText::barText(0, none, 1) << "0.00% · 1 s ago";
    QTest::newRow("bar, rate") << FigureText::barText(1258291, down, 3)
                               << "1.20 MiB/s download · 3 s ago";
    // A plain NaN reads as a rate of zero, while SeriesMath::rateGap in the next row reads as "no
    // reading". The two must stay distinguishable.
    QTest::newRow("bar, a rate that is no number")
        << FigureText::barText(qQNaN(), down, 12) << "0 bytes/s download · 12 s ago";
    QTest::newRow("bar, a rate's gap")
        << FigureText::barText(SeriesMath::rateGap, down, 12) << "no reading · 12 s ago";
    // The gap is the newest value, so it replaces the "now" part. It still counts among the 2
    // readings, and the peak comes from the 2048 before it.
    QTest::newRow("graph of rates, no reading now")
        << FigureText::graphDescription(QStringLiteral("Download"), {2048, SeriesMath::rateGap},
                                        down)
        << "Download, last 2 readings, no reading now, peak 2.00 KiB/s download";
    // 1e30 is held at the 64-bit top, and 2^64 / 2^60 gives 16.00 EiB.
    QTest::newRow("bar, a rate beyond 64 bits")
        << FigureText::barText(1e30, QStringLiteral("upload"), 0) << "16.00 EiB/s upload · now";
    const QString cpu = QStringLiteral("Overall CPU Usage");
    // Values run from oldest to newest: the last, 12.5, is "now", and the peak, 47.5, may stand
    // anywhere.
    QTest::newRow("graph") << FigureText::graphDescription(cpu, {47.5, 3, 12.5}, none)
                           << "Overall CPU Usage, last 3 readings, now 12.50%, peak 47.50%";
    QTest::newRow("graph, one reading") << FigureText::graphDescription(cpu, {5}, none)
                                        << "Overall CPU Usage, last reading, now 5.00%, peak 5.00%";
    QTest::newRow("graph, no readings")
        << FigureText::graphDescription(cpu, {}, none) << "Overall CPU Usage, no readings yet";
    QTest::newRow("graph, rates")
        << FigureText::graphDescription(QStringLiteral("Download"), {2048, 1024}, down)
        << "Download, last 2 readings, now 1.00 KiB/s download, peak 2.00 KiB/s download";
    // With rates, zeros throughout become a sentence about traffic, and the number of values gives
    // the seconds: three zeros, 3 seconds.
    QTest::newRow("graph, rates all none")
        << FigureText::graphDescription(QStringLiteral("Download"), {0, 0, 0}, down)
        << "Download, no traffic in the last 3 seconds";
    // No values are passed, so the seconds come from the last argument, 45. Without it an empty
    // list of rates reads "no readings yet", as a later row checks.
    QTest::newRow("graph, rates, none counted while the monitor reads")
        << FigureText::graphDescription(QStringLiteral("Upload"), {}, QStringLiteral("upload"),
                                        false, 45)
        << "Upload, no traffic in the last 45 seconds";
    QTest::newRow("graph, rates, one quiet second")
        << FigureText::graphDescription(QStringLiteral("Upload"), {0}, QStringLiteral("upload"))
        << "Upload, no traffic in the last second";
    QTest::newRow("graph, rates, before the first reading")
        << FigureText::graphDescription(QStringLiteral("Download"), {}, down)
        << "Download, no readings yet";
    QTest::newRow("graph, percentages all zero still read as readings")
        << FigureText::graphDescription(cpu, {0, 0}, none)
        << "Overall CPU Usage, last 2 readings, now 0.00%, peak 0.00%";
    // A processor's graph, whose name says its newest value.
    const QString core = QStringLiteral("Processor 3");
    QTest::newRow("history") << FigureText::historyDescription(core, {90, 3, 47.5})
                             << "Processor 3, last 3 readings, peak 90.00%";
    QTest::newRow("history, one reading")
        << FigureText::historyDescription(core, {5}) << "Processor 3, last reading, peak 5.00%";
    QTest::newRow("history, no readings")
        << FigureText::historyDescription(core, {}) << "Processor 3, no readings yet";
    // The index counts from the oldest value, the age from the newest: index 0 of 3 is 3 - 1 - 0 =
    // 2 seconds old and is spoken as reading 1.
    QTest::newRow("picked bar") << FigureText::barDescription(cpu, {47.5, 3, 12.5}, none, 0)
                                << "Overall CPU Usage, 47.50% · 2 s ago, reading 1 of 3";
    // Index 2 of 3 is the newest place and would read "now"; the age passed in, 14, takes
    // precedence.
    QTest::newRow("picked bar, of a reading older than its place says")
        << FigureText::barDescription(cpu, {47.5, 3, 12.5}, none, 2, false, 14)
        << "Overall CPU Usage, 12.50% · 14 s ago, reading 3 of 3";
    // A reading's age from its time, to the nearest second.
    const double t = 1.7e12;
    // Times are in milliseconds. At 1.7e12 a double still holds whole milliseconds exactly, so the
    // small offsets below are not lost.
    QTest::newRow("age, this instant")
        << FigureText::ageText(FigureText::readingAge(t, t)) << "now";
    QTest::newRow("age, under half a second")
        << FigureText::ageText(FigureText::readingAge(t, t + 499)) << "now";
    QTest::newRow("age, a second less a little")
        << FigureText::ageText(FigureText::readingAge(t, t + 980)) << "1 s ago";
    QTest::newRow("age, a minute")
        << FigureText::ageText(FigureText::readingAge(t, t + 60'020)) << "60 s ago";
    // The reading is 5 seconds ahead, an age of -5, which is held at 0 rather than spoken as a
    // negative number.
    QTest::newRow("age, taken ahead of the clock")
        << FigureText::ageText(FigureText::readingAge(t + 5000, t)) << "now";
    QTest::newRow("age, no time") << FigureText::ageText(FigureText::readingAge(qQNaN(), t))
                                  << "now";
    // The age is far outside an int, so it stops at the largest one, 2147483647.
    QTest::newRow("age, beyond any count")
        << FigureText::ageText(FigureText::readingAge(-1e300, t)) << "2147483647 s ago";
    // Index 1 does not exist in a list of one; the answer falls back to the description of the
    // whole graph.
    QTest::newRow("picked bar, past the end")
        << FigureText::barDescription(cpu, {47.5}, none, 1)
        << "Overall CPU Usage, last reading, now 47.50%, peak 47.50%";
    QTest::newRow("processor, for a screen reader")
        << FigureText::processorName(3, 47.5) << "Processor 3: 47.50%";

    // The same texts with the rates in bits per second.
    QTest::newRow("download in bits")
        << FigureText::rateText(QStringLiteral("Download: "), 1258291, true)
        << "Download: 10.07 Mbit/s";
    QTest::newRow("scale in bits") << FigureText::scaleText(53949644.8, true) << "431.60 Mbit/s";
    QTest::newRow("scale in bits of nothing drawn") << FigureText::scaleText(0, true) << "";
    QTest::newRow("bar, rate in bits")
        << FigureText::barText(1258291, down, 3, true) << "10.07 Mbit/s download · 3 s ago";
    QTest::newRow("bar, a rate in bits that is no number")
        << FigureText::barText(qQNaN(), down, 1, true) << "0 bit/s download · 1 s ago";
    // Bits apply to rates alone; a percentage ignores the flag.
    QTest::newRow("bar, a percentage with bits asked for")
        << FigureText::barText(47.5, none, 0, true) << "47.50% · now";
    // 1250 bytes are 10000 bits, 10.00 kbit; 125000 bytes are 1000000 bits, 1.00 Mbit. Each figure
    // picks its own prefix.
    QTest::newRow("graph, rates in bits")
        << FigureText::graphDescription(QStringLiteral("Download"), {125000, 1250}, down, true)
        << "Download, last 2 readings, now 10.00 kbit/s download, peak 1.00 Mbit/s download";
    QTest::newRow("picked bar, rate in bits")
        << FigureText::barDescription(QStringLiteral("Upload"), {100, 125},
                                      QStringLiteral("upload"), 0, true)
        << "Upload, 800 bit/s upload · 1 s ago, reading 1 of 2";

    // The longer spans: 10 s, 1 min and 6 min bars.
    QTest::newRow("span bar, newest of 10 s") << FigureText::spanBarText(23.1, 80, none, 1, 0)
                                              << "mean 23.10% · peak 80.00% · 0–10 s ago";
    QTest::newRow("span bar, minutes") << FigureText::spanBarText(23.1, 80, none, 2, 2)
                                       << "mean 23.10% · peak 80.00% · 2–3 min ago";
    // In span 3 a bar covers 6 minutes and its age counts bars back from the newest: 29 * 6 = 174,
    // up to 180.
    QTest::newRow("span bar, oldest of 3 hours") << FigureText::spanBarText(5, 5, none, 3, 29)
                                                 << "mean 5.00% · peak 5.00% · 174–180 min ago";
    // The direction is said once, after the mean; the peak carries just the rate.
    QTest::newRow("span bar, rate") << FigureText::spanBarText(1258291, 3145728, down, 3, 2)
                                    << "mean 1.20 MiB/s download · peak 3.00 MiB/s · 12–18 min ago";
    // A peak of -1 marks a bar without readings. The mean of 0 beside it is not a reading and must
    // not be shown as one.
    QTest::newRow("span bar, no readings")
        << FigureText::spanBarText(0, -1, none, 2, 4) << "no readings · 4–5 min ago";
    // "Now" takes the mean of the newest bar, 50, while the peak is the highest of the bars'
    // peaks, 60.
    QTest::newRow("span graph") << FigureText::spanGraphDescription(cpu, {20, 0, 50}, {30, -1, 60},
                                                                    none, 3)
                                << "Overall CPU Usage, last 3 hours, now mean 50.00%, peak 60.00%";
    QTest::newRow("span graph, rates")
        << FigureText::spanGraphDescription(QStringLiteral("Download"), {1024, 0}, {2048, -1}, down,
                                            1)
        << "Download, last 5 minutes, no readings now, peak 2.00 KiB/s";
    QTest::newRow("span graph, no readings")
        << FigureText::spanGraphDescription(cpu, {}, {}, none, 2)
        << "Overall CPU Usage, last 30 minutes, no readings yet";
    // Here the index counts from the oldest bar, unlike the age given to spanBarText: index 0 of 3
    // is two bars back, 12–18 minutes.
    QTest::newRow("span, picked bar")
        << FigureText::spanBarDescription(cpu, {20, 0, 50}, {30, -1, 60}, none, 3, 0)
        << "Overall CPU Usage, mean 20.00% · peak 30.00% · 12–18 min ago, bar 1 of 3";
    QTest::newRow("span bar, rate in bits")
        << FigureText::spanBarText(1258291, 3145728, down, 1, 0, true)
        << "mean 10.07 Mbit/s download · peak 25.17 Mbit/s · 0–10 s ago";

    // A measure in its unit, to a tenth below 100; a graph of zeros is no
    // want of traffic, and the peak keeps its unit.
    const QString celsius = QStringLiteral("unit:°C");
    // The "unit:" prefix marks a measure: what follows it is printed after the number, with
    // neither a percent sign nor a rate.
    QTest::newRow("bar, a measure") << FigureText::barText(61.4, celsius, 2) << "61.4 °C · 2 s ago";
    QTest::newRow("graph of a measure at zero")
        << FigureText::graphDescription(QStringLiteral("Temperatures"), {0, 0}, celsius)
        << "Temperatures, last 2 readings, now 0.0 °C, peak 0.0 °C";
    // Both values are 100 or more, so they appear without decimals.
    QTest::newRow("span bar, a measure")
        << FigureText::spanBarText(2900, 4650, QStringLiteral("unit:MHz"), 1, 0)
        << "mean 2900 MHz · peak 4650 MHz · 0–10 s ago";
}

void tst_FigureText::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// One number is paired with its text in two locales. English and German differ in the decimal sign
// and in the spelling of "Bytes", while "bit/s" and its prefixes stay the same.
void tst_FigureText::ratesInEitherUnitFollowTheLocale_data()
{
    QTest::addColumn<quint64>("bytesPerSecond");
    QTest::addColumn<bool>("bits");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");

    constexpr quint64 top = std::numeric_limits<quint64>::max();
    QTest::newRow("nothing") << quint64(0) << false << "0 bytes/s"
                             << "0 Bytes/s";
    QTest::newRow("nothing, bits") << quint64(0) << true << "0 bit/s"
                                   << "0 bit/s";
    QTest::newRow("whole bits below a kilobit") << quint64(124) << true << "992 bit/s"
                                                << "992 bit/s";
    // 125 * 8 is exactly 1000, the first value to take a prefix; 124 above gives 992 and stays in
    // whole bits.
    QTest::newRow("a kilobit") << quint64(125) << true << "1.00 kbit/s"
                               << "1,00 kbit/s";
    // Multiples of 1000 for bits where bytes take multiples of 1024.
    QTest::newRow("1.20 MiB") << quint64(1258291) << false << "1.20 MiB/s"
                              << "1,20 MiB/s";
    QTest::newRow("1.20 MiB, bits") << quint64(1258291) << true << "10.07 Mbit/s"
                                    << "10,07 Mbit/s";
    QTest::newRow("just under a megabit") << quint64(124999) << true << "999.99 kbit/s"
                                          << "999,99 kbit/s";
    // 999.995 Mbit/s rounds to 1000.00, which reads in the next unit.
    QTest::newRow("rounds up into the next unit") << quint64(124999375) << true << "1.00 Gbit/s"
                                                  << "1,00 Gbit/s";
    QTest::newRow("ten gigabit Ethernet") << quint64(1250000000) << true << "10.00 Gbit/s"
                                          << "10,00 Gbit/s";
    QTest::newRow("a terabit") << quint64(125000000000) << true << "1.00 Tbit/s"
                               << "1,00 Tbit/s";
    // Eight times the largest quint64 no longer fits in 64 bits, so the product must not be formed
    // in that type: 2^67 is about 147.57 * 10^18.
    QTest::newRow("the 64-bit top, bits") << top << true << "147.57 Ebit/s"
                                          << "147,57 Ebit/s";
    QTest::newRow("the 64-bit top") << top << false << "16.00 EiB/s"
                                    << "16,00 EiB/s";
}

void tst_FigureText::ratesInEitherUnitFollowTheLocale()
{
    QFETCH(quint64, bytesPerSecond);
    QFETCH(bool, bits);
    QFETCH(QString, english);
    QFETCH(QString, german);

    // A default-constructed QLocale copies the current default, which makes this the value to
    // restore.
    const QLocale before;
    QCOMPARE(FigureText::rate(bytesPerSecond, bits), english);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The German text is kept and compared only after the restore, because a failing QCOMPARE
    // returns at once and would leave German set for the tests that follow.
    const QString inGerman = FigureText::rate(bytesPerSecond, bits);
    QLocale::setDefault(before);
    QCOMPARE(inGerman, german);
}

void tst_FigureText::numbersIgnoreTheLocaleButByteAmountsFollowIt()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString usage = FigureText::usageText(12.5);
    // A four-digit number shows that no grouping is applied: German would otherwise write 1.234.
    const QString label = FigureText::processorLabel(1234, 47.5);
    // 1536 / 1024 is 1.5, written with the locale's comma as 1,50.
    const QString rate = FigureText::rateText(QStringLiteral("Upload: "), 1536);
    QLocale::setDefault(before);

    QCOMPARE(usage, QStringLiteral("Usage: 12.50%"));
    QCOMPARE(label, QStringLiteral("1234 - 47.50%"));
    QCOMPARE(rate, QStringLiteral("Upload: 1,50 KiB/s"));
}

void tst_FigureText::aKeptCapacityLineIsTheLineOfItsNumbers()
{
    // A pass asks for the line once per changed number, so most steps repeat
    // the last numbers or change one of them; a kept number must never stand
    // for another, nor outlive a change of locale.
    struct Step
    {
        quint64 used, free, total;
        // False by default, so a step that gives three numbers runs in the locale the test started
        // with.
        bool german = false;
    };
    // Order matters, since each step is judged against what the previous one left behind. Opening
    // with zeros catches a new line that mistakes its initial state for text already made. 1024 to
    // 1025 changes a number but not its text, 1.00 KiB. The German step repeats the numbers before
    // it, so only the locale can force a new text, and the step after it checks the way back.
    const std::vector<Step> steps{
        {0, 0, 0},
        {1024, 2048, 3072},
        {1024, 2048, 3072},
        {1025, 2047, 3072},
        {1025, 2047, 3072, true},
        {1025, 2047, 3072},
        {1536, 2047, 3072},
        {1536, 1536, 1536},
        {std::numeric_limits<quint64>::max(), 0, std::numeric_limits<quint64>::max()},
        {0, 0, 0},
    };
    const QLocale before;
    // One object serves the whole loop; a new one per step would have nothing kept to test.
    CapacityText line;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.german)
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString kept = line.text(step.used, step.free, step.total);
        // Built under the same locale as the kept line, so a difference can come only from what
        // the line remembered.
        const QString fresh = FigureText::capacityText(step.used, step.free, step.total);
        // Restored before the check, which returns from the function when it fails. For steps that
        // did not switch, this changes nothing.
        QLocale::setDefault(before);
        // The message carries the step's index, counted from 0, because the steps are not table
        // rows and a failure would not otherwise say which one it was.
        QVERIFY2(kept == fresh,
                 qPrintable(QStringLiteral("step %1: %2, not %3").arg(i).arg(kept, fresh)));
    }
}

// Strings and locales need no window system, so the test runs on a QCoreApplication. The moc file
// is included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_FigureText)
#include "tst_figuretext.moc"
