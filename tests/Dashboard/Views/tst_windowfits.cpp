// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application's window on an 800 x 600 screen: the dashboard and the
// machines' bar above it within the screen, from the start, once the
// first reading has told the processor count, and placed again from where
// a window manager put it.

#include "DisplayChoices.h"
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
    void menuButtonsStayAtTheTopRight();
    void theSpanShownIsSaidBesideTheMachine();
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

// The page is wider than an 800-pixel screen: the machines' button and
// the window menu's stay at the window's top right edge whichever part of
// the page is shown, and Tab goes from one to the other.
void tst_WindowFits::menuButtonsStayAtTheTopRight()
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Vantora/Main.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* strip = window->findChild<QQuickItem*>(QStringLiteral("coreStrip"));
    auto* scroller = window->findChild<QQuickItem*>(QStringLiteral("scroller"));
    auto* machinesButton = window->findChild<QQuickItem*>(QStringLiteral("machinesButton"));
    auto* menuButton = window->findChild<QQuickItem*>(QStringLiteral("windowMenuButton"));
    QVERIFY(strip && scroller && machinesButton && menuButton);
    QTRY_VERIFY(strip->property("fullWidth").toDouble() > 16);
    QTRY_VERIFY(scroller->property("needsHorizontal").toBool());

    const auto placeOf = [&](QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    const auto checkPlaces = [&] {
        const QRectF machines = placeOf(machinesButton);
        const QRectF menu = placeOf(menuButton);
        QVERIFY2(menu.right() <= window->width() && menu.right() >= window->width() - 16,
                 qPrintable(QStringLiteral("menu button ends at %1 of %2")
                                .arg(menu.right())
                                .arg(window->width())));
        QVERIFY(machines.right() <= menu.left());
        QVERIFY(menu.left() - machines.right() < 16);
        QVERIFY(qAbs(machines.center().y() - menu.center().y()) < 4);
    };
    checkPlaces();
    scroller->setProperty("contentX",
                          scroller->property("contentWidth").toDouble() - scroller->width());
    QTRY_VERIFY(scroller->property("contentX").toDouble() > 100);
    checkPlaces();
    scroller->setProperty("contentX", 0);

    // Neither lies on the scrolled page.
    for (QQuickItem* on = menuButton; on; on = on->parentItem())
        QVERIFY(on != scroller);

    QCOMPARE(machinesButton->nextItemInFocusChain(true), menuButton);
    QCOMPARE(menuButton->nextItemInFocusChain(false), machinesButton);
}

// The span the graphs cover is on the window at a glance, in the machines'
// bar beside the machine shown, and follows the window menu's choice.
void tst_WindowFits::theSpanShownIsSaidBesideTheMachine()
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Vantora/Main.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* caption = window->findChild<QQuickItem*>(QStringLiteral("spanCaption"));
    auto* bar = window->findChild<QQuickItem*>(QStringLiteral("machineBar"));
    auto* machinesButton = window->findChild<QQuickItem*>(QStringLiteral("machinesButton"));
    auto* choices = window->findChild<DisplayChoices*>();
    QVERIFY(caption && bar && machinesButton && choices);

    const struct
    {
        int span;
        const char* text;
    } spans[]{{1, "Last 5 minutes"}, {3, "Last 3 hours"}, {0, "Last 30 seconds"}};
    for (const auto& [span, text] : spans) {
        choices->setSpan(span);
        QCOMPARE(caption->property("text").toString(), QLatin1String(text));
        QVERIFY(caption->isVisible());
        const QRectF r = caption->mapRectToScene(QRectF(0, 0, caption->width(), caption->height()));
        QVERIFY(r.left() >= 0 && r.bottom() <= bar->height());
        QVERIFY(r.right() <= machinesButton->x());
    }
}

QTEST_MAIN(tst_WindowFits)
#include "tst_windowfits.moc"
