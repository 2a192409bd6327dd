// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sets one pressure trigger and prints its events for a number of seconds,
// for bench/Platform/psi-trigger-check.sh:
//
//   psi_trigger_watch cpu|memory|io STALL_US WINDOW_US SECONDS
//
// prints "armed", then "event T" for each event (T in seconds since it was
// armed), then "events N"; or "refused: REASON" on stderr and exits with 3.

#include "PressureTrigger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: psi_trigger_watch cpu|memory|io STALL_US WINDOW_US SECONDS\n");
        return 2;
    }
    const PressureTrigger::Resource resource =
        args[1] == QLatin1String("memory") ? PressureTrigger::Resource::Memory
        : args[1] == QLatin1String("io")   ? PressureTrigger::Resource::Io
                                           : PressureTrigger::Resource::Cpu;
    QString why;
    const auto trigger =
        PressureTrigger::arm(resource, std::chrono::microseconds(args[2].toLongLong()),
                             std::chrono::microseconds(args[3].toLongLong()), &why);
    if (!trigger) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(why));
        return 3;
    }
    std::printf("armed\n");
    std::fflush(stdout);
    QElapsedTimer since;
    since.start();
    int events = 0;
    QObject::connect(trigger.get(), &PressureTrigger::stalled, &app, [&] {
        ++events;
        std::printf("event %.3f\n", double(since.elapsed()) / 1000.0);
        std::fflush(stdout);
    });
    QTimer::singleShot(args[4].toInt() * 1000, &app, &QCoreApplication::quit);
    const int status = app.exec();
    std::printf("events %d\n", events);
    return status;
}
