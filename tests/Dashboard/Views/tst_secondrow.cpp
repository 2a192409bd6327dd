// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The dashboard's second row (swap, disk activity and pressure) on fake
// readings, the reason a line that is not available gives, and the menus
// that pick the disk whose activity is shown and the file system of the
// disk box.

#include "ContentViewChecks.h"
#include "DiskActivitySampler.h"

using namespace ContentViewChecks;
using namespace std::chrono_literals;

class tst_SecondRow : public QObject
{
    Q_OBJECT

public:
    static void initMain() { ContentViewChecks::initMain(); }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void theNewRowFollowsTheReadings();
    void aLineNotAvailableSaysWhy();
    void swapWithoutSwapSpaceSaysSo();
    void theDiskActivityMenuPicksTheDisk();
    void theFileSystemMenuPicksWhatTheDiskBoxShows();
    void theNewMenusWorkFromTheKeyboard();
};

void tst_SecondRow::theNewRowFollowsTheReadings()
{
    FakeMachine m;
    m.setMemory(16 * GiB, 6 * GiB);
    m.setSwap(8 * GiB, 6 * GiB);
    m.addPressure(0, 0, 0);
    DashboardWindow w(m.monitor.get());
    runMachineWithDisks(m, w);
    m.addDiskTraffic(QStringLiteral("nvme0n1"), 1500, 600);
    m.addPressure(5, 25, 100);
    QVERIFY(m.tick());

    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("swapBox"))),
             "Used: " + H(2 * GiB) + "  Free: " + H(6 * GiB) + "  Total: " + H(8 * GiB));
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("diskActivityBox"))),
             "Read: " + H(1500) + "/s  Write: " + H(600) + "/s");
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("pressureBox"))),
             QStringLiteral("CPU: 5%  Memory: 25%  I/O: 100%"));

    // A quarter of swap in a 140-high graph.
    const QList<QRectF> swapBars = barsOf(w, graphIn(w, "swapBox"));
    QVERIFY(!swapBars.isEmpty());
    QCOMPARE(swapBars.constLast().height(), 35.0);
    // Each rate graph scales to its own largest bar (4000 then 1500 read,
    // 300 then 600 written) and shows it beside its top edge.
    const QList<QRectF> readBars = barsOf(w, graphIn(w, "readGraph"));
    const QList<QRectF> writeBars = barsOf(w, graphIn(w, "writeGraph"));
    QVERIFY(readBars.size() >= 2 && writeBars.size() >= 2);
    QCOMPARE(readBars[readBars.size() - 2].height(), 68.0);
    // Bars stand on whole pixels.
    QVERIFY(std::abs(readBars.constLast().height() - 68.0 * 1500 / 4000) <= 1);
    QCOMPARE(writeBars[writeBars.size() - 2].height(), 34.0);
    QCOMPARE(writeBars.constLast().height(), 68.0);
    QCOMPARE(w.text(QStringLiteral("scale"), w.one(QStringLiteral("readGraph"))), H(4000) + "/s");
    QCOMPARE(w.text(QStringLiteral("scale"), w.one(QStringLiteral("writeGraph"))), H(600) + "/s");
    // Each pressure graph reaches up to the span's largest share, at least
    // 10% (the usual few percent would draw as nothing on a full scale),
    // and says its top beside its top edge as the rate graphs do; a share
    // at 100% keeps the full scale.
    const struct
    {
        const char* name;
        double height;
        const char* scale;
    } shares[]{{"cpuPressureGraph", 22.0, "10%"},
               {"memoryPressureGraph", 44.0, "25%"},
               {"ioPressureGraph", 44.0, "100%"}};
    for (const auto& [name, height, scale] : shares) {
        const QList<QRectF> bars = barsOf(w, graphIn(w, name));
        QVERIFY2(!bars.isEmpty(), name);
        QCOMPARE(bars.constLast().height(), height);
        QCOMPARE(w.text(QStringLiteral("scale"), w.one(QLatin1String(name))), QLatin1String(scale));
    }
}

void tst_SecondRow::aLineNotAvailableSaysWhy()
{
    // No pressure files: the line says so, and pointing at it or a screen
    // reader coming to it gives the reason; a line that stands has neither.
    FakeMachine m;
    m.setMemory(16 * GiB, 6 * GiB);
    m.setSwap(8 * GiB, 6 * GiB);
    DashboardWindow w(m.monitor.get());
    runMachineWithDisks(m, w);
    QAccessible::setActive(true);
    QQuickItem* pressure = w.one(QStringLiteral("text"), w.one(QStringLiteral("pressureBox")));
    QQuickItem* swap = w.one(QStringLiteral("text"), w.one(QStringLiteral("swapBox")));
    QVERIFY(pressure && swap);
    QCOMPARE(pressure->property("text").toString(), QStringLiteral("Not available on this system"));
    const QString reason =
        QStringLiteral("Not available: Pressure stall information is not available");
    const auto description = [](QQuickItem* line) {
        return QAccessible::queryAccessibleInterface(line)->text(QAccessible::Description);
    };
    QCOMPARE(description(pressure), reason);
    QCOMPARE(description(swap), QString());

    // The line's tooltip while shown, else nothing: its attached ToolTip
    // object is the line's child.
    const auto tip = [](QQuickItem* line) {
        for (QObject* child : line->children()) {
            if (child->inherits("QQuickToolTipAttached"))
                return child->property("visible").toBool() ? child->property("text").toString()
                                                           : QString();
        }
        return QString();
    };
    const auto pointAt = [&](QQuickItem* line) {
        QTest::mouseMove(&w.view, line->mapToScene(QPointF(20, line->height() / 2)).toPoint());
    };
    QCOMPARE(tip(pressure), QString());
    pointAt(pressure);
    QTRY_COMPARE(tip(pressure), reason);
    pointAt(swap);
    QTRY_COMPARE(tip(pressure), QString());
    QCOMPARE(tip(swap), QString());

    // The reading comes back: the reason goes.
    m.addPressure(0, 0, 0);
    QVERIFY(m.tick());
    m.addPressure(10, 0, 0);
    QVERIFY(m.tick());
    QCOMPARE(description(pressure), QString());
    QAccessible::setActive(false);
}

// A machine without swap, from the start or once it is turned off: the
// graph says so to a screen reader, not that no readings came yet.
void tst_SecondRow::swapWithoutSwapSpaceSaysSo()
{
    FakeMachine m;
    m.setMemory(16 * GiB, 6 * GiB);
    m.setSwap(8 * GiB, 6 * GiB);
    DashboardWindow w(m.monitor.get());
    runMachineWithDisks(m, w);
    QAccessible::setActive(true);
    QQuickItem* graph = graphIn(w, "swapBox");
    QVERIFY(graph);
    const auto description = [&] {
        return QAccessible::queryAccessibleInterface(graph)->text(QAccessible::Description);
    };
    QVERIFY2(description().startsWith(QLatin1String("Swap, last ")), qPrintable(description()));

    m.setSwap(0, 0);
    QVERIFY(m.tick());
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("swapBox"))),
             QStringLiteral("No swap space"));
    QCOMPARE(description(), QStringLiteral("Swap, no swap space"));

    // Swap turned on again.
    m.setSwap(8 * GiB, 6 * GiB);
    QVERIFY(m.tick());
    QVERIFY2(description().startsWith(QLatin1String("Swap, last ")), qPrintable(description()));
    QAccessible::setActive(false);
}

void tst_SecondRow::theDiskActivityMenuPicksTheDisk()
{
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runMachineWithDisks(m, w);
    const auto activity = [&] {
        return w.text(QStringLiteral("text"), w.one(QStringLiteral("diskActivityBox")));
    };
    QCOMPARE(activity(), "Read: " + H(4000) + "/s  Write: " + H(300) + "/s");

    QQuickItem* button = w.one(QStringLiteral("diskActivityButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("diskActivityButtonMenu"));
    QVERIFY(button && menu);
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    QCOMPARE(menuTexts(menu), (QStringList{"All disks*", "nvme0n1", "sda"}));

    struct Pick
    {
        QString entry;
        quint64 read, write;
        QString button;
    };
    const QList<Pick> picks{
        {"sda", 1000, 0, "sda"},
        {"nvme0n1", 3000, 300, "nvme0n1"},
        {"All disks", 4000, 300, "All disks"},
    };
    for (const Pick& pick : picks) {
        pickFromMenu(w, button, menu, pick.entry);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(activity(), "Read: " + H(pick.read) + "/s  Write: " + H(pick.write) + "/s");
        QCOMPARE(w.text(QStringLiteral("scale"), w.one(QStringLiteral("readGraph"))),
                 H(pick.read) + "/s");
        QCOMPARE(button->property("text").toString(), pick.button + "  \u25BE");
        // The entries exist while the menu is open.
        click(w, button);
        QTRY_VERIFY(isOpen(menu));
        QVERIFY(menuTexts(menu).contains(pick.entry + "*"));
        QCOMPARE(menuTexts(menu).filter(QStringLiteral("*")).size(), 1);
    }
    // The monitor's reads go on for every disk, whatever is shown.
    QCOMPARE(m.monitor->section<DiskActivitySampler>()->snapshot().rates.size(), 2);
}

void tst_SecondRow::theFileSystemMenuPicksWhatTheDiskBoxShows()
{
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runMachineWithDisks(m, w);
    QQuickItem* disk = w.one(QStringLiteral("diskBox"));
    QQuickItem* button = w.one(QStringLiteral("fileSystemButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("fileSystemButtonMenu"));
    QVERIFY(button && menu);
    QCOMPARE(w.text(QStringLiteral("title"), disk), QStringLiteral("Disk"));

    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    QCOMPARE(menuTexts(menu), (QStringList{"/*", "/boot", "/home"}));
    click(w, menuEntry(menu, QStringLiteral("/home")));
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(m.monitor->diskMountPoint(), QStringLiteral("/home"));
    QVERIFY(m.tick());
    QCOMPARE(w.text(QStringLiteral("title"), disk), QStringLiteral("/home"));
    QCOMPARE(w.text(QStringLiteral("text"), disk),
             "Used: " + H(600 * GiB) + "  Free: " + H(300 * GiB) + "  Total: " + H(900 * GiB));
    // Kept for the next run.
    QCOMPARE(QSettings().value(QStringLiteral("disk/fileSystem")).toString(),
             QStringLiteral("/home"));

    // Unmounted, it says so until another is picked.
    m.reader->setDataFileSystems(QStringList{"/", "/boot"});
    m.reader->setFileSystem(QStringLiteral("/home"), DiskReading{});
    QVERIFY(m.tick());
    QCOMPARE(w.text(QStringLiteral("title"), disk), QStringLiteral("/home (not mounted)"));
    QCOMPARE(w.text(QStringLiteral("text"), disk), QStringLiteral("Not available"));
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    QCOMPARE(menuTexts(menu), (QStringList{"/", "/boot", "/home (not mounted)*"}));
    click(w, menuEntry(menu, QStringLiteral("/")));
    QTRY_VERIFY(!isOpen(menu));
    QVERIFY(m.tick());
    QCOMPARE(w.text(QStringLiteral("title"), disk), QStringLiteral("Disk"));
}

void tst_SecondRow::theNewMenusWorkFromTheKeyboard()
{
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runMachineWithDisks(m, w);
    QQuickItem* button = w.one(QStringLiteral("diskActivityButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("diskActivityButtonMenu"));
    QVERIFY(button && menu);

    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    for (int i = 0; i < 40 && !button->hasActiveFocus(); ++i)
        QTest::keyClick(&w.view, Qt::Key_Tab);
    QVERIFY(button->hasActiveFocus());
    // Space opens on the current choice, all disks; down past the
    // separator to the second disk.
    QTest::keyClick(&w.view, Qt::Key_Space);
    QTRY_VERIFY(isOpen(menu));
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(&w.view, Qt::Key_Down);
    QTest::keyClick(&w.view, Qt::Key_Return);
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("diskActivityBox"))),
             "Read: " + H(1000) + "/s  Write: " + H(0) + "/s");
    QTRY_VERIFY(button->hasActiveFocus());
    // The button on the title row comes before the disks' graphs, as on
    // screen, and pressure's after them.
    QTest::keyClick(&w.view, Qt::Key_Tab);
    QTRY_VERIFY(graphIn(w, "readGraph")->hasActiveFocus());
    QTest::keyClick(&w.view, Qt::Key_Tab);
    QTRY_VERIFY(graphIn(w, "writeGraph")->hasActiveFocus());
    QTest::keyClick(&w.view, Qt::Key_Tab);
    QTRY_VERIFY(graphIn(w, "cpuPressureGraph")->hasActiveFocus());
}

QTEST_MAIN(tst_SecondRow)
#include "tst_secondrow.moc"
