// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A bare Qt Quick window, 1100 x 730 like the dashboard's, drawn with the
// software renderer, that changes the colour of one rectangle once a
// second: what any 1 Hz Qt Quick window costs at the least. app-bench.sh
// measures it next to Vantora. It prints "first frame: <ms>" like the app
// does when VANTORA_REPORT_FIRST_FRAME=1.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <chrono>
#include <cstdio>

namespace {

const char windowQml[] = R"(
import QtQuick
Window {
    title: "bare window"
    width: 1100
    height: 730
    visible: true
    color: "#efefef"
    Rectangle {
        id: patch
        x: 20; y: 20; width: 120; height: 120
        property bool on: false
        color: on ? "#34c759" : "#ff9500"
    }
    Timer {
        interval: 1000; running: true; repeat: true
        onTriggered: patch.on = !patch.on
    }
}
)";

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(windowQml);
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (window && qgetenv("VANTORA_REPORT_FIRST_FRAME") == "1")
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&sinceStart] {
                const auto sinceEpoch = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::system_clock::now().time_since_epoch());
                std::fprintf(stderr,
                             "first frame: %.1f ms after start, at %lld us since the epoch\n",
                             static_cast<double>(sinceStart.nsecsElapsed()) / 1e6,
                             static_cast<long long>(sinceEpoch.count()));
                std::fflush(stderr);
            },
            Qt::SingleShotConnection);
    return QGuiApplication::exec();
}
