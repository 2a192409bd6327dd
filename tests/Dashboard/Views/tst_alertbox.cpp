// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A box while its alert holds, on a monitor of fake readings and a fake
// clock: its title takes a mark and the alert colour, its figure line the
// colour, and a screen reader hears what holds; all of it goes when the
// condition ends. The colour reads against the box in light, dark and
// high contrast.

#include "AlertWatch.h"
#include "ContentViewChecks.h"

#include <QAccessible>
#include <QDir>
#include <QScopeGuard>

using namespace ContentViewChecks;

namespace {

QString accessibleName(QQuickItem* item)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item);
    return node ? node->text(QAccessible::Name) : QString();
}

} // namespace

class tst_AlertBox : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        ContentViewChecks::initMain();
        // No notification leaves the test: no bus to reach.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }

    void markedWhileHeld()
    {
        FakeMachine m;
        m.setLoads({0});
        m.setMemory(16 * GiB, GiB / 2);
        DashboardWindow w(m.monitor.get());
        QVERIFY(w.show());
        QVERIFY(m.published(1));
        QAccessible::setActive(true);
        auto* watch = w.root()->property("alerts").value<AlertWatch*>();
        QVERIFY(watch);
        QVERIFY(watch->change(QStringLiteral("memory"), 90, 2, 5, true).isEmpty());

        QQuickItem* box = w.one(QStringLiteral("memoryBox"));
        QQuickItem* title = w.one(QStringLiteral("title"), box);
        QQuickItem* line = w.one(QStringLiteral("text"), box);
        QVERIFY(title && line);
        const QColor normal = title->property("color").value<QColor>();
        QVERIFY(m.tick());
        QVERIFY(m.tick());
        QCOMPARE(title->property("text").toString(), QStringLiteral("Memory"));
        QVERIFY(m.tick());
        QCOMPARE(title->property("text").toString(), QStringLiteral("\u26A0 Memory"));
        QCOMPARE(accessibleName(title), QStringLiteral("Memory, alert: above 90 % for 2 s"));
        QCOMPARE(accessibleName(box), QStringLiteral("Memory, alert: above 90 % for 2 s"));
        const QColor alert = title->property("color").value<QColor>();
        QVERIFY(alert != normal);
        QCOMPARE(line->property("color").value<QColor>(), alert);
        // The other boxes stand as they were.
        QCOMPARE(w.one(QStringLiteral("title"), w.one(QStringLiteral("cpuBox")))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Overall CPU Usage"));

        m.setMemory(16 * GiB, 8 * GiB);
        for (int i = 0; i < 3; ++i)
            QVERIFY(m.tick());
        QCOMPARE(title->property("text").toString(), QStringLiteral("Memory"));
        QCOMPARE(accessibleName(box), QStringLiteral("Memory"));
        QCOMPARE(title->property("color").value<QColor>(), normal);
    }

    void alertColourReads_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("high");
        QTest::newRow("light") << QColor("#efefef") << QColor(Qt::black) << false;
        QTest::newRow("dark") << QColor("#323232") << QColor("#f0f0f0") << false;
        QTest::newRow("light, high contrast") << QColor(Qt::white) << QColor(Qt::black) << true;
        QTest::newRow("dark, high contrast") << QColor(Qt::black) << QColor(Qt::white) << true;
        // A red window: the alert moves toward the text until it reads.
        QTest::newRow("red window") << QColor("#c01020") << QColor(Qt::white) << false;
    }
    void alertColourReads()
    {
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        QFETCH(bool, high);
        const QPalette original = QGuiApplication::palette();
        QPalette palette = original;
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, text);
        QGuiApplication::setPalette(palette);
        const auto restore = qScopeGuard([&] { QGuiApplication::setPalette(original); });

        FakeMachine m;
        m.setLoads({0});
        m.setMemory(16 * GiB, GiB / 2);
        DashboardWindow w(m.monitor.get());
        QVERIFY(w.show());
        QVERIFY(m.published(1));
        auto* contrast = w.view.engine()->singletonInstance<DesktopContrast*>(
            qmlTypeId("Vantora", 1, 0, "DesktopContrast"));
        QVERIFY(contrast);
        contrast->setHigh(high);
        const auto lowAgain = qScopeGuard([&] { contrast->setHigh(false); });
        auto* watch = w.root()->property("alerts").value<AlertWatch*>();
        QVERIFY(watch->change(QStringLiteral("memory"), 50, 0, 5, true).isEmpty());
        QVERIFY(m.tick());
        QQuickItem* title = w.one(QStringLiteral("title"), w.one(QStringLiteral("memoryBox")));
        QVERIFY(title->property("text").toString().startsWith(u'\u26A0'));
        const QColor alert = title->property("color").value<QColor>();
        QVERIFY2(Contrast::ratio(alert, window) >= 3.0,
                 qPrintable(alert.name() + " on " + window.name() + ": " +
                            QString::number(Contrast::ratio(alert, window))));
        // Still a red, not the text's own colour.
        QVERIFY2(alert.hslHue() < 20 || alert.hslHue() > 330, qPrintable(alert.name()));

        // The first row, for a person to look at, on the window's colour
        // as the app's window has it.
        w.view.setColor(window);
        QVERIFY(w.settle());
        QDir().mkpath(QStringLiteral(VANTORA_SCREENSHOT_DIR));
        const QRectF row = w.rect(w.one(QStringLiteral("cpuBox")))
                               .united(w.rect(w.one(QStringLiteral("diskBox"))))
                               .adjusted(-8, -30, 8, 8);
        QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        QVERIFY(w.view.grabWindow()
                    .copy(row.toAlignedRect())
                    .save(QStringLiteral(VANTORA_SCREENSHOT_DIR "/alert-box-") + name.remove(u',') +
                          QStringLiteral(".png")));
    }
};

QTEST_MAIN(tst_AlertBox)
#include "tst_alertbox.moc"
