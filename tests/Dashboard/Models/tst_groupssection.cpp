// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Apps and Services box's model on a monitor with fake readings: the
// five rows on top by the column chosen (kept in the settings), each
// row's texts as shown and as spoken, and no box for a machine that keeps
// no groups.

#include "FakeMachine.h"
#include "FigureText.h"
#include "GroupTopsText.h"
#include "GroupsSampler.h"
#include "GroupsSection.h"
#include "MonitorViewModel.h"
#include "SectionOf.h"
#include "TestSettings.h"

#include <QTest>

namespace {

constexpr quint64 MiB = 1024ull * 1024;

GroupReading group(const QString& name, quint64 cpuUs, std::optional<quint64> memory,
                   quint64 written)
{
    GroupReading g;
    g.key = "/" + name.toUtf8();
    g.kind = GroupKind::App;
    g.name = name;
    g.cpuMicroseconds = cpuUs;
    if (memory)
        g.memoryBytes = *memory;
    else
        g.memoryBytes = ReadingFailure::missing(QStringLiteral("counted by cgroup v1"));
    g.readBytes = quint64(0);
    g.writtenBytes = written;
    return g;
}

// Seven groups, each second busier on the processors by 1% of four more
// than the one before, the memory and disk orders otherwise.
GroupsReading groupsAt(int pass)
{
    QList<GroupReading> list;
    const QStringList names{"a", "b", "c", "d", "e", "f", "g"};
    for (int i = 0; i < names.size(); ++i)
        list.append(group(names[i], quint64(pass) * quint64(i + 1) * 40000,
                          i == 6 ? std::optional<quint64>() : std::optional<quint64>((7 - i) * MiB),
                          quint64(pass) * (i == 3 ? 3 * MiB : 0)));
    return GroupsReading{list, true};
}

QStringList namesOf(const QVariantList& rows)
{
    QStringList out;
    for (const QVariant& row : rows)
        out << row.toMap().value("name").toString();
    return out;
}

} // namespace

class tst_GroupsSection : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void rowsByTheChosenColumn_data();
    void rowsByTheChosenColumn();
    void aRowAsShownAndAsSpoken();
    void noBoxWithoutGroups();
    void barsNameWhoWasOnTopMinutesLater();
    void shareTexts_data();
    void shareTexts();
};

void tst_GroupsSection::rowsByTheChosenColumn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("CPU by default") << QString() << QStringList{"g", "f", "e", "d", "c"};
    QTest::newRow("memory") << "Memory" << QStringList{"a", "b", "c", "d", "e"};
    // One group writes; the rest in CPU's order.
    QTest::newRow("disk") << "Disk" << QStringList{"d", "g", "f", "e", "c"};
}

void tst_GroupsSection::rowsByTheChosenColumn()
{
    QFETCH(QString, column);
    QFETCH(QStringList, names);
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    m.reader->setGroups(groupsAt(0), 4);
    QVERIFY(m.start());
    m.reader->setGroups(groupsAt(1), 4);
    QVERIFY(m.tick());
    GroupsSection* section = sectionOf<GroupsSection>(view);
    if (!column.isEmpty())
        section->choice()->choose(column);
    QCOMPARE(namesOf(section->rows()), names);
    QCOMPARE(section->text(), QStringLiteral("7 apps and services"));

    // The choice is the user's from then on.
    GroupsSection again;
    QCOMPARE(again.choice()->name(), column.isEmpty() ? QStringLiteral("CPU") : column);
}

void tst_GroupsSection::aRowAsShownAndAsSpoken()
{
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    m.reader->setGroups(groupsAt(0), 4);
    QVERIFY(m.start());
    m.reader->setGroups(groupsAt(1), 4);
    QVERIFY(m.tick());
    GroupsSection* section = sectionOf<GroupsSection>(view);
    section->choice()->choose(QStringLiteral("Disk"));
    const QVariantMap d = section->rows().at(0).toMap();
    QCOMPARE(d.value("cpuText").toString(), QStringLiteral("4.0%"));
    QCOMPARE(d.value("memoryText").toString(), Vantora::humanReadableBytes(4 * MiB));
    QCOMPARE(d.value("ioText").toString(), FigureText::rate(3 * MiB));
    QCOMPARE(d.value("spoken").toString(), "d, CPU 4.0%, memory " +
                                               Vantora::humanReadableBytes(4 * MiB) + ", disk " +
                                               FigureText::rate(3 * MiB));
    QCOMPARE(d.value("cpuValues").value<QList<double>>(), (QList<double>{0.0, 4.0}));
    // Memory not counted per group: not said, shown as a dash.
    const QVariantMap g = section->rows().at(1).toMap();
    QCOMPARE(g.value("name").toString(), QStringLiteral("g"));
    QCOMPARE(g.value("memoryText").toString(), QStringLiteral("–"));
    QCOMPARE(g.value("spoken").toString(), "g, CPU 7.0%, disk " + FigureText::rate(0));

    // The box on screen asks for the processes in no group too.
    QVERIFY(m.tick());
    QVERIFY(!m.reader->groupsScannedProcesses());
    section->setWatched(true);
    QVERIFY(m.tick());
    QVERIFY(m.reader->groupsScannedProcesses());
}

void tst_GroupsSection::noBoxWithoutGroups()
{
    FakeMachine m(std::make_shared<FakeSystemReader>(FakeSystemReader::Sources::None));
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    QVERIFY(m.start());
    QVERIFY(!sectionOf<GroupsSection>(view)->shown());
    QVERIFY(sectionOf<GroupsSection>(view)->rows().isEmpty());
}

void tst_GroupsSection::barsNameWhoWasOnTopMinutesLater()
{
    FakeMachine m;
    MonitorViewModel view;
    view.setMonitor(m.monitor.get());
    GroupTopsText tops;
    tops.setView(&view);
    m.setMemory(100 * MiB, 50 * MiB);
    m.setLoads({50});
    m.reader->setGroups(groupsAt(0), 4);
    QVERIFY(m.start());
    for (int pass = 1; pass <= 3; ++pass) {
        m.setLoads({50});
        m.reader->setGroups(groupsAt(pass), 4);
        QVERIFY(m.tick());
    }
    // The newest bar of the last readings, found by its reading's time.
    const QList<double> times = view.cpuTimes();
    const QStringList busy{"g 7.0%", "f 6.0%", "e 5.0%"};
    QCOMPARE(tops.at(GroupTopsText::Cpu, 0, times.last()), busy);
    QCOMPARE(tops.at(GroupTopsText::DiskWrite, 0, times.last()),
             QStringList{"d " + FigureText::rate(3 * MiB)});
    QVERIFY(tops.at(GroupTopsText::Cpu, 0, times.last() + 1000).isEmpty());
    QCOMPARE(tops.at(GroupTopsText::Memory, 0, times.last()),
             (QStringList{"a 7.0%", "b 6.0%", "c 5.0%"}));

    // Two minutes of nothing busy later, the bar of those passes on the
    // five-minute span still names them, the busiest first.
    for (int pass = 0; pass < 120; ++pass) {
        m.setLoads({1});
        m.reader->setGroups(groupsAt(3), 4);
        QVERIFY(m.tick());
    }
    QVERIFY(tops.at(GroupTopsText::Cpu, 0, view.cpuTimes().last()).isEmpty());
    view.setSpan(1);
    QStringList named;
    for (int age = 0; age < 30 && named.isEmpty(); ++age)
        named = tops.at(GroupTopsText::Cpu, age, qQNaN());
    QCOMPARE(named.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(named[i].startsWith(busy[i].left(2)), qPrintable(named.join(" · ")));
}

void tst_GroupsSection::shareTexts_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0.0 << "0%";
    QTest::newRow("a little") << 0.04 << "0.0%";
    QTest::newRow("one decimal below 10") << 6.66 << "6.7%";
    QTest::newRow("rounds up to 10") << 9.96 << "10%";
    QTest::newRow("whole from 10") << 38.4 << "38%";
    QTest::newRow("all") << 100.0 << "100%";
}

void tst_GroupsSection::shareTexts()
{
    QFETCH(double, percent);
    QFETCH(QString, text);
    QCOMPARE(GroupsSection::shareText(percent), text);
}

QTEST_MAIN(tst_GroupsSection)
#include "tst_groupssection.moc"
