// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fleet view in a window, on a fake fleet service and a machine list
// on a fake machine service: only the rows on screen are made however many
// machines there are, the keys move through the rows, Enter and a click
// open the row's machine in the dashboard, and a screen reader hears a row
// as one line.

#include "../../Models/Fleet/FakeFleetService.h"
#include "DashboardWindow.h"
#include "FakeMachineService.h"
#include "FleetModel.h"
#include "MachineAddress.h"
#include "MachineList.h"
#include "TestSettings.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Also the server that init() sets on the window, so the addresses the tests build with
// MachineAddress::ofInstance() match those of the rows.
const QUrl server(QStringLiteral("http://prom:9090"));

// pf1 the hottest, then fake-0001 ... cooling down.
FleetReading fleetOf(int machines)
{
    FleetReading reading;
    reading.at = 1799094834.0;
    for (int i = 0; i < machines; ++i) {
        FleetRow row;
        row.instance = i == 0 ? QStringLiteral("pf1")
                              : QStringLiteral("fake-%1").arg(i, 4, 10, QLatin1Char('0'));
        row.up = true;
        // The load falls with the row number, and so stays in the order the rows are added: of
        // 1000 machines, row 1 gets 0.2997 and row 999 gets 0.0003, both below pf1's 0.38. Without
        // the cast, i / machines would be a whole-number 0 and these rows would tie at 0.3.
        row.cpu = i == 0 ? 0.38 : 0.3 * (1.0 - double(i) / machines);
        row.memory = 0.61;
        row.alertsFiring = i == 0 ? 2 : 0;
        row.cpuHistory = QList<std::optional<double>>(30, row.cpu);
        reading.rows.append(row);
    }
    return reading;
}

} // namespace

// Each test, and each data row of one, gets a window of its own from init(), filled with 1000
// machines and with the keyboard on its list. The tests then send keys and clicks to the window
// and read the results from the list's properties, the machine list and the fake machine service.
class tst_FleetView : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    void init();
    void cleanup();
    void makesOnlyTheRowsOnScreen();
    void keysMoveThroughTheRows_data();
    void keysMoveThroughTheRows();
    void enterOrAClickOpensTheMachine();
    void aScreenReaderHearsARowAsOneLine();

private:
    QQuickItem* list() const
    {
        return m_window->findChild<QQuickItem*>(QStringLiteral("fleetList"));
    }
    // The rows the list has made.
    QList<QQuickItem*> rows() const
    {
        // In the order of childItems(), which need not be the order on screen. The content item
        // may hold other children too, so a row is known by its accessibleText property; hidden
        // ones are left out.
        QList<QQuickItem*> made;
        const auto content = list()->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* child : content->childItems())
            if (child->property("accessibleText").isValid() && child->isVisible())
                made.append(child);
        return made;
    }
    int current() const { return list()->property("currentIndex").toInt(); }

    // Owned by m_machines, and valid only as long as that is.
    FakeMachineService* m_service = nullptr;
    std::unique_ptr<MachineList> m_machines;
    // Handed over to the window's FleetModel in init(); kept here to feed it readings.
    FakeFleetService* m_fleet = nullptr;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

void tst_FleetView::init()
{
    QAccessible::setActive(true);
    TestSettings::forget();
    m_service = new FakeMachineService;
    m_machines = std::make_unique<MachineList>(std::unique_ptr<MachineService>(m_service));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Vantora/FleetView.qml")));
    // The machine list is given at creation, so bindings see it from the start. The cast gives
    // null if loading fails, which the check below reports.
    m_window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
        {{QStringLiteral("machines"), QVariant::fromValue(m_machines.get())}})));
    QVERIFY2(m_window, qPrintable(component.errorString()));
    auto* model = m_window->property("fleet").value<FleetModel*>();
    QVERIFY(model);
    auto fake = std::make_unique<FakeFleetService>();
    m_fleet = fake.get();
    // Before the server is set, so that the address reaches the fake, as the comparison below
    // confirms.
    model->setService(std::move(fake));
    m_window->setProperty("server", server.toString());
    QCOMPARE(m_fleet->server(), server);
    m_fleet->refresh(fleetOf(1000));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->requestActivate();
    // Keys go to the item with the focus, so a test's first key would miss the list without this
    // wait.
    QTRY_VERIFY(list()->hasActiveFocus());
}

void tst_FleetView::cleanup()
{
    // The window goes first: its objects need the engine, and it holds a plain pointer to the
    // machine list.
    m_window.reset();
    m_engine.reset();
    m_machines.reset();
    TestSettings::forget();
}

void tst_FleetView::makesOnlyTheRowsOnScreen()
{
    // Whole rows that fit, plus one cut off at the edge: a height of 500 with rows of 24 gives 20
    // + 1.
    const int onScreen = int(list()->height() / rows().first()->height()) + 1;
    QTRY_VERIFY(!rows().isEmpty());
    QVERIFY2(rows().size() <= onScreen + 2, qPrintable(QString::number(rows().size())));
    QCOMPARE(rows().first()->property("instance").toString(), "pf1");
    // At the end, the same few: the last ones.
    QTest::keyClick(m_window.get(), Qt::Key_End);
    QTRY_COMPARE(current(), 999);
    // The current index can change before the row is made, so the rows are collected anew at each
    // try.
    QTRY_VERIFY([&] {
        const QList<QQuickItem*> made = rows();
        return std::any_of(made.cbegin(), made.cend(), [](QQuickItem* row) {
            return row->property("instance").toString() == "fake-0999";
        });
    }());
    QVERIFY(rows().size() <= onScreen + 2);
}

void tst_FleetView::keysMoveThroughTheRows_data()
{
    QTest::addColumn<QList<int>>("keys");
    // In units of the list's pageRows, since this function runs before init() and there is no
    // window to ask yet.
    QTest::addColumn<int>("page"); // rows a page key moves
    QTest::addColumn<int>("row");

    QTest::newRow("down") << QList<int>{Qt::Key_Down} << 0 << 1;
    QTest::newRow("up at the top") << QList<int>{Qt::Key_Up} << 0 << 0;
    QTest::newRow("end") << QList<int>{Qt::Key_End} << 0 << 999;
    QTest::newRow("end, home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0 << 0;
    QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << 1 << 0;
    QTest::newRow("page down twice, page up")
        << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << 1 << 0;
    QTest::newRow("end, page down") << QList<int>{Qt::Key_End, Qt::Key_PageDown} << 0 << 999;
}

void tst_FleetView::keysMoveThroughTheRows()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, page);
    QFETCH(int, row);
    const int pageRows = list()->property("pageRows").toInt();
    // With a page of one row, a page key could not be told from an arrow key.
    QVERIFY(pageRows > 1);
    for (const int key : keys)
        QTest::keyClick(m_window.get(), Qt::Key(key));
    // With 20 rows a page, two pages down and one up end at 0 + 1 * 20 = 20.
    QTRY_COMPARE(current(), row + page * pageRows);
}

void tst_FleetView::enterOrAClickOpensTheMachine()
{
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    const QString second = MachineAddress::ofInstance(server, QStringLiteral("fake-0001"), {});
    QCOMPARE(m_machines->current(), second);
    QCOMPARE(m_service->picked, second);
    QVERIFY(m_machines->addresses().contains(second));
    QCOMPARE(m_machines->fleetActions(), QStringList{"All machines of prom:9090"});

    // A click on the first row.
    QQuickItem* first = rows().first();
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                      first->mapToScene(QPointF(20, first->height() / 2)).toPoint());
    const QString pf1 = MachineAddress::ofInstance(server, QStringLiteral("pf1"), {});
    QTRY_COMPARE(m_machines->current(), pf1);
    QCOMPARE(current(), 0);
    // Opening one already in the list adds it no second time, whatever
    // host name it was added with.
    QTest::keyClick(m_window.get(), Qt::Key_Enter);
    // The click left pf1 current, so Enter opened it a second time.
    QCOMPARE(m_machines->addresses().count(pf1), 1);
    const QString named = MachineAddress::ofInstance(server, QStringLiteral("fake-0002"), "db-2");
    m_machines->open(named);
    QCOMPARE(m_machines->current(), named);
    // Two rows down from pf1 is fake-0002, whose row must lead to the entry already opened as
    // db-2.
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(m_machines->current(), named);
    // fake-0001, pf1 and the named fake-0002.
    QCOMPARE(m_machines->addresses().size(), 3);
}

void tst_FleetView::aScreenReaderHearsARowAsOneLine()
{
    QQuickItem* first = rows().first();
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(first);
    QVERIFY(row);
    QCOMPARE(row->role(), QAccessible::ListItem);
    QCOMPARE(row->text(QAccessible::Name), "pf1, up, CPU 38%, memory 61%, 2 alerts firing");
    // The list starts on its first row, so that one is the selected one.
    QVERIFY(row->state().selected);
}

QTEST_MAIN(tst_FleetView)
#include "tst_fleetview.moc"
