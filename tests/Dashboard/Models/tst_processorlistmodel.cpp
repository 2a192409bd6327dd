// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The per-processor rows that follow the monitor's histories.

#include "ProcessorListModel.h"
#include "SampleList.h"

#include "Clock.h"

#include <QSignalSpy>
#include <QTest>

#include <utility>

class tst_ProcessorListModel : public QObject
{
    Q_OBJECT

private slots:
    void processorRowsChangeInPlace();
    void onlyWatchedRowsTakeALastingHistory();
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

// As the monitor's series, written over by each pass: the rows that a view
// shows take them and are told; the others read the newest when they are
// read, their state too.
void tst_ProcessorListModel::onlyWatchedRowsTakeALastingHistory()
{
    using Source = ProcessorListModel::Source;
    ProcessorListModel model;
    QList<QList<Sample>> history{samples({10}), samples({20}), samples({30}), samples({40})};
    QList<bool> online{true, true, true, true};
    model.setHistory(history, online, Source::Lasting);
    model.watch(1, true);
    model.watch(2, true);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const auto toldOf = [&] {
        const QList<QVariant> last = changed.constLast();
        return std::pair{last.at(0).toModelIndex().row(), last.at(1).toModelIndex().row()};
    };

    history = {samples({10, 11}), samples({20, 21}), samples({30, 31}), samples({40, 41})};
    online[3] = false;
    model.setHistory(history, online, Source::Lasting);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(toldOf(), std::pair(1, 2));
    QCOMPARE(model.bars(2).values, (QList<double>{30, 31}));
    QCOMPARE(model.bars(0).values, (QList<double>{10, 11}));
    QCOMPARE(model.label(3), QStringLiteral("3 - offline"));
    QVERIFY(!model.online(3));

    // Watched twice, a row stays watched until both let go; a row let go
    // reads the history of the pass after it was.
    model.watch(2, true);
    model.watch(2, false);
    model.watch(1, false);
    history[1] = samples({21, 22});
    history[2] = samples({31, 32});
    model.setHistory(history, online, Source::Lasting);
    QCOMPARE(toldOf(), std::pair(2, 2));
    history[1] = samples({22, 23});
    model.setHistory(history, online, Source::Lasting);
    QCOMPARE(model.data(model.index(1), ProcessorListModel::ValuesRole).value<QList<double>>(),
             (QList<double>{22, 23}));
    QCOMPARE(model.label(1), QStringLiteral("1 - 23.00%"));

    // A history that lives only during the call reaches every row then.
    model.setHistory({samples({1}), samples({2}), samples({3}), samples({4})}, {}, Source::Passing);
    QCOMPARE(toldOf(), std::pair(0, 3));
    QCOMPARE(model.label(0), QStringLiteral("0 - 1.00%"));
    QCOMPARE(model.label(3), QStringLiteral("3 - 4.00%"));
}

QTEST_GUILESS_MAIN(tst_ProcessorListModel)
#include "tst_processorlistmodel.moc"
