// The dashboard view on a monitor with fake readings: its texts, its layout
// item by item, its menus, how it follows the window (sampling only while
// shown) and that closing or destroying it while a pass is in flight is
// safe.

#include "AppInfo.h"
#include "Contrast.h"
#include "DashboardWindow.h"
#include "DesktopAppearance.h"
#include "DesktopContrast.h"
#include "DisplayChoices.h"
#include "FakeMachine.h"
#include "FigureLabel.h"
#include "Fixture.h"
#include "MemInfoParser.h"
#include "ProcStatParser.h"
#include "UnsavableSettings.h"
#include "VantoraApp.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqml.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr quint64 GiB = 1024ull * 1024 * 1024;
const auto H = &Vantora::humanReadableBytes;

QStringList labels(const DashboardWindow& w)
{
    QStringList out;
    for (QQuickItem* column : w.leftToRight(QStringLiteral("coreColumn")))
        out.append(w.text(QStringLiteral("label"), column));
    return out;
}

// Where a graph draws its bars, left to right.
QList<QRectF> barsOf(const DashboardWindow& w, QQuickItem* graph)
{
    QQuickItem* painter = graph ? w.one(QStringLiteral("bars"), graph) : nullptr;
    return painter ? painter->property("bars").value<QList<QRectF>>() : QList<QRectF>();
}

int barCount(const DashboardWindow& w, QQuickItem* graph)
{
    return static_cast<int>(barsOf(w, graph).size());
}

// The graph inside a named section or wrapper.
QQuickItem* graphIn(const DashboardWindow& w, const char* name)
{
    QQuickItem* owner = w.one(QString::fromLatin1(name));
    return owner ? w.one(QStringLiteral("graph"), owner) : nullptr;
}

// The entries of the interface menu that are made now (those in sight),
// top to bottom.
QList<QQuickItem*> menuEntries(QObject* menu)
{
    QList<QQuickItem*> out;
    auto* list = menu ? menu->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!list)
        return out;
    auto* rows = list->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* item : rows ? rows->childItems() : QList<QQuickItem*>())
        if (item->objectName() == QLatin1String("choiceEntry") && item->isVisible())
            out.append(item);
    std::sort(out.begin(), out.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    return out;
}

// The entries' texts, with "*" after the checked one.
QStringList menuTexts(QObject* menu)
{
    QStringList out;
    for (QQuickItem* entry : menuEntries(menu))
        out.append(entry->property("text").toString() +
                   (entry->property("checked").toBool() ? "*" : ""));
    return out;
}

QQuickItem* menuEntry(QObject* menu, const QString& text)
{
    for (QQuickItem* entry : menuEntries(menu))
        if (entry->property("text").toString() == text)
            return entry;
    return nullptr;
}

// Clicks the middle of an item as a user does: on what is drawn, and so
// after the frame that shows the latest change (a menu just opened, say).
void click(DashboardWindow& w, QQuickItem* item)
{
    QVERIFY(item);
    QSignalSpy drawn(&w.view, &QQuickWindow::frameSwapped);
    w.view.update();
    QVERIFY(drawn.wait(5000));
    const QPoint centre =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(&w.view, centre);
    QTest::mouseClick(&w.view, Qt::LeftButton, {}, centre);
}

// Whether the keyboard is on a menu entry: the entry passes its focus on
// to the stand-in that a screen reader hears.
bool holdsTheKeyboard(const QQuickItem* entry)
{
    const QQuickItem* focused =
        entry && entry->window() ? entry->window()->activeFocusItem() : nullptr;
    return focused && (focused == entry || entry->isAncestorOf(focused));
}

// What a screen reader gets for the object with the keyboard focus in an
// open menu: "<menu's name> / <name> <kind>[ checked| not checked], <place>".
// Empty when the focused object is not in the accessible tree as its
// parent lists its children, or has no menu around it.
QString spokenMenuFocus(const QQuickWindow& view)
{
    QAccessibleInterface* focused =
        view.activeFocusItem() ? QAccessible::queryAccessibleInterface(view.activeFocusItem())
                               : nullptr;
    if (!focused || !focused->parent() || focused->parent()->indexOfChild(focused) < 0)
        return {};
    QAccessibleInterface* menu = focused->parent();
    while (menu && menu->role() != QAccessible::List)
        menu = menu->parent();
    if (!menu)
        return {};
    QString kind;
    switch (focused->role()) {
    case QAccessible::RadioButton:
        kind = QStringLiteral("radio button");
        break;
    case QAccessible::CheckBox:
        kind = QStringLiteral("check box");
        break;
    case QAccessible::MenuItem:
        kind = QStringLiteral("menu item");
        break;
    default:
        kind = QString::number(focused->role());
    }
    const QAccessible::State state = focused->state();
    const QString checked = !state.checkable ? QString()
                            : state.checked  ? QStringLiteral(" checked")
                                             : QStringLiteral(" not checked");
    return menu->text(QAccessible::Name) + " / " + focused->text(QAccessible::Name) + " " + kind +
           checked + ", " + focused->text(QAccessible::Description);
}

bool isOpen(QObject* menu)
{
    return menu && menu->property("opened").toBool();
}

// Opens the menu from its button unless it is open, and clicks an entry.
void pickFromMenu(DashboardWindow& w, QQuickItem* button, QObject* menu, const QString& entry)
{
    if (!isOpen(menu)) {
        click(w, button);
        QTRY_VERIFY(isOpen(menu));
    }
    click(w, menuEntry(menu, entry));
    QTRY_VERIFY(!isOpen(menu));
}

// Every entry of a menu, choices and actions, top to bottom: a menu's own
// items, or a choice menu's rows in sight.
QList<QQuickItem*> allEntries(QObject* menu)
{
    QList<QQuickItem*> out;
    const int count = menu ? menu->property("count").toInt() : 0;
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        if (item && item->inherits("QQuickMenuItem"))
            out.append(item);
    }
    return out.isEmpty() ? menuEntries(menu) : out;
}

// Their texts, with "*" after each checked one.
QStringList allTexts(QObject* menu)
{
    QStringList out;
    for (QQuickItem* entry : allEntries(menu))
        out.append(entry->property("text").toString() +
                   (entry->property("checked").toBool() ? "*" : ""));
    return out;
}

QQuickItem* entryOf(QObject* menu, const QString& text)
{
    for (QQuickItem* entry : allEntries(menu))
        if (entry->property("text").toString() == text)
            return entry;
    return nullptr;
}

// The ways of opening the window menu.
enum class Opening
{
    Button,
    RightClick,
    MenuKey,
    ShiftF10
};

// A host whose adapter carries a container's traffic again through a
// bridge: after two passes enp3s0 (a device) moves 1000 bytes a second
// down and 100 up, docker0 500 and 50.
void runHostWithContainer(FakeMachine& m, DashboardWindow& w)
{
    InterfaceCounters counters{{"enp3s0", {.physical = true}}, {"docker0", {}}};
    m.reader->setNetwork(counters);
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    counters["enp3s0"] = {.rx = 1000, .tx = 100, .physical = true};
    counters["docker0"] = {.rx = 500, .tx = 50};
    m.reader->setNetwork(counters);
    QVERIFY(m.tick());
}

// Two disks and three file systems, tall enough a window for the second
// row: after two passes nvme0n1 reads 3000 bytes a second and writes 300,
// sda reads 1000 and writes 0.
void runMachineWithDisks(FakeMachine& m, DashboardWindow& w)
{
    m.setDisk(512 * GiB, 212 * GiB);
    m.reader->setDataFileSystems(QStringList{"/", "/boot", "/home"});
    m.reader->setFileSystem(QStringLiteral("/home"), DiskReading::sizes(900 * GiB, 300 * GiB));
    m.addDiskTraffic(QStringLiteral("nvme0n1"), 0, 0);
    m.addDiskTraffic(QStringLiteral("sda"), 0, 0);
    w.view.resize(1100, 1000);
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    m.addDiskTraffic(QStringLiteral("nvme0n1"), 3000, 300);
    m.addDiskTraffic(QStringLiteral("sda"), 1000, 0);
    QVERIFY(m.tick());
}

QList<double> loads(int processors)
{
    QList<double> out;
    for (int i = 0; i < processors; ++i)
        out.append((i * 7) % 100 + 0.5);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Opening)

namespace {

void forgetSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

} // namespace

class tst_ContentView : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
        // The menus' choices go to a test folder, never the user's own
        // settings, in the app's name: Qt saves no settings without one.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Vantora"));
    }

private slots:
    // Through QSettings, whose cache of the file is shared by every
    // QSettings of the process: deleting the file under it could leave a
    // choice of the last test in that cache, or bring one back.
    void init() { forgetSettings(); }
    void cleanup() { forgetSettings(); }
    void makesItsOwnMonitorWhenGivenNone();
    void beforeTheFirstPassNothingIsAvailable();
    void textsAndGraphsFollowTheReadings();
    void aProcessorOfflineKeepsItsColumn();
    void highContrastStrengthensEveryGraph_data();
    void highContrastStrengthensEveryGraph();
    void failingReadingsReadAsNotAvailable_data();
    void failingReadingsReadAsNotAvailable();
    void oneColumnPerProcessor_data();
    void oneColumnPerProcessor();
    void sectionsKeepTheirSizesAndDoNotOverlap();
    void wideningWidensOnlyTheNetworkGraphs();
    void textFollowsTheDesktopFont_data();
    void textFollowsTheDesktopFont();
    void figureLinesGrowWithTheDesktopFont_data();
    void figureLinesGrowWithTheDesktopFont();
    void smallWindowsScrollToEverySection_data();
    void smallWindowsScrollToEverySection();
    void theKeyboardsFocusStaysInSight_data();
    void theKeyboardsFocusStaysInSight();
    void aNewInterfaceIsDrawnAtTheNewestEnd();
    void eachNetworkGraphShowsItsScale();
    void theInterfaceMenuPicksWhatIsCounted();
    void theInterfaceMenuWorksFromTheKeyboard();
    void theMenuStaysInTheWindowClearOfItsButton_data();
    void theMenuStaysInTheWindowClearOfItsButton();
    void aLongNameIsElidedInTheButton();
    void actionsFollowTheChoices();
    void theMenuTakesTheWindowsColours_data();
    void theMenuTakesTheWindowsColours();
    void aChosenInterfaceThatGoesStaysChosen();
    void physicalOnlyWithoutDevicesSaysItCountsAll();
    void theNewRowFollowsTheReadings();
    void menuButtonsSitAtTheirTitlesEnd_data();
    void menuButtonsSitAtTheirTitlesEnd();
    void theDiskActivityMenuPicksTheDisk();
    void theFileSystemMenuPicksWhatTheDiskBoxShows();
    void theNewMenusWorkFromTheKeyboard();
    void everyMenuReadsAsAMenu_data();
    void everyMenuReadsAsAMenu();
    void theWindowMenuOpensEveryWayAndGivesTheFocusBack_data();
    void theWindowMenuOpensEveryWayAndGivesTheFocusBack();
    void theWindowMenuSetsTheChoices();
    void ratesInBitsPerSecondEverywhere();
    void theWindowMenuSaysWhenAChoiceIsNotSaved();
    void aboutAndQuit();
    void samplesOnlyWhileTheWindowIsShown();
    void closingWhileANetworkPassIsInFlight();
    void destroyedDuringTheFirstPass();
};

void tst_ContentView::makesItsOwnMonitorWhenGivenNone()
{
    DashboardWindow w(nullptr);
    QVERIFY(w.root());
    auto* monitor = w.root()->property("monitor").value<Vantora*>();
    QVERIFY(monitor);
    QCOMPARE(monitor->parent(), w.root());
}

void tst_ContentView::beforeTheFirstPassNothingIsAvailable()
{
    FakeMachine m;
    m.setLoads({10, 20});
    m.setMemory(8 * GiB, 2 * GiB);
    m.setDisk(100 * GiB, 40 * GiB);
    m.addTraffic(QStringLiteral("eth0"), 1000, 1000);

    DashboardWindow w(m.monitor.get());
    QVERIFY(w.root());
    QCoreApplication::processEvents();
    QCOMPARE(m.reader->readCount(), 0);

    // Nothing read yet is not zero.
    for (const char* box : {"cpuBox", "memoryBox", "diskBox"})
        QCOMPARE(w.text(QStringLiteral("text"), w.one(QLatin1String(box))),
                 QStringLiteral("Not available"));
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(0) + "/s");
    QCOMPARE(w.text(QStringLiteral("uploadText")), "Upload: " + H(0) + "/s");
    QVERIFY(w.all(QStringLiteral("coreColumn")).isEmpty());
    const QString zeros = "Used: " + H(0) + "  Free: " + H(0) + "  Total: " + H(0);
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("swapBox"))), zeros);
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("diskActivityBox"))),
             "Read: " + H(0) + "/s  Write: " + H(0) + "/s");
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("pressureBox"))),
             QStringLiteral("CPU: 0%  Memory: 0%  I/O: 0%"));
    // Five in the first sections, one for swap, two for the disks' rates
    // and three for pressure.
    const QList<QQuickItem*> graphs = w.all(QStringLiteral("graph"));
    QCOMPARE(graphs.size(), 11);
    for (QQuickItem* graph : graphs)
        QCOMPARE(barCount(w, graph), 0);
}

void tst_ContentView::textsAndGraphsFollowTheReadings()
{
    FakeMachine m;
    m.setLoads({0, 0, 0, 0});
    m.setMemory(16 * GiB, 6 * GiB);
    m.setDisk(512 * GiB, 212 * GiB);
    m.addTraffic(QStringLiteral("eth0"), 0, 0);
    m.addTraffic(QStringLiteral("wlan0"), 0, 0);

    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    m.setLoads({10, 2.5, 0, 47.5});
    m.addTraffic(QStringLiteral("eth0"), 100, 0);
    m.addTraffic(QStringLiteral("wlan0"), 200, 7);
    QVERIFY(m.tick());

    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("cpuBox"))),
             QStringLiteral("Usage: 15.00%"));
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("memoryBox"))),
             "Used: " + H(10 * GiB) + "  Free: " + H(6 * GiB) + "  Total: " + H(16 * GiB));
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("diskBox"))),
             "Used: " + H(300 * GiB) + "  Free: " + H(212 * GiB) + "  Total: " + H(512 * GiB));
    QCOMPARE(labels(w), (QStringList{"0 - 10.00%", "1 - 2.50%", "2 - 0.00%", "3 - 47.50%"}));
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(300) + "/s");
    QCOMPARE(w.text(QStringLiteral("uploadText")), "Upload: " + H(7) + "/s");

    // Two passes of overall load (0 then 15 of 100) in a 140-high graph.
    const QList<QRectF> cpuBars = barsOf(w, graphIn(w, "cpuBox"));
    QCOMPARE(cpuBars.size(), 2);
    QCOMPARE(cpuBars[0].height(), 0.0);
    QCOMPARE(cpuBars[1].height(), 21.0);
    // Interfaces are listed from the first pass with traffic: one summed bar,
    // scaled to itself.
    const QList<QRectF> rxBars = barsOf(w, graphIn(w, "downloadGraph"));
    QCOMPARE(rxBars.size(), 1);
    QCOMPARE(rxBars[0].height(), 80.0);
    QCOMPARE(barCount(w, graphIn(w, "memoryBox")), 2);
    QCOMPARE(barCount(w, graphIn(w, "uploadGraph")), 1);
}

void tst_ContentView::aProcessorOfflineKeepsItsColumn()
{
    FakeMachine m;
    // Three processors, each busy a quarter of every pass's 100 ticks;
    // processor 1 is offline in passes 3 and 4.
    const auto feed = [&](int pass, bool offline) {
        std::vector<ProcessorTicks> ticks;
        for (int i = 0; i < 3; ++i)
            ticks.push_back(i == 1 && offline
                                ? ProcessorTicks{.online = false}
                                : ProcessorTicks{.user = 25 * pass, .idle = 75 * pass});
        m.reader->setProcessorTicks(ticks);
    };
    feed(1, false);
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    // A screen reader listens.
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    for (int pass = 2; pass <= 3; ++pass) {
        feed(pass, pass == 3);
        QVERIFY(m.tick());
    }
    QCOMPARE(labels(w), (QStringList{"0 - 25.00%", "1 - offline", "2 - 25.00%"}));
    const QList<QQuickItem*> columns = w.leftToRight(QStringLiteral("coreColumn"));
    const auto graphOf = [&](int i) { return w.one(QStringLiteral("graph"), columns[i]); };
    // Its history stays, in the neutral gray, and a screen reader says why.
    QCOMPARE(barCount(w, graphOf(1)), 2);
    QCOMPARE(barCount(w, graphOf(0)), 3);
    const QColor gray("#8e8e93");
    QCOMPARE(w.one(QStringLiteral("bars"), graphOf(1))->property("color").value<QColor>(), gray);
    QVERIFY(w.one(QStringLiteral("bars"), graphOf(0))->property("color").value<QColor>() != gray);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(graphOf(1));
    QVERIFY(reader);
    QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Processor 1: offline"));

    // Back: its history goes on from where it stopped.
    for (int pass = 4; pass <= 6; ++pass) {
        feed(pass, pass == 4);
        QVERIFY(m.tick());
    }
    QCOMPARE(labels(w), (QStringList{"0 - 25.00%", "1 - 25.00%", "2 - 25.00%"}));
    QCOMPARE(barCount(w, graphOf(1)), 3);
    QCOMPARE(barCount(w, graphOf(0)), 6);
}

void tst_ContentView::highContrastStrengthensEveryGraph_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor("#efefef") << QColor(Qt::black);
    QTest::newRow("dark") << QColor("#323232") << QColor("#f0f0f0");
}

void tst_ContentView::highContrastStrengthensEveryGraph()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    const QPalette original = QGuiApplication::palette();
    QPalette palette = original;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    QGuiApplication::setPalette(palette);
    const auto restore = qScopeGuard([&] { QGuiApplication::setPalette(original); });

    FakeMachine m;
    m.setLoads({10, 20});
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    auto* contrast = w.view.engine()->singletonInstance<DesktopContrast*>(
        qmlTypeId("Vantora", 1, 0, "DesktopContrast"));
    QVERIFY(contrast);

    const QColor ground =
        Contrast::over(QColor::fromRgbF(0x8e / 255.0, 0x8e / 255.0, 0x93 / 255.0, 0.2), window);
    QList<QQuickItem*> painters = w.all(QStringLiteral("bars"));
    // Every section's graphs: CPU, memory, disk, two processors, swap, two
    // of disk activity, three of pressure and two of the network.
    QCOMPARE(painters.size(), 13);
    QList<QColor> normal;
    for (QQuickItem* bars : painters) {
        normal.append(bars->property("color").value<QColor>());
        QCOMPARE(bars->property("outlineColor").value<QColor>().alpha(), 0);
    }
    contrast->setHigh(true);
    for (qsizetype i = 0; i < painters.size(); ++i) {
        const QColor strong = painters[i]->property("color").value<QColor>();
        QVERIFY2(Contrast::ratio(strong, ground) >= 3.0, qPrintable(strong.name()));
        QVERIFY(qAbs(strong.hsvHueF() - normal[i].hsvHueF()) < 0.01);
        const QColor outline = painters[i]->property("outlineColor").value<QColor>();
        QVERIFY2(Contrast::ratio(outline, window) >= 3.0, qPrintable(outline.name()));
    }
    // And back, live.
    contrast->setHigh(false);
    for (qsizetype i = 0; i < painters.size(); ++i)
        QCOMPARE(painters[i]->property("color").value<QColor>(), normal[i]);
}

void tst_ContentView::failingReadingsReadAsNotAvailable_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("working");
    // What the section's reading gets while it fails: the kernel's text as
    // the machine gave it, or a failed query.
    QTest::addColumn<QByteArray>("broken");

    const QString cpu = "Usage: 25.00%";
    const QString memory =
        "Used: " + H(6 * GiB) + "  Free: " + H(2 * GiB) + "  Total: " + H(8 * GiB);
    const QString disk =
        "Used: " + H(60 * GiB) + "  Free: " + H(40 * GiB) + "  Total: " + H(100 * GiB);
    QTest::newRow("/proc/stat empty") << "cpuBox" << cpu << QByteArray("");
    QTest::newRow("/proc/stat cut short")
        << "cpuBox" << cpu << Fixture::read(QStringLiteral("proc-stat-truncated"));
    QTest::newRow("/proc/meminfo garbage")
        << "memoryBox" << memory << Fixture::read(QStringLiteral("meminfo-non-number"));
    QTest::newRow("/proc/meminfo without MemTotal")
        << "memoryBox" << memory << Fixture::read(QStringLiteral("meminfo-no-memtotal"));
    QTest::newRow("statvfs failing") << "diskBox" << disk << QByteArray("Input/output error");
}

void tst_ContentView::failingReadingsReadAsNotAvailable()
{
    QFETCH(QString, box);
    QFETCH(QString, working);
    QFETCH(QByteArray, broken);

    FakeMachine m;
    m.setLoads({25, 25});
    m.setMemory(8 * GiB, 2 * GiB);
    m.setDisk(100 * GiB, 40 * GiB);
    const auto breakIt = [&] {
        if (box == "cpuBox")
            m.reader->setProcessorTicks(ProcStatParser::parse(broken));
        else if (box == "memoryBox")
            m.reader->setMemory(MemInfoParser::parse(broken, 4096));
        else
            m.reader->setDisk(DiskReading::failure(QString::fromLatin1(broken)));
    };
    const auto mendIt = [&] {
        m.setLoads({25, 25});
        m.setMemory(8 * GiB, 2 * GiB);
        m.setDisk(100 * GiB, 40 * GiB);
    };
    DashboardWindow w(m.monitor.get());
    const auto text = [&] { return w.text(QStringLiteral("text"), w.one(box)); };
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    mendIt();
    QVERIFY(m.tick());
    QCOMPARE(text(), working);
    const int bars = barCount(w, graphIn(w, box.toLatin1().constData()));

    // Two failed passes keep the last figures; the third says so; the
    // graph stays as it was all along.
    breakIt();
    for (int pass = 1; pass <= 4; ++pass) {
        QVERIFY(m.tick());
        QCOMPARE(text(), pass < 3 ? working : QStringLiteral("Not available"));
        QCOMPARE(barCount(w, graphIn(w, box.toLatin1().constData())), bars);
    }
    // One good reading brings the figures back.
    mendIt();
    QVERIFY(m.tick());
    QCOMPARE(text(), working);
    QCOMPARE(barCount(w, graphIn(w, box.toLatin1().constData())), bars + 1);
}

void tst_ContentView::oneColumnPerProcessor_data()
{
    QTest::addColumn<int>("processors");
    QTest::newRow("10") << 10;
    QTest::newRow("64") << 64;
    QTest::newRow("256") << 256;
}

void tst_ContentView::oneColumnPerProcessor()
{
    QFETCH(int, processors);
    FakeMachine m;
    m.setLoads(QList<double>(processors, 0.0));
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    const QRectF boxBefore = w.rect(w.one(QStringLiteral("coresBox")));
    m.setLoads(loads(processors));
    QVERIFY(m.tick());

    const QStringList expected = [&] {
        QStringList out;
        const QList<double> l = loads(processors);
        for (int i = 0; i < processors; ++i)
            out.append(QStringLiteral("%1 - %2%").arg(i).arg(l[i], 0, 'f', 2));
        return out;
    }();
    // Only the columns in view are made: the first ones, at the left.
    const QStringList shown = labels(w);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown, expected.first(shown.size()));
    const QRectF stripRect = w.rect(w.one(QStringLiteral("coreStrip")));
    for (QQuickItem* column : w.all(QStringLiteral("coreColumn"))) {
        QVERIFY(w.rect(column).intersects(stripRect));
        QCOMPARE(w.one(QStringLiteral("label"), column)->width(), 120.0);
        QQuickItem* graph = w.one(QStringLiteral("graph"), column);
        QCOMPARE(graph->size(), QSizeF(120, 120));
        QCOMPARE(barCount(w, graph), 2);
    }

    // The strip scrolls sideways inside its box; the box and the page keep
    // their sizes.
    auto* strip = w.one(QStringLiteral("coreStrip"));
    const double contentWidth = strip->property("contentWidth").toDouble();
    QCOMPARE(contentWidth, 8 + processors * 124.0 + (processors - 1) * 4.0 + 8);
    QVERIFY(contentWidth > strip->width());
    QCOMPARE(w.rect(w.one(QStringLiteral("coresBox"))), boxBefore);
    auto* scroller = w.one(QStringLiteral("scroller"));
    QVERIFY(scroller->property("contentWidth").toDouble() <= scroller->width());

    strip->setProperty("contentX", contentWidth - strip->width());
    QQuickItem* last = w.leftToRight(QStringLiteral("coreColumn")).constLast();
    QCOMPARE(w.rect(last).right(), w.rect(strip).right() - 8);
    // Scrolled to the end, the columns in view are the last ones.
    const QStringList atEnd = labels(w);
    QCOMPARE(atEnd, expected.last(atEnd.size()));
}

void tst_ContentView::sectionsKeepTheirSizesAndDoNotOverlap()
{
    FakeMachine m;
    m.setLoads({0, 0});
    // The size the window opens at with two processors on a 1280 x 800
    // screen: the first five sections show whole, as wide as ever beside
    // the scroll bar, and the second row scrolls.
    DashboardWindow w(m.monitor.get(), QSize(1110, 730));
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    m.setLoads({40, 60});
    QVERIFY(m.tick());

    const QStringList summaries{"cpuBox", "memoryBox", "diskBox"};
    for (qsizetype i = 0; i < summaries.size(); ++i) {
        QQuickItem* box = w.one(summaries[i]);
        QCOMPARE(w.rect(box), QRectF(i * 348.0, 30, 340, 150));
        QCOMPARE(w.one(QStringLiteral("graph"), box)->size(), QSizeF(340, 140));
    }
    QQuickItem* cores = w.one(QStringLiteral("coresBox"));
    QCOMPARE(w.rect(cores).size(), QSizeF(1092, 180));
    QQuickItem* network = w.one(QStringLiteral("networkBox"));
    QCOMPARE(w.rect(network).top(), w.rect(cores).bottom() + 40);
    for (const char* name : {"downloadGraph", "uploadGraph"})
        QCOMPARE(graphIn(w, name)->size(), QSizeF(1000, 80));
    QVERIFY(w.rect(network).bottom() <= 730);
    auto* scroller = w.one(QStringLiteral("scroller"));
    QVERIFY(scroller->property("needsVertical").toBool());
    QVERIFY(!scroller->property("needsHorizontal").toBool());

    // The second row: boxes of the first row's size, side by side in the
    // same columns; the disks' two graphs and pressure's three share the
    // height of one summary graph.
    const QStringList secondRow{"swapBox", "diskActivityBox", "pressureBox"};
    const double rowTop = w.rect(w.one(QStringLiteral("swapBox"))).top();
    for (qsizetype i = 0; i < secondRow.size(); ++i)
        QCOMPARE(w.rect(w.one(secondRow[i])), QRectF(i * 348.0, rowTop, 340, 150));
    QCOMPARE(graphIn(w, "swapBox")->size(), QSizeF(340, 140));
    QQuickItem* read = graphIn(w, "readGraph");
    QQuickItem* write = graphIn(w, "writeGraph");
    QCOMPARE(read->height(), 68.0);
    QCOMPARE(write->height(), 68.0);
    QCOMPARE(w.rect(write).top(), w.rect(read).bottom() + 4);
    QCOMPARE(w.rect(write).bottom(), w.rect(graphIn(w, "swapBox")).bottom());
    const QList<QQuickItem*> shares = {graphIn(w, "cpuPressureGraph"),
                                       graphIn(w, "memoryPressureGraph"),
                                       graphIn(w, "ioPressureGraph")};
    for (qsizetype i = 0; i < shares.size(); ++i) {
        QCOMPARE(shares[i]->height(), 44.0);
        QCOMPARE(w.rect(shares[i]).top(), w.rect(read).top() + i * 48.0);
    }

    // The outlined boxes reach past their frames; the gaps between them
    // stay alike all the same.
    auto outline = [&](const char* name) {
        return w.rect(w.one(QStringLiteral("box"), w.one(QString::fromLatin1(name))));
    };
    const double underSummaries = outline("coresBox").top() - outline("cpuBox").bottom();
    const double underCores = outline("networkBox").top() - outline("coresBox").bottom();
    const double underNetwork = outline("swapBox").top() - outline("networkBox").bottom();
    for (double gap : {underSummaries, underCores, underNetwork})
        QVERIFY2(gap >= 30 && gap <= 40, qPrintable(QString::number(gap)));

    // Each outline holds all of its section, stays on the page and keeps
    // clear of the others.
    const QRectF page(0, 0, scroller->property("contentWidth").toDouble(),
                      scroller->property("contentHeight").toDouble());
    QList<QRectF> outlines;
    for (const QString& name : summaries + QStringList{"coresBox", "networkBox"} + secondRow) {
        QQuickItem* section = w.one(name);
        const QRectF outline = w.rect(w.one(QStringLiteral("box"), section));
        QVERIFY2(page.contains(outline), qPrintable(name));
        for (QQuickItem* graph : w.all(QStringLiteral("graph"), section))
            QVERIFY2(outline.contains(w.rect(graph)), qPrintable(name));
        for (const QRectF& other : outlines)
            QVERIFY2(!outline.intersects(other), qPrintable(name));
        outlines.append(outline);
    }

    // A window of the height the page asks for shows it all without
    // scrolling.
    const double fullHeight = w.root()->property("fullHeight").toDouble();
    QVERIFY2(fullHeight > 747 && fullHeight < 1000, qPrintable(QString::number(fullHeight)));
    w.view.resize(1100, static_cast<int>(std::ceil(fullHeight)));
    QTRY_COMPARE(scroller->height(), std::ceil(fullHeight));
    QVERIFY(scroller->property("contentWidth").toDouble() <= scroller->width());
    QVERIFY(scroller->property("contentHeight").toDouble() <= scroller->height());
    QVERIFY(!scroller->property("needsVertical").toBool());
}

void tst_ContentView::wideningWidensOnlyTheNetworkGraphs()
{
    FakeMachine m;
    m.setLoads({0, 0, 0});
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    QHash<QQuickItem*, QRectF> before;
    for (QQuickItem* graph : w.all(QStringLiteral("graph")))
        before.insert(graph, w.rect(graph));
    QCOMPARE(before.size(), 14);

    w.view.resize(w.view.width() + 50, w.view.height());
    QTRY_COMPARE(w.root()->width(), 1150.0);

    QQuickItem* rx = graphIn(w, "downloadGraph");
    QQuickItem* tx = graphIn(w, "uploadGraph");
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QRectF expected = it.value();
        if (it.key() == rx || it.key() == tx)
            expected.setWidth(expected.width() + 50);
        QCOMPARE(w.rect(it.key()), expected);
    }
}

void tst_ContentView::textFollowsTheDesktopFont_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("default size") << 1.0;
    QTest::newRow("a quarter larger") << 1.25;
    QTest::newRow("half as large again") << 1.5;
}

void tst_ContentView::textFollowsTheDesktopFont()
{
    QFETCH(double, scale);
    const QFont before = QGuiApplication::font();
    const auto restore = qScopeGuard([&] { QGuiApplication::setFont(before); });
    FakeMachine m;
    m.setLoads({40, 60});
    m.addTraffic(QStringLiteral("eth0"), 0, 0);
    DashboardWindow w(m.monitor.get(), QSize(1100, 900));
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    // The desktop's font changes while the window shows.
    QFont font = before;
    font.setPointSizeF(9 * scale);
    QGuiApplication::setFont(font);
    QVERIFY(m.tick());

    QQuickItem* network = w.one(QStringLiteral("networkBox"));
    QQuickItem* title = w.one(QStringLiteral("title"), network);
    QTRY_COMPARE(title->property("font").value<QFont>().pixelSize(), qRound(13 * scale));
    QVERIFY(w.settle());
    QCOMPARE(w.one(QStringLiteral("downloadText"))->property("font").value<QFont>().pixelSize(),
             qRound(11 * scale));

    // The graphs keep their sizes; each outline holds its text whole, and
    // the outlines keep clear of each other.
    QList<QRectF> outlines;
    for (const char* name : {"cpuBox", "memoryBox", "diskBox", "coresBox", "networkBox"}) {
        QQuickItem* section = w.one(QString::fromLatin1(name));
        const QRectF outline = w.rect(w.one(QStringLiteral("box"), section));
        for (QQuickItem* graph : w.all(QStringLiteral("graph"), section)) {
            QVERIFY2(outline.contains(w.rect(graph)), name);
            if (section != w.one(QStringLiteral("coresBox")))
                QCOMPARE(graph->height(), section == network ? 80.0 : 140.0);
        }
        QList<QQuickItem*> texts = w.all(QStringLiteral("title"), section) +
                                   w.all(QStringLiteral("text"), section) +
                                   w.all(QStringLiteral("downloadText"), section) +
                                   w.all(QStringLiteral("uploadText"), section);
        for (QQuickItem* text : texts) {
            const QRectF r = w.rect(text);
            QVERIFY2(outline.contains(
                         QRectF(r.topLeft(), QSizeF(std::min(r.width(), outline.width()),
                                                    text->property("implicitHeight").toDouble()))),
                     name);
        }
        for (const QRectF& other : outlines)
            QVERIFY2(!outline.intersects(other), name);
        outlines.append(outline);
    }
    // The menu's button on the title's row, clear of the title's text.
    QQuickItem* button = w.one(QStringLiteral("interfaceButton"));
    const QRectF at = w.rect(button);
    QVERIFY(outlines.last().contains(at));
    QVERIFY(at.left() >
            title
                ->mapToItem(w.root(), QPointF(title->property("contentWidth").toDouble() +
                                                  title->property("leftPadding").toDouble(),
                                              0))
                .x());
    QVERIFY(at.bottom() <= w.rect(w.one(QStringLiteral("divider"), network)).top());
}

void tst_ContentView::figureLinesGrowWithTheDesktopFont_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("default size") << 1.0;
    QTest::newRow("a quarter larger") << 1.25;
    QTest::newRow("half as large again") << 1.5;
    QTest::newRow("twice as large") << 2.0;
}

void tst_ContentView::figureLinesGrowWithTheDesktopFont()
{
    QFETCH(double, scale);
    const QFont before = QGuiApplication::font();
    const auto restore = qScopeGuard([&] { QGuiApplication::setFont(before); });
    // Lines that fit their boxes at 11 pixels at the default size, and
    // twelve processors, all busy: the widest labels, "11 - 100.00%".
    FakeMachine m;
    m.setLoads(QList<double>(12, 100.0));
    m.setMemory(8 * GiB, 6 * GiB);
    m.setSwap(8 * GiB, 7 * GiB);
    m.setDisk(8 * GiB, 4 * GiB);
    m.addDiskTraffic(QStringLiteral("sda"), 0, 0);
    m.addPressure(0, 0, 0);
    DashboardWindow w(m.monitor.get(), QSize(1100, 900));
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    // Each pass as busy as the last.
    const auto pass = [&] {
        m.setLoads(QList<double>(12, 100.0));
        return m.tick();
    };
    // The widest scale there is beside the disk read graph.
    m.addDiskTraffic(QStringLiteral("sda"), 1073731461, 300 * 1024);
    m.addPressure(12.5, 3, 40);
    QVERIFY(pass());

    const QStringList boxes = {"cpuBox",  "memoryBox",       "diskBox",
                               "swapBox", "diskActivityBox", "pressureBox"};
    QHash<QString, qreal> oneLine;
    for (const QString& box : boxes)
        oneLine[box] = w.one(QStringLiteral("text"), w.one(box))->height();

    // The desktop's font grows while the window shows.
    QFont font = before;
    font.setPointSizeF(9 * scale);
    QGuiApplication::setFont(font);
    QVERIFY(pass());
    QTRY_COMPARE(w.one(QStringLiteral("title"), w.one(QStringLiteral("cpuBox")))
                     ->property("font")
                     .value<QFont>()
                     .pixelSize(),
                 qRound(13 * scale));
    QVERIFY(w.settle());

    // A label's glyphs, all of them drawn (none cut off or elided: the
    // fixed font draws one glyph a character, less the separators where
    // a line wraps), inside `room`.
    const auto drawnWhole = [&](QQuickItem* item, const QRectF& room) {
        auto* label = qobject_cast<FigureLabel*>(item);
        if (!label)
            return false;
        qsizetype glyphs = 0;
        QSet<qreal> baselines;
        for (const QGlyphRun& run : label->glyphRuns()) {
            glyphs += run.glyphIndexes().size();
            for (const QPointF& p : run.positions())
                baselines.insert(p.y());
            if (!room.contains(label->mapRectToItem(w.root(), run.boundingRect())))
                return false;
        }
        return glyphs == label->text().size() - 2 * (baselines.size() - 1);
    };

    // The figure lines take the desktop's size and wrap where they must,
    // each inside its box and above its graph, which keeps its size; the
    // boxes of a row keep one line height, and a row lines up.
    QList<QRectF> outlines;
    for (const QString& name : boxes) {
        QQuickItem* box = w.one(name);
        auto* line = qobject_cast<FigureLabel*>(w.one(QStringLiteral("text"), box));
        QVERIFY(line);
        QCOMPARE(line->drawnPixelSize(), qRound(11 * scale));
        const QRectF outline = w.rect(w.one(QStringLiteral("box"), box));
        const QRectF lineRect = w.rect(line);
        QQuickItem* graph = w.all(QStringLiteral("graph"), box).constFirst();
        const QRectF graphRect = w.rect(graph);
        QVERIFY2(drawnWhole(line, lineRect & outline), qPrintable(name));
        QVERIFY2(lineRect.bottom() <= graphRect.top(), qPrintable(name));
        QCOMPARE(graph->width() + (name == "cpuBox" || name == "memoryBox" || name == "diskBox" ||
                                           name == "swapBox"
                                       ? 0.0
                                       : 80.0),
                 340.0);
        const QString neighbour = boxes[boxes.indexOf(name) < 3 ? 0 : 3];
        QQuickItem* first = w.one(QStringLiteral("text"), w.one(neighbour));
        QCOMPARE(line->height(), first->height());
        QCOMPARE(lineRect.top(), w.rect(first).top());
        if (scale == 1.0)
            QCOMPARE(line->lineCount(), 1);
        QVERIFY2(outline.top() >= 0, qPrintable(name));
        for (const QRectF& other : outlines)
            QVERIFY2(!outline.intersects(other), qPrintable(name));
        outlines.append(outline);
    }
    // The second row's scales and names, at the desktop's size, beside
    // their graphs inside the box.
    for (const char* name : {"diskActivityBox", "pressureBox"}) {
        QQuickItem* box = w.one(QLatin1String(name));
        const QRectF outline = w.rect(w.one(QStringLiteral("box"), box));
        const QList<QQuickItem*> graphs = w.all(QStringLiteral("graph"), box);
        for (QQuickItem* text :
             w.all(QStringLiteral("scale"), box) + w.all(QStringLiteral("name"), box)) {
            QCOMPARE(text->property("font").value<QFont>().pixelSize(), qRound(10 * scale));
            const QRectF r = w.rect(text);
            const QRectF drawn(r.topLeft(), QSizeF(text->property("contentWidth").toDouble(),
                                                   text->property("contentHeight").toDouble()));
            // At the default size the widest scale's last advance reaches
            // into the outline's line, as it always has.
            QVERIFY2(outline.adjusted(0, 0, 1, 0).contains(drawn), name);
            for (QQuickItem* graph : graphs)
                QVERIFY2(!drawn.intersects(w.rect(graph)), name);
        }
    }
    QVERIFY(w.text(QStringLiteral("scale"), w.one(QStringLiteral("readGraph"))).contains("MiB/s"));
    for (const char* name : {"coresBox", "networkBox"}) {
        const QRectF outline = w.rect(w.one(QStringLiteral("box"), w.one(QLatin1String(name))));
        for (const QRectF& other : outlines)
            QVERIFY2(!outline.intersects(other), name);
        outlines.append(outline);
    }
    QVERIFY(!w.rect(w.one(QStringLiteral("windowMenuButton"))).intersects(outlines.constFirst()));

    // The processors' labels too, with the last ones in view: each whole,
    // over its graph, clear of its neighbours'; the graphs keep their size.
    QQuickItem* strip = w.one(QStringLiteral("coreStrip"));
    strip->setProperty("contentX",
                       std::max(0.0, strip->property("contentWidth").toDouble() - strip->width()));
    QTRY_VERIFY(labels(w).contains(QStringLiteral("11 - 100.00%")));
    QRectF previous;
    for (QQuickItem* column : w.leftToRight(QStringLiteral("coreColumn"))) {
        auto* label = qobject_cast<FigureLabel*>(w.one(QStringLiteral("label"), column));
        QQuickItem* graph = w.one(QStringLiteral("graph"), column);
        QVERIFY(label && graph);
        QCOMPARE(label->drawnPixelSize(), qRound(12 * scale));
        QCOMPARE(graph->width(), 120.0);
        const QRectF room = w.rect(column).adjusted(0, 0, 0, -graph->height());
        QVERIFY2(drawnWhole(label, room), qPrintable(label->text()));
        QVERIFY(w.rect(label).bottom() <= w.rect(graph).top());
        QVERIFY(!w.rect(label).intersects(previous));
        previous = w.rect(label);
    }

    // Back at the default size, each line takes one line again.
    QGuiApplication::setFont(before);
    QVERIFY(pass());
    for (const QString& box : boxes) {
        auto* line = qobject_cast<FigureLabel*>(w.one(QStringLiteral("text"), w.one(box)));
        QTRY_COMPARE(line->drawnPixelSize(), 11.0);
        QCOMPARE(line->lineCount(), 1);
        QCOMPARE(line->height(), oneLine[box]);
    }
}

void tst_ContentView::smallWindowsScrollToEverySection_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("700 x 420") << QSize(700, 420);
    QTest::newRow("narrower than the network margin") << QSize(90, 60);
}

void tst_ContentView::smallWindowsScrollToEverySection()
{
    QFETCH(QSize, size);
    FakeMachine m;
    DashboardWindow w(m.monitor.get(), size);
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    auto* scroller = w.one(QStringLiteral("scroller"));
    const double contentWidth = scroller->property("contentWidth").toDouble();
    const double contentHeight = scroller->property("contentHeight").toDouble();
    QVERIFY(contentWidth > size.width());
    QVERIFY(contentHeight > size.height());
    // The vertical scroll bar takes 10 pixels beside the page.
    for (const char* name : {"downloadGraph", "uploadGraph"})
        QCOMPARE(graphIn(w, name)->width(), std::max(0, size.width() - 10 - 100) * 1.0);

    // Every section lies on the scrollable page, so scrolling reaches all.
    auto* page = scroller->property("contentItem").value<QQuickItem*>();
    const QRectF pageRect(0, 0, contentWidth, contentHeight);
    for (const char* name : {"cpuBox", "memoryBox", "diskBox", "coresBox", "networkBox", "swapBox",
                             "diskActivityBox", "pressureBox"}) {
        QQuickItem* outline = w.one(QStringLiteral("box"), w.one(QString::fromLatin1(name)));
        const QRectF r =
            outline->mapRectToItem(page, QRectF(0, 0, outline->width(), outline->height()));
        QVERIFY2(pageRect.contains(r), name);
    }
    // The network box ends with its graphs' scales, not at the page's end.
    QQuickItem* network = w.one(QStringLiteral("networkBox"));
    QCOMPARE(network->width(), graphIn(w, "downloadGraph")->width() + 92);
}

void tst_ContentView::theKeyboardsFocusStaysInSight_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("700 x 420: the page scrolls both ways") << QSize(700, 420);
    QTest::newRow("1200 x 300: the strip scrolls, the page only down") << QSize(1200, 300);
}

void tst_ContentView::theKeyboardsFocusStaysInSight()
{
    // A round of Tab through a window smaller than the page: each stop on
    // the page is scrolled into view as it takes the focus, whole where it
    // fits, else from its top left.
    QFETCH(QSize, size);
    FakeMachine m;
    m.setLoads(QList<double>(16, 0.0));
    DashboardWindow w(m.monitor.get(), size);
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    auto* scroller = w.one(QStringLiteral("scroller"));
    auto* page = scroller->property("contentItem").value<QQuickItem*>();
    const auto onPage = [page](const QQuickItem* item) {
        while (item && item != page)
            item = item->parentItem();
        return item != nullptr;
    };
    const auto inSight = [&](const QQuickItem* item) {
        const QRectF r = item->mapRectToItem(page, QRectF(0, 0, item->width(), item->height()));
        const QRectF view(scroller->property("contentX").toDouble(),
                          scroller->property("contentY").toDouble(),
                          scroller->property("viewWidth").toDouble(),
                          scroller->property("viewHeight").toDouble());
        const QRectF fits(r.topLeft(), r.size().boundedTo(view.size()));
        return view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(fits);
    };

    QSet<const QQuickItem*> seen;
    QStringList reached;
    for (;;) {
        QTest::keyClick(&w.view, Qt::Key_Tab);
        const QQuickItem* focus = w.view.activeFocusItem();
        QVERIFY(focus);
        if (seen.contains(focus))
            break;
        seen.insert(focus);
        if (!onPage(focus))
            continue;
        // Named by the section or column it belongs to.
        const QQuickItem* owner = focus;
        while (owner->objectName().isEmpty() || owner->objectName() == QLatin1String("graph"))
            owner = owner->parentItem();
        QString name = owner->objectName();
        if (name == QLatin1String("coreColumn"))
            name += QLatin1Char(' ') + owner->property("number").toString();
        QTRY_VERIFY2(inSight(focus), qPrintable(name));
        reached.append(name);
    }
    // The round went through the last processor and the last section's graph.
    for (const char* stop : {"coreColumn 15", "ioPressureGraph"})
        QVERIFY2(reached.contains(QLatin1String(stop)), qPrintable(reached.join(", ")));
}

void tst_ContentView::aNewInterfaceIsDrawnAtTheNewestEnd()
{
    FakeMachine m;
    m.addTraffic(QStringLiteral("eth0"), 0, 0);
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    for (int pass = 0; pass < 3; ++pass) {
        m.addTraffic(QStringLiteral("eth0"), 100, 10);
        QVERIFY(m.tick());
    }
    // wlan0 is listed from its second reading on, in the newest bar only.
    m.addTraffic(QStringLiteral("wlan0"), 0, 0);
    m.addTraffic(QStringLiteral("eth0"), 100, 10);
    QVERIFY(m.tick());
    m.addTraffic(QStringLiteral("wlan0"), 300, 30);
    m.addTraffic(QStringLiteral("eth0"), 100, 10);
    QVERIFY(m.tick());

    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(400) + "/s");
    for (const char* name : {"downloadGraph", "uploadGraph"}) {
        QList<double> heights;
        for (const QRectF& bar : barsOf(w, graphIn(w, name)))
            heights.append(bar.height());
        QCOMPARE(heights, (QList<double>{20, 20, 20, 20, 80}));
    }
}

void tst_ContentView::eachNetworkGraphShowsItsScale()
{
    constexpr quint64 MiB = 1024 * 1024;
    FakeMachine m;
    m.addTraffic(QStringLiteral("eth0"), 0, 0);
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    for (const char* name : {"downloadGraph", "uploadGraph"})
        QCOMPARE(w.text(QStringLiteral("scale"), w.one(QString::fromLatin1(name))), QString());

    m.addTraffic(QStringLiteral("eth0"), 51 * MiB, 590);
    QVERIFY(m.tick());
    m.addTraffic(QStringLiteral("eth0"), 2 * MiB, 300);
    QVERIFY(m.tick());

    // The largest bar in view, while the text gives the newest.
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(2 * MiB) + "/s");
    QCOMPARE(w.text(QStringLiteral("scale"), w.one(QStringLiteral("downloadGraph"))),
             H(51 * MiB) + "/s");
    QCOMPARE(w.text(QStringLiteral("scale"), w.one(QStringLiteral("uploadGraph"))), H(590) + "/s");

    // Beside the graph's top edge, clear of its bars, inside the section.
    const QRectF outline =
        w.rect(w.one(QStringLiteral("box"), w.one(QStringLiteral("networkBox"))));
    for (const char* name : {"downloadGraph", "uploadGraph"}) {
        QQuickItem* scale = w.one(QStringLiteral("scale"), w.one(QString::fromLatin1(name)));
        const QRectF graph = w.rect(graphIn(w, name));
        const QRectF label = w.rect(scale);
        QVERIFY2(label.left() > graph.right(), name);
        QCOMPARE(label.top(), graph.top());
        QVERIFY2(outline.contains(label), name);
        QColor secondary = QGuiApplication::palette().color(QPalette::WindowText);
        secondary.setAlphaF(0.6f);
        QCOMPARE(scale->property("color").value<QColor>().rgba(), secondary.rgba());
    }
}

void tst_ContentView::theInterfaceMenuPicksWhatIsCounted()
{
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    // Physical interfaces only by default: the container's bytes count once.
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(1000) + "/s");

    QQuickItem* button = w.one(QStringLiteral("interfaceButton"));
    QVERIFY(button);
    QQuickItem* network = w.one(QStringLiteral("networkBox"));
    const QRectF title = w.rect(w.one(QStringLiteral("title"), network));
    const QRectF outline = w.rect(w.one(QStringLiteral("box"), network));
    const QRectF divider = w.rect(w.one(QStringLiteral("divider"), network));
    // On the title's row, at its trailing end, inside the outline and
    // above the rule under the title.
    const QRectF at = w.rect(button);
    QVERIFY(button->isVisible());
    QVERIFY(at.top() >= outline.top());
    QVERIFY(at.bottom() <= divider.top());
    QCOMPARE(at.right(), outline.right() - 8);
    QVERIFY(at.left() > title.right());
    // Centred on the title's line of text, below its top padding.
    const double titleLine = (title.top() + 15 + title.bottom()) / 2;
    QVERIFY2(std::abs(at.center().y() - titleLine) <= 1.0,
             qPrintable(QStringLiteral("%1 vs %2").arg(at.center().y()).arg(titleLine)));

    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("interfaceMenu"));
    QVERIFY(menu);
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    QCOMPARE(menuTexts(menu),
             (QStringList{"All interfaces", "Physical interfaces only*", "docker0", "enp3s0"}));

    struct Pick
    {
        QString entry;
        quint64 rx, tx;
        QString checked;
    };
    const QList<Pick> picks{
        {"All interfaces", 1500, 150, "All interfaces*"},
        {"docker0", 500, 50, "docker0*"},
        {"Physical interfaces only", 1000, 100, "Physical interfaces only*"},
    };
    for (const Pick& pick : picks) {
        pickFromMenu(w, button, menu, pick.entry);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(pick.rx) + "/s");
        QCOMPARE(w.text(QStringLiteral("uploadText")), "Upload: " + H(pick.tx) + "/s");
        QCOMPARE(barsOf(w, graphIn(w, "downloadGraph")).size(), 1);
        // The entries exist while the menu is open.
        QVERIFY(menuTexts(menu).isEmpty());
        click(w, button);
        QTRY_VERIFY(isOpen(menu));
        QVERIFY(menuTexts(menu).contains(pick.checked));
        QCOMPARE(menuTexts(menu).filter(QStringLiteral("*")).size(), 1);
    }
}

void tst_ContentView::theInterfaceMenuWorksFromTheKeyboard()
{
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    QQuickItem* button = w.one(QStringLiteral("interfaceButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("interfaceMenu"));
    QVERIFY(button && menu);

    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    for (int i = 0; i < 20 && !button->hasActiveFocus(); ++i)
        QTest::keyClick(&w.view, Qt::Key_Tab);
    QVERIFY(button->hasActiveFocus());
    // In the tab order where it is drawn: on the title row, before the
    // graphs under it.
    QTest::keyClick(&w.view, Qt::Key_Tab);
    QTRY_VERIFY(graphIn(w, "downloadGraph")->hasActiveFocus());
    QTest::keyClick(&w.view, Qt::Key_Backtab);
    QTRY_VERIFY(button->hasActiveFocus());

    // Space opens on the current choice (physical interfaces only),
    // highlighted and focused; Down walks to the third entry, Return picks
    // it.
    QTest::keyClick(&w.view, Qt::Key_Space);
    QTRY_VERIFY(isOpen(menu));
    const QString physical = QStringLiteral("Physical interfaces only");
    QTRY_VERIFY(menuEntry(menu, physical));
    QQuickItem* first = menuEntry(menu, physical);
    QVERIFY(first->property("highlighted").toBool());
    QTRY_VERIFY(holdsTheKeyboard(first));
    QTest::keyClick(&w.view, Qt::Key_Down);
    QTest::keyClick(&w.view, Qt::Key_Return);
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(500) + "/s");
    QTRY_VERIFY(button->hasActiveFocus());

    // Enter opens it too; the arrows move through it, and Escape closes it
    // without a change.
    QTest::keyClick(&w.view, Qt::Key_Enter);
    QTRY_VERIFY(isOpen(menu));
    QTest::keyClick(&w.view, Qt::Key_Down);
    QTest::keyClick(&w.view, Qt::Key_Down);
    QTest::keyClick(&w.view, Qt::Key_Up);
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(500) + "/s");
    QTRY_VERIFY(button->hasActiveFocus());

    // Opened on docker0, the third entry: Down past the last goes round
    // to the first, Up from there back round to the last.
    QTest::keyClick(&w.view, Qt::Key_Space);
    QTRY_VERIFY(isOpen(menu));
    QTest::keyClick(&w.view, Qt::Key_Down);
    QTest::keyClick(&w.view, Qt::Key_Down);
    QTRY_VERIFY(holdsTheKeyboard(menuEntry(menu, QStringLiteral("All interfaces"))));
    QTest::keyClick(&w.view, Qt::Key_Up);
    QTest::keyClick(&w.view, Qt::Key_Return);
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(1000) + "/s");
}

void tst_ContentView::theMenuStaysInTheWindowClearOfItsButton_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("interfaces");
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("a few, below the button") << QSize(1100, 730) << 3 << false;
    QTest::newRow("more than the room below") << QSize(1100, 730) << 40 << true;
    QTest::newRow("a thousand in a small window") << QSize(640, 480) << 1000 << true;
}

void tst_ContentView::theMenuStaysInTheWindowClearOfItsButton()
{
    QFETCH(QSize, size);
    QFETCH(int, interfaces);
    QFETCH(bool, scrolls);
    FakeMachine m;
    for (int i = 0; i < interfaces; ++i)
        m.addTraffic(QStringLiteral("veth%1").arg(i), 0, 0);
    DashboardWindow w(m.monitor.get(), size);
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    // Scrolled so that the button is in sight, as a user would have it.
    QQuickItem* button = w.one(QStringLiteral("interfaceButton"));
    auto* scroller = w.one(QStringLiteral("scroller"));
    const double buttonTop =
        button->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF(0, 0))
            .y();
    scroller->setProperty("contentY", std::max(0.0, buttonTop - size.height() / 2.0));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("interfaceMenu"));
    click(w, button);
    QTRY_VERIFY(isOpen(menu));

    auto* list = menu->property("contentItem").value<QQuickItem*>();
    QQuickItem* popup = list->parentItem();
    QTRY_VERIFY(popup->height() > 0);
    const QRectF menuRect = w.rect(popup);
    const QRectF buttonRect = w.rect(button);
    const QRectF window(QPointF(0, 0), QSizeF(size));
    QVERIFY2(window.contains(menuRect), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(menuRect.x())
                                                       .arg(menuRect.y())
                                                       .arg(menuRect.width())
                                                       .arg(menuRect.height())));
    QVERIFY(!menuRect.intersects(buttonRect.adjusted(0, 0.5, 0, -0.5)));
    // Past the room it has, the entries scroll, and a bar says so.
    QQuickItem* bar = nullptr;
    for (QQuickItem* child : list->childItems())
        if (child->objectName() == QLatin1String("choiceScrollBar"))
            bar = child;
    QVERIFY(bar);
    QCOMPARE(bar->isVisible(), scrolls);
    // Only the rows in sight are made.
    const auto made = menuEntries(menu).size();
    QVERIFY(made >= std::min(interfaces + 2, 5));
    QVERIFY2(made <= int(menuRect.height() / 16) + 4, qPrintable(QString::number(made)));

    // The keyboard reaches the last entry, which scrolls into sight.
    QTest::keyClick(&w.view, Qt::Key_End);
    const QString last = QStringLiteral("veth%1").arg(interfaces - 1);
    QTRY_VERIFY(menuEntry(menu, last));
    QQuickItem* lastEntry = menuEntry(menu, last);
    QTRY_VERIFY(holdsTheKeyboard(lastEntry));
    QVERIFY(menuRect.contains(w.rect(lastEntry).center()));
}

void tst_ContentView::theMenuTakesTheWindowsColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_ContentView::theMenuTakesTheWindowsColours()
{
    QFETCH(bool, dark);
    const auto restore = qScopeGuard([] { QGuiApplication::setPalette(QPalette()); });
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    // The desktop turns dark while the window shows.
    if (dark)
        QGuiApplication::setPalette(DesktopAppearance::darkPalette());
    const QPalette palette = QGuiApplication::palette();

    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    QQuickItem* button = w.one(QStringLiteral("interfaceButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("interfaceMenu"));
    button->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&w.view, Qt::Key_Return);
    QTRY_VERIFY(isOpen(menu));
    auto* background = menu->property("background").value<QQuickItem*>();
    QVERIFY(background);
    const QColor ground = background->property("color").value<QColor>();
    QCOMPARE(ground, palette.color(QPalette::Window));

    // Opened from the keyboard on the current choice, highlighted at 3:1 or
    // more against the menu, its text readable on the highlight.
    QTRY_VERIFY(menuEntry(menu, QStringLiteral("Physical interfaces only")));
    QQuickItem* current = menuEntry(menu, QStringLiteral("Physical interfaces only"));
    QVERIFY(current->property("highlighted").toBool());
    const QColor highlight =
        current->property("background").value<QQuickItem*>()->property("color").value<QColor>();
    QVERIFY2(Contrast::ratio(highlight, ground) >= 3.0,
             qPrintable(QString::number(Contrast::ratio(highlight, ground))));
    const QColor text =
        current->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>();
    QVERIFY(Contrast::ratio(text, highlight) >= 3.0);
    // The others on the menu's ground in the window's text colour.
    QQuickItem* other = menuEntry(menu, QStringLiteral("docker0"));
    QCOMPARE(other->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>(),
             palette.color(QPalette::WindowText));
}

void tst_ContentView::actionsFollowTheChoices()
{
    // A menu with actions after its choices (the machines menu's "Add a
    // machine…"): under a separator, unchecked, not checkable, and picked
    // as actions.
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({});
    QQmlComponent component(view.engine());
    component.setData(R"(
        import QtQuick
        import Vantora
        Item {
            property int picked: -1
            MenuButton {
                objectName: "button"
                text: "Machines"
                menu: ChoiceMenu {
                    objectName: "menu"
                    fixedTexts: ["This computer"]
                    names: ["a.example", "b.example"]
                    currentFixed: 0
                    actionTexts: ["Add a machine", "Remove"]
                    onActionPicked: index => parent.parent.picked = index
                }
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* item = qobject_cast<QQuickItem*>(root.get());
    item->setParentItem(view.contentItem());
    view.resize(400, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* button = item->findChild<QQuickItem*>(QStringLiteral("button"));
    auto* menu = item->findChild<QObject*>(QStringLiteral("menu"));
    QVERIFY(button && menu);
    QMetaObject::invokeMethod(button, "openMenu");
    QTRY_VERIFY(isOpen(menu));
    QTRY_COMPARE(menuTexts(menu), (QStringList{"This computer*", "a.example", "b.example",
                                               "Add a machine", "Remove"}));
    QQuickItem* add = menuEntry(menu, QStringLiteral("Add a machine"));
    QVERIFY(add->property("separatorAbove").toBool());
    QVERIFY(!add->property("checkable").toBool());
    QVERIFY(!menuEntry(menu, QStringLiteral("b.example"))->property("separatorAbove").toBool());
    QVERIFY(menuEntry(menu, QStringLiteral("a.example"))->property("separatorAbove").toBool());
    QMetaObject::invokeMethod(menu, "pick", Q_ARG(QVariant, 4));
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(item->property("picked").toInt(), 1);
}

void tst_ContentView::aLongNameIsElidedInTheButton()
{
    // A saved choice of a name far too long for the box.
    const QString name(5000, QLatin1Char('x'));
    QSettings().setValue(QStringLiteral("network/count"), QStringLiteral("interface"));
    QSettings().setValue(QStringLiteral("network/interface"), name);
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    QQuickItem* button = w.one(QStringLiteral("interfaceButton"));
    QQuickItem* network = w.one(QStringLiteral("networkBox"));
    const QRectF title = w.rect(w.one(QStringLiteral("title"), network));
    QVERIFY(button->property("elided").toBool());
    QVERIFY(w.rect(button).left() > title.left() + 100);
    QVERIFY(w.rect(button).right() <= w.rect(network).right());
    // The whole name in its tooltip and its menu entry.
    QVERIFY(button->property("text").toString().contains(name));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("interfaceMenu"));
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    QTRY_VERIFY(menuEntry(menu, name + QStringLiteral(" (gone)")));
}

void tst_ContentView::aChosenInterfaceThatGoesStaysChosen()
{
    FakeMachine m;
    m.addTraffic(QStringLiteral("eth0"), 0, 0);
    m.addTraffic(QStringLiteral("wg0"), 0, 0);
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    m.addTraffic(QStringLiteral("eth0"), 1000, 100);
    m.addTraffic(QStringLiteral("wg0"), 400, 40);
    QVERIFY(m.tick());

    QQuickItem* button = w.one(QStringLiteral("interfaceButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("interfaceMenu"));
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    click(w, menuEntry(menu, QStringLiteral("wg0")));
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(400) + "/s");

    // The tunnel goes down while the menu is open: no traffic, and it stays
    // chosen, marked as gone.
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    m.reader->setNetwork({{"eth0", {.rx = 2000, .tx = 200}}});
    QVERIFY(m.tick());
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(0) + "/s");
    QCOMPARE(w.text(QStringLiteral("uploadText")), "Upload: " + H(0) + "/s");
    QCOMPARE(button->property("text").toString(), QStringLiteral("wg0 (gone)  \u25BE"));
    QTRY_COMPARE(
        menuTexts(menu),
        (QStringList{"All interfaces", "Physical interfaces only (none found: counting all)",
                     "eth0", "wg0 (gone)*"}));
    click(w, menuEntry(menu, QStringLiteral("eth0")));
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(1000) + "/s");
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    QCOMPARE(menuTexts(menu).mid(2), (QStringList{"eth0*"}));
}

void tst_ContentView::physicalOnlyWithoutDevicesSaysItCountsAll()
{
    // Inside a container: only virtual links.
    FakeMachine m;
    m.addTraffic(QStringLiteral("eth0"), 0, 0);
    m.addTraffic(QStringLiteral("veth0"), 0, 0);
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    m.addTraffic(QStringLiteral("eth0"), 1000, 100);
    m.addTraffic(QStringLiteral("veth0"), 24, 2);
    QVERIFY(m.tick());

    QQuickItem* button = w.one(QStringLiteral("interfaceButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("interfaceMenu"));
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    const QString entry = QStringLiteral("Physical interfaces only (none found: counting all)");
    click(w, menuEntry(menu, entry));
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(1024) + "/s");
    QCOMPARE(w.text(QStringLiteral("uploadText")), "Upload: " + H(102) + "/s");
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    QCOMPARE(menuTexts(menu).at(1), entry + "*");
}

void tst_ContentView::theNewRowFollowsTheReadings()
{
    FakeMachine m;
    m.setMemory(16 * GiB, 6 * GiB);
    m.setSwap(8 * GiB, 6 * GiB);
    m.addPressure(0, 0, 0);
    DashboardWindow w(m.monitor.get());
    runMachineWithDisks(m, w);
    m.addDiskTraffic(QStringLiteral("nvme0n1"), 1500, 600);
    m.addPressure(50, 25, 100);
    QVERIFY(m.tick());

    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("swapBox"))),
             "Used: " + H(2 * GiB) + "  Free: " + H(6 * GiB) + "  Total: " + H(8 * GiB));
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("diskActivityBox"))),
             "Read: " + H(1500) + "/s  Write: " + H(600) + "/s");
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("pressureBox"))),
             QStringLiteral("CPU: 50%  Memory: 25%  I/O: 100%"));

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
    // Pressure's three graphs stand for 0 to 100 each.
    const std::pair<const char*, double> shares[]{
        {"cpuPressureGraph", 22.0}, {"memoryPressureGraph", 11.0}, {"ioPressureGraph", 44.0}};
    for (const auto& [name, height] : shares) {
        const QList<QRectF> bars = barsOf(w, graphIn(w, name));
        QVERIFY2(!bars.isEmpty(), name);
        QCOMPARE(bars.constLast().height(), height);
    }
}

void tst_ContentView::menuButtonsSitAtTheirTitlesEnd_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("text");
    // A file system saved from an earlier run, by name.
    QTest::addColumn<QString>("saved");
    QTest::newRow("file systems") << "fileSystemButton"
                                  << "diskBox"
                                  << "File systems" << QString();
    QTest::newRow("file systems, a long mount point not mounted")
        << "fileSystemButton"
        << "diskBox"
        << "File systems"
        << "/media/someone/A rather long name for a disk, 2 TB";
    QTest::newRow("disks") << "diskActivityButton"
                           << "diskActivityBox"
                           << "All disks" << QString();
}

void tst_ContentView::menuButtonsSitAtTheirTitlesEnd()
{
    QFETCH(QString, button);
    QFETCH(QString, section);
    QFETCH(QString, text);
    QFETCH(QString, saved);
    if (!saved.isEmpty())
        QSettings().setValue(QStringLiteral("disk/fileSystem"), saved);
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runMachineWithDisks(m, w);

    QQuickItem* item = w.one(button);
    QVERIFY(item && item->isVisible());
    QCOMPARE(item->property("text").toString(), text + "  \u25BE");
    QQuickItem* box = w.one(section);
    const QRectF title = w.rect(w.one(QStringLiteral("title"), box));
    const QRectF outline = w.rect(w.one(QStringLiteral("box"), box));
    const QRectF divider = w.rect(w.one(QStringLiteral("divider"), box));
    const QRectF at = w.rect(item);
    QVERIFY(at.top() >= outline.top());
    QVERIFY(at.bottom() <= divider.top());
    QCOMPARE(at.right(), outline.right() - 8);
    // Clear of the title, which is shortened when it is too long.
    QVERIFY2(at.left() > title.right(),
             qPrintable(QStringLiteral("%1 vs %2").arg(at.left()).arg(title.right())));
    const double titleLine = (title.top() + 15 + title.bottom()) / 2;
    QVERIFY(std::abs(at.center().y() - titleLine) <= 1.0);
    if (!saved.isEmpty())
        QVERIFY(w.one(QStringLiteral("title"), box)->property("truncated").toBool());
}

void tst_ContentView::theDiskActivityMenuPicksTheDisk()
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
    QCOMPARE(m.monitor->diskActivity().snapshot().rates.size(), 2);
}

void tst_ContentView::theFileSystemMenuPicksWhatTheDiskBoxShows()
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

void tst_ContentView::theNewMenusWorkFromTheKeyboard()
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

void tst_ContentView::everyMenuReadsAsAMenu_data()
{
    QTest::addColumn<bool>("disks");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("menu");
    // What a screen reader gets as the menu opens from the keyboard, then
    // at each Down.
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("the window menu")
        << false << "windowMenuButton"
        << "windowMenu"
        << QStringList{
               "Vantora menu / Last 30 seconds radio button checked, 1 of 9",
               "Vantora menu / Last 5 minutes radio button not checked, 2 of 9",
               "Vantora menu / Last 30 minutes radio button not checked, 3 of 9",
               "Vantora menu / Last 3 hours radio button not checked, 4 of 9",
               "Vantora menu / Rates in bytes per second radio button checked, 5 of 9",
               "Vantora menu / Rates in bits per second radio button not checked, 6 of 9",
               "Vantora menu / Keep history between runs check box not checked, 7 of 9",
               "Vantora menu / About Vantora menu item, 8 of 9",
               "Vantora menu / Quit, Ctrl+Q menu item, 9 of 9",
           };
    QTest::newRow("the interface menu")
        << false << "interfaceButton"
        << "interfaceMenu"
        << QStringList{
               "Interfaces counted menu / Physical interfaces only radio button checked, 2 of 4",
               "Interfaces counted menu / docker0 radio button not checked, 3 of 4",
               "Interfaces counted menu / enp3s0 radio button not checked, 4 of 4",
               "Interfaces counted menu / All interfaces radio button not checked, 1 of 4",
           };
    QTest::newRow("the file system menu")
        << true << "fileSystemButton"
        << "fileSystemButtonMenu"
        << QStringList{
               "File system shown menu / / radio button checked, 1 of 3",
               "File system shown menu / /boot radio button not checked, 2 of 3",
           };
    QTest::newRow("the disk activity menu")
        << true << "diskActivityButton"
        << "diskActivityButtonMenu"
        << QStringList{
               "Disks counted menu / All disks radio button checked, 1 of 3",
               "Disks counted menu / nvme0n1 radio button not checked, 2 of 3",
           };
}

void tst_ContentView::everyMenuReadsAsAMenu()
{
    QFETCH(bool, disks);
    QFETCH(QString, button);
    QFETCH(QString, menu);
    QFETCH(QStringList, heard);
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    if (disks)
        runMachineWithDisks(m, w);
    else
        runHostWithContainer(m, w);
    QQuickItem* opener = w.one(button);
    auto* popup = w.root()->findChild<QObject*>(menu);
    QVERIFY(opener && popup);
    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });

    opener->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&w.view, Qt::Key_Space);
    QTRY_VERIFY(isOpen(popup));
    QStringList got;
    for (qsizetype i = 0; i < heard.size(); ++i) {
        if (i > 0)
            QTest::keyClick(&w.view, Qt::Key_Down);
        QTRY_COMPARE(spokenMenuFocus(w.view), heard[i]);
        got.append(spokenMenuFocus(w.view));
    }
    QCOMPARE(got, heard);
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(popup));
    QTRY_VERIFY(opener->hasActiveFocus());
}

void tst_ContentView::theWindowMenuOpensEveryWayAndGivesTheFocusBack_data()
{
    QTest::addColumn<Opening>("opening");
    QTest::newRow("its button") << Opening::Button;
    QTest::newRow("a right-click on the background") << Opening::RightClick;
    QTest::newRow("the Menu key") << Opening::MenuKey;
    QTest::newRow("Shift+F10") << Opening::ShiftF10;
}

void tst_ContentView::theWindowMenuOpensEveryWayAndGivesTheFocusBack()
{
    QFETCH(Opening, opening);
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    QQuickItem* button = w.one(QStringLiteral("windowMenuButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
    QVERIFY(button && menu);
    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));

    // At the page's top right, in the space above the first row.
    const QRectF at = w.rect(button);
    const QRectF network =
        w.rect(w.one(QStringLiteral("box"), w.one(QStringLiteral("networkBox"))));
    QVERIFY(at.top() >= 0);
    QCOMPARE(at.right(), network.right());
    for (const char* name : {"cpuBox", "memoryBox", "diskBox", "coresBox"}) {
        const QRectF outline =
            w.rect(w.one(QStringLiteral("box"), w.one(QString::fromLatin1(name))));
        QVERIFY2(!at.intersects(outline), name);
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
             QStringLiteral("Menu"));

    // Focus on a graph; a click on the button takes it there.
    QQuickItem* focused = graphIn(w, "downloadGraph");
    focused->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(focused->hasActiveFocus());
    switch (opening) {
    case Opening::Button:
        click(w, button);
        focused = button;
        break;
    case Opening::RightClick: {
        // Between the sections, on no graph.
        const QPoint gap(int(network.center().x()), int(network.top()) - 15);
        QTest::mouseClick(&w.view, Qt::RightButton, {}, gap);
        break;
    }
    case Opening::MenuKey:
        QTest::keyClick(&w.view, Qt::Key_Menu);
        break;
    case Opening::ShiftF10:
        QTest::keyClick(&w.view, Qt::Key_F10, Qt::ShiftModifier);
        break;
    }
    QTRY_VERIFY(isOpen(menu));
    QCOMPARE(allTexts(menu),
             (QStringList{"Last 30 seconds*", "Last 5 minutes", "Last 30 minutes", "Last 3 hours",
                          "Rates in bytes per second*", "Rates in bits per second",
                          "Keep history between runs", "About Vantora", "Quit"}));
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(menu));
    QTRY_VERIFY(focused->hasActiveFocus());
}

void tst_ContentView::theWindowMenuSetsTheChoices()
{
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    QQuickItem* button = w.one(QStringLiteral("windowMenuButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
    auto* choices = w.root()->findChild<DisplayChoices*>();
    QVERIFY(button && menu && choices);

    struct Pick
    {
        QString entry;
        int span;
        bool bits, keep;
    };
    const QList<Pick> picks{
        {"Last 3 hours", 3, false, false},
        {"Keep history between runs", 3, false, true},
        {"Rates in bits per second", 3, true, true},
        {"Last 5 minutes", 1, true, true},
        {"Keep history between runs", 1, true, false},
        {"Rates in bytes per second", 1, false, false},
    };
    for (const Pick& pick : picks) {
        click(w, button);
        QTRY_VERIFY(isOpen(menu));
        click(w, entryOf(menu, pick.entry));
        QTRY_VERIFY(!isOpen(menu));
        QCOMPARE(choices->span(), pick.span);
        QCOMPARE(choices->bitsPerSecond(), pick.bits);
        QCOMPARE(choices->keepHistory(), pick.keep);
        QCOMPARE(allTexts(menu).filter(QStringLiteral("*")).size(), pick.keep ? 3 : 2);
    }

    // From the keyboard the menu opens on the span chosen: one step down
    // picks the next.
    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    QTest::keyClick(&w.view, Qt::Key_Menu);
    QTRY_VERIFY(isOpen(menu));
    QTest::keyClick(&w.view, Qt::Key_Down);
    QTest::keyClick(&w.view, Qt::Key_Return);
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(choices->span(), 2);
}

void tst_ContentView::ratesInBitsPerSecondEverywhere()
{
    FakeMachine m;
    m.setLoads({0});
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    // A screen reader listens.
    QAccessible::setActive(true);
    auto* choices = w.root()->findChild<DisplayChoices*>();
    QVERIFY(choices);
    QQuickItem* download = graphIn(w, "downloadGraph");
    auto description = [&] {
        return QAccessible::queryAccessibleInterface(download)->text(QAccessible::Description);
    };
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(1000) + "/s");

    choices->setBitsPerSecond(true);
    QCOMPARE(w.text(QStringLiteral("downloadText")), QStringLiteral("Download: 8.00 kbit/s"));
    QCOMPARE(w.text(QStringLiteral("uploadText")), QStringLiteral("Upload: 800 bit/s"));
    QCOMPARE(w.text(QStringLiteral("scale"), w.one(QStringLiteral("downloadGraph"))),
             QStringLiteral("8.00 kbit/s"));
    QTRY_COMPARE(
        description(),
        QStringLiteral("Download, last reading, now 8.00 kbit/s download, peak 8.00 kbit/s "
                       "download"));
    const QRectF bar = barsOf(w, download).constLast();
    QTest::mouseMove(&w.view, download->mapToScene(bar.center()).toPoint());
    QTRY_VERIFY(download->findChild<QObject*>(QStringLiteral("barTip")));
    QTRY_COMPARE(download->findChild<QObject*>(QStringLiteral("barTip"))->property("text"),
                 QVariant(QStringLiteral("8.00 kbit/s download · now")));

    // The next pass follows the unit; the percentages keep theirs.
    m.reader->setNetwork({{"enp3s0", {.rx = 1125, .tx = 100, .physical = true}},
                          {"docker0", {.rx = 500, .tx = 50}}});
    m.setLoads({12.5});
    QVERIFY(m.tick());
    QCOMPARE(w.text(QStringLiteral("downloadText")), QStringLiteral("Download: 1.00 kbit/s"));
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("cpuBox"))),
             QStringLiteral("Usage: 12.50%"));

    choices->setBitsPerSecond(false);
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(125) + "/s");
    QCOMPARE(w.text(QStringLiteral("scale"), w.one(QStringLiteral("downloadGraph"))),
             H(1000) + "/s");
    QAccessible::setActive(false);
}

void tst_ContentView::theWindowMenuSaysWhenAChoiceIsNotSaved()
{
    UnsavableSettings place(UnsavableSettings::FileInThePath);
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    QQuickItem* button = w.one(QStringLiteral("windowMenuButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
    auto* interfaceMenu = w.root()->findChild<QObject*>(QStringLiteral("interfaceMenu"));
    auto* note = w.root()->findChild<QQuickItem*>(QStringLiteral("saveNote"));
    QVERIFY(button && menu && interfaceMenu && note);

    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    QVERIFY(!note->isVisible());
    QCOMPARE(note->parentItem()->height(), 0.0);
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(menu));

    // The choice of interfaces and the rate unit both hold all the same.
    click(w, w.one(QStringLiteral("interfaceButton")));
    QTRY_VERIFY(isOpen(interfaceMenu));
    click(w, entryOf(interfaceMenu, QStringLiteral("docker0")));
    QTRY_VERIFY(!isOpen(interfaceMenu));
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    const QString error = "Not saved: " + place.root() + "/blocker is not a folder";
    QCOMPARE(note->property("text").toString(), error);
    click(w, entryOf(menu, QStringLiteral("Rates in bits per second")));
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(w.text(QStringLiteral("downloadText")), QStringLiteral("Download: 4.00 kbit/s"));

    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    QCOMPARE(note->property("text").toString(), error);
    QVERIFY(note->isVisible());
    // Under the choices, inside the menu, and not in the keyboard's way.
    const QRectF noteAt = w.rect(note);
    QVERIFY(noteAt.top() >=
            w.rect(entryOf(menu, QStringLiteral("Keep history between runs"))).bottom());
    QVERIFY(noteAt.bottom() <= w.rect(entryOf(menu, QStringLiteral("About Vantora"))).top());
    QVERIFY(!note->activeFocusOnTab());
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(menu));
}

void tst_ContentView::aboutAndQuit()
{
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    QQuickItem* button = w.one(QStringLiteral("windowMenuButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
    QVERIFY(button && menu);
    // Made only when asked for.
    QVERIFY(!w.root()->findChild<QObject*>(QStringLiteral("aboutBox")));
    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));

    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    click(w, entryOf(menu, QStringLiteral("About Vantora")));
    QObject* about = nullptr;
    QTRY_VERIFY((about = w.root()->findChild<QObject*>(QStringLiteral("aboutBox"))));
    QTRY_VERIFY(isOpen(about));
    const auto textOf = [&](const char* name) {
        auto* item = about->findChild<QQuickItem*>(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    };
    QCOMPARE(textOf("aboutName"), "Vantora " + AppInfo::version());
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                .match(AppInfo::version())
                .hasMatch());
    QCOMPARE(textOf("aboutSummary"),
             QStringLiteral("Live CPU, memory, disk and network use in one window"));
    QCOMPARE(textOf("aboutAppId"), QStringLiteral("Application id: io.github.vantora.Vantora"));
    QVERIFY(textOf("aboutLicence").startsWith(QStringLiteral("Licence: ")));
    // Escape closes it; the focus goes back to the menu's button.
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(about));
    QTRY_VERIFY(button->hasActiveFocus());

    QSignalSpy quit(w.view.engine(), &QQmlEngine::quit);
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    click(w, entryOf(menu, QStringLiteral("Quit")));
    QTRY_COMPARE(quit.count(), 1);
}

void tst_ContentView::samplesOnlyWhileTheWindowIsShown()
{
    FakeMachine m;
    m.setLoads({0});
    auto w = std::make_unique<DashboardWindow>(m.monitor.get());
    QCoreApplication::processEvents();
    QCOMPARE(m.clock->activeTimers(), 0);
    QCOMPARE(m.reader->readCount(), 0);

    QVERIFY(w->show());
    QCOMPARE(m.clock->activeTimers(), 1);
    QVERIFY(m.published(1));
    m.setLoads({50});
    QVERIFY(m.tick());

    w->view.close();
    QCOMPARE(m.clock->activeTimers(), 0);
    const int reads = m.reader->readCount();
    m.clock->advance(5s);
    QTest::qWait(50);
    QCOMPARE(m.reader->readCount(), reads);
    QCOMPARE(m.networkPasses.count(), 2);

    // Shown again, it draws what it has at once and samples again.
    QVERIFY(w->show());
    QCOMPARE(m.clock->activeTimers(), 1);
    QVERIFY(m.published(3));
    QCOMPARE(barCount(*w, graphIn(*w, "cpuBox")), 3);

    // A view destroyed on screen stops the monitor it was given.
    w.reset();
    QCOMPARE(m.clock->activeTimers(), 0);
}

void tst_ContentView::closingWhileANetworkPassIsInFlight()
{
    FakeMachine m;
    QSemaphore entered, gate;
    m.reader->setOnNetworkRead([&] {
        entered.release();
        gate.acquire();
    });
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(entered.tryAcquire(1, 5000));

    w.view.close();
    QCOMPARE(m.clock->activeTimers(), 0);
    gate.release();
    // The pass in flight still lands, on a view that is no longer shown.
    QVERIFY(m.published(1));
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(0) + "/s");
    m.reader->setOnNetworkRead({});
}

void tst_ContentView::destroyedDuringTheFirstPass()
{
    FakeMachine m;
    QSemaphore entered, gate;
    m.reader->setOnNetworkRead([&] {
        entered.release();
        gate.acquire();
    });
    auto w = std::make_unique<DashboardWindow>(m.monitor.get());
    QVERIFY(w->show());
    QVERIFY(entered.tryAcquire(1, 5000));

    // Let the read finish only once the teardown below is under way.
    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);
        gate.release();
    });
    w.reset();
    m.monitor.reset();
    opener.join();
    QCoreApplication::processEvents();
    QCOMPARE(m.reader->networkReadCount(), 1);
    m.reader->setOnNetworkRead({});
}

QTEST_MAIN(tst_ContentView)
#include "tst_contentview.moc"
