// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PressureTriggerSource.h"

#include <QByteArray>

// Pressure watches as the kernel's triggers on /proc/pressure/{cpu,memory,io}
// (PressureTrigger).
class LinuxPressureTriggerSource : public PressureTriggerSource
{
public:
    explicit LinuxPressureTriggerSource(const QByteArray& procRoot) : m_procRoot(procRoot) {}

    std::unique_ptr<PressureWatch> watch(PressureWatch::Resource resource,
                                         std::chrono::microseconds stall,
                                         std::chrono::microseconds window, QString* error) override;

private:
    const QByteArray m_procRoot;
};
