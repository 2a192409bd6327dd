// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PressureSource.h"
#include "ProcFile.h"

#include <QByteArray>
#include <QString>

#include <atomic>

// The stall times from /proc/pressure/{cpu,memory,io}, kept open and read
// with pread(). Any thread may call it.
class LinuxPressureSource : public PressureSource
{
public:
    // The files of a tree shaped like /proc at procRoot.
    explicit LinuxPressureSource(const QByteArray& procRoot);

    // Once a pressure file is absent (a kernel without pressure stall
    // information) or the kernel says it is switched off (booted with
    // psi=0), nothing for good, without trying again. A file that is there
    // but could not be read or made no sense this time is read again at
    // the next call. Absent pressure is a failure marked absent.
    Reading<PressureReading> pressure() override;

private:
    const ProcFile m_cpu;
    const ProcFile m_memory;
    const ProcFile m_io;
    std::atomic<bool> m_missing{false};
    // Why, once it is; written before m_missing is set.
    QString m_missingReason;
};
