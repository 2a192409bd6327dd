// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What every menu of the dashboard shares: where it opens, its colours, a
// long name in its button, the buttons at their titles' ends, actions under
// the choices, and what a screen reader hears of it.

#include "ContentViewChecks.h"

using namespace ContentViewChecks;
using namespace std::chrono_literals;

// Opens the dashboard's drop-down menus over fake readings and checks their geometry, colours,
// entries, keyboard handling and spoken text. Qt Test feeds a test the rows of the slot that has
// its name plus _data. The tests build a FakeMachine, then a DashboardWindow on its monitor, and
// find buttons and menus by objectName, so renaming one in the QML breaks them; only the test of
// actions builds a small QML scene of its own. Saved choices go into QSettings before the window
// is built. Opening and layout can take several turns of the event loop, so the QTRY macros wait
// for a state before anything that depends on it is read.
class tst_ChoiceMenus : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls a static initMain before it constructs the application object, which makes
    // this the place for settings that must be in force by then.
    static void initMain() { ContentViewChecks::initMain(); }

private slots:
    // Runs before every test function and every data row, and cleanup after each. Some tests write
    // choices to QSettings, which would otherwise last into the next row.
    void init() { TestSettings::forget(); }
    void cleanup() { TestSettings::forget(); }
    void theMenuStaysInTheWindowClearOfItsButton_data();
    void theMenuStaysInTheWindowClearOfItsButton();
    void aLongNameIsElidedInTheButton();
    void actionsFollowTheChoices();
    void theMenuTakesTheWindowsColours_data();
    void theMenuTakesTheWindowsColours();
    void menuButtonsSitAtTheirTitlesEnd_data();
    void menuButtonsSitAtTheirTitlesEnd();
    void everyMenuReadsAsAMenu_data();
    void everyMenuReadsAsAMenu();
};

void tst_ChoiceMenus::theMenuStaysInTheWindowClearOfItsButton_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("interfaces");
    // Whether the scroll bar must show, which is the case once the entries need more height than
    // the menu gets.
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("a few, below the button") << QSize(1100, 730) << 3 << false;
    QTest::newRow("more than the room below") << QSize(1100, 730) << 40 << true;
    QTest::newRow("a thousand in a small window") << QSize(640, 480) << 1000 << true;
}

void tst_ChoiceMenus::theMenuStaysInTheWindowClearOfItsButton()
{
    QFETCH(QSize, size);
    QFETCH(int, interfaces);
    QFETCH(bool, scrolls);
    FakeMachine m;
    // Added before the window is shown, so that the first pass of readings already has them and
    // the menu opens with its full list.
    for (int i = 0; i < interfaces; ++i)
        m.addTraffic(QStringLiteral("veth%1").arg(i), 0, 0);
    // The window gets a plain pointer to the monitor that m holds. Locals are destroyed in reverse
    // order, so m must be declared before w to outlive it.
    DashboardWindow w(m.monitor.get(), size);
    QVERIFY(w.show());
    QVERIFY(m.published(1));

    // Scrolled so that the button is in sight, as a user would have it.
    QQuickItem* button = w.one(QStringLiteral("interfaceButton"));
    auto* scroller = w.one(QStringLiteral("scroller"));
    // Measured against the scroller's content, not the window, so the figure does not depend on
    // how far the page is scrolled already.
    const double buttonTop =
        button->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF(0, 0))
            .y();
    // Puts the button half a window below the top of the view, leaving room on both sides. In a
    // window 480 high, a button at 700 gives a contentY of 460; one at 200 would give -40, which
    // is held at 0.
    scroller->setProperty("contentY", std::max(0.0, buttonTop - size.height() / 2.0));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("interfaceMenu"));
    click(w, button);
    QTRY_VERIFY(isOpen(menu));

    // The menu is a popup object, not an item, so it has no rectangle in the scene. The parent of
    // its content item is the item that is drawn, and that one can be measured.
    auto* list = menu->property("contentItem").value<QQuickItem*>();
    QQuickItem* popup = list->parentItem();
    // The popup can count as open before it is laid out, and an empty rectangle would make the
    // checks below meaningless.
    QTRY_VERIFY(popup->height() > 0);
    QVERIFY(w.settle());
    const QRectF menuRect = w.rect(popup);
    const QRectF buttonRect = w.rect(button);
    const QRectF window(QPointF(0, 0), QSizeF(size));
    QVERIFY2(window.contains(menuRect),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(menuRect.x())
                            .arg(menuRect.y())
                            .arg(menuRect.width())
                            .arg(menuRect.height())
                            .arg(list->property("cacheBuffer").toInt())));
    // The button is shrunk by half a pixel at top and bottom, so edges that touch or overlap
    // through rounding still pass. With a button from 100 to 130, a menu that starts at 129.5 is
    // clear of it and one that starts at 129 is not.
    QVERIFY(!menuRect.intersects(buttonRect.adjusted(0, 0.5, 0, -0.5)));
    // Past the room it has, the entries scroll, and a bar says so.
    QQuickItem* bar = nullptr;
    // Looks only at the list's direct child items. The pointer stays null when none has the name,
    // and the check after the loop ends the test before it is used.
    for (QQuickItem* child : list->childItems())
        if (child->objectName() == QLatin1String("choiceScrollBar"))
            bar = child;
    QVERIFY(bar);
    QCOMPARE(bar->isVisible(), scrolls);
    // Only the rows in sight are made, and those of the list's cache
    // beyond either edge, which it fills a while after it is shown.
    const int cache = list->property("cacheBuffer").toInt();
    const qsizetype made = menuEntries(menu).size();
    // Allows one row for every 16 pixels of the menu and its two cache areas, and four to spare. A
    // menu 320 high with a cache of 320 may have (320 + 640) / 16 + 4 = 64 rows, far below the
    // 1002 that a thousand interfaces would need if all were made.
    QVERIFY2(made <= int((menuRect.height() + 2 * cache) / 16) + 4,
             qPrintable(QStringLiteral("%1 made for %2 px").arg(made).arg(menuRect.height())));
    // The 2 stands for the entries "All interfaces" and "Physical interfaces only". This lower
    // bound keeps an empty list from passing the upper one.
    QVERIFY(made >= std::min(interfaces + 2, 5));

    // The keyboard reaches the last entry, which scrolls into sight.
    QTest::keyClick(&w.view, Qt::Key_End);
    // Also pins the order of the names: with 40 interfaces the last must be veth39, whereas
    // sorting them as plain text would end with veth9.
    const QString last = QStringLiteral("veth%1").arg(interfaces - 1);
    // The row may not exist until the list has scrolled near it, so its pointer is fetched only
    // after this wait.
    QTRY_VERIFY(menuEntry(menu, last));
    QQuickItem* lastEntry = menuEntry(menu, last);
    QTRY_VERIFY(holdsTheKeyboard(lastEntry));
    // Only the centre of the entry has to lie in the menu, so a row cut slightly at the edge still
    // passes. The rectangle is the one measured before the list scrolled.
    QVERIFY(menuRect.contains(w.rect(lastEntry).center()));
}

void tst_ChoiceMenus::theMenuTakesTheWindowsColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_ChoiceMenus::theMenuTakesTheWindowsColours()
{
    QFETCH(bool, dark);
    // The palette belongs to the whole application, and a failed QVERIFY returns from the function
    // at once. The guard puts the default back on every way out, so a dark palette does not reach
    // later tests.
    const auto restore = qScopeGuard([] { QGuiApplication::setPalette(QPalette()); });
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    // The desktop turns dark while the window shows.
    if (dark)
        QGuiApplication::setPalette(DesktopAppearance::darkPalette());
    // Read after the switch, so both rows compare the menu with the palette now in force.
    const QPalette palette = QGuiApplication::palette();

    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    QQuickItem* button = w.one(QStringLiteral("interfaceButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("interfaceMenu"));
    // Key events go to the item with the focus in the active window, so the window is activated
    // first and the button focused before Return is sent.
    button->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&w.view, Qt::Key_Return);
    QTRY_VERIFY(isOpen(menu));
    auto* background = menu->property("background").value<QQuickItem*>();
    QVERIFY(background);
    const QColor ground = background->property("color").value<QColor>();
    QCOMPARE(ground, palette.color(QPalette::Window));

    // Opened from the keyboard on the current choice, highlighted at 3:1 or
    // more against the menu, its text readable on the highlight.
    QTRY_VERIFY(menuEntry(menu, QStringLiteral("Physical interfaces only")));
    QQuickItem* current = menuEntry(menu, QStringLiteral("Physical interfaces only"));
    QTRY_VERIFY(current->property("highlighted").toBool());
    const QColor highlight =
        current->property("background").value<QQuickItem*>()->property("color").value<QColor>();
    QVERIFY2(Contrast::ratio(highlight, ground) >= 3.0,
             qPrintable(QString::number(Contrast::ratio(highlight, ground))));
    const QColor text =
        current->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>();
    QVERIFY(Contrast::ratio(text, highlight) >= 3.0);
    // The others on the menu's ground in the window's text colour.
    QQuickItem* other = menuEntry(menu, QStringLiteral("docker0"));
    // An entry that is not current must match the palette colour exactly, while the highlighted
    // one above only has to reach a contrast.
    QCOMPARE(other->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>(),
             palette.color(QPalette::WindowText));
}

void tst_ChoiceMenus::actionsFollowTheChoices()
{
    // A menu with actions after its choices (the machines menu's "Add a
    // machine…"): under a separator, unchecked, not checkable, and picked
    // as actions.
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({});
    QQmlComponent component(view.engine());
    // The property picked starts at -1, which no action's index can equal, so a pick that is never
    // reported shows up in the final comparison.
    component.setData(R"(
        import QtQuick
        import Vantora
        Item {
            property int picked: -1
            MenuButton {
                objectName: "button"
                text: "Machines"
                menu: ChoiceMenu {
                    objectName: "menu"
                    fixedTexts: ["This computer"]
                    names: ["a.example", "b.example"]
                    currentFixed: 0
                    actionTexts: ["Add a machine", "Remove"]
                    onActionPicked: index => parent.parent.picked = index
                }
            }
        })",
                      QUrl());
    // Declared after the view, so it is destroyed first, while the engine that made it still
    // exists.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* item = qobject_cast<QQuickItem*>(root.get());
    // Sets only the visual parent, which the item needs in order to be drawn; the unique_ptr still
    // owns it.
    item->setParentItem(view.contentItem());
    view.resize(400, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* button = item->findChild<QQuickItem*>(QStringLiteral("button"));
    auto* menu = item->findChild<QObject*>(QStringLiteral("menu"));
    QVERIFY(button && menu);
    // The function is reached by name through the meta-object, as the button's type is defined
    // outside C++.
    QMetaObject::invokeMethod(button, "openMenu");
    QTRY_VERIFY(isOpen(menu));
    // Fixed texts come first, then names, then actions, so the rows are numbered 0, 1 to 2 and 3
    // to 4. The star marks the checked entry, here the one chosen by currentFixed.
    QTRY_COMPARE(menuTexts(menu), (QStringList{"This computer*", "a.example", "b.example",
                                               "Add a machine", "Remove"}));
    QQuickItem* add = menuEntry(menu, QStringLiteral("Add a machine"));
    QVERIFY(add->property("separatorAbove").toBool());
    QVERIFY(!add->property("checkable").toBool());
    // Separators mark where a group begins: a.example opens the names and "Add a machine" the
    // actions, while b.example, in the middle of its group, has none.
    QVERIFY(!menuEntry(menu, QStringLiteral("b.example"))->property("separatorAbove").toBool());
    QVERIFY(menuEntry(menu, QStringLiteral("a.example"))->property("separatorAbove").toBool());
    // Takes a row of the whole menu, whereas actionPicked reports a place among the actions alone.
    // Row 4 less one fixed text and two names is 1, "Remove". The argument is wrapped in a
    // QVariant because that is how untyped QML parameters are passed.
    QMetaObject::invokeMethod(menu, "pick", Q_ARG(QVariant, 4));
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(item->property("picked").toInt(), 1);
}

void tst_ChoiceMenus::aLongNameIsElidedInTheButton()
{
    // A saved choice of a name far too long for the box.
    const QString name(5000, QLatin1Char('x'));
    // Both keys must be set before the window is built, so that it starts from the saved choice.
    QSettings().setValue(QStringLiteral("network/count"), QStringLiteral("interface"));
    QSettings().setValue(QStringLiteral("network/interface"), name);
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    QVERIFY(w.settle());

    QQuickItem* button = w.one(QStringLiteral("interfaceButton"));
    QQuickItem* network = w.one(QStringLiteral("networkBox"));
    const QRectF title = w.rect(w.one(QStringLiteral("title"), network));
    QVERIFY(button->property("elided").toBool());
    // At least 100 pixels from the title's left edge stay free, so a long name cannot push the
    // button across the whole heading.
    QVERIFY(w.rect(button).left() > title.left() + 100);
    QVERIFY(w.rect(button).right() <= w.rect(network).right());
    // The whole name in its tooltip and its menu entry.
    QVERIFY(button->property("text").toString().contains(name));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("interfaceMenu"));
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    // The fake machine has no interface of this name, so the saved choice is still listed, with a
    // mark that it is gone.
    QTRY_VERIFY(menuEntry(menu, name + QStringLiteral(" (gone)")));
}

void tst_ChoiceMenus::menuButtonsSitAtTheirTitlesEnd_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("text");
    // A file system saved from an earlier run, by name.
    QTest::addColumn<QString>("saved");
    // The file system button shows the one chosen, as the others do.
    QTest::newRow("file systems") << "fileSystemButton"
                                  << "diskBox"
                                  << "/" << QString();
    // The saved name and the expected text differ by the suffix "(not mounted)", which the button
    // adds for a file system that the machine does not report.
    QTest::newRow("file systems, a long mount point not mounted")
        << "fileSystemButton"
        << "diskBox"
        << "/media/someone/A rather long name for a disk, 2 TB (not mounted)"
        << "/media/someone/A rather long name for a disk, 2 TB";
    QTest::newRow("disks") << "diskActivityButton"
                           << "diskActivityBox"
                           << "All disks" << QString();
}

void tst_ChoiceMenus::menuButtonsSitAtTheirTitlesEnd()
{
    QFETCH(QString, button);
    QFETCH(QString, section);
    QFETCH(QString, text);
    QFETCH(QString, saved);
    // Left unset in the rows with no saved name, which therefore test the choice made by default.
    if (!saved.isEmpty())
        QSettings().setValue(QStringLiteral("disk/fileSystem"), saved);
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runMachineWithDisks(m, w);
    QVERIFY(w.settle());

    QQuickItem* item = w.one(button);
    QVERIFY(item && item->isVisible());
    // The button's text ends in two spaces and a small down-pointing triangle, which the rows
    // leave out.
    QCOMPARE(item->property("text").toString(), text + "  \u25BE");
    QQuickItem* box = w.one(section);
    // Searched for inside the section, since other sections have items called "title", "box" and
    // "divider" too.
    const QRectF title = w.rect(w.one(QStringLiteral("title"), box));
    const QRectF outline = w.rect(w.one(QStringLiteral("box"), box));
    const QRectF divider = w.rect(w.one(QStringLiteral("divider"), box));
    const QRectF at = w.rect(item);
    QVERIFY(at.top() >= outline.top());
    QVERIFY(at.bottom() <= divider.top());
    // The button ends exactly 8 pixels inside the outline: an outline whose right edge is at 500
    // puts the button's at 492.
    QCOMPARE(at.right(), outline.right() - 8);
    // Clear of the title, which is shortened when it is too long.
    QVERIFY2(at.left() > title.right(),
             qPrintable(QStringLiteral("%1 vs %2").arg(at.left()).arg(title.right())));
    // The middle of the title without the top 15 pixels of its item. A title from 100 to 131 gives
    // (115 + 131) / 2 = 123, so the button's centre must lie between 122 and 124.
    const double titleLine = (title.top() + 15 + title.bottom()) / 2;
    QVERIFY(std::abs(at.center().y() - titleLine) <= 1.0);
    // The long name takes room from the title, so the title must really have been cut in this row;
    // not overlapping is not enough.
    if (!saved.isEmpty())
        QVERIFY(w.one(QStringLiteral("title"), box)->property("truncated").toBool());
}

void tst_ChoiceMenus::everyMenuReadsAsAMenu_data()
{
    QTest::addColumn<bool>("disks");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("menu");
    // What a screen reader gets as the menu opens from the keyboard, then
    // at each Down.
    QTest::addColumn<QStringList>("heard");
    // Two sets of radio buttons share this menu, the time spans and the rate units, so two entries
    // are checked at once. Positions still count through all ten entries.
    QTest::newRow("the window menu")
        << false << "windowMenuButton"
        << "windowMenu"
        << QStringList{
               "Vantora menu / Last 30 seconds radio button checked, 1 of 10",
               "Vantora menu / Last 5 minutes radio button not checked, 2 of 10",
               "Vantora menu / Last 30 minutes radio button not checked, 3 of 10",
               "Vantora menu / Last 3 hours radio button not checked, 4 of 10",
               "Vantora menu / Rates in bytes per second radio button checked, 5 of 10",
               "Vantora menu / Rates in bits per second radio button not checked, 6 of 10",
               "Vantora menu / Keep history between runs check box not checked, 7 of 10",
               "Vantora menu / Alerts\u2026 menu item, 8 of 10",
               "Vantora menu / About Vantora menu item, 9 of 10",
               "Vantora menu / Quit, Ctrl+Q menu item, 10 of 10",
           };
    // The menu opens on the current choice, the second entry, so the list starts there. Down from
    // the last entry wraps round to the first, which is why "1 of 4" comes at the end.
    QTest::newRow("the interface menu")
        << false << "interfaceButton"
        << "interfaceMenu"
        << QStringList{
               "Interfaces counted menu / Physical interfaces only radio button checked, 2 of 4",
               "Interfaces counted menu / docker0 radio button not checked, 3 of 4",
               "Interfaces counted menu / enp3s0 (physical) radio button not checked, 4 of 4",
               "Interfaces counted menu / All interfaces radio button not checked, 1 of 4",
           };
    // Only the first two of three entries are listed; the test takes as many steps as there are
    // lines here.
    QTest::newRow("the file system menu")
        << true << "fileSystemButton"
        << "fileSystemButtonMenu"
        << QStringList{
               "File system shown menu / / radio button checked, 1 of 3",
               "File system shown menu / /boot radio button not checked, 2 of 3",
           };
    QTest::newRow("the disk activity menu")
        << true << "diskActivityButton"
        << "diskActivityButtonMenu"
        << QStringList{
               "Disks counted menu / All disks radio button checked, 1 of 3",
               "Disks counted menu / nvme0n1 radio button not checked, 2 of 3",
           };
}

void tst_ChoiceMenus::everyMenuReadsAsAMenu()
{
    QFETCH(bool, disks);
    QFETCH(QString, button);
    QFETCH(QString, menu);
    QFETCH(QStringList, heard);
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    if (disks)
        runMachineWithDisks(m, w);
    else
        runHostWithContainer(m, w);
    QQuickItem* opener = w.one(button);
    auto* popup = w.root()->findChild<QObject*>(menu);
    QVERIFY(opener && popup);
    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    // Accessibility is switched on for the whole application, before the menu opens so that its
    // first focus is covered. The guard switches it off again even when a check fails.
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });

    opener->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&w.view, Qt::Key_Space);
    QTRY_VERIFY(isOpen(popup));
    QStringList got;
    // The first round sends no key, so it checks the entry that has the focus on opening. Each
    // later round presses Down once.
    for (qsizetype i = 0; i < heard.size(); ++i) {
        if (i > 0)
            QTest::keyClick(&w.view, Qt::Key_Down);
        // Waits until the expected text is heard, and a mismatch ends the test here, before
        // another key is sent.
        QTRY_COMPARE(spokenMenuFocus(w.view), heard[i]);
        got.append(spokenMenuFocus(w.view));
    }
    QCOMPARE(got, heard);
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(popup));
    // Closing with Escape must give the focus back to the button, or a keyboard user would lose
    // their place on the page.
    QTRY_VERIFY(opener->hasActiveFocus());
}

// Supplies main(), which creates the application and runs the private slots. The .moc file is
// included after it because a class with Q_OBJECT defined in a .cpp file needs its generated code
// in the same file.
QTEST_MAIN(tst_ChoiceMenus)
#include "tst_choicemenus.moc"
