// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application around the dashboard: the renderer it picks, its window,
// and the real program starting, drawing and printing nothing on stdout.

#include "VantoraApp.h"
#include "WindowSize.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

// Tests the application at three levels: decisions taken from an environment passed in, the QML
// window loaded in this process and run in a real event loop, and the built program started as a
// child. The child tests share one pattern: give the program a folder and an environment of its
// own, wait for the first-frame line on stderr, end it with a signal, then look at its output and,
// in two of them, at the history file it leaves. The wait matters, since it shows that the program
// is up before the signal is sent.
class tst_VantoraApp : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this before it makes the application object, so the renderer is settled before
    // the first Qt Quick window exists.
    static void initMain()
    {
        VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
    }

private slots:
    void prefersSoftwareRenderer_data();
    void prefersSoftwareRenderer();
    void windowShowsTheWholeDashboardAndClosingItEndsTheApp();
    void keysQuitAndClose_data();
    void keysQuitAndClose();
    void noSessionBusIsStarted_data();
    void noSessionBusIsStarted();
    void programDrawsAFrameAndPrintsNothing();
    void signalsSaveTheHistoryAsQuitDoes_data();
    void signalsSaveTheHistoryAsQuitDoes();
    void loggingRulesSilenceTheProgram_data();
    void loggingRulesSilenceTheProgram();
};

// Each of the two false rows sets a single variable, so either one, given a value, is enough to
// turn the software renderer down.
void tst_VantoraApp::prefersSoftwareRenderer_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<bool>("software");
    QTest::newRow("nothing set") << QStringList() << true;
    QTest::newRow("empty values count as unset")
        << QStringList{"QT_QUICK_BACKEND=", "QSG_RHI_BACKEND="} << true;
    QTest::newRow("a Qt Quick backend named") << QStringList{"QT_QUICK_BACKEND=rhi"} << false;
    QTest::newRow("a graphics API named") << QStringList{"QSG_RHI_BACKEND=opengl"} << false;
    QTest::newRow("other variables don't matter") << QStringList{"QT_QPA_PLATFORM=xcb"} << true;
}

void tst_VantoraApp::prefersSoftwareRenderer()
{
    QFETCH(QStringList, variables);
    QFETCH(bool, software);
    // Starts empty, so variables set where the test runs cannot change the answer.
    QProcessEnvironment env;
    for (const QString& v : variables)
        env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    QCOMPARE(VantoraApp::prefersSoftwareRenderer(env), software);
}

void tst_VantoraApp::windowShowsTheWholeDashboardAndClosingItEndsTheApp()
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Vantora/Main.qml")));
    // A failed load leaves the list empty, and constFirst() below needs an element, so the test
    // has to stop here in that case.
    QCOMPARE(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->title(), QStringLiteral("Vantora"));
    QCOMPARE(window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);

    // The size that WindowSize gives for the dashboard on this screen,
    // once the first reading has told the processor count.
    auto* dashboard = window->findChild<QQuickItem*>(QStringLiteral("dashboard"));
    QVERIFY(dashboard);
    // Under the bar of the machines' menu.
    auto* bar = window->findChild<QQuickItem*>(QStringLiteral("machineBar"));
    QVERIFY(bar && bar->height() > 0);
    QCOMPARE(dashboard->size(), QSizeF(window->width(), window->height() - bar->height()));
    auto* strip = dashboard->findChild<QQuickItem*>(QStringLiteral("coreStrip"));
    QVERIFY(strip);
    QTRY_VERIFY(strip->property("fullWidth").toDouble() > 16); // a column or more
    const QSize expected =
        WindowSize::initialSizeFor(window, dashboard->property("fullWidth").toDouble(),
                                   dashboard->property("compactWidth").toDouble(),
                                   dashboard->property("fullHeight").toDouble(),
                                   dashboard->property("stripBarHeight").toDouble(),
                                   dashboard->property("pageBarWidth").toDouble(), bar->height());
    // The window may take its new size later than the strip's property changes, so the width is
    // waited for and the height read after it.
    QTRY_COMPARE(window->width(), expected.width());
    // The height counts the summary lines at the size their first texts
    // took, a pixel or two off those of later readings.
    QVERIFY2(qAbs(window->height() - expected.height()) <= 8,
             qPrintable(QStringLiteral("%1, not %2").arg(window->height()).arg(expected.height())));

    // Qt tells of the last window closing only from inside its event loop,
    // which closing the window must then end.
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, window, &QWindow::close);
    bool timedOut = false;
    QTimer::singleShot(5000, qApp, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    // A normal quit returns 0 while the timer's exit returns 1, so a window that closes without
    // ending the loop fails here instead of hanging the test.
    QCOMPARE(QGuiApplication::exec(), 0);
    QVERIFY(!timedOut);
    QCOMPARE(lastClosed.count(), 1);
}

void tst_VantoraApp::keysQuitAndClose_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Ctrl+Q quits") << Qt::Key_Q;
    QTest::newRow("Ctrl+W closes the window") << Qt::Key_W;
}

// Loads a new window for each row, since either key closes it, and runs the event loop until the
// key has ended it.
void tst_VantoraApp::keysQuitAndClose()
{
    QFETCH(Qt::Key, key);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Vantora/Main.qml")));
    // value(0) gives a null pointer for an empty list, so a failed load is caught by the check
    // below.
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    QVERIFY(window);
    VantoraApp::addShortcuts(window);
    // A window's shortcuts answer only while it is active, so the key must not be sent before the
    // wait below succeeds.
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));

    bool timedOut = false;
    // The zero timer sends the key from inside exec(); a quit asked for before the loop runs would
    // have no effect.
    QTimer::singleShot(0, window,
                       [window, key] { QTest::keyClick(window, key, Qt::ControlModifier); });
    QTimer::singleShot(5000, qApp, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    // Either ends the app, and its window with it.
    QCOMPARE(QGuiApplication::exec(), 0);
    QVERIFY(!timedOut);
    QVERIFY(!window->isVisible());
}

// The override is "disabled:" only if no bus can be found, neither by a non-empty address nor as
// an entry named bus in the runtime dir. With either one it is empty.
void tst_VantoraApp::noSessionBusIsStarted_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<bool>("busInRuntimeDir");
    QTest::addColumn<QByteArray>("address");
    QTest::newRow("no bus anywhere") << QStringList() << false << QByteArray("disabled:");
    QTest::newRow("an empty address counts as none")
        << QStringList{"DBUS_SESSION_BUS_ADDRESS="} << false << QByteArray("disabled:");
    QTest::newRow("a bus named")
        << QStringList{"DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus"} << false
        << QByteArray();
    QTest::newRow("the user's bus in the runtime dir") << QStringList() << true << QByteArray();
}

void tst_VantoraApp::noSessionBusIsStarted()
{
    QFETCH(QStringList, variables);
    QFETCH(bool, busInRuntimeDir);
    QFETCH(QByteArray, address);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    if (busInRuntimeDir) {
        // An empty plain file stands in for the socket: that the name exists is enough for the bus
        // to count as present.
        QFile bus(runtime.filePath(QStringLiteral("bus")));
        QVERIFY(bus.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Splits at the first equals sign only.
    // "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus" gives the value
    // "unix:path=/run/user/1000/bus", with its own equals sign kept.
    for (const QString& v : variables)
        env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    QCOMPARE(VantoraApp::sessionBusOverride(env), address);
}

// Runs the program from start to SIGTERM and allows it one line in all: the first-frame report on
// stderr, which the environment asks for.
void tst_VantoraApp::programDrawsAFrameAndPrintsNothing()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("VANTORA_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    // Without these two the program has to pick its renderer itself, whatever the surrounding
    // environment names.
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.remove(QStringLiteral("QSG_RHI_BACKEND"));

    QProcess app;
    app.setProcessEnvironment(env);
    // Options are not the app's business: this one would change nothing.
    app.start(QStringLiteral(VANTORA_EXECUTABLE), {QStringLiteral("--no-such-option")});
    QVERIFY(app.waitForStarted());
    QByteArray errors;
    // Each retry drains stderr and appends to errors, so a line that arrives in pieces is still
    // recognised. The state is part of the condition so that a program that dies early ends the
    // wait at once, and the next check then fails.
    QTRY_VERIFY_WITH_TIMEOUT((errors += app.readAllStandardError()).startsWith("first frame: ") ||
                                 app.state() != QProcess::Running,
                             15000);
    QCOMPARE(app.state(), QProcess::Running);
    QVERIFY2(errors.count('\n') == 1, errors.constData());
    QTest::qWait(1500); // a sampling pass or two
    app.terminate();
    QVERIFY(app.waitForFinished(5000));
    // Standard output was not read before, so this covers the whole run; the read of stderr below
    // covers only what came after the first-frame line.
    QCOMPARE(app.readAllStandardOutput(), QByteArray());
    QCOMPARE(app.readAllStandardError(), QByteArray());
}

void tst_VantoraApp::signalsSaveTheHistoryAsQuitDoes_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (a logout, kill)") << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
    QTest::newRow("SIGHUP (the terminal closed)") << int(SIGHUP);
}

// Shows that the history file comes from the way out: it is absent just before the signal and
// present, with its header, after the program has ended.
void tst_VantoraApp::signalsSaveTheHistoryAsQuitDoes()
{
    QFETCH(int, signal);
    // The real program, keeping its history: the signal ends it as Ctrl+Q
    // does, and the history is written on the way out.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Only the config folder is made here. The state folder is left out, so the program must
    // create it to save its history.
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("config/Vantora"))));
    {
        // The block closes the file, and so flushes it, before the program starts and reads its
        // settings.
        QFile settings(home.filePath(QStringLiteral("config/Vantora/Vantora.conf")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[history]\nkeep=true\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("VANTORA_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(VANTORA_EXECUTABLE));
    QVERIFY(app.waitForStarted());
    QByteArray errors;
    QTRY_VERIFY_WITH_TIMEOUT((errors += app.readAllStandardError()).startsWith("first frame: ") ||
                                 app.state() != QProcess::Running,
                             15000);
    QCOMPARE(app.state(), QProcess::Running);
    const QString history = home.filePath(QStringLiteral("state/Vantora/history"));
    QVERIFY(!QFile::exists(history)); // written at most once a minute before
    // Uses kill() directly because QProcess::terminate() can send only SIGTERM, not the signal of
    // the row.
    QCOMPARE(::kill(pid_t(app.processId()), signal), 0);
    QVERIFY(app.waitForFinished(10000));
    // A signal left to its default action would kill the process and be reported as CrashExit, so
    // NormalExit shows that the program handled it and left by itself.
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    QFile written(history);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(8) == "VNTRHIST");
    QCOMPARE(app.readAllStandardOutput(), QByteArray());
}

void tst_VantoraApp::loggingRulesSilenceTheProgram_data()
{
    QTest::addColumn<QString>("rules"); // QT_LOGGING_RULES; empty: unset
    QTest::addColumn<bool>("historySaid");

    // Later rules win over earlier ones: the first turns off each vantora category, vantora.app
    // included, and the second turns that one on again.
    QTest::newRow("unset") << QString() << true;
    // All but the app's own line, by which the test knows the window is up.
    QTest::newRow("vantora.* off") << "vantora.*=false;vantora.app=true" << false;
}

void tst_VantoraApp::loggingRulesSilenceTheProgram()
{
    QFETCH(QString, rules);
    QFETCH(bool, historySaid);
    // The real program, keeping its history, finds a file there that is
    // none: it says so on stderr as it starts, unless the rules say not to.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("config/Vantora"))));
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("state/Vantora"))));
    {
        QFile settings(home.filePath(QStringLiteral("config/Vantora/Vantora.conf")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[history]\nkeep=true\n");
        QFile history(home.filePath(QStringLiteral("state/Vantora/history")));
        QVERIFY(history.open(QIODevice::WriteOnly));
        history.write("no history at all\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("VANTORA_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    // An inherited value would make the "unset" row depend on where the test runs.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(VANTORA_EXECUTABLE));
    QVERIFY(app.waitForStarted());
    QByteArray errors;
    // Looks for the report anywhere in the text, not just at its start, because the complaint
    // about the history may be printed before it.
    QTRY_VERIFY_WITH_TIMEOUT((errors += app.readAllStandardError()).contains("first frame: ") ||
                                 app.state() != QProcess::Running,
                             15000);
    QCOMPARE(app.state(), QProcess::Running);
    app.terminate();
    QVERIFY(app.waitForFinished(10000));
    // Adds what was printed while quitting, so the checks below judge the stderr of the whole run.
    errors += app.readAllStandardError();
    QCOMPARE(errors.contains("Vantora history: ignoring "), historySaid);
    if (!historySaid)
        QVERIFY2(errors.startsWith("first frame: ") && errors.count('\n') == 1, errors.constData());
    // Said or not, the file was read and, on quitting, written anew.
    QFile written(home.filePath(QStringLiteral("state/Vantora/history")));
    // The planted file began with "no histo", so these eight bytes can only come from a file the
    // program wrote itself.
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(8), QByteArray("VNTRHIST"));
}

// Makes a GUI application, which the windows, shortcuts and lastWindowClosed signal above need.
QTEST_MAIN(tst_VantoraApp)
#include "tst_vantoraapp.moc"
