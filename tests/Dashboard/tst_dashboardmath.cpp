// The dashboard's figures and texts as pure functions of the monitor's
// fields, and the per-processor rows that follow its histories.

#include "DashboardMath.h"
#include "ProcessorListModel.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <optional>

using namespace std::chrono_literals;

namespace {

using History = Vantora::NetworkHistory;
using Rates = QList<std::pair<quint64, quint64>>; // rx, tx per pass, oldest first

// The largest value a rate can hold. Adding anything to it without a check would wrap round to a
// small number, which the saturation rows rely on.
constexpr quint64 top = std::numeric_limits<quint64>::max();

// Builds one interface's history, a NetworkStat a pass, in the order the pairs are given. The name
// is repeated in each stat and should match the key it is filed under.
QList<NetworkStat> series(const QString& name, const Rates& rates)
{
    QList<NetworkStat> out;
    for (const auto& [rx, tx] : rates)
        out.append(NetworkStat(name, rx, tx));
    return out;
}

// Gives each value the same moment, 1000 s, as the rows made from these depend on the values and
// not on their times.
QList<Sample> samples(const QList<double>& values)
{
    QList<Sample> out;
    for (double v : values)
        out.append(Sample(Clock::TimePoint(1000s), v));
    return out;
}

} // namespace

// Lets a test column carry an optional through QVariant. The macro has to stand outside any
// namespace, which is why it comes after the unnamed one has closed.
Q_DECLARE_METATYPE(std::optional<double>)

class tst_DashboardMath : public QObject
{
    Q_OBJECT

private slots:
    void aggregateNetworkHistory_data();
    void aggregateNetworkHistory();
    void aggregateIgnoresTheOrderOfInterfaces();
    void totalRate_data();
    void totalRate();
    void computedMax_data();
    void computedMax();
    void texts_data();
    void texts();
    void numbersIgnoreTheLocaleButByteAmountsFollowIt();
    void processorRowsChangeInPlace();
};

void tst_DashboardMath::aggregateNetworkHistory_data()
{
    QTest::addColumn<History>("history");
    QTest::addColumn<QList<double>>("rx");
    QTest::addColumn<QList<double>>("tx");

    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    QTest::newRow("no interfaces") << History() << QList<double>() << QList<double>();
    QTest::newRow("only empty series")
        << History{{a, {}}, {b, {}}} << QList<double>() << QList<double>();
    QTest::newRow("one interface") << History{{a, series(a, {{10, 0}, {20, 0}, {30, 0}})}}
                                   << QList<double>{10, 20, 30} << QList<double>{0, 0, 0};
    // Series are lined up by position from the front: 100 joins the first value and gives 101,
    // while 2 and 3 stay as they are. The result is as long as the longest series.
    QTest::newRow("shorter series adds at the oldest end")
        << History{{a, series(a, {{1, 5}, {2, 6}, {3, 7}})}, {b, series(b, {{100, 50}})}}
        << QList<double>{101, 2, 3} << QList<double>{55, 6, 7};
    QTest::newRow("equal lengths sum position by position")
        << History{{a, series(a, {{1, 0}, {2, 0}})}, {b, series(b, {{10, 0}, {20, 0}})}}
        << QList<double>{11, 22} << QList<double>{0, 0};
    QTest::newRow("silent upload is zeros as long as the longest")
        << History{{a, series(a, {{7, 0}})}, {b, series(b, {{1, 0}, {2, 0}, {3, 0}, {4, 0}})}}
        << QList<double>{8, 2, 3, 4} << QList<double>{0, 0, 0, 0};
    // Without saturation top + 2 would wrap to 1 and 1 + top to 0. The expected value is a double,
    // in which top rounds to 2 to the power 64, so the last few units cannot be told apart here.
    QTest::newRow("sum saturates instead of wrapping")
        << History{{a, series(a, {{top, 1}})}, {b, series(b, {{2, top}})}}
        << QList<double>{static_cast<double>(top)} << QList<double>{static_cast<double>(top)};
}

// The field to add up is passed as a pointer to member, so the same function serves both
// directions. Checking both on one history shows that neither reads the other's field.
void tst_DashboardMath::aggregateNetworkHistory()
{
    QFETCH(History, history);
    QFETCH(QList<double>, rx);
    QFETCH(QList<double>, tx);
    QCOMPARE(DashboardMath::aggregateNetworkHistory(&NetworkStat::rxBps, history), rx);
    QCOMPARE(DashboardMath::aggregateNetworkHistory(&NetworkStat::txBps, history), tx);
}

void tst_DashboardMath::aggregateIgnoresTheOrderOfInterfaces()
{
    // The map orders by name; swapping the names swaps the order in which
    // the series are added.
    const Rates first{{1, 2}, {3, 4}, {5, 6}}, second{{100, 200}, {300, 400}};
    const History one{{QStringLiteral("a"), series(QStringLiteral("a"), first)},
                      {QStringLiteral("b"), series(QStringLiteral("b"), second)}};
    const History other{{QStringLiteral("a"), series(QStringLiteral("a"), second)},
                        {QStringLiteral("b"), series(QStringLiteral("b"), first)}};
    for (auto field : {&NetworkStat::rxBps, &NetworkStat::txBps})
        QCOMPARE(DashboardMath::aggregateNetworkHistory(field, one),
                 DashboardMath::aggregateNetworkHistory(field, other));
}

void tst_DashboardMath::totalRate_data()
{
    QTest::addColumn<QList<NetworkStat>>("stats");
    QTest::addColumn<quint64>("rx");
    QTest::addColumn<quint64>("tx");

    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    QTest::newRow("nothing listed") << QList<NetworkStat>() << quint64(0) << quint64(0);
    QTest::newRow("two interfaces")
        << QList<NetworkStat>{NetworkStat(a, 100, 7), NetworkStat(b, 200, 0)} << quint64(300)
        << quint64(7);
    // Here the sums are whole numbers, so the limit is checked to the unit: top - 1 + 5 would wrap
    // to 3, and top + 1 to 0.
    QTest::newRow("saturates at the top")
        << QList<NetworkStat>{NetworkStat(a, top - 1, top), NetworkStat(b, 5, 1)} << top << top;
}

void tst_DashboardMath::totalRate()
{
    QFETCH(QList<NetworkStat>, stats);
    QFETCH(quint64, rx);
    QFETCH(quint64, tx);
    QCOMPARE(DashboardMath::totalRate(&NetworkStat::rxBps, stats), rx);
    QCOMPARE(DashboardMath::totalRate(&NetworkStat::txBps, stats), tx);
}

// Whether a fixed maximum is present decides, not its value: 0 and -3 are kept though the values
// are larger. Without one the largest value counts, so all zeros give 0, and an empty list gives
// 1.
void tst_DashboardMath::computedMax_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<std::optional<double>>("fixedMax");
    QTest::addColumn<double>("expected");

    QTest::newRow("fixed wins over values")
        << QList<double>{150, 20} << std::optional<double>(100) << 100.0;
    QTest::newRow("fixed 0 is kept") << QList<double>{5} << std::optional<double>(0) << 0.0;
    QTest::newRow("negative fixed is kept")
        << QList<double>{5} << std::optional<double>(-3) << -3.0;
    QTest::newRow("no fixed: largest value")
        << QList<double>{2, 8, 4} << std::optional<double>() << 8.0;
    QTest::newRow("no fixed, all zero") << QList<double>{0, 0} << std::optional<double>() << 0.0;
    QTest::newRow("no fixed, no values") << QList<double>() << std::optional<double>() << 1.0;
}

void tst_DashboardMath::computedMax()
{
    QFETCH(QList<double>, values);
    QFETCH(std::optional<double>, fixedMax);
    QFETCH(double, expected);
    QCOMPARE(DashboardMath::computedMax(values, fixedMax), expected);
}

// The texts are made while the table is being filled, and the test itself merely compares two
// strings.
void tst_DashboardMath::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // A pointer to the function that formats byte amounts, so the expected texts follow its format
    // and these rows check just what is put around the amounts.
    const auto H = &Vantora::humanReadableBytes;
    QTest::newRow("usage") << DashboardMath::usageText(12.5) << "Usage: 12.50%";
    QTest::newRow("usage, none") << DashboardMath::usageText(0) << "Usage: 0.00%";
    QTest::newRow("usage, full") << DashboardMath::usageText(100) << "Usage: 100.00%";
    // 33.3349 lies just below the halfway point 33.335, so two decimals give 33.33.
    QTest::newRow("usage rounds") << DashboardMath::usageText(33.3349) << "Usage: 33.33%";
    QTest::newRow("processor") << DashboardMath::processorLabel(3, 47.5) << "3 - 47.50%";
    QTest::newRow("processor, two digits") << DashboardMath::processorLabel(12, 0) << "12 - 0.00%";
    QTest::newRow("capacity, two spaces apart")
        << DashboardMath::capacityText(1024, 2048, 3072)
        << "Used: " + H(1024) + "  Free: " + H(2048) + "  Total: " + H(3072);
    QTest::newRow("download") << DashboardMath::rateText(QStringLiteral("Download: "), 300)
                              << "Download: " + H(300) + "/s";
}

void tst_DashboardMath::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// Makes the three texts while German is the default locale, with its decimal comma and its dots
// between thousands, and compares them once the old default is back.
void tst_DashboardMath::numbersIgnoreTheLocaleButByteAmountsFollowIt()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString usage = DashboardMath::usageText(12.5);
    const QString label = DashboardMath::processorLabel(1234, 47.5);
    const QString rate = DashboardMath::rateText(QStringLiteral("Upload: "), 1536);
    // Restored before the first comparison, since a failing one returns at once and would leave
    // German in force for the tests that follow.
    QLocale::setDefault(before);

    QCOMPARE(usage, QStringLiteral("Usage: 12.50%"));
    // Neither a comma in the percentage nor a dot in 1234, as the German locale would write them.
    QCOMPARE(label, QStringLiteral("1234 - 47.50%"));
    // 1536 bytes are 1.5 KiB, and this time the comma is right: byte amounts do follow the locale.
    QCOMPARE(rate, QStringLiteral("Upload: 1,50 KiB/s"));
}

// Feeds one model three histories in turn and watches its signals. The rows of processors that
// stay must not be removed or reset, since a view would then build its items for them anew.
void tst_DashboardMath::processorRowsChangeInPlace()
{
    ProcessorListModel model;
    // The spies count from here to the end of the test, so each expected count below is a running
    // total and not that of the last step.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const auto label = [&](int row) {
        return model.data(model.index(row), ProcessorListModel::LabelRole).toString();
    };
    const auto values = [&](int row) {
        return model.data(model.index(row), ProcessorListModel::ValuesRole).value<QList<double>>();
    };

    model.setHistory({samples({10}), samples({}), samples({5, 47.5})});
    QCOMPARE(model.count(), 3);
    // Three rows arrive with a single signal, not one for each row.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(label(0), QStringLiteral("0 - 10.00%"));
    QCOMPARE(label(1), QStringLiteral("1 - 0.00%")); // an empty series reads 0
    QCOMPARE(label(2), QStringLiteral("2 - 47.50%"));
    QCOMPARE(values(2), (QList<double>{5, 47.5}));

    // Same count: the rows stay and only their data changes.
    model.setHistory({samples({10, 20}), samples({1}), samples({5, 47.5})});
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.constLast().at(0).toModelIndex().row(), 0);
    // Row 2 was given the same values again, so the one signal covers rows 0 to 1 and stops there.
    // The label shows the newest value of its series, 20 for row 0.
    QCOMPARE(changed.constLast().at(1).toModelIndex().row(), 1); // row 2 did not change
    QCOMPARE(label(0), QStringLiteral("0 - 20.00%"));
    QCOMPARE(values(0), (QList<double>{10, 20}));

    // Fewer processors: the last rows go, the rest stay.
    model.setHistory({samples({30})});
    QCOMPARE(model.count(), 1);
    // Going from three processors to one takes both rows away in a single removal.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(label(0), QStringLiteral("0 - 30.00%"));
    QCOMPARE(reset.count(), 0);
    // The list is flat, so a row used as a parent has no rows of its own.
    QCOMPARE(model.rowCount(model.index(0)), 0);
    // An index beyond the last row must give an invalid QVariant and not read past the end.
    QVERIFY(!model.data(model.index(5), ProcessorListModel::LabelRole).isValid());
}

// Nothing here needs a window or a font, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_DashboardMath)
#include "tst_dashboardmath.moc"
