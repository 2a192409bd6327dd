// Renders the dashboard with fixed, plausible fake readings to PNG files in
// the build tree, in the system's light palette and in a dark one, for a
// person to look at. Nothing here compares pixels.

#include "DashboardWindow.h"
#include "FakeMachine.h"
#include "HistoryKeeper.h"
#include "VantoraApp.h"

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

constexpr quint64 GiB = 1024ull * 1024 * 1024;
constexpr quint64 MiB = 1024ull * 1024;

// Processors with different loads (8 unless told), 16 GiB of memory, a 512 GiB disk and
// two interfaces, one busy and one quiet, over 31 passes (30 of history
// after the first, which reads no load). The first pass is the one that
// showing the window starts.
void runBusyMachine(FakeMachine& machine, DashboardWindow& window, int processors)
{
    const QList<double> baseLoads{72.0, 18.5, 45.0, 5.0, 93.0, 30.0, 60.0, 12.0};
    for (int pass = 0; pass <= Vantora::maxHistory; ++pass) {
        QList<double> loads;
        for (int core = 0; core < processors; ++core) {
            const double wave = 15.0 * std::sin(0.45 * pass + static_cast<double>(core));
            loads.append(std::clamp(baseLoads[core % baseLoads.size()] + wave, 0.0, 100.0));
        }
        machine.setLoads(loads);
        machine.setMemory(16 * GiB, static_cast<quint64>((6.2 + std::sin(0.2 * pass)) * GiB));
        machine.setDisk(512 * GiB, static_cast<quint64>(187.4 * GiB) - pass * 40 * MiB);
        const auto burst = static_cast<quint64>((1.0 + std::sin(0.6 * pass)) * 1.8 * MiB);
        machine.addTraffic(QStringLiteral("enp3s0"), burst + 120 * 1024, burst / 12 + 20 * 1024);
        machine.addTraffic(QStringLiteral("wlp2s0"), 6 * 1024 + pass * 300, 2 * 1024);
        if (pass == 0) {
            QVERIFY(window.show());
            QVERIFY(machine.published(1));
        } else {
            QVERIFY(machine.tick());
        }
    }
}

// Hours of a working day before the passes above, straight into the
// monitor's coarse history, one reading every 2 s: a quiet start, a long
// build that loads every processor and fills memory, a download, and quiet
// again, ending at `end`, the monitor's first pass.
void fillHistory(Vantora& monitor, Clock::SteadyTimePoint end, std::chrono::seconds length,
                 int processors)
{
    SpanHistory& spans = monitor.spans();
    const auto seconds = static_cast<int>(length.count());
    for (int s = seconds; s > 0; s -= 2) {
        const auto t = end - std::chrono::seconds(s);
        const double hour = s / 3600.0;
        const bool building = hour > 1.1 && hour < 1.9;
        const bool downloading = hour > 0.4 && hour < 0.8;
        const double wave = std::sin(s / 240.0);
        QList<double> loads;
        for (int core = 0; core < processors; ++core) {
            const double base =
                building ? 80.0 + 15.0 * std::sin(s / 30.0 + core) : 6.0 + 4.0 * wave;
            loads.append(std::clamp(base + 3.0 * std::sin(s / 7.0 + core), 0.0, 100.0));
        }
        double overall = 0;
        for (double l : loads)
            overall += l / processors;
        spans.add({QStringLiteral("cpu"), {}}, t, overall);
        spans.addEach(QStringLiteral("core"), loads, t);
        spans.add({QStringLiteral("memory"), {}}, t,
                  building ? 58.0 + 8.0 * wave : 38.0 + 2.0 * wave);
        spans.add({QStringLiteral("disk"), {}}, t, 63.0 + (seconds - s) * 0.0002);
        const double down =
            downloading ? 9.5 * MiB * (1.0 + 0.3 * wave) : 40.0 * 1024 * (1.0 + wave);
        spans.add({QStringLiteral("download"), QStringLiteral("enp3s0")}, t, down, 2.0);
        spans.add({QStringLiteral("upload"), QStringLiteral("enp3s0")}, t, down / 14.0, 2.0);
        spans.add({QStringLiteral("download"), QStringLiteral("wlp2s0")}, t, 6 * 1024, 2.0);
        spans.add({QStringLiteral("upload"), QStringLiteral("wlp2s0")}, t, 2 * 1024, 2.0);
    }
}

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x23, 0x23, 0x26));
    p.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xea));
    p.setColor(QPalette::Base, QColor(0x1b, 0x1b, 0x1d));
    p.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xea));
    p.setColor(QPalette::Button, QColor(0x33, 0x33, 0x37));
    p.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xea));
    p.setColor(QPalette::Mid, QColor(0x55, 0x55, 0x5a));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    p.setColor(QPalette::Light, QColor(0x44, 0x44, 0x48));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xd6));
    return p;
}

} // namespace

class tst_Screenshots : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
    }

private slots:
    void render_data();
    void render();
};

void tst_Screenshots::render_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("processors");
    // "point" at the CPU graph's middle, or Tab to the memory graph and step
    // three bars back.
    QTest::addColumn<QString>("action");
    // The graphs' span (0 the last 30 readings), and whether the window's
    // monitor starts from a file kept by an earlier run that ended 40
    // minutes before, after two hours.
    QTest::addColumn<int>("span");
    QTest::addColumn<bool>("restarted");
    QTest::newRow("light") << "dashboard.png" << false << QSize(1100, 747) << 8 << QString() << 0
                           << false;
    QTest::newRow("dark") << "dashboard-dark.png" << true << QSize(1100, 747) << 8 << QString() << 0
                          << false;
    QTest::newRow("small window, scrolled")
        << "dashboard-small.png" << false << QSize(700, 420) << 8 << QString() << 0 << false;
    QTest::newRow("800 x 600") << "dashboard-800x600.png" << false << QSize(800, 600) << 8
                               << QString() << 0 << false;
    QTest::newRow("1920 x 1080, 15 processors")
        << "dashboard-1920-15.png" << false << QSize(1920, 1080) << 15 << QString() << 0 << false;
    QTest::newRow("2560 wide, 15 processors, dark")
        << "dashboard-2560-15-dark.png" << true << QSize(1940, 745) << 15 << QString() << 0
        << false;
    QTest::newRow("tooltip") << "dashboard-tooltip.png" << false << QSize(1100, 747) << 8 << "point"
                             << 0 << false;
    QTest::newRow("focused graph, dark")
        << "dashboard-focus-dark.png" << true << QSize(1100, 747) << 8 << "focus" << 0 << false;
    QTest::newRow("last 5 minutes")
        << "span-5min.png" << false << QSize(1100, 747) << 8 << QString() << 1 << false;
    QTest::newRow("last 30 minutes, tooltip")
        << "span-30min-tooltip.png" << false << QSize(1100, 747) << 8 << "point" << 2 << false;
    QTest::newRow("last 3 hours") << "span-3h.png" << false << QSize(1100, 747) << 8 << QString()
                                  << 3 << false;
    QTest::newRow("last 3 hours, dark, focused")
        << "span-3h-focus-dark.png" << true << QSize(1100, 747) << 8 << "focus" << 3 << false;
    QTest::newRow("last 3 hours after a restart")
        << "span-3h-restarted.png" << false << QSize(1100, 747) << 8 << QString() << 3 << true;
}

void tst_Screenshots::render()
{
    QFETCH(QString, file);
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(int, processors);
    QFETCH(QString, action);
    QFETCH(int, span);
    QFETCH(bool, restarted);

    const QPalette original = QGuiApplication::palette();
    if (dark)
        QGuiApplication::setPalette(darkPalette());

    FakeMachine machine;
    QTemporaryDir kept;
    std::unique_ptr<HistoryKeeper> keeper;
    if (restarted) {
        // The earlier run: two hours, kept at its end; this one starts 40
        // minutes later on the same boot.
        const MachineIdentity here{"boot", QStringLiteral("desk")};
        const QString path = kept.filePath(QStringLiteral("history"));
        FakeMachine earlier;
        fillHistory(*earlier.monitor, earlier.clock->steadyNow(), std::chrono::hours(2),
                    processors);
        QVERIFY(HistoryKeeper(earlier.monitor.get(), earlier.clock, path, here).save());
        machine.clock->pass(std::chrono::minutes(40));
        keeper = std::make_unique<HistoryKeeper>(machine.monitor.get(), machine.clock, path, here);
    } else if (span > 0) {
        fillHistory(*machine.monitor, machine.clock->steadyNow(), std::chrono::hours(3),
                    processors);
    }
    DashboardWindow window(machine.monitor.get(), size);
    QVERIFY(window.root());
    window.view.setColor(QGuiApplication::palette().color(QPalette::Window));
    runBusyMachine(machine, window, processors);
    auto* view = window.root()->property("viewModel").value<QObject*>();
    QVERIFY(view);
    view->setProperty("span", span);
    if (QTest::currentTestFailed())
        return;
    if (action == QLatin1String("point")) {
        QQuickItem* graph =
            window.one(QStringLiteral("graph"), window.one(QStringLiteral("cpuBox")));
        QTest::mouseMove(
            &window.view,
            graph->mapToScene(QPointF(graph->width() * (span > 0 ? 0.75 : 0.6), 100)).toPoint());
        QTRY_VERIFY(graph->findChild<QObject*>(QStringLiteral("barTip")));
    } else if (action == QLatin1String("focus")) {
        window.view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window.view));
        QTest::keyClick(&window.view, Qt::Key_Tab);
        QTest::keyClick(&window.view, Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&window.view, Qt::Key_Left);
        QTest::qWait(50);
    }

    const QImage image = window.view.grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(QDir().mkpath(QStringLiteral(VANTORA_SCREENSHOT_DIR)));
    const QString path = QStringLiteral(VANTORA_SCREENSHOT_DIR "/") + file;
    QVERIFY2(image.save(path), qPrintable(path));
    qInfo("wrote %s", qPrintable(path));

    window.view.close();
    QGuiApplication::setPalette(original);
}

QTEST_MAIN(tst_Screenshots)
#include "tst_screenshots.moc"
