// Renders the dashboard with fixed, plausible fake readings to PNG files in
// the build tree, in the system's light palette and in a dark one, for a
// person to look at. Nothing here compares pixels.

#include "DashboardWindow.h"
#include "FakeMachine.h"
#include "VantoraApp.h"

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QTest>

#include <cmath>

namespace {

constexpr quint64 GiB = 1024ull * 1024 * 1024;
constexpr quint64 MiB = 1024ull * 1024;

// 8 processors with different loads, 16 GiB of memory, a 512 GiB disk and
// two interfaces, one busy and one quiet, over 31 passes (30 of history
// after the first, which reads no load). The first pass is the one that
// showing the window starts.
void runBusyMachine(FakeMachine& machine, DashboardWindow& window)
{
    const QList<double> baseLoads{72.0, 18.5, 45.0, 5.0, 93.0, 30.0, 60.0, 12.0};
    for (int pass = 0; pass <= Vantora::maxHistory; ++pass) {
        QList<double> loads;
        for (qsizetype core = 0; core < baseLoads.size(); ++core) {
            const double wave = 15.0 * std::sin(0.45 * pass + static_cast<double>(core));
            loads.append(std::clamp(baseLoads[core] + wave, 0.0, 100.0));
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
    QTest::newRow("light") << "dashboard.png" << false << QSize(1100, 730);
    QTest::newRow("dark") << "dashboard-dark.png" << true << QSize(1100, 730);
    QTest::newRow("small window, scrolled") << "dashboard-small.png" << false << QSize(700, 420);
}

void tst_Screenshots::render()
{
    QFETCH(QString, file);
    QFETCH(bool, dark);
    QFETCH(QSize, size);

    const QPalette original = QGuiApplication::palette();
    if (dark)
        QGuiApplication::setPalette(darkPalette());

    FakeMachine machine;
    DashboardWindow window(machine.monitor.get(), size);
    QVERIFY(window.root());
    window.view.setColor(QGuiApplication::palette().color(QPalette::Window));
    runBusyMachine(machine, window);
    if (QTest::currentTestFailed())
        return;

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
