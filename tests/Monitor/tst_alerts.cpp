// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The alert conditions on the fake clock: when a condition starts and ends
// (hold times, the clear margin, gaps in the readings), which starts and
// ends become notifications (the 10-minute limit, the window's focus, a
// figure flapping at the threshold), and the conditions through the
// settings and a restart.

#include "AlertEngine.h"
#include "AlertNotices.h"
#include "DesktopNotifier.h"
#include "FakeClock.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// Each test builds an AlertEngine, gives it conditions made by on(), and attaches a Run that feeds
// one figure a second on its own fake clock and writes down each signal as a word. The engine
// learns the time from the feed calls, so hours of readings pass without waiting and every
// expected second can be worked out from a figure's place in the list. The Run must be attached
// before the first figure, or the early events go unrecorded. Notices are checked one step further
// by putting AlertNotices between the engine and a FakeNotifier. The last tests check the settings
// form of a condition and its kernel pressure window without feeding any figures.
AlertCondition on(AlertCondition::Kind kind, double threshold, int hold, double margin,
                  const QString& target = QString())
{
    // Starts from the kind's own defaults so that id() and any field not set here stay as the
    // program would make them.
    AlertCondition c = AlertCondition::defaultFor(kind, target);
    c.threshold = threshold;
    c.holdSeconds = hold;
    c.clearMargin = margin;
    // Set by hand because a condition that is off takes no figures and has no state, which would
    // leave a test with nothing to record.
    c.enabled = true;
    return c;
}

// What the engine said, one word an event: "start@10 held 10",
// "end@22 held 12", "notify start@10", "withdraw@22", seconds from the
// start of the run.
struct Record
{
    // Every start and end lands here, notified or not, while notices holds what would reach the
    // user. The order between the two lists is not recorded.
    QStringList events;
    QStringList notices;
};

// Ties one engine to one clock. The handlers keep this object's address and stay connected as long
// as the engine lives, so a Run has to outlive the last call that can make its engine emit, and it
// must not be copied or moved.
class Run
{
public:
    // m_start reads m_clock, which works because m_clock is declared first and members are
    // initialised in the order of declaration. Swapping the two would read a clock not yet
    // constructed.
    explicit Run(AlertEngine& engine) : m_engine(engine), m_start(m_clock.steadyNow())
    {
        QObject::connect(&engine, &AlertEngine::started, &engine,
                         [this](const AlertEvent& e) { record.events.append(word(e)); });
        QObject::connect(&engine, &AlertEngine::ended, &engine,
                         [this](const AlertEvent& e) { record.events.append(word(e)); });
        QObject::connect(&engine, &AlertEngine::notify, &engine, [this](const AlertEvent& e) {
            record.notices.append(QStringLiteral("notify ") + word(e));
        });
        // The signal carries a key and no time, so the second comes from the clock. During a feed
        // that is the second of the figure being fed, as the clock moves on only afterwards.
        QObject::connect(&engine, &AlertEngine::withdraw, &engine, [this](const QString&) {
            record.notices.append(QStringLiteral("withdraw@%1").arg(second()));
        });
    }

    // One figure a second, the first at the current second.
    void feed(const QString& id, const QList<double>& figures)
    {
        // The clock steps after each figure, so it rests one second past the last one and a
        // following feed continues without a gap or overlap: 12 figures fed from second 0 cover 0
        // to 11, and the next falls on 12.
        for (double f : figures) {
            m_engine.feed(id, f, m_clock.steadyNow());
            m_clock.pass(1s);
        }
    }
    // Leaves a gap in the readings; the engine hears of it only through the time of the next
    // figure.
    void pass(std::chrono::seconds by) { m_clock.pass(by); }

    Record record;

private:
    qint64 second() const
    {
        return std::chrono::duration_cast<std::chrono::seconds>(m_clock.steadyNow() - m_start)
            .count();
    }
    QString word(const AlertEvent& e) const
    {
        // Uses the event's own time rather than the clock's, so an event emitted later than the
        // moment it is dated shows up as such. changedConditionStartsAfresh depends on this.
        return QStringLiteral("%1@%2 held %3")
            .arg(e.started ? "start" : "end")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(e.at - m_start).count())
            .arg(e.held.count());
    }

    // Held by reference: the test owns the engine and declares it before the Run, so the engine is
    // destroyed after it.
    AlertEngine& m_engine;
    FakeClock m_clock;
    Clock::SteadyTimePoint m_start;
};

QList<double> repeated(double figure, int times)
{
    // The parentheses choose the constructor taking a count and a value; braces would choose the
    // list of elements instead.
    return QList<double>(times, figure);
}

// The desktop, as calls written down.
class FakeNotifier : public DesktopNotifier
{
public:
    // Summary and body are kept apart by a bar, so a test can tell which part of the notice a text
    // went to.
    void show(const QString& key, const QString& summary, const QString& body) override
    {
        calls.append(QStringLiteral("show %1: %2 | %3").arg(key, summary, body));
    }
    void close(const QString& key) override { calls.append(QStringLiteral("close ") + key); }
    // Plays the user's click on the notification by emitting the base class's signal.
    void click(const QString& key) { emit activated(key); }

    QStringList calls;
};

} // namespace

// Lets a QVariant hold the condition, which addColumn and QFETCH need. It has to stand outside the
// unnamed namespace and ahead of the first use as a column type.
Q_DECLARE_METATYPE(AlertCondition)

class tst_Alerts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the rows of a test by its name with _data added, so the two slots of a pair
    // have to be renamed together.
    void startsAndEnds_data();
    void startsAndEnds();
    void flappingFigureIsNotifiedOnce_data();
    void flappingFigureIsNotifiedOnce();
    void notifiesAtMostOnceInTenMinutes();
    void notNotifiedWhileTheWindowHasTheFocus();
    void noticesSayWhatHoldsAndForHowLong_data();
    void noticesSayWhatHoldsAndForHowLong();
    void changedConditionStartsAfresh();
    void conditionsSurviveARestartTheirStateDoesNot();
    void pressureIsWatchedInWholeWindowsOfTwoSeconds_data();
    void pressureIsWatchedInWholeWindowsOfTwoSeconds();
    void settingsReadOnlyWhatWasWritten_data();
    void settingsReadOnlyWhatWasWritten();
};

void tst_Alerts::startsAndEnds_data()
{
    QTest::addColumn<AlertCondition>("condition");
    QTest::addColumn<QList<double>>("figures");
    QTest::addColumn<QStringList>("events");

    const AlertCondition cpu = on(AlertCondition::Kind::Cpu, 50, 10, 10);
    // The hold is measured between readings: past since second 0, it reaches 10 s with the
    // eleventh figure, at second 10.
    QTest::newRow("held 10 s starts at the tenth second")
        << cpu << repeated(60, 15) << QStringList{"start@10 held 10"};
    QTest::newRow("9 s past is not enough")
        << cpu << repeated(60, 9) + repeated(40, 20) << QStringList();
    QTest::newRow("the threshold itself is not above") << cpu << repeated(50, 20) << QStringList();
    // The figure 45 at second 5 breaks the first stretch. The second begins at 6, and 6 + 10 gives
    // the start at 16.
    QTest::newRow("a dip starts the hold afresh")
        << cpu << repeated(60, 5) + repeated(45, 1) + repeated(60, 12)
        << QStringList{"start@16 held 10"};
    // With a threshold of 50 and a margin of 10 the condition clears only below 40, so a minute at
    // 45 doesn't end it.
    QTest::newRow("within the margin it goes on holding")
        << cpu << repeated(60, 12) + repeated(45, 60) << QStringList{"start@10 held 10"};
    // The figures drop to 39 at second 12 and stay there 10 s, so the end comes at 22. It held
    // from its start at 10, not from the first figure past the threshold, hence 12.
    QTest::newRow("below the margin for the hold time it ends")
        << cpu << repeated(60, 12) + repeated(39, 12)
        << QStringList{"start@10 held 10", "end@22 held 12"};
    // Clearing begins at 12, is broken by the 45 at second 17 and begins again at 18, so the end
    // comes at 28 and the held time is 28 - 10.
    QTest::newRow("a figure back over the margin starts the clear time afresh")
        << cpu << repeated(60, 12) + repeated(30, 5) + repeated(45, 1) + repeated(30, 12)
        << QStringList{"start@10 held 10", "end@28 held 18"};
    // The 78 lies under the threshold but not under 80 - 5, so the condition holds on; the 74 at
    // second 3 ends it at once.
    QTest::newRow("no hold: at once both ways")
        << on(AlertCondition::Kind::Memory, 80, 0, 5) << QList<double>{70, 81, 78, 74, 90}
        << QStringList{"start@1 held 0", "end@3 held 2", "start@4 held 0"};
    // Here lower is worse and the threshold itself counts: the 10 at second 1 begins the hold,
    // which is full at 3. The margin works upward, so clearing needs more than 13 degrees; 14 at
    // second 6 begins it and 8 ends it.
    QTest::newRow("temperature: within N degrees of critical")
        << on(AlertCondition::Kind::Temperature, 10, 2, 3)
        << QList<double>{12, 10, 9, 8, 11, 12, 14, 15, 16}
        << QStringList{"start@3 held 2", "end@8 held 5"};
    // The figure is itself the number of seconds without an answer, so no further hold is needed:
    // 29 is not enough and 31, at second 2, starts it.
    QTest::newRow("a machine silent for 30 s")
        << on(AlertCondition::Kind::MachineSilent, 30, 0, 0, "http://pf9:9100")
        << QList<double>{0, 29, 31, 32, 0} << QStringList{"start@2 held 0", "end@4 held 2"};
}

void tst_Alerts::startsAndEnds()
{
    QFETCH(AlertCondition, condition);
    QFETCH(QList<double>, figures);
    QFETCH(QStringList, events);
    AlertEngine engine;
    engine.setConditions({condition});
    Run run(engine);
    run.feed(condition.id(), figures);
    QCOMPARE(run.record.events, events);
    const std::optional<AlertState> state = engine.state(condition.id());
    QVERIFY(state);
    // Starts and ends alternate, beginning with a start, so an odd number of events means the last
    // start is still open.
    QCOMPARE(state->holds(), events.size() % 2 == 1);
    // The state keeps the latest figure even when it changed nothing, and has a since time exactly
    // while the condition holds.
    QCOMPARE(state->figure(), std::optional<double>(figures.constLast()));
    QCOMPARE(state->since().has_value(), state->holds());

    // Off, it takes nothing and has no state.
    condition.enabled = false;
    // A fresh engine, so that nothing left from the first run can pass for the behaviour of a
    // condition that is off.
    AlertEngine off;
    off.setConditions({condition});
    Run offRun(off);
    offRun.feed(condition.id(), figures);
    QVERIFY(offRun.record.events.isEmpty());
    QVERIFY(!off.state(condition.id()));
}

void tst_Alerts::flappingFigureIsNotifiedOnce_data()
{
    QTest::addColumn<int>("hold");
    QTest::addColumn<double>("margin");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("starts");

    // Each second over and under the threshold of 50, for 10 minutes.
    QTest::newRow("no hold, no margin: 300 starts") << 0 << 0.0 << 49.0 << 51.0 << 300;
    // The low figure of 48 stays above 50 - 5, so the first start never ends.
    QTest::newRow("no hold, inside the margin: one start") << 0 << 5.0 << 48.0 << 52.0 << 1;
    // Each stretch past the threshold is broken one second later, just as the hold would be full,
    // so there is no start at all.
    QTest::newRow("held 1 s, no margin") << 1 << 0.0 << 49.0 << 51.0 << 0;
    // The low figure of 40 is below 45 and ends the condition every other second; a margin helps
    // only against swings smaller than itself.
    QTest::newRow("a second past, a second below the margin") << 0 << 5.0 << 40.0 << 60.0 << 300;
}

void tst_Alerts::flappingFigureIsNotifiedOnce()
{
    QFETCH(int, hold);
    QFETCH(double, margin);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, starts);
    AlertEngine engine;
    const AlertCondition cpu = on(AlertCondition::Kind::Cpu, 50, hold, margin);
    engine.setConditions({cpu});
    Run run(engine);
    QList<double> figures;
    for (int s = 0; s < 600; ++s)
        figures.append(s % 2 == 0 ? high : low);
    run.feed(cpu.id(), figures);
    // The high figures fall on the even seconds from 0 to 598, which makes 300 starts where each
    // one ends again.
    QCOMPARE(run.record.events.filter(QStringLiteral("start")).size(), starts);
    const QStringList notified = run.record.notices.filter(QStringLiteral("notify"));
    // The last start, at second 598, is still inside the 10 minutes that began with the
    // notification at second 0, so one is the most there can be. Withdrawals are left out by the
    // filter.
    QCOMPARE(notified.size(), starts > 0 ? 1 : 0);
    if (starts > 0)
        QCOMPARE(notified.constFirst(), QStringLiteral("notify start@0 held 0"));
}

void tst_Alerts::notifiesAtMostOnceInTenMinutes()
{
    AlertEngine engine;
    const AlertCondition memory = on(AlertCondition::Kind::Memory, 90, 0, 0);
    engine.setConditions({memory});
    Run run(engine);
    // Past for `length` seconds, then back.
    const auto episode = [&](int length) {
        // An episode takes length + 1 seconds, the last being the figure that ends it. After
        // episode(30) the clock stands at 31, and the pass of 269 s brings it to 300.
        run.feed(memory.id(), repeated(95, length) + repeated(50, 1));
    };
    // 0 s: notified; its end 30 s later is within the limit: taken back.
    episode(30);
    // 5 min: no notification, and nothing to take back at its end.
    run.pass(269s);
    // This one runs from 300 to 360, leaving the clock at 361; the pass of 299 s then makes the
    // next start fall on 660.
    episode(60);
    // 11 min: notified again; its end 14 minutes later is notified.
    run.pass(299s);
    episode(840);
    // All three episodes are still events: the limit holds back notifications, not the condition's
    // own starts and ends.
    QCOMPARE(run.record.events,
             (QStringList{"start@0 held 0", "end@30 held 30", "start@300 held 0", "end@360 held 60",
                          "start@660 held 0", "end@1500 held 840"}));
    // The limit counts from the last notification shown, at 0, not from the unannounced start at
    // 300. The end at 1500 is 840 s after the notice at 660, so it is told rather than withdrawn.
    QCOMPARE(run.record.notices,
             (QStringList{"notify start@0 held 0", "withdraw@30", "notify start@660 held 0",
                          "notify end@1500 held 840"}));
}

void tst_Alerts::notNotifiedWhileTheWindowHasTheFocus()
{
    AlertEngine engine;
    const AlertCondition swap = on(AlertCondition::Kind::Swap, 50, 2, 0);
    engine.setConditions({swap});
    Run run(engine);
    engine.setWindowFocused(true);
    run.feed(swap.id(), repeated(60, 5) + repeated(10, 3));
    // Focus leaves the conditions themselves alone; only the notices stay empty.
    QCOMPARE(run.record.events, (QStringList{"start@2 held 2", "end@7 held 5"}));
    QVERIFY(run.record.notices.isEmpty());
    // Not counted against the limit: the next start, unfocused, is told.
    engine.setWindowFocused(false);
    // The clock stands at 8 here, so the 2 s hold is full at 10. That is only 8 s after the
    // unannounced start at 2, which would silence it if that start had counted.
    run.feed(swap.id(), repeated(60, 3));
    QCOMPARE(run.record.notices, QStringList{"notify start@10 held 2"});
    // Focused before its end: the start's notification is taken back.
    engine.setWindowFocused(true);
    run.feed(swap.id(), repeated(10, 3));
    QCOMPARE(run.record.notices, (QStringList{"notify start@10 held 2", "withdraw@13"}));
}

void tst_Alerts::noticesSayWhatHoldsAndForHowLong_data()
{
    QTest::addColumn<AlertCondition>("condition");
    QTest::addColumn<QList<double>>("figures");
    QTest::addColumn<QStringList>("calls");

    // Held from second 10 to 630, that is 620 s, which the notice gives as 10 min. The end names
    // 40 %, the threshold less the margin, since that is what the figure had to fall below.
    QTest::newRow("CPU, ten minutes and back")
        << on(AlertCondition::Kind::Cpu, 50, 10, 10) << repeated(62, 620) + repeated(35, 11)
        << QStringList{"show cpu: CPU above 50 % | 62 % for 10 s",
                       "show cpu: CPU back below 40 % | 35 %, after 10 min"};
    // 87 is below 90 - 2.5, so the condition ends after one second and its notice is closed
    // instead of being replaced.
    QTest::newRow("memory, back within the limit: closed")
        << on(AlertCondition::Kind::Memory, 90, 0, 2.5) << QList<double>{95.5, 87}
        << QStringList{"show memory: Memory above 90 % | 95.5 % for 0 s", "close memory"};
    QTest::newRow("a file system")
        << on(AlertCondition::Kind::FileSystem, 90, 0, 2, "/home") << QList<double>{91}
        << QStringList{"show filesystem:/home: File system /home above 90 % full | 91 % for 0 s"};
    QTest::newRow("the hottest sensor")
        << on(AlertCondition::Kind::Temperature, 10, 2, 3) << repeated(8, 3)
        << QStringList{"show temperature: Hottest sensor within 10 °C of critical | 8 °C from "
                       "critical for 2 s"};
    // The time in the notice comes from the figure, not the hold: 150 s without an answer reads as
    // 2 min, whole minutes rounded down. The 601 figures make the condition hold long enough for
    // its end to be told too.
    QTest::newRow("a silent machine")
        << on(AlertCondition::Kind::MachineSilent, 30, 0, 0, "pf9:9100")
        << repeated(150, 601) + QList<double>{0}
        << QStringList{"show machine:pf9:9100: pf9:9100 not answering for 30 s | no answer for "
                       "2 min",
                       "show machine:pf9:9100: pf9:9100 answering again | after 10 min"};
}

void tst_Alerts::noticesSayWhatHoldsAndForHowLong()
{
    QFETCH(AlertCondition, condition);
    QFETCH(QList<double>, figures);
    QFETCH(QStringList, calls);
    AlertEngine engine;
    engine.setConditions({condition});
    FakeNotifier notifier;
    AlertNotices notices(engine, notifier);
    // Has to watch from before the click, as a spy records only what is emitted after it is made.
    QSignalSpy wanted(&notices, &AlertNotices::windowWanted);
    Run run(engine);
    run.feed(condition.id(), figures);
    QCOMPARE(notifier.calls, calls);
    // The key of a notification is the condition's id, so a click can be played with it. It asks
    // for the window even in the row whose notice was closed.
    notifier.click(condition.id());
    QCOMPARE(wanted.size(), 1);
}

void tst_Alerts::changedConditionStartsAfresh()
{
    AlertEngine engine;
    AlertCondition cpu = on(AlertCondition::Kind::Cpu, 50, 0, 0);
    const AlertCondition io = on(AlertCondition::Kind::IoPressure, 10, 0, 0);
    engine.setConditions({cpu, io});
    Run run(engine);
    run.feed(cpu.id(), {60});
    run.feed(io.id(), {20});
    // The same list again: both still hold.
    engine.setConditions({cpu, io});
    // Setting an equal list must not reset anything, or saving unchanged settings would withdraw
    // notices and start every hold anew.
    QVERIFY(engine.state(cpu.id())->holds());
    // A new threshold: CPU ends, its notification taken back; I/O holds on.
    cpu.threshold = 70;
    engine.setConditions({cpu, io});
    // The end is dated second 0, the time of CPU's only figure, although the clock stands at 2:
    // setConditions is given no time. The withdrawal, written with the clock's second, shows 2.
    QCOMPARE(run.record.events, (QStringList{"start@0 held 0", "start@1 held 0", "end@0 held 0"}));
    QCOMPARE(run.record.notices.constLast(), QStringLiteral("withdraw@2"));
    // The changed condition still has a state, just one that doesn't hold.
    QVERIFY(!engine.state(cpu.id())->holds());
    QVERIFY(engine.state(io.id())->holds());
    // 60 was past the old threshold but is not past 70, so a fourth event would mean the old value
    // is still in use.
    run.feed(cpu.id(), {60});
    QCOMPARE(run.record.events.size(), 3);
}

void tst_Alerts::conditionsSurviveARestartTheirStateDoesNot()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("vantora.conf"));
    std::vector<AlertCondition> conditions = AlertCondition::defaults();
    for (const AlertCondition& c : conditions)
        QVERIFY2(!c.enabled, qPrintable(c.id()));
    // A fraction in the threshold, and a space and an apostrophe in the target, to show that the
    // settings file keeps them.
    conditions.push_back(on(AlertCondition::Kind::FileSystem, 85.5, 0, 2, "/home/ann's files"));
    conditions.push_back(on(AlertCondition::Kind::Cpu, 50, 10, 5));
    // Reading keeps the first of two conditions with one id. Left in, the default would displace
    // the enabled CPU condition and the sizes below would differ.
    conditions.erase(conditions.begin()); // the default CPU, off
    conditions.push_back(on(AlertCondition::Kind::MachineSilent, 30, 0, 0, "https://pf9:9100"));

    // Second from the end, because the silent machine was added after it. Another condition
    // appended above would shift this index.
    const AlertCondition cpu = conditions[conditions.size() - 2];
    Record before;
    {
        AlertEngine engine;
        engine.setConditions(conditions);
        Run run(engine);
        run.feed(cpu.id(), repeated(60, 15));
        // Copied out because the Run ends with this block.
        before = run.record;
        // Destroyed at the end of the block, which hands its changes over to the file before it is
        // opened again below.
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("alerts/conditions"), AlertCondition::toList(conditions));
    }
    QCOMPARE(before.notices, QStringList{"notify start@10 held 10"});

    const QSettings settings(file, QSettings::IniFormat);
    const std::vector<AlertCondition> read =
        AlertCondition::fromList(settings.value(QStringLiteral("alerts/conditions")));
    // Also guards the loop: a failed QCOMPARE leaves the test, so the index stays within both
    // lists.
    QCOMPARE(read.size(), conditions.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        QVERIFY2(read[i] == conditions[i], qPrintable(conditions[i].id()));

    // After the restart it waits out the whole hold again, and is notified
    // at once: the limit is not kept either.
    AlertEngine engine;
    engine.setConditions(read);
    QVERIFY(!engine.state(cpu.id())->holds());
    Run run(engine);
    // Eleven figures, seconds 0 to 10, are just enough for a hold of 10 s; any part of the old
    // hold carried over would start it sooner.
    run.feed(cpu.id(), repeated(60, 11));
    QCOMPARE(run.record.events, QStringList{"start@10 held 10"});
    QCOMPARE(run.record.notices, QStringList{"notify start@10 held 10"});
}

void tst_Alerts::pressureIsWatchedInWholeWindowsOfTwoSeconds_data()
{
    QTest::addColumn<AlertCondition>("condition");
    QTest::addColumn<qint64>("stall"); // microseconds; 0: no window
    QTest::addColumn<qint64>("window");

    const auto cpu = [](double threshold, int hold) {
        return on(AlertCondition::Kind::CpuPressure, threshold, hold, 0);
    };
    // The stall is the threshold's share of the window: 20 % of 10,000,000 microseconds is
    // 2,000,000.
    QTest::newRow("10 s, 20 %") << cpu(20, 10) << qint64(2'000'000) << qint64(10'000'000);
    QTest::newRow("no hold: the shortest") << cpu(50, 0) << qint64(1'000'000) << qint64(2'000'000);
    QTest::newRow("1 s: 2 s") << cpu(50, 1) << qint64(1'000'000) << qint64(2'000'000);
    // A hold of 3 s is rounded up to the next even number of seconds, and 25 % of 4 s is one
    // second of stall.
    QTest::newRow("3 s: 4 s") << on(AlertCondition::Kind::IoPressure, 25, 3, 0) << qint64(1'000'000)
                              << qint64(4'000'000);
    // A hold longer than 10 s is cut to a 10 s window, and the share is taken of that: 5 % gives
    // 500,000 microseconds, not 5 % of a minute.
    QTest::newRow("a minute: the longest") << on(AlertCondition::Kind::MemoryPressure, 5, 60, 0)
                                           << qint64(500'000) << qint64(10'000'000);
    // Zero per cent would come to a stall of 0, so the smallest whole microsecond is used instead.
    QTest::newRow("0 %: a microsecond") << cpu(0, 2) << qint64(1) << qint64(2'000'000);
    QTest::newRow("not a pressure")
        << on(AlertCondition::Kind::Cpu, 50, 10, 0) << qint64(0) << qint64(0);
}

void tst_Alerts::pressureIsWatchedInWholeWindowsOfTwoSeconds()
{
    QFETCH(AlertCondition, condition);
    QFETCH(qint64, stall);
    QFETCH(qint64, window);
    const auto watched = condition.pressureWindow();
    QCOMPARE(watched.has_value(), window > 0);
    // The text offered for the hold time must mention the steps of two seconds for the pressure
    // kinds and for no other.
    QCOMPARE(AlertCondition::holdLimits(condition.kind).contains(QLatin1String("multiples of 2")),
             window > 0);
    if (!watched)
        return;
    // Converted to qint64 because QCOMPARE wants both sides of one type.
    QCOMPARE(qint64(watched->stall.count()), stall);
    QCOMPARE(qint64(watched->window.count()), window);
}

void tst_Alerts::settingsReadOnlyWhatWasWritten_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<int>("hold");

    const QVariantMap cpu{
        {"kind", "cpu"}, {"threshold", 50}, {"hold", 10}, {"margin", 5}, {"enabled", true}};
    QTest::newRow("as written") << cpu << true << 50.0 << 10;
    QVariantMap texts = cpu;
    texts["threshold"] = "62.5";
    texts["hold"] = "3";
    texts["enabled"] = "true";
    QTest::newRow("numbers as text") << texts << true << 62.5 << 3;
    QVariantMap over = cpu;
    // Numbers outside the range are pulled to its nearest end, 250 to 100 and -4 to 0, while
    // values that are not numbers make the whole condition unreadable, as the next rows show.
    over["threshold"] = 250;
    over["hold"] = -4;
    QTest::newRow("brought within range") << over << true << 100.0 << 0;
    QVariantMap nan = cpu;
    nan["threshold"] = std::nan("");
    QTest::newRow("not a number") << nan << false << 0.0 << 0;
    QVariantMap words = cpu;
    words["hold"] = "long";
    QTest::newRow("a word for a number") << words << false << 0.0 << 0;
    QVariantMap unknown = cpu;
    unknown["kind"] = "gpu";
    QTest::newRow("an unknown kind") << unknown << false << 0.0 << 0;
    // The kind is known here, but without a target there is no telling which file system is meant,
    // so the map is refused.
    QVariantMap noTarget = cpu;
    noTarget["kind"] = "filesystem";
    QTest::newRow("a file system without its mount point") << noTarget << false << 0.0 << 0;
    // Where read is false the last two columns are only fillers; no check uses them.
    QTest::newRow("empty") << QVariantMap() << false << 0.0 << 0;
}

void tst_Alerts::settingsReadOnlyWhatWasWritten()
{
    QFETCH(QVariantMap, map);
    QFETCH(bool, read);
    QFETCH(double, threshold);
    QFETCH(int, hold);
    const std::optional<AlertCondition> c = AlertCondition::fromMap(map);
    QCOMPARE(c.has_value(), read);
    if (c) {
        QCOMPARE(c->threshold, threshold);
        QCOMPARE(c->holdSeconds, hold);
        // Also covers the row that stores the flag as the text "true".
        QVERIFY(c->enabled);
    }
    // In a list, the bad ones are passed over, and of two with one id the
    // first is kept.
    QVariantMap second = on(AlertCondition::Kind::Cpu, 20, 1, 1).toMap();
    // The number and the bare text are not maps and are passed over. One condition is left in
    // every row: the map's if it can be read, otherwise the second.
    const std::vector<AlertCondition> list =
        AlertCondition::fromList(QVariantList{map, second, 7, QStringLiteral("cpu")});
    QCOMPARE(list.size(), std::size_t(1));
    QCOMPARE(list.front().threshold, read ? threshold : 20.0);
}

// No GUI application is needed, since the notifications go to FakeNotifier and the window is only
// asked for by a signal.
QTEST_GUILESS_MAIN(tst_Alerts)
#include "tst_alerts.moc"
