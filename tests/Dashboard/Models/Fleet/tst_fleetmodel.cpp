// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fleet's rows as the view gets them, from a fake service: the order of
// each column (hottest first, rows without the figure last, names as
// people count them), the filter on names and labels, a refresh that
// changes only figures leaving the rows in place, what a screen reader
// says of a row, and the address a row opens.

#include "FakeFleetService.h"
#include "FleetModel.h"
#include "MachineAddress.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// CPU and memory are fractions, so 0.20 is shown as 20%; an empty optional is a figure the server
// doesn't have. Every row gets a job label, which the label filters rely on.
FleetRow row(const QString& instance, std::optional<double> cpu, std::optional<double> memory = {},
             bool up = true, const QString& job = QStringLiteral("node"))
{
    FleetRow r;
    r.instance = instance;
    r.cpu = cpu;
    r.memory = memory;
    r.up = up;
    r.labels.insert(QStringLiteral("job"), job);
    return r;
}

// Five rows, in none of the orders the tests expect. fake-100 and fake-9 tie on CPU, db-1 has no
// figures and fake-011 no memory. Tests change rows by index, so the order here matters: 1 is
// fake-010, 2 is fake-9, 3 is db-1.
FleetReading fleet()
{
    FleetReading reading;
    reading.at = 1799094834.0;
    reading.rows = {row("fake-100", 0.20, 0.5), row("fake-010", 0.90, 0.1),
                    row("fake-9", 0.20, 0.7),
                    row("db-1", std::nullopt, std::nullopt, false, "database"),
                    row("fake-011", 0.55, std::nullopt)};
    reading.rows[3].why = QStringLiteral("connection refused");
    reading.rows[3].alertsFiring = 2;
    reading.rows[3].labels.insert(QStringLiteral("rack"), QStringLiteral("R7"));
    return reading;
}

// Names as the model shows them, after its filter and sorting. Tests with a local variable of the
// same name call it as ::order.
QStringList order(const FleetModel& model)
{
    QStringList names;
    for (int i = 0; i < model.count(); ++i)
        names.append(model.rowAt(i).instance);
    return names;
}

} // namespace

// Each test hands its fake service to the model and keeps a plain pointer to it, taken before the
// move. The model owns the service, so the pointer is good only while the model lives.
class tst_FleetModel : public QObject
{
    Q_OBJECT

private slots:
    void sortsByTheColumnPicked_data();
    void sortsByTheColumnPicked();
    void filtersOnNamesAndLabels_data();
    void filtersOnNamesAndLabels();
    void aRefreshOfFiguresLeavesTheRowsInPlace();
    void saysARowAsAScreenReaderReadsIt_data();
    void saysARowAsAScreenReaderReadsIt();
    void aRowOpensItsInstanceThroughTheServer();
    void aMissedRefreshIsAGapInTheGraph();
};

void tst_FleetModel::sortsByTheColumnPicked_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("order");

    // -1 means that no column is picked. The two at 20% fall back on the name, 9 before 100.
    QTest::newRow("CPU, the default")
        << -1 << QStringList{"fake-010", "fake-011", "fake-9", "fake-100", "db-1"};
    // 70%, 50% and 10%, then the two rows without a figure, by name among themselves.
    QTest::newRow("memory, none last")
        << int(FleetModel::MemoryColumn)
        << QStringList{"fake-9", "fake-100", "fake-010", "db-1", "fake-011"};
    // Digits count as numbers: 9, 10, 11, 100. Compared as plain text, fake-010 would come before
    // fake-9.
    QTest::newRow("name, as people count")
        << int(FleetModel::NameColumn)
        << QStringList{"db-1", "fake-9", "fake-010", "fake-011", "fake-100"};
    // Only db-1 is down; the rest are equal in this column and follow by name.
    QTest::newRow("down first") << int(FleetModel::UpColumn)
                                << QStringList{"db-1", "fake-9", "fake-010", "fake-011",
                                               "fake-100"};
    QTest::newRow("alerts") << int(FleetModel::AlertsColumn)
                            << QStringList{"db-1", "fake-9", "fake-010", "fake-011", "fake-100"};
}

void tst_FleetModel::sortsByTheColumnPicked()
{
    QFETCH(int, column);
    QFETCH(QStringList, order);
    auto service = std::make_unique<FakeFleetService>();
    FakeFleetService* fake = service.get();
    FleetModel model(std::move(service));
    model.setServer(QStringLiteral("http://prom:9090"));
    // Setting the address must call watch() exactly once; a second call would show in the count.
    QCOMPARE(fake->watched, 1);
    QCOMPARE(fake->server(), QUrl(QStringLiteral("http://prom:9090")));
    fake->refresh(fleet());
    // The column is picked after the rows have arrived, so this covers sorting rows already in the
    // model.
    if (column >= 0)
        model.setSortColumn(static_cast<FleetModel::Column>(column));
    QCOMPARE(::order(model), order);
    // The view reads data() and the helper reads rowAt(), so the two must agree on which row is
    // first.
    QCOMPARE(model.data(model.index(0), FleetModel::InstanceRole).toString(), order.first());
}

void tst_FleetModel::filtersOnNamesAndLabels_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("none") << ""
                          << QStringList{"fake-010", "fake-011", "fake-9", "fake-100", "db-1"};
    // Case doesn't count and a part is enough. fake-100 stays out because it doesn't contain
    // "fake-01".
    QTest::newRow("part of a name") << "FAKE-01" << QStringList{"fake-010", "fake-011"};
    QTest::newRow("a label's value") << "database" << QStringList{"db-1"};
    // With an equals sign the label's name and value are both matched, again whatever the case:
    // the label holds R7.
    QTest::newRow("label=value") << "rack=r7" << QStringList{"db-1"};
    QTest::newRow("job=node") << "job=node"
                              << QStringList{"fake-010", "fake-011", "fake-9", "fake-100"};
    QTest::newRow("nothing") << "web" << QStringList{};
}

void tst_FleetModel::filtersOnNamesAndLabels()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, order);
    auto service = std::make_unique<FakeFleetService>();
    FakeFleetService* fake = service.get();
    FleetModel model(std::move(service));
    fake->refresh(fleet());
    // Watching starts after the first refresh, so the change from no rows to five isn't counted.
    QSignalSpy counts(&model, &FleetModel::countChanged);
    model.setFilter(filter);
    QCOMPARE(::order(model), order);
    QCOMPARE(model.rowCount(), order.size());
    // The signal comes only when the number of rows shown changes: none for the empty filter that
    // keeps all five, one for any other row here. The total below ignores the filter.
    QCOMPARE(counts.size(), order.size() == 5 ? 0 : 1);
    QCOMPARE(model.total(), 5);
}

void tst_FleetModel::aRefreshOfFiguresLeavesTheRowsInPlace()
{
    auto service = std::make_unique<FakeFleetService>();
    FakeFleetService* fake = service.get();
    FleetModel model(std::move(service));
    fake->refresh(fleet());
    // Both spies start once the model is filled, so they see only the later refreshes. Their
    // counts add up through the whole test.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Figures that keep the order: the rows change in place.
    FleetReading next = fleet();
    // fake-010 goes from 90% to 95% and stays first, so one dataChanged and no reset is expected.
    next.rows[1].cpu = 0.95;
    fake->refresh(next);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(model.data(model.index(0), FleetModel::CpuTextRole).toString(), "95%");
    // A figure that changes the order: the rows follow it, in place.
    next.rows[2].cpu = 0.99;
    fake->refresh(next);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(model.rowAt(0).instance, "fake-9");
    QCOMPARE(model.data(model.index(0), FleetModel::InstanceRole).toString(), "fake-9");
    QCOMPARE(model.data(model.index(1), FleetModel::InstanceRole).toString(), "fake-010");
    // Another machine: the rows are made anew.
    next.rows.append(row("fake-012", 0.5));
    // A sixth machine can't be shown by changing rows in place, so this is the first and only
    // reset.
    fake->refresh(next);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(model.count(), 6);
    // A server that stops answering keeps the rows and says so.
    next.problem = QStringLiteral("The Prometheus server at prom:9090 does not answer: "
                                  "connection refused");
    // The reading still carries its six rows along with the problem text, and the model must show
    // both.
    fake->refresh(next);
    QCOMPARE(model.count(), 6);
    QCOMPARE(model.problem(), next.problem);
}

// A missing figure is left out of the spoken text, while the CPU cell shows a dash for it. A
// machine that is down gives its reason in place of the figures.
void tst_FleetModel::saysARowAsAScreenReaderReadsIt_data()
{
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("cpuText");

    QTest::newRow("up") << "fake-9"
                        << "fake-9, up, CPU 20%, memory 70%"
                        << "20%";
    QTest::newRow("down, alerts") << "db-1"
                                  << "db-1, down: connection refused, 2 alerts firing"
                                  << "\u2013";
    QTest::newRow("no memory figure") << "fake-011"
                                      << "fake-011, up, CPU 55%"
                                      << "55%";
}

void tst_FleetModel::saysARowAsAScreenReaderReadsIt()
{
    QFETCH(QString, instance);
    QFETCH(QString, spoken);
    QFETCH(QString, cpuText);
    auto service = std::make_unique<FakeFleetService>();
    FakeFleetService* fake = service.get();
    FleetModel model(std::move(service));
    fake->refresh(fleet());
    // Each name in the data matches exactly one row, so the filter brings the wanted one to row 0.
    model.setFilter(instance);
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.data(model.index(0), FleetModel::AccessibleRole).toString(), spoken);
    QCOMPARE(model.data(model.index(0), FleetModel::CpuTextRole).toString(), cpuText);

    // spoken() works on a row alone, without a model. The two calls check the plural and the
    // singular of the alerts.
    FleetRow one = row("pf1", 0.38, 0.61);
    one.alertsFiring = 2;
    QCOMPARE(FleetModel::spoken(one), "pf1, up, CPU 38%, memory 61%, 2 alerts firing");
    one.alertsFiring = 1;
    QCOMPARE(FleetModel::spoken(one), "pf1, up, CPU 38%, memory 61%, 1 alert firing");
}

void tst_FleetModel::aRowOpensItsInstanceThroughTheServer()
{
    auto service = std::make_unique<FakeFleetService>();
    FakeFleetService* fake = service.get();
    FleetModel model(std::move(service));
    model.setServer(QStringLiteral("http://prom:9090"));
    fake->refresh(fleet());
    // Row 0 is fake-010, the busiest in the default order. Its address has to carry both the
    // server and the instance, so that partsOf() can take them apart again.
    const QString address = model.addressOf(0);
    const MachineAddress::Parts parts = MachineAddress::partsOf(address);
    QCOMPARE(parts.url, QUrl(QStringLiteral("http://prom:9090")));
    QCOMPARE(parts.instance, "fake-010");
    // Five rows have the indexes 0 to 4; one past the end and -1 both give an empty string.
    QCOMPARE(model.addressOf(5), QString());
    QCOMPARE(model.addressOf(-1), QString());
}

void tst_FleetModel::aMissedRefreshIsAGapInTheGraph()
{
    auto service = std::make_unique<FakeFleetService>();
    FakeFleetService* fake = service.get();
    FleetModel model(std::move(service));
    FleetReading reading;
    reading.rows = {row("pf1", 0.0)};
    // Fractions again, which the model turns into percent: 0.25 becomes a bar of 25. The gap has
    // to keep its place between its neighbours, or the later bars would move in time.
    reading.rows[0].cpuHistory = {0.25, std::nullopt, 0.0};
    fake->refresh(reading);
    // A scrape the server did not take is no bar, told apart from an idle
    // processor's bar of 0.
    const auto bars = model.data(model.index(0), FleetModel::HistoryRole).value<QList<double>>();
    // The size is checked first because the lines below index the list.
    QCOMPARE(bars.size(), 3);
    QCOMPARE(bars[0], 25.0);
    QVERIFY(qIsNaN(bars[1]));
    QCOMPARE(bars[2], 0.0);
}

// The model is tested without a view, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_FleetModel)
#include "tst_fleetmodel.moc"
