// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's third row on fake hardware: a box for each reading the
// machine has, under the second row, none and no row without any, the
// GPU's clients watched while its box is shown, and the temperature menu
// that picks the sensor shown.

#include "ContentViewChecks.h"
#include "FakeHardware.h"

using namespace ContentViewChecks;

namespace {

TemperatureSensor sensor(const char* chip, const char* label, qint64 millidegrees)
{
    TemperatureSensor s;
    s.chip = QString::fromLatin1(chip);
    s.label = QString::fromLatin1(label);
    s.key = s.chip + "||" + s.label;
    s.millidegrees = millidegrees;
    return s;
}

} // namespace

class tst_ThirdRow : public QObject
{
    Q_OBJECT

public:
    static void initMain() { ContentViewChecks::initMain(); }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void noHardwareNoRow();
    void aBoxForEachReadingTheMachineHas();
};

void tst_ThirdRow::noHardwareNoRow()
{
    auto hardware = std::make_shared<FakeHardware>();
    MonitorRig m(hardware);
    hardware->setMemory(MemoryReading{1000, 100, 0, 1});
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    QVERIFY(m.tick());
    QVERIFY(!w.one(QStringLiteral("thirdRow"))->isVisible());
    for (const char* box : {"heatBox", "powerBox", "gpuBox", "frequencyBox"})
        QVERIFY2(w.all(QString::fromLatin1(box)).isEmpty(), box);
    QCOMPARE(hardware->gpu->watched, false);
}

void tst_ThirdRow::aBoxForEachReadingTheMachineHas()
{
    auto hardware = std::make_shared<FakeHardware>();
    MonitorRig m(hardware);
    hardware->setMemory(MemoryReading{1000, 100, 0, 1});
    hardware->heat->reading =
        HeatReading{{sensor("nvme", "Composite", 41850), sensor("k10temp", "Tctl", 61400)}, {}};
    GpuCard card;
    card.card = QStringLiteral("card0");
    card.busyPercent = 37;
    hardware->gpu->reading = GpuReading{{card}, {}, {}};
    DashboardWindow w(m.monitor.get(), QSize(1400, 1100));
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    QVERIFY(m.tick());

    QQuickItem* row = w.one(QStringLiteral("thirdRow"));
    QTRY_VERIFY(row->isVisible());
    QQuickItem* heat = w.one(QStringLiteral("heatBox"));
    QQuickItem* gpu = w.one(QStringLiteral("gpuBox"));
    QVERIFY(heat && gpu);
    QVERIFY(w.all(QStringLiteral("powerBox")).isEmpty());
    QVERIFY(w.all(QStringLiteral("frequencyBox")).isEmpty());
    // Under the second row, left to right in the row's order.
    QVERIFY(w.rect(heat).top() > w.rect(w.one(QStringLiteral("swapBox"))).bottom());
    QVERIFY(w.rect(heat).right() < w.rect(gpu).left());
    QCOMPARE(w.text(QStringLiteral("text"), heat), "k10temp Tctl: 61.4 °C");
    QCOMPARE(w.text(QStringLiteral("text"), gpu), "card0: 37% busy");
    // Shown, the GPU's clients are looked for.
    QVERIFY(m.tick());
    QCOMPARE(hardware->gpu->watched, true);

    // The menu lists the sensors by name and picks one; its button names it.
    QQuickItem* button = w.one(QStringLiteral("temperatureButton"));
    QVERIFY(button);
    auto* menu = button->property("menu").value<QObject*>();
    QVERIFY(menu);
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    QCOMPARE(menuTexts(menu), (QStringList{"Hottest*", "nvme Composite", "k10temp Tctl"}));
    pickFromMenu(w, button, menu, QStringLiteral("nvme Composite"));
    QTRY_COMPARE(w.text(QStringLiteral("text"), heat), "nvme Composite: 41.9 °C");
    QCOMPARE(button->property("text").toString(), "nvme Composite  \u25BE");
}

QTEST_MAIN(tst_ThirdRow)
#include "tst_thirdrow.moc"
