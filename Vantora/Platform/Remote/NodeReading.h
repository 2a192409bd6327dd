// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ByteCounters.h"
#include "DiskReading.h"
#include "MemoryReading.h"
#include "ProcessorTicks.h"
#include "ReadingParts.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// What one node_exporter reply says about its host, in the records that this
// machine's own readings use. A figure missing from the reply, or given as
// something no counter or size can be (NaN, infinite, negative, or one
// series given twice with two values), is absent.
struct NodeReading
{
    // Whether the reply held any of node_exporter's own metrics at all; a
    // reply without is something else's page.
    bool fromNodeExporter = false;
    // Why the reply's figures were not read, when they were not: it holds
    // more series, interfaces or devices than any host has. Empty otherwise.
    QString problem;

    // The host's name as node_uname_info gives it; empty without.
    QString nodename;
    std::optional<std::vector<ProcessorTicks>> processors;
    std::optional<MemoryReading> memory;
    std::optional<quint64> swapTotalBytes;
    std::optional<quint64> swapFreeBytes;
    // No figures and no error when the reply has none for "/".
    DiskReading rootFileSystem;
    // The file systems that hold data (FileSystemType::holdsData, "/"
    // whatever its type) with all three figures, by mount point, each
    // device once, at the first of its mount points in order (a bind
    // mount under it or beside it is left out).
    QMap<QString, DiskReading> fileSystems;
    // By interface name, loopback left out. node_exporter does not say
    // which links have a device behind them, so every one counts as such.
    InterfaceCounters network;
    // The records of the resources read by their own code (RemoteParts),
    // one a part.
    ReadingParts parts;
};
