// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QuitSignals.h"

#include "Diagnostic.h"
#include "LogCategories.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// Shared by block() and the constructor so mask and descriptor agree: a signal left unblocked
// would take its default action instead of waiting.
sigset_t quitSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

void QuitSignals::block()
{
    const sigset_t set = quitSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    const sigset_t set = quitSignals();
    // Non-blocking, so the loop in take() stops once nothing is pending instead of hanging the
    // event loop.
    m_fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0) {
        Diagnostic::say(vantoraApp(),
                        QStringLiteral("Vantora: cannot watch for SIGTERM (%1); it ends the app "
                                       "unsaved")
                            .arg(qt_error_string(errno)));
        // With no descriptor to read them from, blocked signals would stay pending and SIGTERM
        // would do nothing.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::take);
}

QuitSignals::~QuitSignals()
{
    // The notifier goes before its descriptor is closed; left to QObject's child cleanup, it would
    // go after.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void QuitSignals::take()
{
    signalfd_siginfo info{};
    bool any = false;
    // Signals of different kinds queue separately: SIGTERM and SIGINT pending together take two
    // reads but ask for one quit.
    while (::read(m_fd, &info, sizeof info) == ssize_t(sizeof info))
        any = true;
    // Queued, as Ctrl+Q is: the loop ends after what it is doing.
    if (any)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
}
