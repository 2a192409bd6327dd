// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The network section of the dashboard: its graphs and scales, and the
// interface menu, by mouse and keyboard, picking what is counted.

#include "ContentViewChecks.h"

using namespace ContentViewChecks;
using namespace std::chrono_literals;

class tst_NetworkSection : public QObject
{
    Q_OBJECT

public:
    static void initMain() { ContentViewChecks::initMain(); }

private slots:
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void aNewInterfaceIsDrawnAtTheNewestEnd();
    void eachNetworkGraphShowsItsScale();
    void theInterfaceMenuPicksWhatIsCounted();
    void theInterfaceMenuWorksFromTheKeyboard();
    void aChosenInterfaceThatGoesStaysChosen();
    void physicalOnlyWithoutDevicesSaysItCountsAll();
};

void tst_NetworkSection::aNewInterfaceIsDrawnAtTheNewestEnd()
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

void tst_NetworkSection::eachNetworkGraphShowsItsScale()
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

void tst_NetworkSection::theInterfaceMenuPicksWhatIsCounted()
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
    QCOMPARE(menuTexts(menu), (QStringList{"All interfaces", "Physical interfaces only*", "docker0",
                                           "enp3s0 (physical)"}));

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

void tst_NetworkSection::theInterfaceMenuWorksFromTheKeyboard()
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

void tst_NetworkSection::aChosenInterfaceThatGoesStaysChosen()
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

void tst_NetworkSection::physicalOnlyWithoutDevicesSaysItCountsAll()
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

QTEST_MAIN(tst_NetworkSection)
#include "tst_networksection.moc"
