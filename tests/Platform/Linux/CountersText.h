// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ByteCounters.h"

#include <QString>
#include <QStringList>

// Interface counters as text, for readable comparisons.
class CountersText
{
public:
    // "name rx tx" per interface, "physical" added for those with a device,
    // sorted.
    static QStringList describe(const InterfaceCounters& counters)
    {
        QStringList out;
        for (auto it = counters.cbegin(); it != counters.cend(); ++it)
            out << QStringLiteral("%1 %2 %3%4")
                       .arg(it.key())
                       .arg(it.value().rx)
                       .arg(it.value().tx)
                       .arg(it.value().physical ? QStringLiteral(" physical") : QString());
        out.sort();
        return out;
    }
};
