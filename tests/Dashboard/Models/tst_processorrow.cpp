// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A processor's row written into its column's label and graph: the row's
// own changes reach them, other rows' do not, and a column moved to
// another row shows that one.

#include "BarPainter.h"
#include "Clock.h"
#include "FigureLabel.h"
#include "ProcessorListModel.h"
#include "ProcessorRow.h"
#include "SampleList.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <utility>

class tst_ProcessorRow : public QObject
{
    Q_OBJECT

private slots:
    void followsItsRowOnly();
    void tellsTheModelWhichRowItShows();
};

void tst_ProcessorRow::followsItsRowOnly()
{
    ProcessorListModel model;
    model.setHistory({samples({10}), samples({5, 47.5}), samples({1})});
    FigureLabel label;
    BarPainter bars;
    ProcessorRow row;
    row.setModel(&model);
    row.setRow(1);
    row.setLabel(&label);
    row.setBars(&bars);
    QCOMPARE(label.text(), QStringLiteral("1 - 47.50%"));
    QCOMPARE(bars.samples(), (QList<double>{5, 47.5}));
    QVERIFY(row.online());
    QVERIFY(row.peaks().isEmpty());

    // Another row's reading leaves the column as it is.
    QSignalSpy texts(&label, &FigureLabel::textChanged);
    QSignalSpy series(&bars, &BarPainter::samplesChanged);
    model.setHistory({samples({10, 20}), samples({5, 47.5}), samples({1})});
    QCOMPARE(texts.count(), 0);
    QCOMPARE(series.count(), 0);

    // Its own: the label and the values follow, online or not.
    QSignalSpy online(&row, &ProcessorRow::onlineChanged);
    model.setHistory({samples({10, 20}), samples({47.5, 3}), samples({1})}, {true, false, true});
    QCOMPARE(label.text(), QStringLiteral("1 - offline"));
    QCOMPARE(bars.samples(), (QList<double>{47.5, 3}));
    QVERIFY(!row.online());
    QCOMPARE(online.count(), 1);
    model.setHistory({samples({10, 20}), samples({3, 9}), samples({1})});
    QCOMPARE(label.text(), QStringLiteral("1 - 9.00%"));
    QVERIFY(row.online());

    // Moved to another row, it shows that one; past the last it keeps
    // what it showed rather than read a row that is not there.
    row.setRow(0);
    QCOMPARE(label.text(), QStringLiteral("0 - 20.00%"));
    QCOMPARE(bars.samples(), (QList<double>{10, 20}));
    row.setRow(5);
    QCOMPARE(label.text(), QStringLiteral("0 - 20.00%"));
}

// The model writes a lasting history only into the rows that columns show:
// the row a column moved to or from, or whose column went, is told of no
// more.
void tst_ProcessorRow::tellsTheModelWhichRowItShows()
{
    ProcessorListModel model;
    QList<QList<Sample>> history{samples({10}), samples({20}), samples({30})};
    model.setHistory(history, {}, ProcessorListModel::Source::Lasting);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const auto nextPassTells = [&] {
        for (QList<Sample>& series : history)
            series.append(series.constLast());
        model.setHistory(history, {}, ProcessorListModel::Source::Lasting);
        const QList<QVariant> last = changed.constLast();
        return std::pair{last.at(0).toModelIndex().row(), last.at(1).toModelIndex().row()};
    };

    auto first = std::make_unique<ProcessorRow>();
    first->setModel(&model);
    first->setRow(0);
    ProcessorRow second;
    second.setModel(&model);
    second.setRow(2);
    QCOMPARE(nextPassTells(), std::pair(0, 2));
    first->setRow(1);
    QCOMPARE(nextPassTells(), std::pair(1, 2));
    first.reset();
    QCOMPARE(nextPassTells(), std::pair(2, 2));
    second.setModel(nullptr);
    // No column left: every row is written.
    QCOMPARE(nextPassTells(), std::pair(0, 2));
}

QTEST_MAIN(tst_ProcessorRow)
#include "tst_processorrow.moc"
