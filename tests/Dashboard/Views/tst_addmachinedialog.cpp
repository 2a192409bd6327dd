// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The add dialog's credentials in the window: the fields of the kind
// chosen, secrets typed out of sight and out of what screen readers get,
// the line that says a password would go unencrypted, and the secrets
// cleared when the dialog closes.

#include "Contrast.h"
#include "DashboardWindow.h"
#include "FakeMachineService.h"
#include "MachineAddress.h"
#include "MachineList.h"
#include "TestSettings.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

class tst_AddMachineDialog : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    void initTestCase();
    void fieldsOfTheKindChosen();
    void saysWhereTheSecretGoesUnencrypted_data();
    void saysWhereTheSecretGoesUnencrypted();
    void secretsStayHidden();
    void addsTheInstancesTicked_data();
    void addsTheInstancesTicked();
    void ticksAFewAtOnce_data();
    void ticksAFewAtOnce();
    void listsManyToPickFrom();
    void aFailedCheckIsToldAndAddIsTheDefault();
    void aPrivateCaGoesWithTheMachine();
    void cleanupTestCase();

private:
    QQuickItem* item(const char* name) const
    {
        return m_window->findChild<QQuickItem*>(QLatin1String(name));
    }
    void open()
    {
        QMetaObject::invokeMethod(m_dialog, "open");
        QTRY_VERIFY(m_dialog->property("opened").toBool());
    }
    void close()
    {
        QMetaObject::invokeMethod(m_dialog, "close");
        QTRY_VERIFY(!m_dialog->property("visible").toBool());
    }
    void choose(int authentication)
    {
        item("machineAuthentication")->setProperty("currentIndex", authentication);
    }

    // The dialog alone in a window of its own, on a machine list whose
    // service is a fake one: what a check finds is the test's to say.
    struct Rig
    {
        explicit Rig(QQmlEngine& engine)
        {
            TestSettings::forget();
            QQmlComponent component(&engine);
            component.setData("import QtQuick\n"
                              "import Vantora\n"
                              "Window {\n"
                              "    id: window\n"
                              "    required property MachineList machines\n"
                              "    property alias dialog: dialog\n"
                              "    width: 700; height: 520; visible: true\n"
                              "    AddMachineDialog {\n"
                              "        id: dialog\n"
                              "        parent: window.contentItem\n"
                              "        machines: window.machines\n"
                              "    }\n"
                              "}\n",
                              QUrl(QStringLiteral("qrc:/rig.qml")));
            window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
                {{QStringLiteral("machines"), QVariant::fromValue(&list)}})));
            if (!window)
                qWarning() << component.errors();
        }
        ~Rig()
        {
            if (window)
                DashboardWindow::deletePopups(window.get(), window.get());
            TestSettings::forget();
        }
        QObject* dialog() const { return window->property("dialog").value<QObject*>(); }
        QQuickItem* item(const char* name) const
        {
            return window->findChild<QQuickItem*>(QLatin1String(name));
        }
        // Opens the dialog, types the server's address and presses Return;
        // the check finds the instances.
        bool offer(const QStringList& instances)
        {
            QMetaObject::invokeMethod(dialog(), "open");
            if (!QTest::qWaitFor([&] { return dialog()->property("opened").toBool(); }))
                return false;
            for (const char c : QByteArrayLiteral("prom:9090"))
                QTest::keyClick(window.get(), c);
            QTest::keyClick(window.get(), Qt::Key_Return);
            if (!list.checking())
                return false;
            QList<MachineService::Offered> offered;
            for (const QString& instance : instances)
                offered.append(
                    {MachineAddress::ofInstance(server, instance, instance.section(u':', 0, 0)),
                     instance, instance.section(u':', 0, 0)});
            service->finishCheck({{}, {}, offered});
            return list.offeredInstances() == instances;
        }
        QString addressOf(const QString& instance) const
        {
            return MachineAddress::ofInstance(server, instance, instance.section(u':', 0, 0));
        }

        const QUrl server{QStringLiteral("http://prom:9090")};
        FakeMachineService* service = new FakeMachineService;
        MachineList list{std::unique_ptr<MachineService>(service)};
        std::unique_ptr<QQuickWindow> window;
    };

    QQmlApplicationEngine m_engine;
    QQuickWindow* m_window = nullptr;
    QObject* m_dialog = nullptr;
};

void tst_AddMachineDialog::initTestCase()
{
    // As with a screen reader listening: Qt's controls set some of their
    // accessible properties only then.
    QAccessible::setActive(true);
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    m_engine.load(QUrl(QStringLiteral("qrc:/Vantora/Main.qml")));
    QCOMPARE(m_engine.rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow*>(m_engine.rootObjects().constFirst());
    QVERIFY(m_window && QTest::qWaitForWindowExposed(m_window));
    // The dialog is made the first time it is wanted: here when "Add a
    // machine" is picked in the machines' menu.
    QVERIFY(!m_window->findChild<QObject*>(QStringLiteral("addMachineDialog")));
    QObject* menu = m_window->findChild<QObject*>(QStringLiteral("machinesMenu"));
    QVERIFY(menu);
    QVERIFY(QMetaObject::invokeMethod(item("machinesButton"), "openMenu"));
    QTRY_VERIFY(menu->property("opened").toBool());
    QVERIFY(
        QMetaObject::invokeMethod(menu, "pick", Q_ARG(QVariant, menu->property("actionStart"))));
    QTRY_VERIFY((m_dialog = m_window->findChild<QObject*>(QStringLiteral("addMachineDialog"))));
    QTRY_VERIFY(m_dialog->property("opened").toBool());
    close();
}

void tst_AddMachineDialog::fieldsOfTheKindChosen()
{
    open();
    // None, then a user name and password, then a token.
    const QList<QList<bool>> shown{
        {false, false, false}, {true, true, false}, {false, false, true}};
    for (int kind = 0; kind < 3; ++kind) {
        choose(kind);
        const QList<bool> visible{item("machineUser")->isVisible(),
                                  item("machinePassword")->isVisible(),
                                  item("machineToken")->isVisible()};
        QCOMPARE(visible, shown[kind]);
    }
    close();
}

void tst_AddMachineDialog::saysWhereTheSecretGoesUnencrypted_data()
{
    QTest::addColumn<int>("authentication");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("note"); // empty: none shown

    QTest::newRow("http, password") << 1 << "http://db-1"
                                    << "Over http the password is sent unencrypted.";
    QTest::newRow("http, token") << 2 << "HTTP://db-1:9100"
                                 << "Over http the token is sent unencrypted.";
    QTest::newRow("no scheme") << 1 << "db-1"
                               << "Read over https; type http:// in front to send the password "
                                  "unencrypted.";
    QTest::newRow("https") << 1 << "https://db-1" << QString();
    QTest::newRow("http, no credentials") << 0 << "http://db-1" << QString();
}

void tst_AddMachineDialog::saysWhereTheSecretGoesUnencrypted()
{
    QFETCH(int, authentication);
    QFETCH(QString, address);
    QFETCH(QString, note);
    open();
    choose(authentication);
    item("machineAddress")->setProperty("text", address);
    QQuickItem* line = item("machineCredentialsNote");
    QCOMPARE(line->isVisible(), !note.isEmpty());
    QCOMPARE(line->property("text").toString(), note);
    close();
}

void tst_AddMachineDialog::secretsStayHidden()
{
    const QString secret = QStringLiteral("hunter2-secret");
    open();
    for (const char* name : {"machinePassword", "machineToken"}) {
        choose(QByteArray(name) == "machinePassword" ? 1 : 2);
        QQuickItem* field = item(name);
        QCOMPARE(field->property("echoMode").toInt(), 2); // TextInput.Password
        QMetaObject::invokeMethod(field, "insert", Q_ARG(int, 0), Q_ARG(QString, secret));
        QString typed;
        QMetaObject::invokeMethod(field, "getText", Q_RETURN_ARG(QString, typed), Q_ARG(int, 0),
                                  Q_ARG(int, int(secret.size())));
        QCOMPARE(typed, secret);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
        QVERIFY(a);
        // Named, and known as a password field, all the same.
        QCOMPARE(a->text(QAccessible::Name),
                 QByteArray(name) == "machinePassword" ? "Password" : "Bearer token");
        QVERIFY(a->state().passwordEdit);
        for (QAccessible::Text t :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
            QVERIFY2(!a->text(t).contains(secret), name);
        }
        if (QAccessibleTextInterface* text = a->textInterface())
            QVERIFY(!text->text(0, text->characterCount()).contains(secret));
    }
    close();
    QCOMPARE(item("machinePassword")->property("length").toInt(), 0);
    QCOMPARE(item("machineToken")->property("length").toInt(), 0);
}

void tst_AddMachineDialog::addsTheInstancesTicked_data()
{
    QTest::addColumn<bool>("byMouse");

    QTest::newRow("Return") << false;
    QTest::newRow("mouse") << true;
}

// Through the dialog as a user goes: the address of a Prometheus server,
// Return, the instances it offers ticked, then Add.
void tst_AddMachineDialog::addsTheInstancesTicked()
{
    QFETCH(bool, byMouse);
    Rig rig(m_engine);
    QVERIFY(rig.window && QTest::qWaitForWindowExposed(rig.window.get()));
    const QStringList instances{QStringLiteral("pf1:9100"), QStringLiteral("pf2:9100")};
    QVERIFY(rig.offer(instances));
    QSignalSpy added(&rig.list, &MachineList::added);
    if (byMouse) {
        QQuickItem* add = rig.item("addMachineButton");
        QVERIFY(add && add->isEnabled());
        QTest::mouseClick(rig.window.get(), Qt::LeftButton, {},
                          add->mapToScene(QPointF(add->width() / 2, add->height() / 2)).toPoint());
    } else {
        QTest::keyClick(rig.window.get(), Qt::Key_Return);
    }
    QTRY_COMPARE(added.count(), 1);
    QCOMPARE(rig.list.addresses(),
             (QStringList{rig.addressOf(instances[0]), rig.addressOf(instances[1])}));
    QCOMPARE(rig.list.current(), rig.addressOf(instances[0]));
    QTRY_VERIFY(!rig.dialog()->property("visible").toBool());
}

void tst_AddMachineDialog::ticksAFewAtOnce_data()
{
    QTest::addColumn<int>("offered");
    QTest::addColumn<bool>("ticked");

    QTest::newRow("5") << 5 << true;
    QTest::newRow("6") << 6 << false;
}

// A few offered are all ticked, to be added as they are; more are to pick
// from, none ticked, and Add waits for one.
void tst_AddMachineDialog::ticksAFewAtOnce()
{
    QFETCH(int, offered);
    QFETCH(bool, ticked);
    Rig rig(m_engine);
    QVERIFY(rig.window && QTest::qWaitForWindowExposed(rig.window.get()));
    QStringList instances;
    for (int i = 1; i <= offered; ++i)
        instances.append(QStringLiteral("h%1:9100").arg(i));
    QVERIFY(rig.offer(instances));
    QCOMPARE(rig.list.offered()->tickedCount(), ticked ? offered : 0);
    QCOMPARE(rig.item("addMachineButton")->isEnabled(), ticked);
    QCOMPARE(rig.item("offeredFilter")->isVisible(), !ticked);
    // Return with none ticked leaves the list as it was.
    QTest::keyClick(rig.window.get(), Qt::Key_Return);
    QCOMPARE(rig.list.addresses().size(), ticked ? offered : 0);
    QCOMPARE(rig.list.offered()->total(), ticked ? 0 : offered);
}

// 150 machines: the list scrolls inside a dialog no taller than the window,
// in the order people count them, filtered, ticked all or none of those the
// filter leaves, and through the keyboard one row in sight at a time.
void tst_AddMachineDialog::listsManyToPickFrom()
{
    Rig rig(m_engine);
    QQuickWindow* window = rig.window.get();
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    // In the server's order, which is by string: fake-1, fake-10, fake-100…
    QStringList instances;
    for (int i = 1; i <= 150; ++i)
        instances.append(QStringLiteral("fake-%1:9100").arg(i));
    instances.sort();
    QVERIFY(!rig.offer(instances)); // not in that order
    QStringList counted;
    for (int i = 1; i <= 150; ++i)
        counted.append(QStringLiteral("fake-%1:9100").arg(i));
    QCOMPARE(rig.list.offeredInstances(), counted);

    auto* dialog =
        qobject_cast<QQuickItem*>(rig.dialog()->property("contentItem").value<QObject*>());
    QVERIFY(dialog);
    QQuickItem* list = rig.item("offeredList");
    QQuickItem* add = rig.item("addMachineButton");
    // The buttons below the list, not over it, once laid out.
    QTRY_VERIFY(list->height() > 0 &&
                list->mapToScene(QPointF(0, list->height())).y() <= add->mapToScene(QPointF()).y());
    QObject* popup = rig.dialog();
    const QRectF dialogBox(popup->property("x").toReal(), popup->property("y").toReal(),
                           popup->property("width").toReal(), popup->property("height").toReal());
    QVERIFY2(dialogBox.top() >= 0 && dialogBox.bottom() <= window->height(),
             qPrintable(QStringLiteral("%1..%2 of %3")
                            .arg(dialogBox.top())
                            .arg(dialogBox.bottom())
                            .arg(window->height())));
    QVERIFY(list->property("contentHeight").toReal() > list->height());
    QVERIFY(rig.item("offeredScrollBar")->isVisible());
    QVERIFY(!add->isEnabled());

    // Filtered, whatever the case; all of those left ticked, then the filter
    // taken away with the ticks kept.
    QQuickItem* filter = rig.item("offeredFilter");
    filter->forceActiveFocus();
    for (const char c : QByteArrayLiteral("FAKE-14"))
        QTest::keyClick(window, c);
    QCOMPARE(rig.list.offered()->rowCount(), 11); // fake-14, fake-140 to fake-149
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(window->activeFocusItem(), rig.item("selectAllOffered"));
    QTest::keyClick(window, Qt::Key_Space);
    QCOMPARE(rig.list.offered()->tickedCount(), 11);

    // Tab goes on to the list, whose first row takes the focus, in sight
    // and heard as a ticked box of its place.
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Tab);
    QQuickItem* row = window->activeFocusItem();
    QVERIFY(row && list->isAncestorOf(row));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(row);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::CheckBox);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("fake-14 (fake-14:9100)"));
    QCOMPARE(a->text(QAccessible::Description), QStringLiteral("1 of 11"));
    QVERIFY(a->state().checked);
    // Down to the second, Space unticks it.
    QTest::keyClick(window, Qt::Key_Down);
    row = window->activeFocusItem();
    QCOMPARE(row->property("text").toString(), QStringLiteral("fake-140 (fake-140:9100)"));
    QTest::keyClick(window, Qt::Key_Space);
    QCOMPARE(rig.list.offered()->tickedCount(), 10);
    QVERIFY(!row->property("checked").toBool());

    filter->forceActiveFocus();
    filter->setProperty("text", QString());
    QMetaObject::invokeMethod(filter, "textEdited");
    QCOMPARE(rig.list.offered()->rowCount(), 150);
    QCOMPARE(rig.list.offered()->tickedCount(), 10);
    // Every row made by the list is one in sight: Tab can reach no other.
    const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    QQuickItem* contentItem = list->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* made : contentItem->childItems()) {
        if (made->isVisible() && made->height() > 0) {
            const QRectF box = made->mapRectToScene(QRectF(0, 0, made->width(), made->height()));
            QVERIFY(box.intersects(shown) || !made->property("activeFocusOnTab").toBool());
        }
    }

    // Return adds them from the list too.
    QVERIFY(add->isEnabled());
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Tab);
    QVERIFY(list->isAncestorOf(window->activeFocusItem()));
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(rig.list.addresses().size(), 10);
    QCOMPARE(rig.list.current(), rig.addressOf(QStringLiteral("fake-14:9100")));
}

namespace {

QString nameOf(QObject* object)
{
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(object);
    return said ? said->text(QAccessible::Name) : QStringLiteral("<none>");
}

} // namespace

// A check that failed says why, in red that text can be read in, and to a
// screen reader in the name of the field where Return was pressed, which
// it reads again as it changes (and would not read the line that appears
// under it); the example address is a hint there, not the field's text.
// Add, drawn as the default button left of Cancel, comes before it for Tab.
void tst_AddMachineDialog::aFailedCheckIsToldAndAddIsTheDefault()
{
    Rig rig(m_engine);
    QVERIFY(rig.window);
    QMetaObject::invokeMethod(rig.dialog(), "open");
    QTRY_VERIFY(rig.dialog()->property("opened").toBool());
    QQuickItem* problem = rig.item("machineProblem");
    QQuickItem* address = rig.item("machineAddress");
    QVERIFY(problem && address);
    QTRY_VERIFY(address->hasActiveFocus());
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(address);
    QVERIFY(field && field->textInterface());
    QCOMPARE(field->textInterface()->text(0, field->textInterface()->characterCount()), QString());
    QCOMPARE(field->text(QAccessible::Description), QStringLiteral("For example db-1:9100"));

    for (int round = 0; round < 2; ++round) {
        if (round == 0)
            for (const char c : QByteArrayLiteral("db-1"))
                QTest::keyClick(rig.window.get(), c);
        QCOMPARE(field->textInterface()->text(0, field->textInterface()->characterCount()),
                 QStringLiteral("db-1"));
        QCOMPARE(field->text(QAccessible::Description), QStringLiteral("db-1"));
        QTest::keyClick(rig.window.get(), Qt::Key_Return);
        QVERIFY(rig.list.checking());
        QVERIFY(!problem->isVisible());
        QCOMPARE(nameOf(address), QStringLiteral("Address"));
        // The focus stays in the field while the check runs, to hear it.
        QVERIFY(address->hasActiveFocus());
        rig.service->finishCheck({QStringLiteral("connection refused"), {}, {}});
        QTRY_VERIFY(problem->isVisible());
        QCOMPARE(problem->property("text").toString(),
                 QStringLiteral("Not added: connection refused"));
        // The focus steps onto the answer, for a screen reader to read it,
        // and back to the field, which is read with it.
        QTRY_VERIFY(problem->hasActiveFocus());
        QTRY_VERIFY(address->hasActiveFocus());
        QCOMPARE(nameOf(address), QStringLiteral("Address, Not added: connection refused"));
    }
    // On the dialog's own ground.
    auto* background = rig.dialog()->property("background").value<QQuickItem*>();
    QVERIFY(background);
    const QColor ground = background->property("color").value<QColor>();
    const QColor red = problem->property("color").value<QColor>();
    QVERIFY2(Contrast::ratio(red, ground) >= 4.5, qPrintable(red.name() + " on " + ground.name()));

    QQuickItem* add = rig.item("addMachineButton");
    QQuickItem* cancel = rig.item("cancelMachineButton");
    QVERIFY(add && cancel);
    QVERIFY(add->property("highlighted").toBool());
    QVERIFY(add->mapToScene({}).x() < cancel->mapToScene({}).x());
    QCOMPARE(add->nextItemInFocusChain(true), cancel);
}

void tst_AddMachineDialog::aPrivateCaGoesWithTheMachine()
{
    // Typed in the dialog, the CA file goes with the check, is kept in the
    // settings by the address read, and is given to the service again at
    // the next start.
    Rig rig(m_engine);
    QVERIFY(rig.window && QTest::qWaitForWindowExposed(rig.window.get()));
    QMetaObject::invokeMethod(rig.dialog(), "open");
    QTRY_VERIFY(rig.dialog()->property("opened").toBool());
    // Asked for over https alone, where a certificate is checked.
    QQuickItem* caFile = rig.item("machineCaFile");
    QVERIFY(caFile && !caFile->isVisible());
    rig.item("machineAddress")->forceActiveFocus();
    for (const char c : QByteArrayLiteral("https://db-1:9100"))
        QTest::keyClick(rig.window.get(), c);
    QTRY_VERIFY(caFile->isVisible());
    const QString path = QStringLiteral("/etc/ssl/private-ca/root ca.pem");
    caFile->setProperty("text", path);
    QTest::keyClick(rig.window.get(), Qt::Key_Return);
    QVERIFY(rig.list.checking());
    QCOMPARE(rig.service->checkedCredentials.caFile, path);
    const QString address = QStringLiteral("https://db-1:9100/metrics");
    rig.service->finishCheck({{}, address, {}});
    QCOMPARE(rig.list.addresses(), QStringList{address});
    const QString key = MachineAddress::readFrom(address);
    QCOMPARE(rig.service->trusted, (QList<std::pair<QString, QString>>{{key, path}}));
    QCOMPARE(QSettings().value(QStringLiteral("machines/caFiles")).toStringList(),
             QStringList{key + u' ' + path});

    auto* again = new FakeMachineService;
    MachineList next{std::unique_ptr<MachineService>(again)};
    QCOMPARE(again->trusted, (QList<std::pair<QString, QString>>{{key, path}}));
    // Gone with its machine.
    next.remove(address);
    QCOMPARE(again->trusted.last(), (std::pair<QString, QString>{key, QString()}));
    QVERIFY(!QSettings().contains(QStringLiteral("machines/caFiles")));
}

void tst_AddMachineDialog::cleanupTestCase()
{
    DashboardWindow::deletePopups(m_window, m_window);
}

QTEST_MAIN(tst_AddMachineDialog)
#include "tst_addmachinedialog.moc"
