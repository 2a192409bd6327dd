#pragma once

#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <memory>

class DesktopAppearance;
class QGuiApplication;
class QQmlApplicationEngine;

// The application: sets up the process for Qt Quick, opens the dashboard
// window and runs the event loop. It reads no command line and no settings.
class VantoraApp
{
public:
    VantoraApp(int argc, char** argv);
    ~VantoraApp();

    VantoraApp(const VantoraApp&) = delete;
    VantoraApp& operator=(const VantoraApp&) = delete;

    // Opens the window and runs until the last window closes; returns the
    // exit code.
    int run();

    // Whether to draw with Qt Quick's software renderer: yes, unless the
    // environment names a scene-graph backend or graphics API itself.
    static bool prefersSoftwareRenderer(const QProcessEnvironment& environment);
    // Applies that choice; call before any window exists.
    static void applyRendererChoice(const QProcessEnvironment& environment);

private:
    void reportFirstFrame();
    // On a GTK-based desktop, its colours and font from the settings portal
    // (see DesktopAppearance).
    void followDesktopAppearance(const QProcessEnvironment& environment);

    QElapsedTimer m_sinceStart;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<DesktopAppearance> m_appearance;
};
