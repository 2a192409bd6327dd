// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

// Bytes read from and written to one block device since its host booted.
struct DeviceBytes
{
    quint64 read = 0;
    quint64 written = 0;

    friend bool operator==(const DeviceBytes&, const DeviceBytes&) = default;
};

// By device name, as node_exporter's node_disk_* families give them.
using DeviceBytesByName = QHash<QString, DeviceBytes>;
