// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Reading.h"
#include "SaidOnce.h"

#include <QString>

// What a hardware section (temperatures, power, the GPU, the clock) makes
// of a reading before its own figures: whether the machine has the
// hardware at all, why the reading failed, and whether there was nothing
// new (another machine's same reply again, a failure with no reason),
// which leaves the section as it was. A failure of hardware that is there
// is said once under `what`, and its recovery too; absent hardware is
// never said.
struct HardwareStanding
{
    bool unchanged = false;
    bool present = false;
    QString reason;

    template <typename T>
    static HardwareStanding of(const ::Reading<T>& reading, const QString& generic, SaidOnce& said,
                               const QString& what)
    {
        HardwareStanding s;
        if (!reading && !reading.absent() && reading.reason().isEmpty()) {
            s.unchanged = true;
            return s;
        }
        s.present = reading || !reading.absent();
        if (reading) {
            said.recover(what);
            return s;
        }
        s.reason = generic;
        if (!reading.reason().isEmpty())
            s.reason += QStringLiteral(": ") + reading.reason();
        if (s.present)
            said.fail(what, s.reason);
        return s;
    }
};
