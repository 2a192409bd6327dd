// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in a terminal)
// into the app's ordinary quit: the event loop ends as on Ctrl+Q, and what
// follows it (saving the kept history) runs as then. No handler runs
// inside the signal's delivery: the signals are blocked in every thread
// and wait in a signalfd, which the event loop watches and reads.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    // Blocks the signals in the calling thread and in every thread it
    // starts from then on; call first thing, before any other thread
    // exists, or a thread that does not block them may be handed one and
    // end the process.
    static void block();

    // Watches for the signals from here on and quits the application's
    // event loop at the first; false from watching() if that could not be
    // set up (the signals are then let through and end the process as
    // before).
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    bool watching() const { return m_fd >= 0; }

private:
    void take();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
