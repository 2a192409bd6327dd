// The texts of the dashboard's figures.

#include "FigureText.h"

#include <QLocale>
#include <QTest>
#include <QtNumeric>

#include <limits>

// Checks the wording and rounding of the dashboard's figures: usage in percent, processor labels,
// byte capacities, transfer rates and the text of the scale. The table calls FigureText while its
// rows are being filled, so the comparing function gets finished strings and the default locale
// must be set before the table is built. The last test swaps that locale for German and puts it
// back.
class tst_FigureText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void numbersIgnoreTheLocaleButByteAmountsFollowIt();
};

// Qt Test runs this before the first data function, which already formats byte amounts.
void tst_FigureText::initTestCase()
{
    // Byte amounts follow the locale; every expected text here is written
    // for this one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_FigureText::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("usage") << FigureText::usageText(12.5) << "Usage: 12.50%";
    QTest::newRow("usage, none") << FigureText::usageText(0) << "Usage: 0.00%";
    QTest::newRow("usage, full") << FigureText::usageText(100) << "Usage: 100.00%";
    QTest::newRow("usage rounds") << FigureText::usageText(33.3349) << "Usage: 33.33%";
    QTest::newRow("processor") << FigureText::processorLabel(3, 47.5) << "3 - 47.50%";
    QTest::newRow("processor, two digits") << FigureText::processorLabel(12, 0) << "12 - 0.00%";
    QTest::newRow("capacity, two spaces apart")
        << FigureText::capacityText(1024, 2048, 3072)
        << "Used: 1.00 KiB  Free: 2.00 KiB  Total: 3.00 KiB";
    QTest::newRow("capacity, none")
        << FigureText::capacityText(0, 0, 0) << "Used: 0 bytes  Free: 0 bytes  Total: 0 bytes";
    QTest::newRow("download") << FigureText::rateText(QStringLiteral("Download: "), 300)
                              << "Download: 300 bytes/s";
    // 1258291 / 1048576 is 1.1999998, which two decimals round to 1.20.
    QTest::newRow("upload, mebibytes")
        << FigureText::rateText(QStringLiteral("Upload: "), 1258291) << "Upload: 1.20 MiB/s";
    QTest::newRow("scale") << FigureText::scaleText(53949644.8) << "51.45 MiB/s";
    QTest::newRow("scale, a trickle") << FigureText::scaleText(590) << "590 bytes/s";
    QTest::newRow("scale of nothing drawn") << FigureText::scaleText(0) << "";
    QTest::newRow("scale, not a number") << FigureText::scaleText(qQNaN()) << "";
    // This double is 2^64, one more than a quint64 can hold, so the scale must show the text of
    // the largest quint64 instead.
    QTest::newRow("scale of a saturated sum")
        << FigureText::scaleText(18446744073709551616.0)
        << FigureText::rateText(QString(), std::numeric_limits<quint64>::max());
}

void tst_FigureText::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void tst_FigureText::numbersIgnoreTheLocaleButByteAmountsFollowIt()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString usage = FigureText::usageText(12.5);
    const QString label = FigureText::processorLabel(1234, 47.5);
    const QString rate = FigureText::rateText(QStringLiteral("Upload: "), 1536);
    // Restored before the comparisons, since a failing QCOMPARE returns at once and would leave
    // German set for the rest of the run.
    QLocale::setDefault(before);

    QCOMPARE(usage, QStringLiteral("Usage: 12.50%"));
    QCOMPARE(label, QStringLiteral("1234 - 47.50%"));
    QCOMPARE(rate, QStringLiteral("Upload: 1,50 KiB/s"));
}

QTEST_GUILESS_MAIN(tst_FigureText)
#include "tst_figuretext.moc"
