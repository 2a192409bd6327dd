// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LinuxPressureTriggerSource.h"

#include "PressureTrigger.h"

#include <QFile>

// Hands the request to PressureTrigger::arm(), with the "pressure" folder under m_procRoot as its
// root. A refusal comes back as a null pointer, with the reason in *error if the caller passed
// one.
std::unique_ptr<PressureWatch> LinuxPressureTriggerSource::watch(PressureWatch::Resource resource,
                                                                 std::chrono::microseconds stall,
                                                                 std::chrono::microseconds window,
                                                                 QString* error)
{
    return PressureTrigger::arm(resource, stall, window, error,
                                QFile::decodeName(m_procRoot) + QStringLiteral("/pressure"));
}
