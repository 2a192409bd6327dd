#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

// Cumulative bytes received and sent by one network interface.
struct ByteCounters
{
    quint64 rx = 0;
    quint64 tx = 0;

    friend bool operator==(const ByteCounters&, const ByteCounters&) = default;
};

// Interface name to its cumulative counters.
using InterfaceCounters = QHash<QString, ByteCounters>;
