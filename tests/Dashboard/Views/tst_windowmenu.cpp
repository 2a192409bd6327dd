// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The dashboard's window menu: opened every way and giving the focus back,
// its choices (rates in bits per second among them) and what it says when
// one cannot be saved, and About and Quit.

#include "ContentViewChecks.h"
#include "UnsavableSettings.h"

#include "FigureText.h"
#include "MonitorViewModel.h"

using namespace ContentViewChecks;
using namespace std::chrono_literals;

// Drives the dashboard window mostly as a user would, with clicks and keys, over a machine whose
// readings the test sets, and checks both what the window shows and the DisplayChoices behind it.
// A test with a _data twin runs once for each row of that table. Each test builds its own
// FakeMachine and DashboardWindow, finds items by object name, opens a menu, waits until isOpen
// agrees, acts, and waits again for the closing, since neither need be done when the click
// returns. Saved settings could outlast a test, so they are forgotten before and after each run.
class tst_WindowMenu : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls a static initMain of the test class before it makes the application object,
    // the last moment for anything the application reads as it starts. Without this forward the
    // shared set-up would not run.
    static void initMain() { ContentViewChecks::initMain(); }

private slots:
    // Runs before each row of a table too, not just before each function. The texts expected start
    // from the defaults, 30 seconds and bytes per second, so a choice left by an earlier row would
    // change them.
    void init() { TestSettings::forget(); }
    // Called even when a check has failed and left the test early, so choices made through the
    // menu are not left behind for whatever runs next.
    void cleanup() { TestSettings::forget(); }
    void theWindowMenuOpensEveryWayAndGivesTheFocusBack_data();
    void theWindowMenuOpensEveryWayAndGivesTheFocusBack();
    void theWindowMenuSetsTheChoices();
    void keepingHistoryLooksLikeACheckBox_data();
    void keepingHistoryLooksLikeACheckBox();
    void theKeysMoveAsInTheSectionMenus_data();
    void theKeysMoveAsInTheSectionMenus();
    void ratesInBitsPerSecondEverywhere();
    void theWindowMenuSaysWhenAChoiceIsNotSaved();
    void aboutAndQuit();
    void theFirstSpanSaysWhatItsReadingsCover();
};

// One row for each case of the switch in the test. A way added here needs a case there as well, or
// nothing opens the menu and the wait for it runs out.
void tst_WindowMenu::theWindowMenuOpensEveryWayAndGivesTheFocusBack_data()
{
    QTest::addColumn<Opening>("opening");
    QTest::newRow("its button") << Opening::Button;
    QTest::newRow("a right-click on the background") << Opening::RightClick;
    QTest::newRow("the Menu key") << Opening::MenuKey;
    QTest::newRow("Shift+F10") << Opening::ShiftF10;
}

// Puts the focus on a known item, opens the menu, closes it with Escape and looks where the focus
// went. The variable focused holds the item that must have it in the end: the graph for the three
// ways that leave the button alone, the button itself after a click on it.
void tst_WindowMenu::theWindowMenuOpensEveryWayAndGivesTheFocusBack()
{
    QFETCH(Opening, opening);
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    QQuickItem* button = w.one(QStringLiteral("windowMenuButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
    QVERIFY(button && menu);
    // An item has the active focus only while its window is active, so the window must be in front
    // before the focus is set or any key is sent.
    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));

    // At the page's top right, in the space above the first row.
    const QRectF at = w.rect(button);
    // Each section has an outline called "box", so it is looked for inside the named section and
    // not in the whole window.
    const QRectF network =
        w.rect(w.one(QStringLiteral("box"), w.one(QStringLiteral("networkBox"))));
    QVERIFY(at.top() >= 0);
    QCOMPARE(at.right(), network.right());
    for (const char* name : {"cpuBox", "memoryBox", "diskBox", "coresBox"}) {
        const QRectF outline =
            w.rect(w.one(QStringLiteral("box"), w.one(QString::fromLatin1(name))));
        QVERIFY2(!at.intersects(outline), name);
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
             QStringLiteral("Menu"));

    // Focus on a graph; a click on the button takes it there.
    QQuickItem* focused = graphIn(w, "downloadGraph");
    focused->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(focused->hasActiveFocus());
    switch (opening) {
    case Opening::Button:
        click(w, button);
        focused = button;
        break;
    case Opening::RightClick: {
        // Between the sections, on no graph, at their left end: the
        // focused graph's tooltip stands above its box, over its newest bar.
        const QPoint gap(int(network.left()) + 20, int(network.top()) - 15);
        QTest::mouseClick(&w.view, Qt::RightButton, {}, gap);
        break;
    }
    case Opening::MenuKey:
        QTest::keyClick(&w.view, Qt::Key_Menu);
        break;
    case Opening::ShiftF10:
        QTest::keyClick(&w.view, Qt::Key_F10, Qt::ShiftModifier);
        break;
    }
    QTRY_VERIFY(isOpen(menu));
    // allTexts ends a chosen entry with an asterisk, so this list pins the defaults as well as the
    // wording and the order: the first span and bytes are on, keeping history is off. Separators
    // do not appear in it.
    QCOMPARE(allTexts(menu),
             (QStringList{"Last 30 seconds*", "Last 5 minutes", "Last 30 minutes", "Last 3 hours",
                          "Rates in bytes per second*", "Rates in bits per second",
                          "Keep history between runs", "Alerts\u2026", "About Vantora", "Quit"}));
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(menu));
    QTRY_VERIFY(focused->hasActiveFocus());
}

// Picks entries one after another in the same window and compares all three choices after each,
// then does one more pick from the keyboard.
void tst_WindowMenu::theWindowMenuSetsTheChoices()
{
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    QQuickItem* button = w.one(QStringLiteral("windowMenuButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
    auto* choices = w.root()->findChild<DisplayChoices*>();
    QVERIFY(button && menu && choices);

    // The entry to click and the whole state expected afterwards, so that a pick which disturbs
    // another choice is caught too. The span counts the span entries from 0: "Last 5 minutes" is
    // 1, "Last 3 hours" is 3.
    struct Pick
    {
        QString entry;
        int span;
        bool bits, keep;
    };
    // The rows build on one another and cannot be reordered by themselves. The history entry is a
    // toggle, turned on by the second row and off again by the fifth, while a span or a unit
    // replaces the one before.
    const QList<Pick> picks{
        {"Last 3 hours", 3, false, false},
        {"Keep history between runs", 3, false, true},
        {"Rates in bits per second", 3, true, true},
        {"Last 5 minutes", 1, true, true},
        {"Keep history between runs", 1, true, false},
        {"Rates in bytes per second", 1, false, false},
    };
    for (const Pick& pick : picks) {
        click(w, button);
        QTRY_VERIFY(isOpen(menu));
        click(w, entryOf(menu, pick.entry));
        QTRY_VERIFY(!isOpen(menu));
        QCOMPARE(choices->span(), pick.span);
        QCOMPARE(choices->bitsPerSecond(), pick.bits);
        QCOMPARE(choices->keepHistory(), pick.keep);
        // One mark for the span, one for the unit, and a third while history is kept. Two spans
        // marked at once would make the count one too high.
        QCOMPARE(allTexts(menu).filter(QStringLiteral("*")).size(), pick.keep ? 3 : 2);
    }

    // From the keyboard the menu opens on the span chosen: one step down
    // picks the next.
    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    QTest::keyClick(&w.view, Qt::Key_Menu);
    QTRY_VERIFY(isOpen(menu));
    // The last pick left the span at 1, so the menu opens on "Last 5 minutes", and Down with
    // Return takes "Last 30 minutes", which is 2. Had it opened on the first entry, the same keys
    // would give 1.
    QTest::keyClick(&w.view, Qt::Key_Down);
    QTest::keyClick(&w.view, Qt::Key_Return);
    QTRY_VERIFY(!isOpen(menu));
    QCOMPARE(choices->span(), 2);
}

// Light and dark, with and without high contrast, each with the setting off and on: eight rows,
// since the box has to stand out under every pairing. The state is part of the row's name so that
// a failure tells which one it was.
void tst_WindowMenu::keepingHistoryLooksLikeACheckBox_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("highContrast");
    QTest::addColumn<bool>("keep");
    for (const bool keep : {false, true}) {
        const char* state = keep ? ", on" : ", off";
        QTest::newRow(qPrintable(QStringLiteral("light") + state)) << false << false << keep;
        QTest::newRow(qPrintable(QStringLiteral("dark") + state)) << true << false << keep;
        QTest::newRow(qPrintable(QStringLiteral("high contrast") + state)) << false << true << keep;
        QTest::newRow(qPrintable(QStringLiteral("high contrast, dark") + state))
            << true << true << keep;
    }
}

// Finds the box in the open menu, then measures the contrast between pixels of the window's
// picture. The colours set on the items would not do, as the menu showing through the box changes
// what is seen.
void tst_WindowMenu::keepingHistoryLooksLikeACheckBox()
{
    QFETCH(bool, dark);
    QFETCH(bool, highContrast);
    QFETCH(bool, keep);
    // Made before the palette is touched, so a check that fails and returns early still undoes it.
    // A default QPalette gives the application its own palette back.
    const auto restore = qScopeGuard([] { QGuiApplication::setPalette(QPalette()); });
    if (dark)
        QGuiApplication::setPalette(DesktopAppearance::darkPalette());
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    // Taken from the engine that runs this window's QML, as that is the instance the items there
    // read. A DesktopContrast made here would not reach them.
    w.view.engine()
        ->singletonInstance<DesktopContrast*>(qmlTypeId("Vantora", 1, 0, "DesktopContrast"))
        ->setHigh(highContrast);
    auto* choices = w.root()->findChild<DisplayChoices*>();
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
    QVERIFY(choices && menu);
    choices->setKeepHistory(keep);

    click(w, w.one(QStringLiteral("windowMenuButton")));
    QTRY_VERIFY(isOpen(menu));
    // Null when the entry is missing or has no box. The plain choices below may have none or a
    // hidden one, while the history entry must have one that is visible.
    const auto boxOf = [&](const QString& text) {
        QQuickItem* entry = entryOf(menu, text);
        return entry ? entry->findChild<QQuickItem*>(QStringLiteral("entryBox")) : nullptr;
    };
    // The choices among entries keep their plain marks.
    for (const QString& text : {QStringLiteral("Last 30 seconds"), QStringLiteral("Last 5 minutes"),
                                QStringLiteral("Rates in bits per second")}) {
        QQuickItem* box = boxOf(text);
        QVERIFY2(!box || !box->isVisible(), qPrintable(text));
    }
    // The setting's box shows whether on or off, its edge standing out from
    // the menu showing through it.
    QQuickItem* box = boxOf(QStringLiteral("Keep history between runs"));
    QVERIFY(box && box->isVisible());
    // Square and at least 8 wide, so an item that has shrunk to nothing does not count as a check
    // box.
    QVERIFY(box->width() >= 8 && box->height() == box->width());
    QVERIFY(entryOf(menu, QStringLiteral("Keep history between runs"))->property("checked") ==
            keep);
    const QImage picture = w.view.grabWindow();
    // The picture is in device pixels, the items in logical ones. At a ratio of 2 the scene point
    // (30, 40) is the pixel (60, 80).
    const qreal ratio = picture.devicePixelRatio();
    const auto pixel = [&](QPointF at) {
        const QPointF scene = box->mapToScene(at) * ratio;
        return picture.pixelColor(int(scene.x()), int(scene.y()));
    };
    // The border is an object of its own, so its width is read through it. Both samples hang on
    // that width: with an edge of 1 the rim is taken at x = 0.5, in the middle of the line, and
    // the inside at x = 2, just past it.
    const qreal edge = box->property("border").value<QObject*>()->property("width").toReal();
    const QColor rim = pixel({edge / 2, box->height() / 2});
    const QColor inside = pixel({edge + 1, box->height() / 4});
    QVERIFY2(Contrast::ratio(rim, inside) >= 3.0, qPrintable(rim.name() + " on " + inside.name()));
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(menu));
}

// The rows walk the entries in this order: four spans, two units, the history setting, Alerts,
// About and Quit. A new entry or separator changes where the counted key presses end.
void tst_WindowMenu::theKeysMoveAsInTheSectionMenus_data()
{
    QTest::addColumn<Opening>("opening");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("entry");
    // From the Menu key the menu starts on the span chosen, the first entry;
    // from a click on its button, on none.
    const auto key = Opening::MenuKey;
    // Within this function click means the way of opening and hides the helper of that name.
    // Nothing is clicked here.
    const auto click = Opening::Button;
    QTest::newRow("Up at the top goes round to the bottom")
        << key << QList<int>{Qt::Key_Up} << "Quit";
    QTest::newRow("Down at the bottom goes round to the top")
        << key << QList<int>{Qt::Key_Up, Qt::Key_Down} << "Last 30 seconds";
    QTest::newRow("End") << key << QList<int>{Qt::Key_End} << "Quit";
    QTest::newRow("Home") << key << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Home}
                          << "Last 30 seconds";
    // Three steps down from the first span reach "Last 3 hours". The fourth must land on the first
    // unit and not stop on the line between them.
    QTest::newRow("Down passes over a separator")
        << key << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}
        << "Rates in bytes per second";
    // From Quit, three steps up go by About and Alerts to the history setting. The hidden note and
    // the separator must not use up a step.
    QTest::newRow("Up passes over the note's place and a separator")
        << key << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}
        << "Keep history between runs";
    // The whole menu is one page, so Page Down goes to the last entry and Page Up back to the
    // first.
    QTest::newRow("Page Down in a menu that fits") << key << QList<int>{Qt::Key_PageDown} << "Quit";
    QTest::newRow("Page Up after it")
        << key << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp} << "Last 30 seconds";
    // With no entry highlighted, Down comes in from the top and Up from the bottom.
    QTest::newRow("Down on no entry") << click << QList<int>{Qt::Key_Down} << "Last 30 seconds";
    QTest::newRow("Up on no entry") << click << QList<int>{Qt::Key_Up} << "Quit";
    QTest::newRow("End on no entry") << click << QList<int>{Qt::Key_End} << "Quit";
}

// Opens the menu, sends the row's keys and then asks for the same entry in three ways: the
// keyboard focus, the highlight and what a screen reader is told must agree.
void tst_WindowMenu::theKeysMoveAsInTheSectionMenus()
{
    QFETCH(Opening, opening);
    QFETCH(QList<int>, keys);
    QFETCH(QString, entry);
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    QQuickItem* button = w.one(QStringLiteral("windowMenuButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
    QVERIFY(button && menu);
    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    // A screen reader listens.
    QAccessible::setActive(true);
    // The accessibility switch holds for the whole process, so it is turned off again even when a
    // check returns early.
    const auto quiet = qScopeGuard([] { QAccessible::setActive(false); });

    if (opening == Opening::Button)
        click(w, button);
    else
        QTest::keyClick(&w.view, Qt::Key_Menu);
    QTRY_VERIFY(isOpen(menu));
    // The keys go out with no wait between them, so each must act on the entry the one before it
    // reached. The wait further down is for the last.
    for (int key : keys)
        QTest::keyClick(&w.view, Qt::Key(key));
    QQuickItem* reached = entryOf(menu, entry);
    QVERIFY(reached);
    QTRY_VERIFY(holdsTheKeyboard(reached));
    QVERIFY(reached->property("highlighted").toBool());
    // Exactly one entry may be highlighted. One left behind by an earlier key would show two at
    // once.
    for (QQuickItem* other : allEntries(menu))
        QVERIFY2(other == reached || !other->property("highlighted").toBool(),
                 qPrintable(other->property("text").toString()));
    QVERIFY(spokenMenuFocus(w.view).startsWith("Vantora menu / " + entry));
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(menu));
}

// Sets the unit on DisplayChoices directly, leaving the menu out, and follows it through the
// texts, the graph's scale, the spoken description and the tooltip, across a new pass and back to
// bytes.
void tst_WindowMenu::ratesInBitsPerSecondEverywhere()
{
    FakeMachine m;
    m.setLoads({0});
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    // A screen reader listens.
    QAccessible::setActive(true);
    auto* choices = w.root()->findChild<DisplayChoices*>();
    QVERIFY(choices);
    QQuickItem* download = graphIn(w, "downloadGraph");
    // Queried anew at each call, so that the retrying comparison below sees the description as it
    // changes.
    auto description = [&] {
        return QAccessible::queryAccessibleInterface(download)->text(QAccessible::Description);
    };
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(1000) + "/s");

    choices->setBitsPerSecond(true);
    // 1000 bytes a second are 8000 bits, and the prefixes go by thousands, hence 8.00 kbit/s. The
    // upload's 100 bytes make 800 bits, too few for a prefix, and are written without decimals. No
    // pass lies in between: the change of unit alone must rewrite the texts.
    QCOMPARE(w.text(QStringLiteral("downloadText")), QStringLiteral("Download: 8.00 kbit/s"));
    QCOMPARE(w.text(QStringLiteral("uploadText")), QStringLiteral("Upload: 800 bit/s"));
    QCOMPARE(w.text(QStringLiteral("scale"), w.one(QStringLiteral("downloadGraph"))),
             QStringLiteral("8.00 kbit/s"));
    QTRY_COMPARE(
        description(),
        QStringLiteral("Download, last reading, now 8.00 kbit/s download, peak 8.00 kbit/s "
                       "download"));
    // The last bar is the newest reading, which is why its tooltip ends in "now". The pointer goes
    // to the bar's centre, mapped from the graph to the window.
    const QRectF bar = barsOf(w, download).constLast();
    QTest::mouseMove(&w.view, download->mapToScene(bar.center()).toPoint());
    // Waits for the tooltip to exist first, as the next check reads through the pointer it finds.
    QTRY_VERIFY(download->findChild<QObject*>(QStringLiteral("barTip")));
    QTRY_COMPARE(download->findChild<QObject*>(QStringLiteral("barTip"))->property("text"),
                 QVariant(QStringLiteral("8.00 kbit/s download · now")));

    // The next pass follows the unit; the percentages keep theirs.
    m.reader->setNetwork({{"enp3s0", {.rx = 1125, .tx = 100, .physical = true}},
                          {"docker0", {.rx = 500, .tx = 50}}});
    m.setLoads({12.5});
    QVERIFY(m.tick());
    QCOMPARE(w.text(QStringLiteral("downloadText")), QStringLiteral("Download: 1.00 kbit/s"));
    QCOMPARE(w.text(QStringLiteral("text"), w.one(QStringLiteral("cpuBox"))),
             QStringLiteral("Usage: 12.50%"));

    choices->setBitsPerSecond(false);
    QCOMPARE(w.text(QStringLiteral("downloadText")), "Download: " + H(125) + "/s");
    // The text shows the newest rate, 125 bytes, but the scale follows the highest bar still in
    // the graph, the 1000 of the earlier reading.
    QCOMPARE(w.text(QStringLiteral("scale"), w.one(QStringLiteral("downloadGraph"))),
             H(1000) + "/s");
    QAccessible::setActive(false);
}

// Makes a choice in the interface menu and then one in the window menu while saving is impossible.
// Both must take effect, and the window menu must give the reason.
void tst_WindowMenu::theWindowMenuSaysWhenAChoiceIsNotSaved()
{
    // Declared ahead of the machine and the window, so it is destroyed after them and saving stays
    // impossible for as long as the window lives.
    UnsavableSettings place(UnsavableSettings::FileInThePath);
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    runHostWithContainer(m, w);
    QQuickItem* button = w.one(QStringLiteral("windowMenuButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
    auto* interfaceMenu = w.root()->findChild<QObject*>(QStringLiteral("interfaceMenu"));
    auto* note = w.root()->findChild<QQuickItem*>(QStringLiteral("saveNote"));
    QVERIFY(button && menu && interfaceMenu && note);

    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    QVERIFY(!note->isVisible());
    // Being hidden is not enough, as the note's holder could still leave a gap among the entries.
    // Its height must be nothing until a save has failed.
    QCOMPARE(note->parentItem()->height(), 0.0);
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(menu));

    // The choice of interfaces and the rate unit both hold all the same.
    click(w, w.one(QStringLiteral("interfaceButton")));
    QTRY_VERIFY(isOpen(interfaceMenu));
    click(w, entryOf(interfaceMenu, QStringLiteral("docker0")));
    QTRY_VERIFY(!isOpen(interfaceMenu));
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    const QString error = "Not saved: " + place.root() + "/blocker is not a folder";
    // The choice that failed was made in the interface menu. Its error is already here before
    // anything is picked in this one.
    QCOMPARE(note->property("text").toString(), error);
    click(w, entryOf(menu, QStringLiteral("Rates in bits per second")));
    QTRY_VERIFY(!isOpen(menu));
    // docker0's 500 bytes a second are 4000 bits, so this one figure shows that both unsaved
    // choices hold. With enp3s0 still chosen it would read 8.00 kbit/s.
    QCOMPARE(w.text(QStringLiteral("downloadText")), QStringLiteral("Download: 4.00 kbit/s"));

    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    QCOMPARE(note->property("text").toString(), error);
    QVERIFY(note->isVisible());
    // Under the choices, inside the menu, and not in the keyboard's way.
    const QRectF noteAt = w.rect(note);
    QVERIFY(noteAt.top() >=
            w.rect(entryOf(menu, QStringLiteral("Keep history between runs"))).bottom());
    QVERIFY(noteAt.bottom() <= w.rect(entryOf(menu, QStringLiteral("About Vantora"))).top());
    QVERIFY(!note->activeFocusOnTab());
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(menu));
}

// Opens the About box three times, from the button and twice from a graph, and checks its texts,
// what is spoken and where the focus returns. Quit comes last.
void tst_WindowMenu::aboutAndQuit()
{
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    QQuickItem* button = w.one(QStringLiteral("windowMenuButton"));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
    QVERIFY(button && menu);
    // Made only when asked for.
    QVERIFY(!w.root()->findChild<QObject*>(QStringLiteral("aboutBox")));
    w.view.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    // A screen reader listens.
    QAccessible::setActive(true);

    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    click(w, entryOf(menu, QStringLiteral("About Vantora")));
    QObject* about = nullptr;
    // Assigned within the condition, so the search is made again at each try until the box exists.
    // The pointers to the box and its Close button serve the later openings too, so closing must
    // hide the box and not destroy it.
    QTRY_VERIFY((about = w.root()->findChild<QObject*>(QStringLiteral("aboutBox"))));
    QTRY_VERIFY(isOpen(about));
    const auto textOf = [&](const char* name) {
        auto* item = about->findChild<QQuickItem*>(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    };
    QCOMPARE(textOf("aboutName"), "Vantora " + AppInfo::version());
    // Three numbers and nothing else: 1.2.3 passes, 1.2 and 1.2.3-rc1 do not.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                .match(AppInfo::version())
                .hasMatch());
    QCOMPARE(textOf("aboutSummary"),
             QStringLiteral("Live CPU, memory, disk and network use in one window"));
    const QString description = textOf("aboutDescription");
    for (const char* part : {"CPU", "memory", "file systems", "network", "swap", "disk activity",
                             "pressure", "node_exporter", "Prometheus"})
        QVERIFY2(description.contains(QString::fromLatin1(part)), part);
    QCOMPARE(textOf("aboutLicence"),
             QStringLiteral("Licence: GPL-3.0-or-later (GNU General Public License, version 3 or "
                            "any later version)"));
    QCOMPARE(textOf("aboutAppId"), QStringLiteral("Application id: io.github.vantora.Vantora"));

    // The focus starts on Close, which a screen reader hears with the
    // box's whole text, not its name alone.
    auto* close = about->findChild<QQuickItem*>(QStringLiteral("aboutClose"));
    QVERIFY(close);
    QTRY_VERIFY(close->hasActiveFocus());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(close);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Close"));
    const QString heard = spoken->text(QAccessible::Description);
    for (const char* name : {"aboutName", "aboutSummary", "aboutDescription", "aboutLicence",
                             "aboutWarranty", "aboutAppId"})
        QVERIFY2(heard.contains(textOf(name)), name);

    // Escape closes it; the focus goes back to the menu's button.
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(about));
    QTRY_VERIFY(button->hasActiveFocus());

    // Opened with the focus on a graph, the box gives the focus back to the
    // graph, through the menu; Space on Close does as Escape does.
    QQuickItem* graph = graphIn(w, "downloadGraph");
    graph->forceActiveFocus(Qt::TabFocusReason);
    // With the key the focus goes from the graph to the menu and on to the box, without the
    // button. The box must hand it back to the graph and not to the menu entry, which is gone by
    // then.
    QTest::keyClick(&w.view, Qt::Key_Menu);
    QTRY_VERIFY(isOpen(menu));
    click(w, entryOf(menu, QStringLiteral("About Vantora")));
    QTRY_VERIFY(isOpen(about));
    QTRY_VERIFY(close->hasActiveFocus());
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(about));
    QTRY_VERIFY(graph->hasActiveFocus());
    QTest::keyClick(&w.view, Qt::Key_Menu);
    QTRY_VERIFY(isOpen(menu));
    click(w, entryOf(menu, QStringLiteral("About Vantora")));
    QTRY_VERIFY(isOpen(about));
    QTRY_VERIFY(close->hasActiveFocus());
    QTest::keyClick(&w.view, Qt::Key_Space);
    QTRY_VERIFY(!isOpen(about));
    QTRY_VERIFY(graph->hasActiveFocus());
    QAccessible::setActive(false);

    // Qt.quit() in QML raises this signal on the engine. The spy has to be in place before the
    // click, and the count must be exactly one.
    QSignalSpy quit(w.view.engine(), &QQmlEngine::quit);
    click(w, button);
    QTRY_VERIFY(isOpen(menu));
    click(w, entryOf(menu, QStringLiteral("Quit")));
    QTRY_COMPARE(quit.count(), 1);
}

void tst_WindowMenu::theFirstSpanSaysWhatItsReadingsCover()
{
    // A machine read every 5 s (a Prometheus server's scrapes): a bar a
    // reading, so the 30 bars cover 2.5 minutes, and the menu says so; the
    // bars' ages are their readings'.
    FakeMachine m;
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    for (int pass = 0; pass < 6; ++pass) {
        m.setLoads({20});
        QVERIFY(m.passAfter(5000ms));
    }
    auto* view = w.root()->findChild<MonitorViewModel*>();
    QVERIFY(view);
    const QList<double> times = view->cpuTimes();
    // Enough readings for the age to span several passes, and not just one gap.
    QVERIFY(times.size() >= 5);
    // The times run from the oldest to the newest, and n readings have n - 1 gaps: six of them
    // would span 5 times 5, or 25 seconds.
    QCOMPARE(FigureText::readingAge(times.first(), times.last()), 5 * int(times.size() - 1));
    auto* menu = w.root()->findChild<QObject*>(QStringLiteral("windowMenu"));
    QVERIFY(menu);
    QTest::keyClick(&w.view, Qt::Key_Menu);
    QTRY_VERIFY(isOpen(menu));
    // The wording takes the place of "Last 30 seconds" on the same first entry, which is still the
    // one chosen.
    QCOMPARE(allTexts(menu).first(), QStringLiteral("Last 2.5 minutes (a bar every 5 s)*"));
    QTest::keyClick(&w.view, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(menu));
}

QTEST_MAIN(tst_WindowMenu)
#include "tst_windowmenu.moc"
