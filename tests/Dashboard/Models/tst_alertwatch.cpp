// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The alert conditions at work in the window, on a monitor of fake
// readings and a fake clock: all off until turned on; what a change may
// hold; conditions kept in the settings between runs, their state not; a
// box's mark while a condition holds, and its end; the machine shown that
// stops answering; and the whole way from the monitor's figures to the
// desktop, on a private session bus whose stand-in server records each
// notification: one for a start and one for its end while the window is
// not focused, none while it is, and a click that asks for the window.

#include "AlertWatch.h"
#include "FakeHardware.h"
#include "FakeMachine.h"
#include "FakeMachineService.h"
#include "MachineList.h"
#include "MonitorRig.h"
#include "PrivateBus.h"
#include "TestSettings.h"

#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr quint64 gib = 1024ull * 1024 * 1024;

QVariantMap conditionOf(const AlertWatch& watch, const QString& id)
{
    for (const QVariant& c : watch.conditions())
        if (c.toMap().value(QStringLiteral("id")).toString() == id)
            return c.toMap();
    return {};
}

} // namespace

class tst_AlertWatch : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSettings::useTestFolder(); }

private slots:
    void initTestCase()
    {
        // The whole process's session bus is this one: set before
        // anything asks for it.
        QVERIFY(m_bus.start(true));
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address.toUtf8());
    }
    void init() { TestSettings::forget(); }

    void offUntilTurnedOn()
    {
        AlertWatch watch;
        QVERIFY(!watch.conditions().isEmpty());
        for (const QVariant& c : watch.conditions())
            QVERIFY2(!c.toMap().value(QStringLiteral("enabled")).toBool(),
                     qPrintable(c.toMap().value(QStringLiteral("id")).toString()));
        // Nothing is written until the user changes something.
        QVERIFY(!QFile::exists(TestSettings::fileName()));
    }

    void changesRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<int>("hold");
        QTest::addColumn<double>("margin");
        QTest::addColumn<bool>("taken");
        QTest::newRow("cpu as given") << "cpu" << 80.0 << 5 << 10.0 << true;
        QTest::newRow("cpu at 100 %") << "cpu" << 100.0 << 5 << 10.0 << false;
        QTest::newRow("cpu at 0 %") << "cpu" << 0.0 << 5 << 10.0 << false;
        QTest::newRow("margin past threshold") << "memory" << 20.0 << 5 << 30.0 << false;
        QTest::newRow("negative margin") << "memory" << 20.0 << 5 << -1.0 << false;
        QTest::newRow("negative hold") << "swap" << 50.0 << -1 << 5.0 << false;
        QTest::newRow("hold past a day") << "swap" << 50.0 << 86401 << 5.0 << false;
        QTest::newRow("no number") << "swap" << qQNaN() << 5 << 5.0 << false;
        QTest::newRow("pressure over 2 s") << "cpu-pressure" << 20.0 << 2 << 5.0 << true;
        QTest::newRow("pressure over 1 s") << "cpu-pressure" << 20.0 << 1 << 5.0 << false;
        QTest::newRow("pressure over 12 s") << "io-pressure" << 20.0 << 12 << 5.0 << false;
        QTest::newRow("temperature at critical") << "temperature" << 0.0 << 5 << 3.0 << true;
        QTest::newRow("temperature far off") << "temperature" << 150.0 << 5 << 3.0 << false;
        QTest::newRow("unknown") << "nothing" << 50.0 << 5 << 5.0 << false;
    }
    void changesRefused()
    {
        QFETCH(QString, id);
        QFETCH(double, threshold);
        QFETCH(int, hold);
        QFETCH(double, margin);
        QFETCH(bool, taken);
        AlertWatch watch;
        const QVariantMap before = conditionOf(watch, id);
        const QString problem = watch.change(id, threshold, hold, margin, true);
        QCOMPARE(problem.isEmpty(), taken);
        const QVariantMap after = conditionOf(watch, id);
        if (taken) {
            QCOMPARE(after.value(QStringLiteral("threshold")).toDouble(), threshold);
            QCOMPARE(after.value(QStringLiteral("enabled")).toBool(), true);
        } else {
            QCOMPARE(after, before);
        }
    }

    // Conditions survive a restart, with the file systems added; their
    // state does not: a condition that held is not marked in the next run.
    void keptBetweenRuns()
    {
        FakeMachine machine;
        machine.setMemory(10 * gib, gib / 2);
        {
            AlertWatch watch;
            QVERIFY(watch.change(QStringLiteral("memory"), 80, 2, 5, true).isEmpty());
            const QString fs = watch.addFileSystem(QStringLiteral("/home"));
            QVERIFY(watch.change(fs, 70, 0, 2, false).isEmpty());
            watch.setMonitor(machine.monitor.get());
            watch.setWindowFocused(true);
            QVERIFY(machine.start());
            for (int i = 0; i < 3; ++i)
                QVERIFY(machine.tick());
            QVERIFY(watch.marks().contains(QStringLiteral("memory")));
        }
        AlertWatch again;
        const QVariantMap memory = conditionOf(again, QStringLiteral("memory"));
        QCOMPARE(memory.value(QStringLiteral("threshold")).toDouble(), 80.0);
        QCOMPARE(memory.value(QStringLiteral("hold")).toInt(), 2);
        QCOMPARE(memory.value(QStringLiteral("margin")).toDouble(), 5.0);
        QCOMPARE(memory.value(QStringLiteral("enabled")).toBool(), true);
        const QVariantMap fs =
            conditionOf(again, AlertWatch::fileSystemId(QStringLiteral("/home")));
        QCOMPARE(fs.value(QStringLiteral("threshold")).toDouble(), 70.0);
        QCOMPARE(fs.value(QStringLiteral("enabled")).toBool(), false);
        QVERIFY(again.marks().isEmpty());

        again.remove(AlertWatch::fileSystemId(QStringLiteral("/home")));
        AlertWatch third;
        QVERIFY(conditionOf(third, AlertWatch::fileSystemId(QStringLiteral("/home"))).isEmpty());
        // What is always there cannot be removed.
        third.remove(QStringLiteral("cpu"));
        QVERIFY(!conditionOf(third, QStringLiteral("cpu")).isEmpty());
    }

    // The mark comes once the figure has held past the threshold for the
    // hold, on the monitor's clock, and goes once it has been back past
    // the margin for as long; a figure at the threshold between does not
    // end it.
    void markWhileHeld_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("mark");
        QTest::newRow("memory") << "memory"
                                << "above 90 % for 3 s";
        QTest::newRow("file system shown") << "filesystem:/"
                                           << "above 90 % full for 3 s";
        QTest::newRow("swap") << "swap"
                              << "above 90 % for 3 s";
    }
    void markWhileHeld()
    {
        QFETCH(QString, id);
        QFETCH(QString, mark);
        FakeMachine machine;
        auto full = [&](quint64 tenthsFree) {
            machine.setMemory(100 * gib, tenthsFree * gib / 10);
            machine.setDisk(100 * gib, tenthsFree * gib / 10);
            machine.setSwap(100 * gib, tenthsFree * gib / 10);
        };
        full(50); // 95 % in use
        AlertWatch watch;
        if (id.startsWith(QLatin1String("filesystem:")))
            QCOMPARE(watch.addFileSystem(QStringLiteral("/")), id);
        QVERIFY(watch.change(id, 90, 3, 5, true).isEmpty());
        watch.setWindowFocused(true);
        watch.setMonitor(machine.monitor.get());
        QSignalSpy marks(&watch, &AlertWatch::marksChanged);
        QVERIFY(machine.start());
        QVERIFY(machine.tick());
        QVERIFY(machine.tick());
        QVERIFY(watch.marks().isEmpty());
        QVERIFY(machine.tick());
        QCOMPARE(watch.marks().value(id).toString(), mark);
        full(900); // 91 %: held yet
        QVERIFY(machine.tick());
        full(120); // 88 %: under the threshold, not past the margin
        for (int i = 0; i < 4; ++i)
            QVERIFY(machine.tick());
        QVERIFY(watch.marks().contains(id));
        full(2000); // 80 %
        for (int i = 0; i < 3; ++i)
            QVERIFY(machine.tick());
        QVERIFY(watch.marks().contains(id));
        QVERIFY(machine.tick());
        QVERIFY(watch.marks().isEmpty());
        QCOMPARE(marks.count(), 2);
    }

    // The sensor nearest its critical value is watched, not the hottest by
    // degrees alone, and never one whose value cannot be true.
    void temperatureNearItsCritical()
    {
        const auto sensor = [](const char* label, qint64 millidegrees,
                               std::optional<qint64> critical) {
            TemperatureSensor s;
            s.chip = QStringLiteral("k10temp");
            s.label = QString::fromLatin1(label);
            s.key = s.chip + "|/devices/x|" + s.label;
            s.millidegrees = TemperatureSensor::checked(millidegrees);
            s.criticalMillidegrees = critical;
            return s;
        };
        auto hardware = std::make_shared<FakeHardware>();
        MonitorRig rig(hardware);
        hardware->setMemory(MemoryReading{1000, 100, 0, 1});
        const auto heat = [&](qint64 tccd) {
            hardware->heat->reading =
                HeatReading{{sensor("Tctl", 99000, std::nullopt), sensor("Tccd1", tccd, 95000),
                             sensor("Tbad", 250000, 255000)},
                            {}};
        };
        heat(90000); // 5 degrees from its critical 95
        AlertWatch watch;
        QVERIFY(watch.change(QStringLiteral("temperature"), 10, 3, 3, true).isEmpty());
        watch.setWindowFocused(true);
        watch.setMonitor(rig.monitor.get());
        QVERIFY(rig.start());
        for (int i = 0; i < 3; ++i)
            QVERIFY(rig.tick());
        QCOMPARE(watch.marks().value(QStringLiteral("temperature")).toString(),
                 QStringLiteral("within 10 °C of critical for 3 s"));
        heat(80000); // 15 degrees away: past the margin
        for (int i = 0; i < 4; ++i)
            QVERIFY(rig.tick());
        QVERIFY(watch.marks().isEmpty());
    }

    // A condition turned off takes its mark with it.
    void turnedOffUnmarks()
    {
        FakeMachine machine;
        machine.setMemory(10 * gib, gib / 2);
        AlertWatch watch;
        watch.setWindowFocused(true);
        QVERIFY(watch.change(QStringLiteral("memory"), 50, 0, 5, true).isEmpty());
        watch.setMonitor(machine.monitor.get());
        QVERIFY(machine.start());
        QVERIFY(machine.tick());
        QVERIFY(watch.marks().contains(QStringLiteral("memory")));
        QVERIFY(watch.change(QStringLiteral("memory"), 50, 0, 5, false).isEmpty());
        QVERIFY(watch.marks().isEmpty());
    }

    // A pressure is watched by the system, not read for: a watch at the
    // threshold over the hold starts it, one at the threshold less the
    // margin keeps it while it says so, and its silence for a window ends
    // it. A pass reads what it read without them.
    void pressureThroughWatches()
    {
        using Resource = PressureWatch::Resource;
        using std::chrono::microseconds;
        FakeMachine machine;
        machine.addPressure(0, 0, 0);
        AlertWatch watch;
        watch.setWindowFocused(true);
        watch.setMonitor(machine.monitor.get());
        QVERIFY(machine.start());
        QVERIFY(machine.tick());
        const int readsBefore = machine.reader->readCount();
        QVERIFY(machine.tick());
        const int readsAPass = machine.reader->readCount() - readsBefore;

        QVERIFY(watch.change(QStringLiteral("cpu-pressure"), 20, 4, 5, true).isEmpty());
        const auto& watches = machine.reader->pressureWatches();
        QCOMPARE(watches.size(), std::size_t(2));
        QCOMPARE(watches[0].resource, Resource::Cpu);
        QCOMPARE(watches[0].stall, microseconds(800'000));
        QCOMPARE(watches[0].window, microseconds(4'000'000));
        QCOMPARE(watches[1].stall, microseconds(600'000));
        QCOMPARE(watches[1].window, microseconds(4'000'000));
        // Another condition changed leaves them be.
        QVERIFY(watch.change(QStringLiteral("cpu"), 80, 5, 5, true).isEmpty());
        QCOMPARE(watches.size(), std::size_t(2));

        const int readsAt = machine.reader->readCount();
        QVERIFY(machine.tick());
        QCOMPARE(machine.reader->readCount() - readsAt, readsAPass);
        QVERIFY(watch.marks().isEmpty());

        // Notified with the hold that the kernel waited out.
        watch.setWindowFocused(false);
        const qsizetype notified = notifies().size();
        machine.reader->stall(Resource::Cpu);
        QVERIFY(machine.tick());
        QCOMPARE(watch.marks().value(QStringLiteral("cpu-pressure")).toString(),
                 QStringLiteral("above 20 % for 4 s"));
        QVERIFY(QTest::qWaitFor([&] { return notifies().size() == notified + 1; }, 5000));
        QCOMPARE(notifies().constLast().value(QStringLiteral("summary")).toString(),
                 QStringLiteral("CPU pressure above 20 %"));
        QCOMPARE(notifies().constLast().value(QStringLiteral("body")).toString(),
                 QStringLiteral("20.5 % for 4 s"));
        watch.setWindowFocused(true);
        QCOMPARE(watch.pressureMark(), QStringLiteral("CPU above 20 % for 4 s"));
        // Under the threshold, not back past the margin: the second watch
        // alone goes on, and it holds.
        for (int window = 0; window < 3; ++window) {
            for (int i = 0; i < 4; ++i)
                QVERIFY(machine.tick());
            QVERIFY(watches[1].watch);
            emit watches[1].watch->stalled();
        }
        QVERIFY(machine.tick());
        QVERIFY(watch.marks().contains(QStringLiteral("cpu-pressure")));
        // Neither says a word for a window: back.
        for (int i = 0; i < 4; ++i)
            QVERIFY(machine.tick());
        QVERIFY(watch.marks().contains(QStringLiteral("cpu-pressure")));
        QVERIFY(machine.tick());
        QVERIFY(watch.marks().isEmpty());

        // Turned off, its watches go.
        QVERIFY(watch.change(QStringLiteral("cpu-pressure"), 20, 4, 5, false).isEmpty());
        QVERIFY(!watches[0].watch && !watches[1].watch);
    }

    // A watch the system refuses is said with the condition, and once.
    void pressureRefused()
    {
        FakeMachine machine;
        machine.reader->setWatchesRefused(
            QStringLiteral("/proc/pressure/io: the kernel refused the trigger"));
        AlertWatch watch;
        watch.setMonitor(machine.monitor.get());
        QVERIFY(watch.change(QStringLiteral("io-pressure"), 20, 2, 5, true).isEmpty());
        QCOMPARE(conditionOf(watch, QStringLiteral("io-pressure")).value("problem").toString(),
                 QStringLiteral("/proc/pressure/io: the kernel refused the trigger"));
        // Without the reader's watches (another machine), none is armed and
        // nothing is said.
        MonitorRig remote{std::make_shared<FakeSystemReader>(FakeSystemReader::Sources::None)};
        watch.setMonitor(remote.monitor.get());
        QVERIFY(conditionOf(watch, QStringLiteral("io-pressure"))
                    .value("problem")
                    .toString()
                    .isEmpty());
    }

    // The machine shown that stops answering, for as long as its
    // condition says, on the monitor's clock.
    void silentMachine()
    {
        const QString address = QStringLiteral("http://pf9:9100/metrics");
        auto* service = new FakeMachineService;
        QSettings().setValue(QStringLiteral("machines/addresses"), QStringList{address});
        MachineList machines{std::unique_ptr<MachineService>(service)};
        FakeMachine machine;
        AlertWatch watch;
        watch.setWindowFocused(true);
        const QString id = watch.addMachine(address);
        QVERIFY(watch.change(id, 3, 0, 0, true).isEmpty());
        watch.setMachines(&machines);
        watch.setMonitor(machine.monitor.get());
        machines.pick(address);
        QVERIFY(machine.start());
        MachineService::Status down;
        down.problem = QStringLiteral("connection refused");
        service->setStatus(down);
        QVERIFY(machines.stale());
        for (int i = 0; i < 3; ++i)
            QVERIFY(machine.tick());
        QVERIFY(watch.marks().isEmpty());
        QVERIFY(machine.tick());
        QCOMPARE(watch.marks().value(id).toString(), QStringLiteral("not answering for 3 s"));
        service->setStatus({});
        QVERIFY(watch.marks().isEmpty());
    }

    // From the monitor to the desktop: memory past its threshold while the
    // window is elsewhere is notified, with its figure and hold, and its
    // end; a click on it asks for the window; while the window has the
    // focus, a start is shown in the box alone.
    void notifiedOnTheDesktop()
    {
        FakeMachine machine;
        machine.setMemory(10 * gib, gib / 2);
        AlertWatch watch;
        QSignalSpy wanted(&watch, &AlertWatch::windowWanted);
        // The stand-in's record is the whole test's.
        const qsizetype before = notifies().size();
        const qsizetype closesBefore = calls(QStringLiteral("CloseNotification")).size();
        QVERIFY(watch.change(QStringLiteral("memory"), 90, 2, 5, true).isEmpty());
        watch.setMonitor(machine.monitor.get());
        QVERIFY(machine.start());
        for (int i = 0; i < 2; ++i)
            QVERIFY(machine.tick());
        QVERIFY(QTest::qWaitFor([&] { return notifies().size() == before + 1; }, 5000));
        const QJsonObject start = notifies().constLast();
        QCOMPARE(start.value(QStringLiteral("summary")).toString(),
                 QStringLiteral("Memory above 90 %"));
        QCOMPARE(start.value(QStringLiteral("body")).toString(), QStringLiteral("95 % for 2 s"));

        QVERIFY(m_bus.click(QStringLiteral("Click"),
                            QVariant::fromValue(uint(start.value(QStringLiteral("id")).toInt()))));
        QVERIFY(wanted.wait(5000));

        // Its end within ten minutes of the start would be a second
        // notification: the start's is taken back instead.
        machine.setMemory(10 * gib, 5 * gib);
        for (int i = 0; i < 3; ++i)
            QVERIFY(machine.tick());
        QVERIFY(QTest::qWaitFor(
            [&] { return calls(QStringLiteral("CloseNotification")).size() == closesBefore + 1; },
            5000));
        QCOMPARE(calls(QStringLiteral("CloseNotification")).constLast().value(QStringLiteral("id")),
                 start.value(QStringLiteral("id")));

        // Eleven minutes on, past the limit, it holds again and is
        // notified again.
        machine.monitor->stopMonitoring();
        machine.clock->pass(std::chrono::minutes(11));
        machine.setMemory(10 * gib, gib / 2);
        QVERIFY(machine.start());
        for (int i = 0; i < 2; ++i)
            QVERIFY(machine.tick());
        QVERIFY(QTest::qWaitFor([&] { return notifies().size() == before + 2; }, 5000));
        QCOMPARE(notifies().constLast().value(QStringLiteral("body")).toString(),
                 QStringLiteral("95 % for 2 s"));

        // Focused: the CPU's start is the box's alone.
        watch.setWindowFocused(true);
        QVERIFY(watch.change(QStringLiteral("cpu"), 50, 0, 5, true).isEmpty());
        for (int i = 0; i < 3; ++i) {
            machine.setLoads({80.0});
            QVERIFY(machine.tick());
        }
        QVERIFY(watch.marks().contains(QStringLiteral("cpu")));
        QTest::qWait(200);
        QCOMPARE(notifies().size(), before + 2);
    }

    // A Prometheus server's own alerts reach the desktop only once the
    // user asks for that server's: a firing one once, closed when the
    // server lets it go; the choice is kept.
    void remoteAlertsWhenAsked()
    {
        const QString machine =
            QStringLiteral("http://prom:9090#instance=db-1%3A9100&nodename=db-1");
        QSettings().setValue(QStringLiteral("machines/addresses"), QStringList{machine});
        auto* service = new FakeMachineService;
        MachineList machines{std::unique_ptr<MachineService>(service)};
        AlertWatch watch;
        watch.setMachines(&machines);
        machines.pick(machine);
        QVERIFY(machines.throughPrometheus());
        const RemoteAlert down{QStringLiteral("NodeDown"),
                               QStringLiteral("db-1:9100"),
                               QStringLiteral("critical"),
                               QStringLiteral("db-1 does not answer"),
                               true,
                               {}};
        const RemoteAlert pending{
            QStringLiteral("Filling"), QStringLiteral("db-1:9100"), {}, {}, false, {}};
        const qsizetype before = notifies().size();
        service->setAlerts({down, pending});
        QTest::qWait(200);
        QCOMPARE(notifies().size(), before);

        watch.setServerNotified(machines.currentServer(), true);
        QVERIFY(QTest::qWaitFor([&] { return notifies().size() == before + 1; }, 5000));
        QCOMPARE(notifies().constLast().value(QStringLiteral("summary")).toString(),
                 QStringLiteral("NodeDown on db-1:9100"));
        QCOMPARE(notifies().constLast().value(QStringLiteral("body")).toString(),
                 QStringLiteral("db-1 does not answer"));
        const QJsonValue id = notifies().constLast().value(QStringLiteral("id"));
        // The same alerts again, and a pending one firing later than
        // asked for: nothing new for the one shown.
        service->setAlerts({down});
        const qsizetype closes = calls(QStringLiteral("CloseNotification")).size();
        service->setAlerts({});
        QVERIFY(QTest::qWaitFor(
            [&] { return calls(QStringLiteral("CloseNotification")).size() == closes + 1; }, 5000));
        QCOMPARE(calls(QStringLiteral("CloseNotification")).constLast().value("id"), id);
        QCOMPARE(notifies().size(), before + 1);

        AlertWatch next;
        QCOMPARE(next.notifiedServers(), QStringList{machines.currentServer()});
    }

private:
    QList<QJsonObject> calls(const QString& name) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject& call : m_bus.record())
            if (call.value(QStringLiteral("call")).toString() == name)
                out.append(call);
        return out;
    }
    QList<QJsonObject> notifies() const { return calls(QStringLiteral("Notify")); }

    PrivateBus m_bus;
};

QTEST_GUILESS_MAIN(tst_AlertWatch)
#include "tst_alertwatch.moc"
