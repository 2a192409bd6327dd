// The per-processor rows that follow the monitor's histories.

#include "ProcessorListModel.h"
#include "SampleList.h"

#include "Clock.h"

#include <QSignalSpy>
#include <QTest>

class tst_ProcessorListModel : public QObject
{
    Q_OBJECT

private slots:
    void processorRowsChangeInPlace();
};

void tst_ProcessorListModel::processorRowsChangeInPlace()
{
    ProcessorListModel model;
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
    // The roles that the last change named: a view reads again only those.
    const auto namedRoles = [&] { return changed.constLast().at(2).value<QList<int>>(); };

    model.setHistory({samples({10}), samples({}), samples({5, 47.5})});
    QCOMPARE(model.count(), 3);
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
    QCOMPARE(changed.constLast().at(1).toModelIndex().row(), 1); // row 2 did not change
    QCOMPARE(label(0), QStringLiteral("0 - 20.00%"));
    QCOMPARE(values(0), (QList<double>{10, 20}));
    QVERIFY(namedRoles().contains(ProcessorListModel::LabelRole));
    QVERIFY(namedRoles().contains(ProcessorListModel::ValuesRole));
    QVERIFY(!namedRoles().contains(ProcessorListModel::OnlineRole));

    // A row's values are written over in place; what a view was given
    // before stays as it was.
    const QList<double> given = model.bars(0).values;
    model.setHistory({samples({20, 25}), samples({1}), samples({5, 47.5})});
    QCOMPARE(given, (QList<double>{10, 20}));
    QCOMPARE(model.bars(0).values, (QList<double>{20, 25}));
    model.setHistory({samples({10, 20}), samples({1}), samples({5, 47.5})});
    QCOMPARE(changed.count(), 3);

    // Processor 1 goes offline: its row stays, keeps its values and says
    // so; then it comes back with its history.
    const auto online = [&](int row) {
        return model.data(model.index(row), ProcessorListModel::OnlineRole).toBool();
    };
    QVERIFY(online(1));
    model.setHistory({samples({10, 20}), samples({1}), samples({5, 47.5})}, {true, false, true});
    QCOMPARE(model.count(), 3);
    QCOMPARE(changed.count(), 4);
    QCOMPARE(changed.constLast().at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.constLast().at(1).toModelIndex().row(), 1);
    QCOMPARE(label(1), QStringLiteral("1 - offline"));
    QVERIFY(namedRoles().contains(ProcessorListModel::OnlineRole));
    QVERIFY(namedRoles().contains(ProcessorListModel::LabelRole));
    QVERIFY(!online(1));
    QCOMPARE(values(1), QList<double>{1});
    model.setHistory({samples({10, 20}), samples({1, 3}), samples({5, 47.5})}, {true, true, true});
    QCOMPARE(label(1), QStringLiteral("1 - 3.00%"));
    QVERIFY(online(1));

    // Fewer processors: the last rows go, the rest stay.
    model.setHistory({samples({30})});
    QCOMPARE(model.count(), 1);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(label(0), QStringLiteral("0 - 30.00%"));
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model.rowCount(model.index(0)), 0);
    QVERIFY(!model.data(model.index(5), ProcessorListModel::LabelRole).isValid());
}

QTEST_GUILESS_MAIN(tst_ProcessorListModel)
#include "tst_processorlistmodel.moc"
