// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PressureWatch.h"
#include "ReadingSource.h"

#include <QString>

#include <chrono>
#include <memory>

// Watches on the processors', memory's and I/O's pressure that the system
// itself keeps, so that nobody polls for them: on Linux the kernel's
// triggers. Absent for another machine. A process without privileges gets
// windows of whole multiples of 2 s, from 2 to 10 s.
class PressureTriggerSource : public ReadingSource
{
public:
    // A watch of `stall` in every `window` on the resource; nothing, and
    // why in *error, when the system refuses it.
    virtual std::unique_ptr<PressureWatch> watch(PressureWatch::Resource resource,
                                                 std::chrono::microseconds stall,
                                                 std::chrono::microseconds window,
                                                 QString* error) = 0;
};
