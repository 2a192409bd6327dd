// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

// Cumulative bytes received and sent by one network interface, and whether
// a device sits behind it (not a bridge, veth, tunnel or other virtual link).
struct ByteCounters
{
    quint64 rx = 0;
    quint64 tx = 0;
    bool physical = false;

    friend bool operator==(const ByteCounters&, const ByteCounters&) = default;
};

// Interface name to its cumulative counters.
using InterfaceCounters = QHash<QString, ByteCounters>;
