// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PressureWatch.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QSocketNotifier;

// The kernel's word when tasks have waited for a resource for long enough:
// a trigger "some STALL WINDOW" (microseconds) written to
// /proc/pressure/{cpu,memory,io}, and the file then polled for POLLPRI,
// which the kernel raises at most once a window while at least one task
// has stalled STALL within the last WINDOW. Nothing is read: the event
// loop waits on the file (a QSocketNotifier) and stalled() is emitted for
// each event. The trigger lasts as long as the object, its file kept open.
//
// The kernel takes windows of 0.5 s to 10 s, and a process without
// CAP_SYS_RESOURCE only whole multiples of 2 s (anything else is refused
// with EINVAL); the stall must be more than nothing and at most the window.
class PressureTrigger : public PressureWatch
{
    Q_OBJECT

public:
    using Resource = PressureWatch::Resource;

    static constexpr std::chrono::seconds windowStep{2};
    static constexpr std::chrono::seconds longestWindow{10};

    ~PressureTrigger() override;

    // Why the kernel would refuse these arguments from a process without
    // privileges, in words for the user; nothing when they would do.
    static std::optional<QString> argumentError(std::chrono::microseconds stall,
                                                std::chrono::microseconds window);
    // The stall of `percent` of the window.
    static std::chrono::microseconds stallOf(double percent, std::chrono::microseconds window);

    // Sets the trigger on the resource's file under `root`; nothing, and
    // the reason in *error, when the arguments are refused (by the check
    // above or the kernel) or the file cannot be opened or written.
    static std::unique_ptr<PressureTrigger>
    arm(Resource resource, std::chrono::microseconds stall, std::chrono::microseconds window,
        QString* error, const QString& root = QStringLiteral("/proc/pressure"));

    Resource resource() const { return m_resource; }
    static QString fileName(Resource resource);

private:
    PressureTrigger(Resource resource, int fd);
    void onEvent();

    Resource m_resource;
    int m_fd;
    QSocketNotifier* m_notifier;
};
