// The fleet view of a Prometheus server in a window of its own, drawn as the
// app draws (the software renderer), for fleet-check.sh's cost and opening
// time and for pictures of it:
//
//   fleet_window URL [--dark] [--filter TEXT] [--sort name] [--shot FILE]
//                [--seconds N]
//
// prints "rows: <ms> after start, <n> of <total>" once the first refresh is
// on screen, and with --shot saves the window's picture after the second
// refresh (the graphs then hold the range query and a refresh) and quits.
// Without --seconds it runs until killed.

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
    bool dark = false, byName = false;
    int seconds = -1;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dark"))
            dark = true;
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
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Vantora/FleetView.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        std::fprintf(stderr, "fleet_window: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto* fleet = window->property("fleet").value<FleetModel*>();
    if (byName)
        fleet->setSortColumn(FleetModel::NameColumn);
    // Typed into the field, as the user would.
    if (QObject* field = window->findChild<QObject*>(QStringLiteral("fleetFilter")))
        field->setProperty("text", filter);
    window->setProperty("server", server);
    window->show();
    int refreshes = 0;
    QObject::connect(fleet, &FleetModel::readingChanged, window, [&] {
        if (!fleet->loaded())
            return;
        ++refreshes;
        if (refreshes == 1) {
            // The rows' first frame.
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window,
                [&] {
                    std::fprintf(stderr, "rows: %.1f ms after start, %d of %d\n",
                                 static_cast<double>(sinceStart.nsecsElapsed()) / 1e6,
                                 fleet->count(), fleet->total());
                    std::fflush(stderr);
                },
                Qt::SingleShotConnection);
        }
        if (refreshes == 2 && !shot.isEmpty())
            QTimer::singleShot(500, window, [&] {
                window->grabWindow().save(shot);
                QGuiApplication::quit();
            });
    });
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QGuiApplication::quit);
    return QGuiApplication::exec();
}
