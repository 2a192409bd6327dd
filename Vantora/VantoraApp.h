// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <memory>

class DesktopAppearance;
class QGuiApplication;
class QQmlApplicationEngine;
class QWindow;

// The application: sets up the process for Qt Quick, opens the dashboard
// window and runs the event loop. It reads no command line; the settings
// belong to the dashboard. The loop ends when the last window closes, on
// Quit (Ctrl+Q) and on SIGTERM, SIGINT or SIGHUP (QuitSignals); then it has
// the dashboard write the history it keeps, if the user keeps it.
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

    // The session bus address to set so that no bus is started for the
    // app: without a session bus (no DBUS_SESSION_BUS_ADDRESS and no
    // socket at $XDG_RUNTIME_DIR/bus, over ssh -X or in a bare X session)
    // libdbus would run dbus-launch, which leaves a bus daemon running
    // and writes under ~/.dbus. Empty when there is a bus to use.
    static QByteArray sessionBusOverride(const QProcessEnvironment& environment);
    // Sets that address in the process's environment; call before the
    // application object exists.
    static void preventBusAutolaunch(const QProcessEnvironment& environment);

    // The window's keys: the desktop's Quit (Ctrl+Q) ends the app, its
    // Close (Ctrl+W) closes the window; Ctrl+Q and Ctrl+W where the
    // desktop has no key for them.
    static void addShortcuts(QWindow* window);

private:
    void reportFirstFrame();
    void saveHistory();
    // The app's icon for every window, from the resources, so that task
    // bars show it wherever the binary runs from.
    static void setIcon();
    // The desktop's light or dark choice from the settings portal, and on a
    // GTK-based desktop its font, unless a Qt theme gives them (see
    // DesktopAppearance); on any desktop, its wish for high contrast.
    void followDesktopAppearance(const QProcessEnvironment& environment);
    // Passes the desktop's wish for high contrast on to the dashboard.
    void followContrast();

    QElapsedTimer m_sinceStart;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<DesktopAppearance> m_appearance;
};
