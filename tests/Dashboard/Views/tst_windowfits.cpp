// The application's window on an 800 x 600 screen: the dashboard and the
// machines' bar above it within the screen, from the start, once the
// first reading has told the processor count, and placed again from where
// a window manager put it.

#include "VantoraApp.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

class tst_WindowFits : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VANTORA_SCREEN_800X600);
        VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
    }

private slots:
    void windowFitsASmallScreen();
    void placingAgainKeepsItOnTheScreen();
};

void tst_WindowFits::windowFitsASmallScreen()
{
    QCOMPARE(QGuiApplication::primaryScreen()->availableSize(), QSize(800, 600));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Vantora/Main.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* dashboard = window->findChild<QQuickItem*>(QStringLiteral("dashboard"));
    auto* bar = window->findChild<QQuickItem*>(QStringLiteral("machineBar"));
    auto* strip = window->findChild<QQuickItem*>(QStringLiteral("coreStrip"));
    QVERIFY(dashboard && bar && strip);

    const auto fits = [&] {
        const QRect frame = window->frameGeometry();
        return frame.width() <= 800 && frame.height() <= 600 &&
               dashboard->height() == window->height() - bar->height();
    };
    QVERIFY2(fits(),
             qPrintable(QStringLiteral("%1 x %2").arg(window->width()).arg(window->height())));
    // Placed again for the processors' columns, which the screen has no
    // room for: as large as the screen, the page scrolling.
    QTRY_VERIFY(strip->property("fullWidth").toDouble() > 16);
    const QMargins frame = window->frameMargins();
    QTRY_COMPARE(window->size(),
                 QSize(800 - frame.left() - frame.right(), 600 - frame.top() - frame.bottom()));
    QVERIFY(fits());
}

void tst_WindowFits::placingAgainKeepsItOnTheScreen()
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Vantora/Main.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* strip = window->findChild<QQuickItem*>(QStringLiteral("coreStrip"));
    QVERIFY(strip);
    QTRY_VERIFY(strip->property("fullWidth").toDouble() > 16);

    // Where a window manager put it for a smaller size, then placed for
    // the dashboard as it is: moved back onto the screen.
    window->setFramePosition(QPoint(300, 200));
    QTRY_COMPARE(window->framePosition(), QPoint(300, 200));
    QVERIFY(QMetaObject::invokeMethod(window, "place"));
    QTRY_COMPARE(window->framePosition(), QPoint(0, 0));
    QVERIFY(QRect(0, 0, 800, 600).contains(window->frameGeometry()));
}

QTEST_MAIN(tst_WindowFits)
#include "tst_windowfits.moc"
