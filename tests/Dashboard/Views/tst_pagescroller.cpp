// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's scroll bars: one for each way the page does not fit in its
// view, counting the room the other takes, and none for a page that is
// larger than its view by no more than a few pixels of its margin, which
// then does not scroll at all.

#include "VantoraApp.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A 400 x 300 view of a page of the size given; the scroll bars are 10
// wide and the page's margin 8.
const char* const fixture = R"(
import QtQuick
import Vantora

Item {
    property alias scroller: scroller
    property alias page: page
    width: 400
    height: 300

    PageScroller {
        id: scroller
        anchors.fill: parent
        page: page
        pageWidth: page.width
        pageHeight: page.height

        Item {
            id: page
        }
    }
}
)";

} // namespace

class tst_PageScroller : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
    }

private slots:
    void barsOnlyWherePageDoesNotFit_data();
    void barsOnlyWherePageDoesNotFit();
};

void tst_PageScroller::barsOnlyWherePageDoesNotFit_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");

    QTest::newRow("the view's size") << QSize(400, 300) << false << false;
    QTest::newRow("3 pixels taller") << QSize(380, 303) << false << false;
    QTest::newRow("4 pixels taller") << QSize(380, 304) << false << false;
    QTest::newRow("5 pixels taller") << QSize(380, 305) << false << true;
    QTest::newRow("3 pixels wider") << QSize(403, 280) << false << false;
    QTest::newRow("5 pixels wider") << QSize(405, 280) << true << false;
    QTest::newRow("3 pixels larger both ways") << QSize(403, 303) << false << false;
    // Beside a vertical bar the view is 390 wide.
    QTest::newRow("much taller, 3 pixels wider than beside the bar")
        << QSize(393, 600) << false << true;
    QTest::newRow("much taller, 10 pixels wider than beside the bar")
        << QSize(400, 600) << true << true;
    QTest::newRow("much larger both ways") << QSize(900, 700) << true << true;
}

void tst_PageScroller::barsOnlyWherePageDoesNotFit()
{
    QFETCH(QSize, page);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(fixture, QUrl());
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    QQuickWindow window;
    auto* item = qobject_cast<QQuickItem*>(root.get());
    item->setParentItem(window.contentItem());
    window.resize(400, 300);
    auto* pageItem = root->property("page").value<QQuickItem*>();
    pageItem->setSize(page);
    auto* scroller = root->property("scroller").value<QQuickItem*>();

    QCOMPARE(scroller->property("needsHorizontal").toBool(), horizontal);
    QCOMPARE(scroller->property("needsVertical").toBool(), vertical);
    QCOMPARE(root->findChild<QQuickItem*>(QStringLiteral("horizontalScrollBar"))->isVisible(),
             horizontal);
    QCOMPARE(root->findChild<QQuickItem*>(QStringLiteral("verticalScrollBar"))->isVisible(),
             vertical);
    // How far the page scrolls each way: what does not fit, and nothing
    // where it has no scroll bar.
    const double viewWidth = scroller->property("viewWidth").toDouble();
    const double viewHeight = scroller->property("viewHeight").toDouble();
    const double across = scroller->property("contentWidth").toDouble() - viewWidth;
    const double down = scroller->property("contentHeight").toDouble() - viewHeight;
    QCOMPARE(std::max(0.0, across), horizontal ? page.width() - viewWidth : 0.0);
    QCOMPARE(std::max(0.0, down), vertical ? page.height() - viewHeight : 0.0);
}

QTEST_MAIN(tst_PageScroller)
#include "tst_pagescroller.moc"
