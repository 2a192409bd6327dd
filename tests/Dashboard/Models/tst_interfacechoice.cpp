// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The choice of the interfaces that the download and upload totals count:
// what each choice counts, on its own and through the view model on a
// monitor with fake readings; the fallback when no interface has a device
// behind it; a chosen interface that goes; and that the choice is kept in
// the settings, which are written only when the user changes it, and still
// counts when it cannot be saved.

#include "InterfaceChoice.h"
#include "MonitorRig.h"
#include "MonitorViewModel.h"
#include "OutputCapture.h"
#include "TestSettings.h"
#include "UnsavableSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

using Kind = InterfaceChoice::Kind;
using Names = QStringList;

// What a choice counts: every interface, or the names given.
std::optional<QStringList> countedBy(const NetworkFilter& filter, const Names& candidates)
{
    // No value means that the filter lets everything through, which is not the same as a list that
    // happens to hold every candidate, nor as an empty list.
    if (filter.countsAll())
        return std::nullopt;
    QStringList out;
    for (const QString& name : candidates)
        if (filter.counts(name))
            out.append(name);
    // The names keep the order of the candidates, so expected lists must be written in that order.
    return out;
}

// Lets a data row name its choice as a plain value and have it made through the same calls that
// the menu would use. The name matters only for a single interface.
void choose(InterfaceChoice& choice, Kind kind, const QString& name)
{
    switch (kind) {
    case InterfaceChoice::AllInterfaces:
        choice.chooseAll();
        break;
    case InterfaceChoice::PhysicalInterfaces:
        choice.choosePhysical();
        break;
    case InterfaceChoice::OneInterface:
        choice.chooseInterface(name);
        break;
    }
}

// The menu's entries for single interfaces, with "*" on the checked one.
QStringList entriesOf(const InterfaceChoice& choice)
{
    QStringList out = choice.entryTexts();
    // entryTexts and entryNames run side by side, so a place found by name in one is the place of
    // its text in the other. Texts cannot be searched, as they carry marks such as "(physical)".
    const auto chosen = choice.entryNames().indexOf(choice.interfaceName());
    // indexOf gives -1 for a name that is not listed, which must not be used as a place.
    if (choice.kind() == InterfaceChoice::OneInterface && chosen >= 0)
        out[chosen] += QLatin1Char('*');
    return out;
}

QString settingsFile()
{
    // Settings opened without arguments take their place from the application's names, so this is
    // the file that an InterfaceChoice writes under the test folder.
    return QSettings().fileName();
}

} // namespace

// Lets the optional list be a column of test data. It has to stand outside any namespace and ahead
// of the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(std::optional<QStringList>)

class tst_InterfaceChoice : public QObject
{
    Q_OBJECT

public:
    // Called ahead of the application object, so that even the first settings opened are those of
    // the test folder.
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    void init();
    void cleanup();
    void namesSortAsPeopleCount_data();
    void namesSortAsPeopleCount();
    void physicalInterfacesAreMarked_data();
    void physicalInterfacesAreMarked();
    void whatEachChoiceCounts_data();
    void whatEachChoiceCounts();
    void aPhysicalInterfaceThatGoesCountsUntilItsHistoryGoes();
    void viewModelAddsUpTheChosenInterfaces_data();
    void viewModelAddsUpTheChosenInterfaces();
    void theChoiceIsKeptAcrossRuns_data();
    void theChoiceIsKeptAcrossRuns();
    void settingsAreWrittenOnlyWhenTheChoiceChanges();
    void unreadableOrNoSettingsCountPhysical_data();
    void unreadableOrNoSettingsCountPhysical();
    void aChoiceThatCannotBeSavedStillCounts();
};

void tst_InterfaceChoice::init()
{
    // Each data row starts without a saved choice, hence from the default of physical interfaces.
    TestSettings::forget();
}

void tst_InterfaceChoice::cleanup()
{
    // Also clears up after the last row, so that nothing saved is left for another test program.
    TestSettings::forget();
}

// The gone column names an interface that is chosen but not listed; when empty, nothing is chosen.
void tst_InterfaceChoice::namesSortAsPeopleCount_data()
{
    QTest::addColumn<Names>("listed");
    QTest::addColumn<QString>("gone");
    QTest::addColumn<QStringList>("entries");

    // Compared letter by letter, "eth10" would come before "eth2"; here the digits are compared as
    // a number, 2 before 10.
    QTest::newRow("numbers in names") << Names{"eth10", "eth2", "eth1", "lo"} << QString()
                                      << QStringList{"eth1", "eth2", "eth10", "lo"};
    // The first number that differs decides: h1, h2, h10. Within h2 the second number does, so i9
    // comes before i10.
    QTest::newRow("several numbers in a name")
        << Names{"h2i10", "h10i1", "h2i9", "h1i100"} << QString()
        << QStringList{"h1i100", "h2i9", "h2i10", "h10i1"};
    // By number alone veth001, veth01 and veth1 are equal. A further rule must part them, more
    // zeros first and lower case before upper, or their order would hang on the order of listing.
    QTest::newRow("leading zeros and case still give one order")
        << Names{"veth01", "veth1", "Veth1", "veth001"} << QString()
        << QStringList{"veth001", "veth01", "veth1", "Veth1"};
    // The chosen eth9 is not in the listing but is still sorted as a number, between eth2 and
    // eth10.
    QTest::newRow("a gone interface takes its place among them")
        << Names{"eth10", "eth2"} << "eth9" << QStringList{"eth2", "eth9 (gone)*", "eth10"};
}

void tst_InterfaceChoice::namesSortAsPeopleCount()
{
    QFETCH(Names, listed);
    QFETCH(QString, gone);
    QFETCH(QStringList, entries);

    InterfaceChoice choice;
    // Chosen before the listing comes, so the entry marked as gone is made when the interfaces are
    // set.
    if (!gone.isEmpty())
        choice.chooseInterface(gone);
    choice.setInterfaces(listed, {});
    QCOMPARE(entriesOf(choice), entries);
    // The same order whatever order the names come in.
    std::reverse(listed.begin(), listed.end());
    // Set on the same object, so this also checks that a second listing replaces the first and
    // adds nothing twice.
    choice.setInterfaces(listed, {});
    QCOMPARE(entriesOf(choice), entries);
}

void tst_InterfaceChoice::physicalInterfacesAreMarked_data()
{
    QTest::addColumn<Names>("listed");
    QTest::addColumn<Names>("physical");
    QTest::addColumn<QStringList>("entries");

    // The physical names come in another order than the entries, since the mark goes by name and
    // not by place.
    QTest::newRow("the physical ones among others")
        << Names{"veth1", "wlan0", "eth0", "ifb0"} << Names{"wlan0", "eth0"}
        << QStringList{"eth0 (physical)", "ifb0", "veth1", "wlan0 (physical)"};
    QTest::newRow("none physical, as in a container")
        << Names{"eth0", "lo"} << Names{} << QStringList{"eth0", "lo"};
}

void tst_InterfaceChoice::physicalInterfacesAreMarked()
{
    QFETCH(Names, listed);
    QFETCH(Names, physical);
    QFETCH(QStringList, entries);

    InterfaceChoice choice;
    choice.setInterfaces(listed, physical);
    QCOMPARE(choice.entryTexts(), entries);
    // A physical interface listed again as virtual loses its mark.
    if (!physical.isEmpty()) {
        // The physical names are replaced with each listing, not added to; a mark left over from
        // the last one would show here.
        choice.setInterfaces(listed, {});
        QVERIFY(!choice.entryTexts().join(QLatin1Char(' ')).contains(QLatin1String("physical")));
    }
}

// No value in the counted column means that everything counts. The entries column carries "*" on
// the chosen interface, as entriesOf writes it.
void tst_InterfaceChoice::whatEachChoiceCounts_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Names>("listed");
    QTest::addColumn<Names>("physical");
    QTest::addColumn<std::optional<QStringList>>("counted");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("physicalFound");

    const Names host{"docker0", "enp3s0", "veth1a2b", "wg0", "wlp2s0"};
    const Names devices{"enp3s0", "wlp2s0"};
    const QStringList hostEntries{"docker0", "enp3s0 (physical)", "veth1a2b", "wg0",
                                  "wlp2s0 (physical)"};
    QTest::newRow("all") << InterfaceChoice::AllInterfaces << QString() << host << devices
                         << std::optional<QStringList>() << hostEntries << "All interfaces" << true;
    // The bridge, the veth and the tunnel are left out; only the two names with a device behind
    // them count.
    QTest::newRow("physical only")
        << InterfaceChoice::PhysicalInterfaces << QString() << host << devices
        << std::optional<QStringList>(devices) << hostEntries << "Physical interfaces" << true;
    // The kind stays physical although everything counts, and the summary tells the user so.
    // Counting nothing would leave the totals at zero.
    QTest::newRow("physical only in a container: all")
        << InterfaceChoice::PhysicalInterfaces << QString() << Names{"eth0", "veth0"} << Names()
        << std::optional<QStringList>() << QStringList{"eth0", "veth0"}
        << "All interfaces (no physical one found)" << false;
    // Before any listing there is no physical interface either, so the same fallback holds and the
    // menu has no entries.
    QTest::newRow("physical only before the first listing: all")
        << InterfaceChoice::PhysicalInterfaces << QString() << Names() << Names()
        << std::optional<QStringList>() << QStringList() << "All interfaces (no physical one found)"
        << false;
    QTest::newRow("one listed interface")
        << InterfaceChoice::OneInterface << "wg0" << host << devices
        << std::optional<QStringList>(QStringList{"wg0"})
        << QStringList{"docker0", "enp3s0 (physical)", "veth1a2b", "wg0*", "wlp2s0 (physical)"}
        << "wg0" << true;
    // A chosen interface that is gone has no fallback: the filter goes on counting usb0 alone,
    // which lists nothing else in its stead.
    QTest::newRow("a gone interface stays listed, in name order")
        << InterfaceChoice::OneInterface << "usb0" << host << devices
        << std::optional<QStringList>(QStringList{"usb0"})
        << QStringList{"docker0", "enp3s0 (physical)", "usb0 (gone)*", "veth1a2b",
                       "wg0",     "wlp2s0 (physical)"}
        << "usb0 (gone)" << true;
    // physicalFound is about the listing and not about the choice, so it is false here although a
    // single interface is chosen.
    QTest::newRow("one interface with nothing listed")
        << InterfaceChoice::OneInterface << "eth0" << Names() << Names()
        << std::optional<QStringList>(QStringList{"eth0"}) << QStringList{"eth0 (gone)*"}
        << "eth0 (gone)" << false;
}

void tst_InterfaceChoice::whatEachChoiceCounts()
{
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    QFETCH(Names, listed);
    QFETCH(Names, physical);
    QFETCH(std::optional<QStringList>, counted);
    QFETCH(QStringList, entries);
    QFETCH(QString, summary);
    QFETCH(bool, physicalFound);

    // The same whether the interfaces come before or after the choice.
    for (const bool listedFirst : {true, false}) {
        InterfaceChoice choice;
        if (listedFirst)
            choice.setInterfaces(listed, physical);
        choose(choice, kind, name);
        if (!listedFirst)
            choice.setInterfaces(listed, physical);

        QCOMPARE(choice.kind(), kind);
        QCOMPARE(choice.interfaceName(), name);
        // The chosen name is added because it may not be listed, and other0 because no row lists
        // it: a filter that counts too much shows up by it. For usb0 the candidates are the five
        // of the host, usb0 and other0, and only usb0 may come back.
        Names candidates = listed + Names{name, "other0"};
        // A listed interface that is also the chosen one would otherwise be asked about twice and
        // counted twice.
        candidates.removeDuplicates();
        QCOMPARE(countedBy(choice.filter(), candidates), counted);
        QCOMPARE(entriesOf(choice), entries);
        // One name for each entry, gone ones included, or a click in the menu could pick the wrong
        // interface.
        QCOMPARE(choice.entryNames().size(), entries.size());
        QCOMPARE(choice.summary(), summary);
        // This text is that of the physical choice in the menu, so it depends on the listing alone
        // and is the same for every kind.
        QCOMPARE(choice.physicalText(),
                 physicalFound
                     ? QStringLiteral("Physical interfaces only")
                     : QStringLiteral("Physical interfaces only (none found: counting all)"));
    }
}

// Works in three steps: traffic on the adapter, one pass without it, then passes until its history
// is dropped. The filter goes by the interfaces whose history the monitor holds, not just by those
// present now.
void tst_InterfaceChoice::aPhysicalInterfaceThatGoesCountsUntilItsHistoryGoes()
{
    // A USB adapter, the only device, next to a container's link. The
    // adapter is unplugged: its past traffic stays in the graph while the
    // monitor holds its history; then, with no device left, all count.
    MonitorRig rig;
    // Declared after the rig, so it is gone before the monitor it points to.
    MonitorViewModel view;
    view.setMonitor(rig.monitor.get());
    view.interfaceChoice()->choosePhysical();

    InterfaceCounters counters{{"usb0", {.physical = true}}, {"veth0", {}}};
    rig.reader->setNetwork(counters);
    // The first pass gives only the counters to start from; a rate needs two, so the first bar
    // comes with the next tick.
    QVERIFY(rig.start());
    counters["usb0"].rx += 500;
    counters["veth0"].rx += 7;
    rig.reader->setNetwork(counters);
    QVERIFY(rig.tick());
    // 500 from the adapter; the 7 bytes of veth0 are not in it.
    QCOMPARE(view.downloadValues(), (QList<double>{500}));

    counters.remove("usb0");
    counters["veth0"].rx += 7;
    rig.reader->setNetwork(counters);
    QVERIFY(rig.tick());
    QCOMPARE(rig.monitor->physicalInterfaces(), QStringList());
    // The new bar is 0 although veth0 received 7 more. Had the fallback set in at once, the past
    // bar would have turned from 500 to 7 as well.
    QCOMPARE(view.downloadValues(), (QList<double>{500, 0}));
    QCOMPARE(view.downloadText(), "Download: " + Vantora::humanReadableBytes(0) + "/s");
    QCOMPARE(view.interfaceChoice()->summary(), QStringLiteral("Physical interfaces"));

    // Once a full history of nothing, the adapter's series is let go.
    while (rig.monitor->networkHistory().contains("usb0")) {
        // The same 7 bytes in each pass, so that in the end the history of veth0 holds nothing but
        // 7.
        counters["veth0"].rx += 7;
        rig.reader->setNetwork(counters);
        QVERIFY(rig.tick());
        // Ends the test if the adapter's history is never dropped, where the loop would otherwise
        // run for ever.
        QVERIFY(rig.networkPasses.count() < 2 * Vantora::maxHistory);
    }
    QCOMPARE(view.interfaceChoice()->summary(),
             QStringLiteral("All interfaces (no physical one found)"));
    QCOMPARE(view.downloadText(), "Download: " + Vantora::humanReadableBytes(7) + "/s");
    // The bars are added up anew from the interfaces that count now, so no trace is left of the
    // adapter's 500.
    QCOMPARE(view.downloadValues(), QList<double>(Vantora::maxHistory, 7));
}

// rx and tx are the rates of the newest pass, rxBars the last two download bars, and top the
// highest bar, from which the scale's text is made.
void tst_InterfaceChoice::viewModelAddsUpTheChosenInterfaces_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint64>("rx");
    QTest::addColumn<quint64>("tx");
    QTest::addColumn<QList<double>>("rxBars");
    QTest::addColumn<quint64>("top");

    // The host's adapter carries a container's traffic again through a
    // bridge and a veth pair; a VPN tunnel starts in the last pass.
    QTest::newRow("all") << InterfaceChoice::AllInterfaces << QString()
                         << quint64(1000 + 900 + 900 + 50) << quint64(100 + 90 + 90 + 5)
                         << QList<double>{2800, 2850} << quint64(2850);
    // The same 1000 bytes pass the bridge and the veth again, as 900 each; counted at the adapter
    // they appear once.
    QTest::newRow("physical") << InterfaceChoice::PhysicalInterfaces << QString() << quint64(1000)
                              << quint64(100) << QList<double>{1000, 1000} << quint64(1000);
    QTest::newRow("the bridge") << InterfaceChoice::OneInterface << "docker0" << quint64(900)
                                << quint64(90) << QList<double>{900, 900} << quint64(900);
    // The tunnel has one bar only: its first sight, at zero, is where its counting starts, and the
    // 50 bytes come a pass later.
    QTest::newRow("the tunnel, newest only")
        << InterfaceChoice::OneInterface << "wg0" << quint64(50) << quint64(5) << QList<double>{50}
        << quint64(50);
    // An interface without a history gives no bars at all, a rate of zero, and no text for the
    // scale.
    QTest::newRow("an interface that is not there")
        << InterfaceChoice::OneInterface << "usb0" << quint64(0) << quint64(0) << QList<double>()
        << quint64(0);
}

void tst_InterfaceChoice::viewModelAddsUpTheChosenInterfaces()
{
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    QFETCH(quint64, rx);
    QFETCH(quint64, tx);
    QFETCH(QList<double>, rxBars);
    QFETCH(quint64, top);

    MonitorRig rig;
    MonitorViewModel view;
    view.setMonitor(rig.monitor.get());
    InterfaceCounters counters{{"enp3s0", {.physical = true}}, {"docker0", {}}, {"veth9f", {}}};
    rig.reader->setNetwork(counters);
    QVERIFY(rig.start());
    // A pass with traffic on the virtual links only. It adds a third bar, which the comparison of
    // the last two leaves out: over all interfaces the bars are 1800, 2800 and 2850.
    counters["docker0"].rx += 900;
    counters["veth9f"].rx += 900;
    rig.reader->setNetwork(counters);
    QVERIFY(rig.tick());
    // Assigning replaces the whole entry, so the physical mark has to be given again; the += lines
    // below leave it as it is.
    counters["enp3s0"] = {.rx = 1000, .tx = 100, .physical = true};
    counters["docker0"] = {.rx = 1800, .tx = 90};
    counters["veth9f"] = {.rx = 1800, .tx = 90};
    // Listed with zero counters one pass before its traffic, so that the 50 bytes are a difference
    // and not a starting point.
    counters["wg0"] = {};
    rig.reader->setNetwork(counters);
    QVERIFY(rig.tick());
    counters["wg0"] = {.rx = 50, .tx = 5};
    counters["enp3s0"].rx += 1000;
    counters["enp3s0"].tx += 100;
    counters["docker0"].rx += 900;
    counters["docker0"].tx += 90;
    counters["veth9f"].rx += 900;
    counters["veth9f"].tx += 90;
    rig.reader->setNetwork(counters);
    QVERIFY(rig.tick());

    // Chosen after the passes: what is drawn follows at once.
    choose(*view.interfaceChoice(), kind, name);
    QCOMPARE(view.downloadText(), "Download: " + Vantora::humanReadableBytes(rx) + "/s");
    QCOMPARE(view.uploadText(), "Upload: " + Vantora::humanReadableBytes(tx) + "/s");
    // Starts two from the end, or at 0 for a shorter list: three bars start at 1, and the tunnel's
    // single bar is taken whole.
    QCOMPARE(view.downloadValues().mid(std::max<qsizetype>(0, view.downloadValues().size() - 2)),
             rxBars);
    QCOMPARE(view.downloadScaleText(), top ? Vantora::humanReadableBytes(top) + "/s" : QString());
    // The monitor itself still publishes every interface.
    QCOMPARE(rig.monitor->networkStats().size(), 4);
}

void tst_InterfaceChoice::theChoiceIsKeptAcrossRuns_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("physical") << InterfaceChoice::PhysicalInterfaces << QString();
    QTest::newRow("one interface") << InterfaceChoice::OneInterface << "wlp2s0";
    // A colon is allowed in the name and must come back unchanged, not be taken for a separator in
    // the settings.
    QTest::newRow("a name with a colon") << InterfaceChoice::OneInterface << "eth0:backup";
    // Going back to all must also clear the name saved before it, as the next run expects an empty
    // one.
    QTest::newRow("back to all") << InterfaceChoice::AllInterfaces << QString();
}

void tst_InterfaceChoice::theChoiceIsKeptAcrossRuns()
{
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    {
        InterfaceChoice first;
        // Another interface is chosen first so that each row is a real change. Without it, the
        // physical row would match the default and nothing would be saved.
        first.chooseInterface(QStringLiteral("enp3s0"));
        choose(first, kind, name);
    }
    // The next run reads it, even while the interface is not listed.
    InterfaceChoice next;
    QCOMPARE(next.kind(), kind);
    QCOMPARE(next.interfaceName(), name);
}

void tst_InterfaceChoice::settingsAreWrittenOnlyWhenTheChoiceChanges()
{
    {
        // Physical only is the default: choosing it changes nothing.
        InterfaceChoice choice;
        choice.setInterfaces({"eth0"}, {"eth0"});
        choice.choosePhysical();
        // An empty name is no interface: the call is ignored, which leaves the kind as it was and
        // writes nothing.
        choice.chooseInterface(QString());
    }
    QVERIFY(!QFile::exists(settingsFile()));

    InterfaceChoice choice;
    choice.chooseAll();
    // The file is there while the choice still lives, so it is saved at the change and not when
    // the object goes.
    QVERIFY(QFile::exists(settingsFile()));
    // With the file removed, any later write would show by making it again.
    QVERIFY(QFile::remove(settingsFile()));
    // Choosing what is chosen changes nothing, so nothing is written.
    choice.chooseAll();
    // A new listing changes what is counted but not what the user chose, so it must not write
    // either.
    choice.setInterfaces({"eth0", "wlan0"}, {"eth0"});
    QVERIFY(!QFile::exists(settingsFile()));
    choice.chooseInterface(QStringLiteral("wlan0"));
    QVERIFY(QFile::exists(settingsFile()));
}

// An invalid QVariant means that the name is not written at all; one that holds a QString() is
// valid, so the key is written with an empty name.
void tst_InterfaceChoice::unreadableOrNoSettingsCountPhysical_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QVariant>("name");
    QTest::newRow("nothing saved") << QString() << QVariant();
    QTest::newRow("unknown kind") << "some" << QVariant();
    QTest::newRow("an interface without a name") << "interface" << QVariant();
    QTest::newRow("an empty name") << "interface" << QVariant(QString());
}

void tst_InterfaceChoice::unreadableOrNoSettingsCountPhysical()
{
    QFETCH(QString, count);
    QFETCH(QVariant, name);
    // A null count leaves the settings untouched, which is the case of a first run.
    if (!count.isNull()) {
        QSettings settings;
        settings.setValue(QStringLiteral("network/count"), count);
        if (name.isValid())
            settings.setValue(QStringLiteral("network/interface"), name);
    }
    // Each byte once, at the link it leaves by; all of them where no link
    // has a device behind it.
    InterfaceChoice choice;
    QCOMPARE(choice.kind(), InterfaceChoice::PhysicalInterfaces);
    // Nothing is listed yet, so the physical choice falls back to counting all until the listing
    // below.
    QVERIFY(choice.filter().countsAll());
    choice.setInterfaces({"docker0", "eth0", "veth1"}, {"eth0"});
    QCOMPARE(countedBy(choice.filter(), {"docker0", "eth0", "veth1"}), QStringList{"eth0"});
}

// Two choices are made while saving fails, then one after it is possible again. The error is kept
// in step with the last save, but told only when it changes.
void tst_InterfaceChoice::aChoiceThatCannotBeSavedStillCounts()
{
    // A folder stands where the settings file should be, so each save fails until it is cleared.
    UnsavableSettings place(UnsavableSettings::FolderForTheFile);
    const QString error = "Not saved: " + settingsFile() + " is a folder";
    // Capturing starts before the choice is made, so that the whole of what it prints is counted.
    OutputCapture err(stderr);
    QVERIFY(err.capturing());

    InterfaceChoice choice;
    QSignalSpy errors(&choice, &InterfaceChoice::saveErrorChanged);
    choice.setInterfaces({"eth0", "wlan0"}, {"eth0"});
    choice.chooseAll();
    // The choice holds in memory whether or not it reached the settings.
    QCOMPARE(choice.kind(), InterfaceChoice::AllInterfaces);
    QVERIFY(choice.filter().countsAll());
    QCOMPARE(choice.saveError(), error);
    choice.chooseInterface(QStringLiteral("wlan0"));
    QCOMPARE(choice.interfaceName(), QStringLiteral("wlan0"));
    QCOMPARE(choice.saveError(), error);
    // The second failure has the same text as the first, so the signal is not sent again and, as
    // checked below, only one line is printed.
    QCOMPARE(errors.count(), 1);
    const QString printed = QString::fromLocal8Bit(err.text());
    QCOMPARE(printed.count(QLatin1Char('\n')), 1);
    QVERIFY2(printed.contains(settingsFile() + ": " + settingsFile() + " is a folder"),
             qPrintable(printed));

    // Takes the folder away, so the next save goes through, empties the error and sends the second
    // signal.
    place.clear();
    choice.choosePhysical();
    QCOMPARE(choice.saveError(), QString());
    QCOMPARE(errors.count(), 2);
}

// Makes a QCoreApplication only, so the test needs no display; nothing in it draws.
QTEST_GUILESS_MAIN(tst_InterfaceChoice)
#include "tst_interfacechoice.moc"
