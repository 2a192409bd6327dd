// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders the dashboard with fixed, plausible fake readings to PNG files in
// the build tree, in the system's light palette and in a dark one, and
// compares each with its reference image under screenshots/ in the source
// tree. VANTORA_RENEW_SCREENSHOTS=1 writes the references instead.

#include "DashboardWindow.h"
#include "DesktopContrast.h"
#include "DisplayChoices.h"
#include "FakeMachine.h"
#include "HistoryKeeper.h"
#include "TestSettings.h"
#include "VantoraApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqml.h>

#include <cmath>
#include <cstdlib>

namespace {

// The window as it stands once it has stopped changing: two grabs a while
// apart that are the same. What an action starts (a scroll bar that shows
// while the page moves, a layout that follows a change of focus) takes its
// time on a busy machine, which a fixed wait may not give it. A window that
// never stands still is taken as it is after a few seconds.
QImage settledGrab(QQuickWindow& window)
{
    QImage last = window.grabWindow();
    for (int tries = 0; tries < 40; ++tries) {
        QTest::qWait(100);
        QImage next = window.grabWindow();
        if (next == last)
            return next;
        last = std::move(next);
    }
    return last;
}

constexpr quint64 GiB = 1024ull * 1024 * 1024;
constexpr quint64 MiB = 1024ull * 1024;

// Processors with different loads (8 unless told), 16 GiB of memory, a 512 GiB disk and
// two network cards, one busy and one quiet, 4 GiB of swap partly in use, two
// disks at work, some pressure and three file systems, over 31 passes (30
// of history after the first, which reads no load). The first pass is the
// one that showing the window starts.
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
        machine.addTraffic(QStringLiteral("enp3s0"), burst + 120 * 1024, burst / 12 + 20 * 1024,
                           true);
        machine.addTraffic(QStringLiteral("wlp2s0"), 6 * 1024 + pass * 300, 2 * 1024, true);
        machine.setSwap(4 * GiB, static_cast<quint64>((2.9 - 0.02 * pass) * GiB));
        const double wave = std::sin(0.5 * pass);
        machine.addDiskTraffic(QStringLiteral("nvme0n1"),
                               static_cast<quint64>((1.2 + wave) * 24 * MiB),
                               static_cast<quint64>((1.0 + std::cos(0.3 * pass)) * 6 * MiB));
        machine.addDiskTraffic(QStringLiteral("sda"), pass % 7 == 0 ? 3 * MiB : 0, 64 * 1024);
        machine.addPressure(std::max(0.0, 18 + 14 * wave), pass % 9 == 4 ? 6.0 : 0.0,
                            std::max(0.0, 9 + 8 * std::sin(0.5 * pass + 1)));
        if (pass == 0) {
            machine.reader->setDataFileSystems(QStringList{"/", "/boot/efi", "/home"});
            machine.reader->setFileSystem(QStringLiteral("/home"),
                                          DiskReading::sizes(1800 * GiB, 640 * GiB));
        }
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
// build that loads every processor, fills memory, swaps a little, reads and
// writes the disk and makes tasks wait, a download, and quiet again, ending at `end`, the monitor's
// first pass.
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
        spans.add({SeriesGroup::Cpu, {}}, t, overall);
        spans.addEach(SeriesGroup::Core, loads, t);
        spans.add({SeriesGroup::Memory, {}}, t, building ? 58.0 + 8.0 * wave : 38.0 + 2.0 * wave);
        spans.add({SeriesGroup::Disk, QStringLiteral("/")}, t, 63.0 + (seconds - s) * 0.0002);
        const double down =
            downloading ? 9.5 * MiB * (1.0 + 0.3 * wave) : 40.0 * 1024 * (1.0 + wave);
        spans.add({SeriesGroup::Download, QStringLiteral("enp3s0")}, t, down, 2.0);
        spans.add({SeriesGroup::Upload, QStringLiteral("enp3s0")}, t, down / 14.0, 2.0);
        spans.add({SeriesGroup::Download, QStringLiteral("wlp2s0")}, t, 6 * 1024, 2.0);
        spans.add({SeriesGroup::Upload, QStringLiteral("wlp2s0")}, t, 2 * 1024, 2.0);
        spans.add({SeriesGroup::Swap, {}}, t, building ? 42.0 + 6.0 * wave : 30.0);
        // The build reads and writes the NVMe disk; the other disk idles.
        const double read = building ? 40.0 * MiB * (1.2 + wave) : 200.0 * 1024;
        const double written = building ? 12.0 * MiB * (1.1 - wave) : 90.0 * 1024;
        const QString nvme = QStringLiteral("nvme0n1"), sda = QStringLiteral("sda");
        spans.add({SeriesGroup::DiskRead, nvme}, t, read, 2.0);
        spans.add({SeriesGroup::DiskWrite, nvme}, t, written, 2.0);
        spans.add({SeriesGroup::DiskRead, sda}, t, 0.0, 2.0);
        spans.add({SeriesGroup::DiskWrite, sda}, t, 64.0 * 1024, 2.0);
        spans.add({SeriesGroup::DiskRead, {}}, t, read, 2.0);
        spans.add({SeriesGroup::DiskWrite, {}}, t, written + 64.0 * 1024, 2.0);
        spans.add({SeriesGroup::CpuPressure, {}}, t, building ? 35.0 + 10.0 * wave : 2.0);
        spans.add({SeriesGroup::MemoryPressure, {}}, t, building && wave > 0.8 ? 4.0 : 0.0);
        spans.add({SeriesGroup::IoPressure, {}}, t, building ? 12.0 + 5.0 * wave : 1.0);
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

// A pixel differs when one of its channels is off by more than this, and
// an image when more than maxDifferingPixels of its pixels do: room for a
// font rasteriser's noise at the edges of a few glyphs, none for a bar, a
// line or a word that moved or changed colour.
constexpr int channelTolerance = 16;
constexpr qsizetype maxDifferingPixels = 20;

bool renewingReferences()
{
    return qEnvironmentVariableIntValue("VANTORA_RENEW_SCREENSHOTS") == 1;
}

// Compares the image written as `file` with its reference. Empty when they
// match (or the reference was renewed); otherwise why not, with a picture
// of the differences in red beside the new image. A diff of an earlier
// mismatch goes once the image matches again.
QString compareWithReference(const QImage& grabbed, const QString& file)
{
    const QString reference = QStringLiteral(VANTORA_SCREENSHOT_REFERENCES "/") + file;
    const QString diffPath = QStringLiteral(VANTORA_SCREENSHOT_DIR "/") +
                             QFileInfo(file).completeBaseName() + QStringLiteral(".diff.png");
    QFile::remove(diffPath);
    if (renewingReferences()) {
        if (!QDir().mkpath(QFileInfo(reference).absolutePath()) || !grabbed.save(reference))
            return QStringLiteral("could not write ") + reference;
        return {};
    }
    const QImage expected(reference);
    if (expected.isNull())
        return file + QStringLiteral(": no reference image ") + reference +
               QStringLiteral(" (VANTORA_RENEW_SCREENSHOTS=1 writes it)");
    if (expected.size() != grabbed.size())
        return QStringLiteral("%1: %2x%3, the reference %4x%5")
            .arg(file)
            .arg(grabbed.width())
            .arg(grabbed.height())
            .arg(expected.width())
            .arg(expected.height());
    const QImage a = grabbed.convertToFormat(QImage::Format_ARGB32);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32);
    // The reference in grey, faded, and every differing pixel red on it.
    QImage diff =
        b.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_ARGB32);
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* got = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* want = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(diff.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const bool differs = std::abs(qRed(got[x]) - qRed(want[x])) > channelTolerance ||
                                 std::abs(qGreen(got[x]) - qGreen(want[x])) > channelTolerance ||
                                 std::abs(qBlue(got[x]) - qBlue(want[x])) > channelTolerance ||
                                 std::abs(qAlpha(got[x]) - qAlpha(want[x])) > channelTolerance;
            if (differs) {
                ++differing;
                out[x] = qRgb(255, 0, 0);
            } else {
                const int grey = 160 + qGray(out[x]) * 95 / 255;
                out[x] = qRgb(grey, grey, grey);
            }
        }
    }
    if (differing <= maxDifferingPixels)
        return {};
    diff.save(diffPath);
    return QStringLiteral("%1: %2 pixels differ from %3; the new image is %4, the differences %5")
        .arg(file)
        .arg(differing)
        .arg(reference, QStringLiteral(VANTORA_SCREENSHOT_DIR "/") + file, diffPath);
}

} // namespace

class tst_Screenshots : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
        // The window menu's choices, made here for the pictures, go to a
        // test folder, never the user's own settings.
        TestSettings::useTestFolder();
    }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void render_data();
    void render();
    void renderSpans_data();
    void renderSpans();
};

void tst_Screenshots::render_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("processors");
    // "point" at the CPU graph's middle, Tab to the memory graph and step
    // three bars back ("focus"), "scroll" to the page's bottom, or open the
    // disk activity's or the Disk box's menu; "bits" shows the rates in bits
    // per second, "menu" opens the window menu (on rates in bits), "about"
    // the About box, "window" draws the page under the machines' bar.
    QTest::addColumn<QString>("action");
    QTest::newRow("light") << "dashboard.png" << false << QSize(1110, 730) << 8 << QString();
    QTest::newRow("dark") << "dashboard-dark.png" << true << QSize(1110, 730) << 8 << QString();
    QTest::newRow("small window, scrolled")
        << "dashboard-small.png" << false << QSize(700, 420) << 8 << QString();
    QTest::newRow("800 x 600") << "dashboard-800x600.png" << false << QSize(800, 600) << 8
                               << QString();
    QTest::newRow("1920 x 1080, 15 processors")
        << "dashboard-1920-15.png" << false << QSize(1920, 1080) << 15 << QString();
    QTest::newRow("2560 wide, 15 processors, dark")
        << "dashboard-2560-15-dark.png" << true << QSize(1940, 745) << 15 << QString();
    QTest::newRow("tooltip") << "dashboard-tooltip.png" << false << QSize(1110, 730) << 8
                             << "point";
    QTest::newRow("focused graph, dark")
        << "dashboard-focus-dark.png" << true << QSize(1110, 730) << 8 << "focus";
    // The whole page with its second row, and its menus.
    QTest::newRow("whole page") << "dashboard-full.png" << false << QSize(1100, 974) << 8
                                << QString();
    // The whole window as the application lays it out, the machines' bar
    // above the page: the README's picture.
    QTest::newRow("whole window") << "window-full.png" << false << QSize(1100, 1002) << 8
                                  << "window";
    QTest::newRow("whole page, dark")
        << "dashboard-full-dark.png" << true << QSize(1100, 974) << 8 << QString();
    QTest::newRow("1280 x 800 screen, scrolled to the second row")
        << "dashboard-1280x800-scrolled.png" << false << QSize(1110, 730) << 8 << "scroll";
    QTest::newRow("disk activity menu")
        << "dashboard-disk-menu.png" << false << QSize(1100, 974) << 8 << "diskActivityButton";
    QTest::newRow("file system menu, dark") << "dashboard-filesystem-menu-dark.png" << true
                                            << QSize(1100, 974) << 8 << "fileSystemButton";
    QTest::newRow("rates in bits per second")
        << "dashboard-bits.png" << false << QSize(1100, 974) << 8 << "bits";
    QTest::newRow("window menu") << "window-menu.png" << false << QSize(1110, 730) << 8 << "menu";
    QTest::newRow("window menu, dark")
        << "window-menu-dark.png" << true << QSize(1110, 730) << 8 << "menu";
    QTest::newRow("about") << "about.png" << false << QSize(1110, 730) << 8 << "about";
    // Tooltips at the window's and the graphs' edges, by pointer and by
    // keyboard ("point:" or "key:", the graph, then its oldest or newest
    // bar), the keyboard's bar marked.
    QTest::newRow("tooltip, oldest CPU bar at the window's left edge")
        << "tooltip-cpu-oldest.png" << false << QSize(1100, 747) << 8 << "point:cpuBox:oldest";
    QTest::newRow("tooltip, newest CPU bar")
        << "tooltip-cpu-newest.png" << false << QSize(1100, 747) << 8 << "point:cpuBox:newest";
    QTest::newRow("tooltip, oldest download bar")
        << "tooltip-download-oldest.png" << false << QSize(1100, 747) << 8
        << "point:downloadGraph:oldest";
    QTest::newRow("tooltip, newest download bar, dark")
        << "tooltip-download-newest-dark.png" << true << QSize(1100, 747) << 8
        << "point:downloadGraph:newest";
    QTest::newRow("tooltip, last processor at the window's right edge")
        << "tooltip-core-newest.png" << false << QSize(1920, 1080) << 15 << "point:lastCore:newest";
    QTest::newRow("keyboard, oldest CPU bar marked")
        << "marked-cpu-oldest.png" << false << QSize(1100, 747) << 8 << "key:cpuBox:oldest";
    QTest::newRow("keyboard, oldest CPU bar marked, dark")
        << "marked-cpu-oldest-dark.png" << true << QSize(1100, 747) << 8 << "key:cpuBox:oldest";
    QTest::newRow("keyboard, last processor's newest bar marked")
        << "marked-core-newest.png" << false << QSize(1920, 1080) << 15 << "key:lastCore:newest";
    QTest::newRow("keyboard, last processor's newest bar marked, dark")
        << "marked-core-newest-dark.png" << true << QSize(1920, 1080) << 15
        << "key:lastCore:newest";
    QTest::newRow("memory and disk readings failing")
        << "not-available.png" << false << QSize(1100, 747) << 8 << "fail";
    QTest::newRow("high contrast")
        << "high-contrast.png" << false << QSize(1100, 747) << 8 << "contrast";
    QTest::newRow("high contrast, dark")
        << "high-contrast-dark.png" << true << QSize(1100, 747) << 8 << "contrast";
    QTest::newRow("keyboard, a disk bar marked, dark")
        << "marked-disk-dark.png" << true << QSize(1100, 747) << 8 << "key:diskBox:back";
}

void tst_Screenshots::render()
{
    QFETCH(QString, file);
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(int, processors);
    QFETCH(QString, action);

    const QPalette original = QGuiApplication::palette();
    if (dark)
        QGuiApplication::setPalette(darkPalette());

    FakeMachine machine;
    DashboardWindow window(machine.monitor.get(), size,
                           action == QLatin1String("window")
                               ? QUrl::fromLocalFile(QStringLiteral(VANTORA_WINDOW_PAGE))
                               : QUrl(QStringLiteral("qrc:/Vantora/ContentView.qml")));
    QVERIFY(window.root());
    if (action == QLatin1String("bits") || action == QLatin1String("menu")) {
        auto* choices = window.root()->findChild<DisplayChoices*>();
        QVERIFY(choices);
        choices->setBitsPerSecond(true);
    }
    window.view.setColor(QGuiApplication::palette().color(QPalette::Window));
    runBusyMachine(machine, window, processors);
    if (QTest::currentTestFailed())
        return;
    if (action == QLatin1String("point")) {
        QQuickItem* graph =
            window.one(QStringLiteral("graph"), window.one(QStringLiteral("cpuBox")));
        QTest::mouseMove(&window.view,
                         graph->mapToScene(QPointF(graph->width() * 0.6, 100)).toPoint());
        QTRY_VERIFY(graph->findChild<QObject*>(QStringLiteral("barTip")));
    } else if (action.startsWith(QLatin1String("point:")) ||
               action.startsWith(QLatin1String("key:"))) {
        const QStringList parts = action.split(u':');
        QQuickItem* graph = parts[1] == QLatin1String("lastCore")
                                ? window.all(QStringLiteral("coreColumn"))
                                      .constLast()
                                      ->findChild<QQuickItem*>(QStringLiteral("graph"))
                                : (parts[1].endsWith(QLatin1String("Box"))
                                       ? window.one(QStringLiteral("graph"), window.one(parts[1]))
                                       : window.one(parts[1]));
        QVERIFY(graph);
        QQuickItem* bars = window.one(QStringLiteral("bars"), graph);
        const auto rects = bars->property("bars").value<QList<QRectF>>();
        QVERIFY(!rects.isEmpty());
        if (parts[0] == QLatin1String("point")) {
            const QRectF bar = parts[2] == QLatin1String("oldest") ? rects.first() : rects.last();
            QTest::mouseMove(
                &window.view,
                bars->mapToScene(QPointF(bar.center().x(), bars->height() / 2)).toPoint());
        } else {
            window.view.requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(&window.view));
            graph->forceActiveFocus();
            if (parts[2] == QLatin1String("back")) {
                for (int i = 0; i < 6; ++i)
                    QTest::keyClick(&window.view, Qt::Key_Left);
            } else {
                QTest::keyClick(&window.view,
                                parts[2] == QLatin1String("oldest") ? Qt::Key_Home : Qt::Key_End);
            }
        }
        QTRY_VERIFY(graph->findChild<QObject*>(QStringLiteral("barTip")));
        QTest::qWait(50);
    } else if (action == QLatin1String("fail")) {
        // Three failed passes in a row: the lines say so, the graphs stay.
        for (int pass = 0; pass < 3; ++pass) {
            machine.setLoads(QList<double>(processors, 40.0));
            machine.reader->setMemory(std::nullopt);
            machine.reader->setDisk(DiskReading::failure(QStringLiteral("Input/output error")));
            QVERIFY(machine.tick());
        }
    } else if (action == QLatin1String("contrast")) {
        window.view.engine()
            ->singletonInstance<DesktopContrast*>(qmlTypeId("Vantora", 1, 0, "DesktopContrast"))
            ->setHigh(true);
        QTest::qWait(50);
    } else if (action == QLatin1String("focus")) {
        window.view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window.view));
        // Past the window menu's button and the CPU graph.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&window.view, Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&window.view, Qt::Key_Left);
        QTest::qWait(50);
    } else if (action == QLatin1String("menu") || action == QLatin1String("about")) {
        QQuickItem* button = window.one(QStringLiteral("windowMenuButton"));
        QVERIFY(button);
        const QPoint centre =
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseClick(&window.view, Qt::LeftButton, {}, centre);
        auto* menu = window.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
        QTRY_VERIFY(menu && menu->property("opened").toBool());
        if (action == QLatin1String("about")) {
            QMetaObject::invokeMethod(menu, "close");
            QMetaObject::invokeMethod(menu, "aboutRequested");
            QTRY_VERIFY(window.root()->findChild<QObject*>(QStringLiteral("aboutBox")));
            QTRY_VERIFY(window.root()
                            ->findChild<QObject*>(QStringLiteral("aboutBox"))
                            ->property("opened")
                            .toBool());
        } else {
            // The pointer over an entry, as when choosing one.
            QTest::mouseMove(&window.view, centre + QPoint(-80, 100));
        }
        QTest::qWait(50);
    } else if (action == QLatin1String("scroll")) {
        QQuickItem* scroller = window.one(QStringLiteral("scroller"));
        scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() -
                                              scroller->height() +
                                              scroller->property("bottomMargin").toDouble());
        QTest::qWait(50);
    } else if (!action.isEmpty() && action != QLatin1String("bits") &&
               action != QLatin1String("window")) {
        QQuickItem* button = window.one(action);
        QVERIFY(button);
        QMetaObject::invokeMethod(button, "openMenu");
        auto* menu = window.root()->findChild<QObject*>(action + "Menu");
        QTRY_VERIFY(menu && menu->property("opened").toBool());
        QTest::qWait(50);
    }

    const QImage image = settledGrab(window.view);
    QVERIFY(!image.isNull());
    QVERIFY(QDir().mkpath(QStringLiteral(VANTORA_SCREENSHOT_DIR)));
    const QString path = QStringLiteral(VANTORA_SCREENSHOT_DIR "/") + file;
    QVERIFY2(image.save(path), qPrintable(path));
    qInfo("wrote %s", qPrintable(path));
    const QString mismatch = compareWithReference(image, file);

    DashboardWindow::deletePopups(window.root(), &window.view);
    window.view.close();
    QGuiApplication::setPalette(original);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_Screenshots::renderSpans_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("dark");
    // The graphs' span: 1, 5 minutes; 2, 30 minutes; 3, 3 hours.
    QTest::addColumn<int>("span");
    // "point" at the CPU graph, or "focus" on the memory graph three bars
    // back.
    QTest::addColumn<QString>("action");
    // Whether the monitor starts from a file kept by an earlier run of two
    // hours that ended 40 minutes before.
    QTest::addColumn<bool>("restarted");
    QTest::newRow("last 5 minutes") << "span-5min.png" << false << 1 << QString() << false;
    QTest::newRow("last 30 minutes, tooltip")
        << "span-30min-tooltip.png" << false << 2 << "point" << false;
    QTest::newRow("last 3 hours") << "span-3h.png" << false << 3 << QString() << false;
    QTest::newRow("last 3 hours, dark, focused")
        << "span-3h-focus-dark.png" << true << 3 << "focus" << false;
    QTest::newRow("last 3 hours after a restart")
        << "span-3h-restarted.png" << false << 3 << QString() << true;
}

void tst_Screenshots::renderSpans()
{
    QFETCH(QString, file);
    QFETCH(bool, dark);
    QFETCH(int, span);
    QFETCH(QString, action);
    QFETCH(bool, restarted);
    constexpr int processors = 8;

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
    } else {
        fillHistory(*machine.monitor, machine.clock->steadyNow(), std::chrono::hours(3),
                    processors);
    }
    DashboardWindow window(machine.monitor.get(), QSize(1100, 974));
    QVERIFY(window.root());
    window.view.setColor(QGuiApplication::palette().color(QPalette::Window));
    runBusyMachine(machine, window, processors);
    if (QTest::currentTestFailed())
        return;
    auto* view = window.root()->property("viewModel").value<QObject*>();
    QVERIFY(view);
    view->setProperty("span", span);
    if (action == QLatin1String("point")) {
        QQuickItem* graph =
            window.one(QStringLiteral("graph"), window.one(QStringLiteral("cpuBox")));
        QTest::mouseMove(&window.view,
                         graph->mapToScene(QPointF(graph->width() * 0.75, 100)).toPoint());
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

    const QImage image = settledGrab(window.view);
    QVERIFY(!image.isNull());
    QVERIFY(QDir().mkpath(QStringLiteral(VANTORA_SCREENSHOT_DIR)));
    const QString path = QStringLiteral(VANTORA_SCREENSHOT_DIR "/") + file;
    QVERIFY2(image.save(path), qPrintable(path));
    qInfo("wrote %s", qPrintable(path));
    const QString mismatch = compareWithReference(image, file);

    window.view.close();
    QGuiApplication::setPalette(original);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

QTEST_MAIN(tst_Screenshots)
#include "tst_screenshots.moc"
