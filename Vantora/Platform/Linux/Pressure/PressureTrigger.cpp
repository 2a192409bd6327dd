// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PressureTrigger.h"

#include "ErrorText.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace std::chrono;

namespace {

// Sets a pressure trigger in the kernel and turns its events into the stalled() signal. arm()
// checks the arguments, opens the file and writes the trigger, and only then builds the object
// around the descriptor. Until that point arm() closes the descriptor itself on failure; from then
// on the object owns it, and its destructor closes it, which also ends the trigger. While the
// object lives, its notifier calls onEvent() from the event loop.
QString secondsText(microseconds t)
{
    return QString::number(duration<double>(t).count(), 'g', 6) + QStringLiteral(" s");
}

} // namespace

PressureTrigger::PressureTrigger(Resource resource, int fd)
    : m_resource(resource), m_fd(fd),
      m_notifier(new QSocketNotifier(fd, QSocketNotifier::Exception, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &PressureTrigger::onEvent);
}

PressureTrigger::~PressureTrigger()
{
    // The notifier is a child and is deleted only after this body has run. It must stop watching
    // before the close, or it would watch a closed descriptor number, which another file could
    // take over.
    m_notifier->setEnabled(false);
    ::close(m_fd);
}

std::optional<QString> PressureTrigger::argumentError(microseconds stall, microseconds window)
{
    if (window <= microseconds(0) || window > longestWindow)
        return QStringLiteral("a pressure window of %1 is refused: it takes 2 to 10 s")
            .arg(secondsText(window));
    // A window of 3 s leaves 1 s over and is refused; with the range check above, 2, 4, 6, 8 and
    // 10 s remain. A window of 1 s is refused here, not above.
    if (window % microseconds(windowStep) != microseconds(0))
        return QStringLiteral("a pressure window of %1 is refused: without CAP_SYS_RESOURCE the "
                              "kernel takes only whole multiples of 2 s")
            .arg(secondsText(window));
    if (stall <= microseconds(0) || stall > window)
        return QStringLiteral("a stall of %1 in a window of %2 is refused: it takes more than "
                              "nothing and at most the window")
            .arg(secondsText(stall), secondsText(window));
    return std::nullopt;
}

microseconds PressureTrigger::stallOf(double percent, microseconds window)
{
    // NaN and infinity also give 0, which argumentError() then refuses as a stall.
    if (!std::isfinite(percent) || percent <= 0.0)
        return microseconds(0);
    if (percent >= 100.0)
        return window;
    // 10 percent of a 2 s window gives 200000 microseconds. A tiny share can round to 0 and is
    // then refused as well.
    return microseconds(qint64(std::llround(double(window.count()) * percent / 100.0)));
}

QString PressureTrigger::fileName(Resource resource)
{
    switch (resource) {
    case Resource::Cpu:
        return QStringLiteral("cpu");
    case Resource::Memory:
        return QStringLiteral("memory");
    case Resource::Io:
        return QStringLiteral("io");
    }
    return QString();
}

std::unique_ptr<PressureTrigger> PressureTrigger::arm(Resource resource, microseconds stall,
                                                      microseconds window, QString* error,
                                                      const QString& root)
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return nullptr;
    };
    if (const std::optional<QString> refused = argumentError(stall, window))
        return fail(*refused);
    const QByteArray path = QFile::encodeName(root + u'/' + fileName(resource));
    // Opened for writing too, because the trigger is tied to the descriptor it is written to, and
    // that same one is polled later.
    const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(ErrorText::of(path, errno));
    // The kernel reads the trigger up to its terminating NUL.
    const QByteArray trigger = QByteArrayLiteral("some ") +
                               QByteArray::number(qint64(stall.count())) + ' ' +
                               QByteArray::number(qint64(window.count()));
    ssize_t written;
    do {
        // The extra byte is the NUL that QByteArray keeps after its data: "some 150000 2000000"
        // has 19 characters and 20 bytes are written.
        written = ::write(fd, trigger.constData(), std::size_t(trigger.size()) + 1);
    } while (written < 0 && errno == EINTR);
    if (written < 0) {
        // Saved first, since close() may change errno.
        const int writeError = errno;
        ::close(fd);
        if (writeError == EINVAL)
            return fail(QStringLiteral("%1: the kernel refused the trigger \"%2\" (%3): without "
                                       "CAP_SYS_RESOURCE a window must be a whole multiple of 2 s")
                            .arg(QString::fromLocal8Bit(path), QString::fromLatin1(trigger),
                                 ErrorText::of(writeError)));
        return fail(ErrorText::of(path, writeError));
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<PressureTrigger>(new PressureTrigger(resource, fd));
}

void PressureTrigger::onEvent()
{
    // The event is taken by asking for it; an error (the file gone with
    // its cgroup) stops the waiting, which would otherwise spin.
    pollfd p{m_fd, POLLPRI, 0};
    // The timeout of 0 keeps the event loop from blocking. Only an error holds the signal back: a
    // poll that finds nothing new still emits, as the notifier has already reported the event.
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLNVAL))) {
        m_notifier->setEnabled(false);
        return;
    }
    emit stalled();
}
