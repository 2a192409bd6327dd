// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VantoraApp.h"

#include "AppInfo.h"
#include "DesktopAppearance.h"
#include "DesktopContrast.h"
#include "Diagnostic.h"
#include "LogCategories.h"
#include "MonitorViewModel.h"
#include "QuitSignals.h"
#include "SettingsFile.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QShortcut>
#include <QThreadPool>
#include <QUrl>
#include <QtQml/qqml.h>
#include <QtQml/qqmlextensionplugin.h>

#include <chrono>

Q_IMPORT_QML_PLUGIN(VantoraPlugin)

VantoraApp::VantoraApp(int argc, char** argv)
{
    // Before any thread exists: every thread started from here on blocks
    // them too, and only the event loop takes them (see run()).
    QuitSignals::block();
    m_sinceStart.start();
    // Only the program name goes to Qt: the app takes no options.
    static char fallbackName[] = "vantora";
    m_argv[0] = argc > 0 && argv && argv[0] ? argv[0] : fallbackName;

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    applyRendererChoice(environment);
    preventBusAutolaunch(environment);
    const bool followDesktop = DesktopAppearance::prepare(environment);
    // The app stores nothing on disk but the choices the user makes and,
    // while the user keeps it, the graphs' history: no compiled shaders either when an OpenGL
    // backend is chosen, neither Qt's program binaries nor those of Mesa's drivers, which would go
    // under the home folder's .cache.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    if (!qEnvironmentVariableIsSet("MESA_SHADER_CACHE_DISABLE"))
        qputenv("MESA_SHADER_CACHE_DISABLE", "true");

    QGuiApplication::setApplicationName(QStringLiteral("Vantora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantora"));
    QGuiApplication::setApplicationVersion(AppInfo::version());
    QGuiApplication::setOrganizationName(QStringLiteral("Vantora"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("vantora.github.io"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vantora.Vantora"));
    m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    // Before anything reads the settings: a file far larger than settings
    // are is not read.
    SettingsFile::refuseOversized();
    if (followDesktop)
        DesktopAppearance::restoreEnvironment(environment);
    // Qt's painting hands parts of large image operations to its global
    // thread pool, a thread per core. For a few small repaints a second the
    // hand-offs and wake-ups cost more than they save: with one pool thread
    // the dashboard used a quarter less CPU time, and a dozen fewer threads.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    setIcon();
    followDesktopAppearance(environment);
}

void VantoraApp::followDesktopAppearance(const QProcessEnvironment& environment)
{
    m_appearance = std::make_unique<DesktopAppearance>(DesktopAppearance::scopeFor(environment));
    m_appearance->follow(environment);
}

VantoraApp::~VantoraApp()
{
    // The engine and its windows go before the application object.
    m_engine.reset();
    m_appearance.reset();
    m_app.reset();
}

int VantoraApp::run()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->load(QUrl(QStringLiteral("qrc:/Vantora/Main.qml")));
    if (m_engine->rootObjects().isEmpty())
        return 1;
    addShortcuts(qobject_cast<QWindow*>(m_engine->rootObjects().constFirst()));
    if (m_appearance)
        followContrast();
    // The window opens in the desktop's colours, not light and then dark.
    if (m_appearance)
        m_appearance->awaitSettings();
    if (qgetenv("VANTORA_REPORT_FIRST_FRAME") == "1")
        reportFirstFrame();
    // A logout's SIGTERM (or SIGINT, SIGHUP) ends the loop as Ctrl+Q does,
    // and the history is saved below as then.
    const QuitSignals signalsQuit;
    const int code = QGuiApplication::exec();
    saveHistory();
    return code;
}

void VantoraApp::saveHistory()
{
    // The last minute's history, while the user keeps it (each view model
    // writes only then).
    for (QObject* root : m_engine->rootObjects()) {
        for (MonitorViewModel* view : root->findChildren<MonitorViewModel*>())
            view->saveHistory();
    }
}

void VantoraApp::followContrast()
{
    auto* contrast = m_engine->singletonInstance<DesktopContrast*>(
        qmlTypeId("Vantora", 1, 0, "DesktopContrast"));
    if (!contrast)
        return;
    contrast->setHigh(m_appearance->highContrast());
    QObject::connect(m_appearance.get(), &DesktopAppearance::highContrastChanged, contrast,
                     &DesktopContrast::setHigh);
}

bool VantoraApp::prefersSoftwareRenderer(const QProcessEnvironment& environment)
{
    return environment.value(QStringLiteral("QT_QUICK_BACKEND")).isEmpty() &&
           environment.value(QStringLiteral("QSG_RHI_BACKEND")).isEmpty();
}

void VantoraApp::applyRendererChoice(const QProcessEnvironment& environment)
{
    // The dashboard redraws a few small rectangles once a second; the
    // software renderer does that with less CPU and memory than a GPU
    // context would take.
    if (prefersSoftwareRenderer(environment))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

QByteArray VantoraApp::sessionBusOverride(const QProcessEnvironment& environment)
{
    if (!environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        return {};
    const QString runtimeDir = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus")))
        return {};
    // libdbus takes "disabled:" as a well-formed address of a transport it
    // does not know: connecting fails at once, and it never autolaunches.
    return QByteArrayLiteral("disabled:");
}

void VantoraApp::preventBusAutolaunch(const QProcessEnvironment& environment)
{
    const QByteArray address = sessionBusOverride(environment);
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

void VantoraApp::setIcon()
{
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/io.github.vantora.Vantora.svg")));
}

void VantoraApp::addShortcuts(QWindow* window)
{
    if (!window)
        return;
    // Desktops without keys of their own for these (Qt's Windows scheme
    // has none for Quit) get Ctrl+Q and Ctrl+W.
    auto keys = [](QKeySequence::StandardKey key, const char* fallback) {
        QList<QKeySequence> out = QKeySequence::keyBindings(key);
        if (out.isEmpty())
            out.append(QKeySequence(QString::fromLatin1(fallback)));
        return out;
    };
    auto* quit = new QShortcut(window);
    quit->setKeys(keys(QKeySequence::Quit, "Ctrl+Q"));
    quit->setContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QShortcut::activated, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    auto* close = new QShortcut(window);
    close->setKeys(keys(QKeySequence::Close, "Ctrl+W"));
    QObject::connect(close, &QShortcut::activated, window, &QWindow::close, Qt::QueuedConnection);
}

void VantoraApp::reportFirstFrame()
{
    auto* window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
    if (!window)
        return;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [this] {
            const auto sinceEpoch = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            Diagnostic::say(
                vantoraApp(),
                QStringLiteral("first frame: %1 ms after start, at %2 us since the epoch")
                    .arg(static_cast<double>(m_sinceStart.nsecsElapsed()) / 1e6, 0, 'f', 1)
                    .arg(static_cast<qint64>(sinceEpoch.count())));
        },
        Qt::SingleShotConnection);
}
