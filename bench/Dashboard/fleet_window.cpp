// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fleet view of a Prometheus server, drawn as the app draws (the
// software renderer), for fleet-check.sh's cost and opening time and for
// pictures of it:
//
//   fleet_window URL [--dark] [--filter TEXT] [--sort name] [--shot FILE]
//                [--seconds N]
//   fleet_window --dashboard [--open-fleet URL] [--seconds N]
//
// The first shows the view in a window of its own. The second shows the
// app's window (this computer's dashboard) and, with --open-fleet, opens
// the fleet view from it once its first frame is drawn, as the Machines
// menu does. Either prints "rows: <ms> after <start>, <n> of <total>" once
// the view's first refresh is on screen, counted from the program's start
// or from the view's opening. With --shot it saves the view's picture after
// its second refresh (the graphs then hold the range query and a refresh)
// and quits. Without --seconds it runs until killed.

#include "FleetModel.h"

#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstring>
#include <memory>

Q_IMPORT_QML_PLUGIN(VantoraPlugin)

namespace {

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x23, 0x23, 0x26));
    p.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xea));
    p.setColor(QPalette::Base, QColor(0x1b, 0x1b, 0x1d));
    p.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xea));
    p.setColor(QPalette::Button, QColor(0x33, 0x33, 0x37));
    p.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xea));
    p.setColor(QPalette::Highlight, QColor(0x0a, 0x60, 0xd0));
    p.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::Mid, QColor(0x5a, 0x5a, 0x60));
    return p;
}

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QString server, filter, shot;
    bool dark = false, byName = false, dashboard = false;
    int seconds = -1;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dark"))
            dark = true;
        else if (args[i] == QLatin1String("--dashboard"))
            dashboard = true;
        else if (args[i] == QLatin1String("--open-fleet") && i + 1 < args.size())
            server = args[++i];
        else if (args[i] == QLatin1String("--filter") && i + 1 < args.size())
            filter = args[++i];
        else if (args[i] == QLatin1String("--sort") && i + 1 < args.size())
            byName = args[++i] == QLatin1String("name");
        else if (args[i] == QLatin1String("--shot") && i + 1 < args.size())
            shot = args[++i];
        else if (args[i] == QLatin1String("--seconds") && i + 1 < args.size())
            seconds = args[++i].toInt();
        else
            server = args[i];
    }
    if (dark)
        QGuiApplication::setPalette(darkPalette());
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QElapsedTimer sinceOpened;
    const char* from = "start";
    std::unique_ptr<QObject> own;
    QQuickWindow* window = nullptr;
    int refreshes = 0;
    // The view's window once there: its rows' first frame, and its picture.
    const auto follow = [&](QQuickWindow* view) {
        auto* fleet = view->property("fleet").value<FleetModel*>();
        if (byName)
            fleet->setSortColumn(FleetModel::NameColumn);
        // Typed into the field, as the user would.
        if (QObject* field = view->findChild<QObject*>(QStringLiteral("fleetFilter")))
            field->setProperty("text", filter);
        QObject::connect(fleet, &FleetModel::readingChanged, view, [&, view, fleet] {
            if (!fleet->loaded())
                return;
            ++refreshes;
            if (refreshes == 1)
                QObject::connect(
                    view, &QQuickWindow::frameSwapped, view,
                    [&, fleet] {
                        const QElapsedTimer& since =
                            std::strcmp(from, "start") == 0 ? sinceStart : sinceOpened;
                        std::fprintf(stderr, "rows: %.1f ms after %s, %d of %d\n",
                                     static_cast<double>(since.nsecsElapsed()) / 1e6, from,
                                     fleet->count(), fleet->total());
                        std::fflush(stderr);
                    },
                    Qt::SingleShotConnection);
            if (refreshes == 2 && !shot.isEmpty())
                QTimer::singleShot(500, view, [&, view] {
                    view->grabWindow().save(shot);
                    QGuiApplication::quit();
                });
        });
    };
    if (dashboard) {
        engine.load(QUrl(QStringLiteral("qrc:/Vantora/Main.qml")));
        if (engine.rootObjects().isEmpty())
            return 1;
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        if (!window)
            return 1;
        if (!server.isEmpty())
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window,
                [&] {
                    QTimer::singleShot(1000, window, [&] {
                        from = "opening";
                        sinceOpened.start();
                        QMetaObject::invokeMethod(window, "openFleet", Q_ARG(QString, server));
                        for (QQuickWindow* view : window->findChildren<QQuickWindow*>())
                            if (view->property("fleet").isValid())
                                follow(view);
                    });
                },
                Qt::SingleShotConnection);
    } else {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Vantora/FleetView.qml")));
        own.reset(component.create());
        window = qobject_cast<QQuickWindow*>(own.get());
        if (!window) {
            std::fprintf(stderr, "fleet_window: %s\n", qPrintable(component.errorString()));
            return 1;
        }
        follow(window);
        window->setProperty("server", server);
        window->show();
    }
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QGuiApplication::quit);
    return QGuiApplication::exec();
}
